/*
 * Keeps the state the return dialogs work from: the host pointer, the folders, the split settings
 * paths, the name table and the rows. Initialize has to come first, since it stores the host and
 * the folders. GoZDataUpdated then hands that state to a CGozReturnRefresh and takes its results
 * back. After that, FindGoZMotionFile can match motion files to the rows, and LoadGoZMotion loads
 * the match onto the current character.
 */
#include "import/ZBrushToFG.h"

#include "import/GozReturnRefresh.h"
#include "import/GozReturnTile.h"
#include "import/GozReturnedNames.h"

#include "export/GozExchangeFolders.h"
#include "plugin/PublicFolder.h"
#include "plugin/ZBrushDiscovery.h"

#include "QVPluginQt/FigmoraEventSender.h"
#include "QVPluginQt/LoadFileOption.h"
#include "Quorvane/QuorvaneInterface.h"

#include "foundation/FileSearch.h"
#include "foundation/Guarded.h"
#include "foundation/PathUtils.h"

#include <QPoint>

bool g_bImportScaleRatio = true;

namespace QV {

namespace {

// The return folder of the ZBrush GoZ launches, else of the newest one; empty when
// neither is known.
std::wstring FindReturnFolder()
{
    std::wstring strLocation, strTag;
    // The second lookup runs just when the first fails, and strTag then comes from it. The
    // location is required by the calls but not used here.
    if (!KTOK(GetGoZConfiguredZBrush(strLocation, strTag)) && !KTOK(GetNewestZBrush(strLocation, strTag)))
        return std::wstring();
    return CGozExchangeFolders(strTag).m_strRoot + L"\\Return\\";
}

} // namespace

std::wstring ZBrushToFG::GetHostDataFolder() const
{
    std::wstring strFolder = m_pApp->Query()->GetFolderPath(IQueryService::FOLDER_HOST_DATA);
    // Either slash counts as a separator, so "D:\Data" gains a backslash and "D:/Data/" stays as
    // it is. An empty folder must stay empty, because Initialize tests for that; a lone backslash
    // would pass as a real path.
    if (!strFolder.empty() && strFolder.back() != L'\\' && strFolder.back() != L'/')
        strFolder += L'\\';
    return strFolder;
}

KT::Result ZBrushToFG::Initialize(CQuorvaneInterface* pApp)
{
    if (!pApp)
        return KTE_INVALIDARG;
    return KT::Guarded([&]() -> KT::Result {
        // Stored before the paths are built, because GetHostDataFolder reads the host from this
        // member.
        m_pApp = pApp;
        m_kNameTable.SetOwner(pApp);
        m_strPixologicFolder = PublicPixologicFolder();
        // Emptied first, so that a second Initialize does not append the same paths again, and a
        // host without a data folder does not keep old ones.
        KT_RETURN_IF_FAILED(m_kSplitIniPaths.RemoveAll());
        m_strSplitIniPath.clear();
        const std::wstring strFolder = GetHostDataFolder();
        if (strFolder.empty())
            return KTS_OK;
        m_strSplitIniPath = strFolder + L"QVGoZBrush\\GoZSplit_v2.ini";
        // The order matters: GetSplitIniPath takes the last entry, so v2 has to be added after v1.
        KT_RETURN_IF_FAILED(m_kSplitIniPaths.Add(strFolder + L"QVGoZBrush\\GoZSplit_v1.ini"));
        return m_kSplitIniPaths.Add(m_strSplitIniPath);
    });
}

KT::Result ZBrushToFG::GoZDataUpdated()
{
    if (!m_pApp)
        return KTE_INVALIDARG;
    return KT::Guarded([&]() -> KT::Result {
        CGozReturnRefresh kRefresh;
        kRefresh.m_pApp = m_pApp;
        kRefresh.m_strPixologicFolder = m_strPixologicFolder;
        kRefresh.m_strHostDataFolder = GetHostDataFolder();
        kRefresh.m_strReturnFolder = FindReturnFolder();
        kRefresh.m_kSplitIniPaths = m_kSplitIniPaths;
        // Lent by address, so the refresh works on this object's own table and nothing has to be
        // moved back afterwards.
        kRefresh.m_pNameTable = &m_kNameTable;
        kRefresh.m_strSplitIniPath = m_strSplitIniPath;
        const KT::Result r = kRefresh.Run();
        // These three are taken over before the result is checked and the rows only after it.
        // Moving the check up would lose what a failed refresh had already found.
        m_kSplitPartNames = std::move(kRefresh.m_kSplitPartNames);
        m_kTeethMeshNames = std::move(kRefresh.m_kTeethMeshNames);
        m_strSplitIniPath = std::move(kRefresh.m_strSplitIniPath);
        KT_RETURN_IF_FAILED(r);
        m_kMeshInfos = std::move(kRefresh.m_kRows);
        return KTS_OK;
    });
}

KT::Result ZBrushToFG::ReadGoZObjectList(KT::CArrayList<std::wstring>& kNames) const
{
    if (!m_pApp)
        return KTE_INVALIDARG;
    return KT::Guarded([&] { return ReadReturnedObjectList(m_pApp, m_strPixologicFolder, kNames); });
}

std::wstring ZBrushToFG::GetSplitIniPath() const
{
    // Read from the list, not from m_strSplitIniPath, which a refresh may have replaced. With both
    // paths present this is index 1.
    return m_kSplitIniPaths.IsEmpty() ? std::wstring() : m_kSplitIniPaths[m_kSplitIniPaths.GetCount() - 1];
}

KT::Result ZBrushToFG::FindGoZMotionFiles(KT::CArrayList<std::wstring>& kPaths) const
{
    return KT::Guarded([&]() -> KT::Result {
        const std::wstring strFolder = GoZProjectFolder(m_strPixologicFolder);
        KT_RETURN_IF_FAILED(FindFilesRecursive(strFolder, L"*.qMotionPlus", false, kPaths, true));
        return FindFilesRecursive(strFolder, L"*.ktMotion", false, kPaths, true);
    });
}

void ZBrushToFG::FindGoZMotionFile(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows)
{
    try {
        // Cleared up front, so a failed search or a search without a match does not leave the
        // motion of an earlier return in place.
        m_strMotionFile.clear();
        KT::CArrayList<std::wstring> kPaths;
        if (!KTOK(FindGoZMotionFiles(kPaths)))
            return;
        // The files form the outer loop, so their order decides, not that of the rows. If
        // Hero.qMotionPlus and Hero.ktMotion both match a row, the first wins, because
        // FindGoZMotionFiles lists that kind first.
        for (const std::wstring& strPath : kPaths) {
            const std::wstring strTitle = GetFileTitle(strPath);
            for (const CZBrushToFGMeshInfo& kRow : kRows) {
                if (kRow.m_strFileTitle == strTitle) {
                    m_strMotionFile = strPath;
                    return;
                }
            }
        }
    } catch (...) {
        m_strMotionFile.clear();
    }
}

bool ZBrushToFG::IsMotionDataMatch()
{
    // The order of the tests keeps the host from being called through a null pointer or asked
    // about an empty path.
    return m_pApp && !m_strMotionFile.empty() &&
           m_pApp->Query()->GetMotionFileDataType(m_strMotionFile) == GetSaveMotionPlusEnum();
}

KT::Result ZBrushToFG::LoadGoZMotion()
{
    if (!m_pApp || m_strMotionFile.empty())
        return KTS_OK;
    (void)KT::Guarded([&]() -> KT::Result {
        // Sent before the character is looked up, so listeners are told even when the load is then
        // skipped.
        if (CFigmoraEventSender* pSender = m_pApp->GetFigmoraEventSender())
            emit pSender->LoadExpressionGozMotion();
        KT::CHandle* pAvatar = m_pApp->Avatar()->GetCurrentAvatar();
        // A motion without a character to carry it is left for a later load.
        if (!pAvatar)
            return KTS_OK;
        const int32_t nTime = m_pApp->Query()->GetTimelineInfo();
        KT::CArrayList<KT::CHandle*> kObjects;
        KT_RETURN_IF_FAILED(kObjects.Add(pAvatar));
        const KT::CVector3<float> kZero(0.0f, 0.0f, 0.0f), kOne(1.0f, 1.0f, 1.0f);
        // Whether the host returns motion info for the character selects the call. Both results
        // are dropped, so a refused range does not stop the load below.
        if (m_pApp->Query()->GetMotionInfo(pAvatar))
            (void)m_pApp->Edit()->SetMotionRange13(kObjects, nTime, kZero, kZero, kOne, true, true);
        else
            (void)m_pApp->Edit()->SetMotionRange15(kObjects, nTime, kZero, kZero, kOne, KT::CQuaternion{}, 1.0f, true,
                                                   true, true);
        CLoadMotionFileOption kOption;
        kOption.m_pObject = pAvatar;
        kOption.m_nValue = -1;
        kOption.m_nMotionFlags = 0x500180;
        kOption.m_anMotionBytes[0] = 1;
        // Hero.ktMotion is loaded as type 13 and Hero.qMotionPlus as type 33.
        const int32_t nType = GetFileExtension(m_strMotionFile, false) == L"ktMotion" ? 13 : 33;
        (void)m_pApp->File()->LoadFile(QString::fromStdWString(m_strMotionFile), nType, &kOption, true, QPoint(-1, -1));
        return KTS_OK;
    });
    // Results from the block above are discarded, so callers cannot learn from this code whether a
    // motion was loaded.
    return KTS_OK;
}

KT::Result ZBrushToFG::GetUdim(KT::CHandle* pMesh, const std::wstring& strMaterial, bool bTileOffset, bool bSingle,
                               std::wstring& strTile) const
{
    if (!m_pApp)
        return KTE_INVALIDARG;
    return GetReturnedTile(*m_pApp->Query(), pMesh, strMaterial, bTileOffset, bSingle, strTile);
}

} // namespace QV
