/*
 * Turns the names ZBrush left in its object list into the rows of m_kRows, filling the name table
 * and choosing the split settings path on the way. Run checks the inputs, reads the names and the
 * scene meshes, picks the path, builds the table and then makes the rows. The order matters: the
 * table needs the chosen path, and the rows need the finished table. m_pBody and m_pTeeth are
 * shared state that BuildNameTable sets, BuildRow reads and Run clears.
 */
#include "import/GozReturnRefresh.h"

#include "import/GozReturnedNames.h"
#include "import/GozSplitSettings.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/AdoptRef.h"
#include "foundation/Guarded.h"
#include "foundation/PathUtils.h"

namespace {

// Every EGozSplit part bit.
constexpr int32_t kAllSplitParts = 2047;

} // namespace

KT::Result CGozReturnRefresh::Validate() const
{
    if (!m_pApp || !m_pNameTable)
        return KTE_INVALIDARG;
    if (!EndsWithSeparator(m_strPixologicFolder.toStdWString()))
        return KTE_INVALIDARG;
    // Both folders may be empty, but a given one must end in a separator because file names are
    // appended to it directly, as CheckTile does.
    for (const std::wstring* pFolder : {&m_strHostDataFolder, &m_strReturnFolder}) {
        if (!pFolder->empty() && !EndsWithSeparator(*pFolder))
            return KTE_INVALIDARG;
    }
    return KTS_OK;
}

KT::Result CGozReturnRefresh::BuildNameTable(KT::CHandle* pAvatar, KT::CArrayList<std::wstring>& kNames)
{
    QV::IQueryService& kQuery = *m_pApp->Query();
    m_pBody = kQuery.GetAvatarBody(pAvatar);
    if (m_pBody)
        KT_RETURN_IF_FAILED(m_pNameTable->Build(kQuery.HandleName(m_pBody.Get()), pAvatar, m_kSplitPartNames,
                                                CGoZNameTable::kBodyGroup, kNames, m_strSplitIniPath));

    KT::CArrayList<KT::CHandle*> kTeethObjects;
    (void)kQuery.GetChildrenByNodeType(pAvatar, QV::ENodeType::Teeth37, true, kTeethObjects);
    // The query's code is dropped, so a failure that leaves the list empty counts as a character
    // without teeth, not as an error.
    if (kTeethObjects.IsEmpty())
        return KTS_OK;
    // Set even when the mesh check below returns without a group, so BuildRow also asks the table
    // before it uses m_pTeeth.
    m_pTeeth = kTeethObjects[0];
    KT::CArrayList<KT::CHandle*> kTeethMeshes;
    KT_RETURN_IF_FAILED(kQuery.GetChildMeshes(m_pTeeth.Get(), kTeethMeshes));
    // A teeth object without meshes forms no group; its files stay rows of their own.
    if (kTeethMeshes.IsEmpty())
        return KTS_OK;
    return m_pNameTable->Build(kQuery.HandleName(kTeethMeshes[0]), m_pTeeth.Get(), m_kTeethMeshNames,
                               CGoZNameTable::kTeethGroup, kNames, m_strSplitIniPath);
}

KT::Result CGozReturnRefresh::BuildRow(const CZBrushToFGMeshInfo& kTemplate, const std::wstring& strName,
                                       CZBrushToFGMeshInfo& kRow) const
{
    // The template carries the action options and the scene candidates, collected once in Run
    // rather than again for each name.
    kRow = kTemplate;
    const std::wstring strHostName = m_pNameTable->LookupName(strName);
    kRow.m_strFileTitle = GetFileTitle(strName);
    kRow.m_strName = strHostName.empty() ? kRow.m_strFileTitle : strHostName;

    KT::CHandle* pLoaded = nullptr;
    const KT::Result r = m_pApp->File()->LoadGoZFile(pLoaded, strName);
    // Adopted before the code is checked, so a handle handed out by a failing load is released
    // too.
    const CRefPtr<KT::CHandle> pReturned = AdoptRef(pLoaded);
    KT_RETURN_IF_FAILED(r);
    if (!pReturned)
        return KTE_INVALIDDATA;

    // A grouped row takes its counts from the character's whole body or teeth object, since one
    // returned part file holds only a piece of it. MatchTargets compares the source count with the
    // candidates' counts, so both counts must be set before it.
    KT::CHandle* pSource = pReturned.Get();
    if (m_pBody && m_pNameTable->ContainsSecond(strName))
        pSource = m_pBody.Get();
    else if (m_pTeeth && m_pNameTable->ContainsFirst(strName))
        pSource = m_pTeeth.Get();
    KT_RETURN_IF_FAILED(m_pApp->Query()->GetGeometryCount(pSource, kRow.m_nSourceCount));
    KT_RETURN_IF_FAILED(GetMeshDataCount(*m_pApp, pSource, false, kRow.m_nMeshDataCount));

    // MatchTargets selects the target and its node type, which the image check and the texture
    // options read.
    KT_RETURN_IF_FAILED(MatchTargets(kRow));
    const bool bReturnedImages = CheckReturnedImages(strName, kRow);
    return SetTextureSizeOptions(bReturnedImages, pReturned.Get(), kRow);
}

KT::Result CGozReturnRefresh::Run()
{
    KT_RETURN_IF_FAILED(Validate());
    return KT::Guarded([&]() -> KT::Result {
        // A run that failed midway skips the resets at the end, so handles left from it are
        // dropped here.
        m_pBody = nullptr;
        m_pTeeth = nullptr;
        QV::IAvatarService& kAvatars = *m_pApp->Avatar();
        const CRefPtr<KT::CHandle> pAvatar = kAvatars.GetCurrentAvatar();

        KT::CArrayList<std::wstring> kNames;
        KT_RETURN_IF_FAILED(ReadReturnedObjectList(m_pApp, m_strPixologicFolder, kNames));

        KT_RETURN_IF_FAILED(m_kSplitPartNames.RemoveAll());
        KT_RETURN_IF_FAILED(kAvatars.GetSplitPartNames(m_kSplitPartNames, kAllSplitParts));
        KT_RETURN_IF_FAILED(m_kTeethMeshNames.RemoveAll());
        KT_RETURN_IF_FAILED(kAvatars.GetTeethMeshNames(m_kTeethMeshNames));
        m_pNameTable->Clear();

        CZBrushToFGMeshInfo kTemplate;
        KT_RETURN_IF_FAILED(kTemplate.InitActionOptions());
        KT_RETURN_IF_FAILED(CollectSceneMeshes(kTemplate));

        // Without an editable character there is nothing to compare the files with, so the last
        // and newest path is taken.
        if (pAvatar && m_pApp->Query()->IsAvatarEditable(pAvatar.Get()))
            KT_RETURN_IF_FAILED(ChooseSplitIniPath(*m_pApp, pAvatar.Get(), kNames, m_kSplitPartNames, m_kSplitIniPaths,
                                                   m_strSplitIniPath));
        else
            m_strSplitIniPath =
                m_kSplitIniPaths.IsEmpty() ? std::wstring() : m_kSplitIniPaths[m_kSplitIniPaths.GetCount() - 1];

        if (pAvatar)
            KT_RETURN_IF_FAILED(BuildNameTable(pAvatar.Get(), kNames));

        // Rows grow in a local list, so a failure leaves m_kRows as it was before the run.
        KT::CArrayList<CZBrushToFGMeshInfo> kRows;
        for (const std::wstring& strName : kNames) {
            CZBrushToFGMeshInfo kRow;
            KT_RETURN_IF_FAILED(BuildRow(kTemplate, strName, kRow));
            KT_RETURN_IF_FAILED(kRows.Add(std::move(kRow)));
        }
        // Needs the complete list, because a row's target is compared with those of the rows
        // before it.
        KT_RETURN_IF_FAILED(ResolveDuplicateTargets(kRows));
        m_kRows = std::move(kRows);
        m_pBody = nullptr;
        m_pTeeth = nullptr;
        return KTS_OK;
    });
}
