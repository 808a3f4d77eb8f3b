/*
 * Imports returned meshes through the host as accessories, clothes or props and records which
 * returned images went with them. Each creation method validates the inputs, lists the return
 * folder, picks images by file title into an option record, hands that record to the host and
 * notes its images once the host has succeeded. The plain methods import one entry; the GoZ
 * methods import a group of files and find what the host made by listing the scene's objects
 * before and after. Nothing here empties m_kConsumedImages, so it grows over all calls on one
 * instance.
 */
#include "import/GozObjectCreation.h"

#include "import/GozMergeAndConform.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/FileSearch.h"
#include "foundation/Guarded.h"
#include "foundation/PathUtils.h"

#include <algorithm>

namespace {

constexpr int32_t kAccessoryObjectType = 3;
constexpr int32_t kPropObjectType = 2;
constexpr int32_t kCreateFromGoZKind = 6;

bool EndsWith(const std::wstring& strText, const std::wstring& strEnd)
{
    // The length test must come first: for a text shorter than the ending, the unsigned
    // subtraction would wrap and compare would throw.
    return strText.size() >= strEnd.size() &&
           strText.compare(strText.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
}

bool Contains(const KT::CArrayList<KT::CHandle*>& kList, KT::CHandle* pObject)
{
    return std::find(kList.begin(), kList.end(), pObject) != kList.end();
}

} // namespace

KT::Result CGozObjectCreation::Validate() const
{
    // The empty test must precede back(), which is undefined on an empty string.
    if (!m_pApp || m_strReturnFolder.empty() || (m_strReturnFolder.back() != L'\\' && m_strReturnFolder.back() != L'/'))
        return KTE_INVALIDARG;
    return KTS_OK;
}

void CGozObjectCreation::PickReturnedImages(const KT::CArrayList<std::wstring>& kFiles, const std::wstring& strTitle,
                                            CImportGoZMeshOption& kOption)
{
    // Emptied first because CreateGoZPropRow reuses one record for several files; a file without
    // images would otherwise inherit those of the file before it.
    kOption.m_strDiffusePath.clear();
    kOption.m_strNormalPath.clear();
    if (strTitle.empty())
        return;
    // The underscore keeps similar titles apart: "Arm" gives "Arm_", which takes "Arm_diffuse.png"
    // but not "Arm2_diffuse.png".
    const std::wstring strPrefix = strTitle + L"_";
    for (const std::wstring& strFile : kFiles) {
        if (GetFileTitle(strFile).compare(0, strPrefix.size(), strPrefix) != 0)
            continue;
        // The comparison is case-sensitive, so a name ending in "_Diffuse.png" is not picked.
        if (EndsWith(strFile, L"_diffuse.png"))
            kOption.m_strDiffusePath = strFile;
        else if (EndsWith(strFile, L"_normal.png"))
            kOption.m_strNormalPath = strFile;
    }
}

KT::Result CGozObjectCreation::ListReturnFolder(KT::CArrayList<std::wstring>& kFiles) const
{
    return CollectFiles(m_strReturnFolder, false, kFiles, nullptr);
}

// kBefore must be listed with the same object type and before the first import, or the difference
// is not just what the imports made. Results are added to kNew, which the callers pass in empty.
KT::Result CGozObjectCreation::ListNewObjects(int32_t nObjectType, const KT::CArrayList<KT::CHandle*>& kBefore,
                                              KT::CArrayList<KT::CHandle*>& kNew) const
{
    KT::CArrayList<KT::CHandle*> kAfter;
    KT_RETURN_IF_FAILED(m_pApp->Query()->GetObjectsByType(0, nObjectType, true, kAfter));
    for (KT::CHandle* pObject : kAfter) {
        if (!Contains(kBefore, pObject))
            KT_RETURN_IF_FAILED(kNew.Add(pObject));
    }
    return KTS_OK;
}

// Call it only after the host has succeeded with the record: the list decides which returned
// images may be removed, so those of a failed import must stay off it.
KT::Result CGozObjectCreation::NoteConsumed(const CImportGoZMeshOption& kOption)
{
    for (const std::wstring* pPath : {&kOption.m_strDiffusePath, &kOption.m_strNormalPath}) {
        if (!pPath->empty())
            KT_RETURN_IF_FAILED(m_kConsumedImages.Add(*pPath));
    }
    return KTS_OK;
}

KT::Result CGozObjectCreation::CreatePlainObject(const CZBrushToFGMeshInfo& kRow, const std::wstring& strEntry)
{
    KT_RETURN_IF_FAILED(Validate());
    return KT::Guarded([&]() -> KT::Result {
        CImportGoZMeshOption kOption;
        kOption.m_bImportTexture = kRow.m_bTexture;
        kOption.m_nPoseOption = m_ePose;
        // Cloth and accessory share this import; the flag is the only setting here that depends on
        // the row's action.
        kOption.m_bCreateCloth = kRow.m_eAction == EActionOption::CreateCloth;
        kOption.m_bKeepScaleRatio = m_bKeepScaleRatio;
        KT::CArrayList<std::wstring> kFiles;
        KT_RETURN_IF_FAILED(ListReturnFolder(kFiles));
        PickReturnedImages(kFiles, GetFileTitle(strEntry), kOption);
        KT_RETURN_IF_FAILED(
            m_pApp->File()->ImportObject(m_pAvatar, strEntry, &kOption, m_pApp->Query()->GetProgress(), true));
        return NoteConsumed(kOption);
    });
}

KT::Result CGozObjectCreation::CreatePlainProp(const CZBrushToFGMeshInfo& kRow, const std::wstring& strEntry)
{
    KT_RETURN_IF_FAILED(Validate());
    return KT::Guarded([&]() -> KT::Result {
        // Pose and cloth flag keep the record's defaults, and ImportProp is given no character, so
        // m_ePose and m_pAvatar have no effect on props.
        CImportGoZMeshOption kOption;
        kOption.m_bImportTexture = kRow.m_bTexture;
        kOption.m_bKeepScaleRatio = m_bKeepScaleRatio;
        KT::CArrayList<std::wstring> kFiles;
        KT_RETURN_IF_FAILED(ListReturnFolder(kFiles));
        PickReturnedImages(kFiles, GetFileTitle(strEntry), kOption);
        KT_RETURN_IF_FAILED(m_pApp->File()->ImportProp(strEntry, &kOption, m_pApp->Query()->GetProgress(), true));
        return NoteConsumed(kOption);
    });
}

KT::Result CGozObjectCreation::CreateGoZMeshRow(const CZBrushToFGMeshInfo& kRow,
                                                const KT::CArrayList<std::wstring>& kEntry)
{
    KT_RETURN_IF_FAILED(Validate());
    return KT::Guarded([&]() -> KT::Result {
        KT::CArrayList<KT::CHandle*> kBefore;
        KT_RETURN_IF_FAILED(m_pApp->Query()->GetObjectsByType(0, kAccessoryObjectType, true, kBefore));
        CImportGoZMeshOption kOption;
        kOption.m_nPoseOption = m_ePose;
        // The user's texture box holds here too.
        kOption.m_bImportTexture = kRow.m_bTexture;
        kOption.m_bKeepScaleRatio = m_bKeepScaleRatio;
        KT::CArrayList<std::wstring> kFiles;
        KT_RETURN_IF_FAILED(ListReturnFolder(kFiles));
        // Picked once by the row's title rather than per file, so every file of the group is
        // imported with the same images.
        PickReturnedImages(kFiles, kRow.m_strFileTitle, kOption);
        for (const std::wstring& strFile : kEntry)
            KT_RETURN_IF_FAILED(m_pApp->File()->ImportObject(m_pAvatar, strFile, &kOption, nullptr, false));
        KT::CArrayList<KT::CHandle*> kNew;
        KT_RETURN_IF_FAILED(ListNewObjects(kAccessoryObjectType, kBefore, kNew));
        KT_RETURN_IF_FAILED(m_pApp->Edit()->CreateObjectFromGoZ(kNew, kCreateFromGoZKind));
        // Without files the record went to no import, so its images must not be noted even though
        // some may have been picked.
        return kEntry.IsEmpty() ? KTS_OK : NoteConsumed(kOption);
    });
}

KT::Result CGozObjectCreation::CreateGoZPropRow(const CZBrushToFGMeshInfo& kRow,
                                                const KT::CArrayList<std::wstring>& kEntry)
{
    KT_RETURN_IF_FAILED(Validate());
    return KT::Guarded([&]() -> KT::Result {
        KT::CArrayList<KT::CHandle*> kBefore;
        KT_RETURN_IF_FAILED(m_pApp->Query()->GetObjectsByType(0, kPropObjectType, true, kBefore));
        CImportGoZMeshOption kOption;
        kOption.m_bImportTexture = kRow.m_bTexture;
        kOption.m_bKeepScaleRatio = m_bKeepScaleRatio;
        KT::CArrayList<std::wstring> kFiles;
        KT_RETURN_IF_FAILED(ListReturnFolder(kFiles));
        // Images are noted file by file. If the third of three imports fails, those of the first
        // two are already in m_kConsumedImages, and the method returns before the merge.
        for (const std::wstring& strFile : kEntry) {
            // Each file takes only its own images.
            PickReturnedImages(kFiles, GetFileTitle(strFile), kOption);
            KT_RETURN_IF_FAILED(m_pApp->File()->ImportProp(strFile, &kOption, m_pApp->Query()->GetProgress(), true));
            KT_RETURN_IF_FAILED(NoteConsumed(kOption));
        }
        // With fewer than two new props MergeProps does nothing, so a group of one file needs no
        // special case.
        KT::CArrayList<KT::CHandle*> kNew;
        KT_RETURN_IF_FAILED(ListNewObjects(kPropObjectType, kBefore, kNew));
        (void)MergeProps(*m_pApp, kNew);
        return KTS_OK;
    });
}
