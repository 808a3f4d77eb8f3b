/*
 * Carries the images ZBrush returned into the materials of each Update row's target. Run() walks
 * the rows; ImportRow() finds the target's owner and template, lets CollectRecords() turn the mesh
 * kind into records of image name, material and tile, and hands each one to ApplyRecord(), which
 * builds the file paths and has SetChannelImage() load, check, resize and assign a file. The first
 * row that fails ends the run, and what was applied before it stays applied. m_kConsumedImages and
 * m_kWrittenImages grow along the way, so they tell of the work done even after a failure.
 */
#include "import/GozImageImport.h"

#include "plugin/PublicFolder.h"

#include "import/GozReturnTile.h"

#include "export/BodyPartMeshNames.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/AdoptRef.h"
#include "foundation/FileOperations.h"
#include "foundation/Guarded.h"
#include "foundation/PathUtils.h"
#include "foundation/Progress.h"
#include "foundation/ProgressAdapter.h"
#include "foundation/ScopeExit.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The character templates whose parts take no returned images here.
const wchar_t* const kTemplatesWithoutImages[] = {
    L"KT_W6_Standard_Series",
    L"KT_Figmora_Base_Std_W3",
    L"KT_Figmora_Base_Game_W1_One_UV",
    L"KT_Figmora_Base_Game_W1_Multi_UV",
    L"KT_Figmora_Base_Game_W1_Divide_Eyelash_UV",
    L"KT_Figmora_Base_Game_W1_Multi_UV_StdBone",
};

// Qt finds a translation by this context, so it must stay the one the dialog's texts are filed
// under; without an entry translate() gives back the source text.
QString Translate(const char* pszText, const char* pszDisambiguation = nullptr)
{
    return QCoreApplication::translate("QV::ZBrushToFGDlg", pszText, pszDisambiguation);
}

} // namespace

KT::Result CGozImageImport::Validate() const
{
    // The folders must end in a separator because file names are appended to them as plain text:
    // without it "Return" and "Head" would run together as "ReturnHead".
    if (!m_pApp || !m_pNameTable || m_strPluginFolder.empty() || !EndsWithSeparator(m_strReturnFolder) ||
        !EndsWithSeparator(m_strPixologicFolder.toStdWString()))
        return KTE_INVALIDARG;
    return KTS_OK;
}

KT::Result CGozImageImport::Run()
{
    KT_RETURN_IF_FAILED(Validate());
    return KT::Guarded([&]() -> KT::Result {
        m_strFailedObject.clear();
        if (!IsFileExist(m_strReturnFolder))
            return KTS_FALSE;
        KT::CProgressAdapter kProgress(m_pProgress);
        // Works on each way out of the lambda, so the last step is taken after a failed row or an
        // exception as well.
        const CScopeExit kCloseImageProgress([this] {
            if (m_pProgress)
                (void)m_pProgress->Step(true);
        });
        if (m_pProgress) {
            (void)m_pProgress->SetValue(0.1f);
            kProgress.SetText(Translate("[QVGOZBursh] Importing diffuse and normal.", "Import image").toStdWString());
        }
        // The progress starts at 0.1 and the rows share the other 0.9: three rows get 0.3 each. An
        // empty list would divide by zero, hence the test.
        const float fRowAmount = m_kRows.IsEmpty() ? 0.0f : 0.9f / static_cast<float>(m_kRows.GetCount());
        for (const CZBrushToFGMeshInfo& kRow : m_kRows) {
            const std::wstring strShown = kRow.IsUpdateAction() ? kRow.GetTargetName() : kRow.m_strFileTitle;
            if (m_pProgress) {
                (void)m_pProgress->Step(true);
                (void)m_pProgress->SetValue(fRowAmount);
                kProgress.SetText(Translate("[QVGOZBursh] Importing diffuse and normal:\n%1", "Import image")
                                      .arg(QString::fromStdWString(strShown))
                                      .toStdWString());
            }
            // Checked after the progress was moved, because skipped rows have their share in
            // fRowAmount too.
            if (!kRow.IsUpdateAction() || !kRow.m_bTexture)
                continue;
            const KT::Result r = ImportRow(kRow);
            if (!KTOK(r)) {
                m_strFailedObject = strShown;
                return r;
            }
        }
        return KTS_OK;
    });
}

KT::Result CGozImageImport::ImportRow(const CZBrushToFGMeshInfo& kRow)
{
    KT::CHandle* pTarget = kRow.GetTargetHandle();
    if (!pTarget)
        return KTE_INVALIDARG;
    QV::IQueryService& kQuery = *m_pApp->Query();
    KT::CHandle* pObject = nullptr;
    KT_RETURN_IF_FAILED(kQuery.GetOwnerObject(pTarget, pObject));
    if (!pObject)
        return KTE_INVALIDDATA;
    const CRefPtr<KT::CHandle> pHeldObject = pObject;
    KT::CHandle* pOwner = nullptr;
    KT_RETURN_IF_FAILED(kQuery.GetRelatedObject(pObject, 2, pOwner));
    if (!pOwner)
        return KTE_INVALIDDATA;
    const CRefPtr<KT::CHandle> pHeldOwner = pOwner;
    QV::ENodeType eOwnerType = QV::ENodeType::NONE;
    std::wstring strTemplate;
    // For an owner of another type, or one without a model name, strTemplate stays empty, matches
    // no entry of kTemplatesWithoutImages and so excludes nothing.
    if (KTOK(kQuery.GetNodeType(pOwner, eOwnerType)) && int32_t(eOwnerType) >= 1 && int32_t(eOwnerType) <= 4) {
        KT::CArrayList<std::wstring> kNames;
        if (KTOK(kQuery.GetBaseModelName(pOwner, kNames)) && !kNames.IsEmpty())
            strTemplate = kNames[0];
    }

    KT::CArrayList<QV::GoZUpdateImageInfo> kRecords;
    KT_RETURN_IF_FAILED(CollectRecords(kRow, pTarget, strTemplate, kRecords));
    if (kRecords.IsEmpty())
        return KTS_OK;
    const int32_t nWanted = kRow.GetChosenTextureSize();
    KT::CMap<int32_t, float> kDefaults;
    KT_RETURN_IF_FAILED(m_pApp->Material()->GetDefaultValueTable(kDefaults));
    // Without a default for the diffuse channel the image is applied at full strength.
    const float* pDiffuseValue = kDefaults.Find(0);
    const float fDiffuseValue = pDiffuseValue ? *pDiffuseValue : 1.0f;
    for (const QV::GoZUpdateImageInfo& kRecord : kRecords)
        KT_RETURN_IF_FAILED(ApplyRecord(pTarget, pObject, kRecord, nWanted, fDiffuseValue));
    return KTS_OK;
}

KT::Result CGozImageImport::AddUdimImageInfo(KT::CHandle* pTarget, const std::wstring& strMaterial, bool bTileOffset,
                                             bool bSingle, const std::wstring& strTitle,
                                             KT::CArrayList<QV::GoZUpdateImageInfo>& kRecords)
{
    // The tile found here becomes the UDIM part of the file name in ApplyRecord(); when it cannot
    // be resolved, the error leaves before a record is added.
    std::wstring strTile;
    KT_RETURN_IF_FAILED(GetReturnedTile(*m_pApp->Query(), pTarget, strMaterial, bTileOffset, bSingle, strTile));
    return kRecords.Add({strTile, strMaterial, strTitle});
}

KT::Result CGozImageImport::CollectRecords(const CZBrushToFGMeshInfo& kRow, KT::CHandle* pTarget,
                                           const std::wstring& strTemplate,
                                           KT::CArrayList<QV::GoZUpdateImageInfo>& kRecords)
{
    const int32_t nNodeType = static_cast<int32_t>(kRow.m_eTargetNodeType);
    if (nNodeType == 1)
        return KTS_OK;
    const auto itTemplate = std::find_if(std::begin(kTemplatesWithoutImages), std::end(kTemplatesWithoutImages),
                                         [&](const wchar_t* psz) { return strTemplate == psz; });
    if (itTemplate != std::end(kTemplatesWithoutImages))
        return KTS_OK;
    const std::wstring& strTitle = kRow.m_strFileTitle;
    switch (nNodeType) {
    case 4: {
        // The tongue is told by its file title, because it shares node type 4 with the parts that
        // go through CGozBodyImages.
        if (strTitle.find(L"Tongue") != std::wstring::npos)
            return AddUdimImageInfo(pTarget, GetMapValueOrDefault(g_kTongueMeshNames, std::wstring(L"Tongue")), false,
                                    false, strTitle, kRecords);
        CGozBodyImages kBody;
        kBody.m_pApp = m_pApp;
        kBody.m_strPluginFolder = m_strPluginFolder;
        kBody.m_strReturnFolder = m_strReturnFolder;
        kBody.m_strPixologicFolder = m_strPixologicFolder;
        kBody.m_pNameTable = m_pNameTable;
        const KT::Result r = kBody.Prepare(kRow, kRecords);
        // Both lists are taken over before r is returned, so images used or written by a Prepare()
        // that failed midway are still reported.
        KT_RETURN_IF_FAILED(m_kConsumedImages.Append(kBody.m_kConsumedImages));
        KT_RETURN_IF_FAILED(m_kWrittenImages.Append(kBody.m_kWrittenImages));
        return r;
    }
    case 36: {
        const wchar_t* const kEyes[] = {L"Std_Eye_L", L"Std_Eye_R", L"Std_Cornea_L"};
        // The first three results are dropped: an eye material whose tile cannot be resolved just
        // adds no record. Only the answer for the last one, Std_Cornea_R, can fail the row.
        for (const wchar_t* pszMaterial : kEyes)
            (void)AddUdimImageInfo(pTarget, pszMaterial, true, false, strTitle, kRecords);
        return AddUdimImageInfo(pTarget, L"Std_Cornea_R", true, false, strTitle, kRecords);
    }
    case 37: {
        const std::wstring strKey = GoZProjectFolder(m_strPixologicFolder) + strTitle + L".GoZ";
        KT::CArrayList<std::wstring> kFiles;
        KT_RETURN_IF_FAILED(m_pNameTable->GetEntryFirst(kFiles, strKey));
        // One key can stand for several files, so each file's own title, not the row's, names the
        // images. A title with "Upper" takes the material listed under that word in
        // g_kTeethMeshNames, one with "Lower" likewise, and one with neither adds nothing.
        for (const std::wstring& strFile : kFiles) {
            const std::wstring strFileTitle = GetFileTitle(strFile);
            for (const wchar_t* pszPart : {L"Upper", L"Lower"}) {
                if (strFileTitle.find(pszPart) != std::wstring::npos)
                    KT_RETURN_IF_FAILED(AddUdimImageInfo(pTarget,
                                                         GetMapValueOrDefault(g_kTeethMeshNames, std::wstring(pszPart)),
                                                         false, false, strFileTitle, kRecords));
            }
        }
        return KTS_OK;
    }
    default: {
        KT::CArrayList<std::wstring> kMaterials;
        KT_RETURN_IF_FAILED(m_pApp->MeshMaterial()->GetMaterials(pTarget, kMaterials));
        for (const std::wstring& strMaterial : kMaterials)
            KT_RETURN_IF_FAILED(
                AddUdimImageInfo(pTarget, strMaterial, true, kMaterials.GetCount() == 1, strTitle, kRecords));
        return KTS_OK;
    }
    }
}

KT::Result CGozImageImport::ApplyRecord(KT::CHandle* pTarget, KT::CHandle* pObject,
                                        const QV::GoZUpdateImageInfo& kRecord, int32_t nWanted, float fDiffuseValue)
{
    QV::IQueryService& kQuery = *m_pApp->Query();
    const std::wstring& strMaterial = kRecord.m_strMaterialName;
    KT::CHandle* pTexture = nullptr;
    KT_RETURN_IF_FAILED(kQuery.GetMaterialTexture(pTarget, strMaterial, pTexture));
    if (!pTexture)
        return KTE_INVALIDDATA;
    int32_t nIndex = 0;
    KT_RETURN_IF_FAILED(kQuery.GetMeshUvData(pTarget, strMaterial, nIndex));
    KT::CArrayList<int32_t> kIndices;
    KT_RETURN_IF_FAILED(kIndices.Add(nIndex));
    KT_RETURN_IF_FAILED(m_pApp->Edit()->SetMaterialImage(pObject, kIndices, false));
    // Asked for a second time because the call above may have changed the material's texture; the
    // steps below must work with what the material holds now.
    KT_RETURN_IF_FAILED(kQuery.GetMaterialTexture(pTarget, strMaterial, pTexture));
    if (!pTexture)
        return KTE_INVALIDDATA;
    QV::IMaterialImage* pMaterialImage = nullptr;
    KT_RETURN_IF_FAILED(m_pApp->Image()->GetMaterialImage(pTexture, pTarget, pMaterialImage));
    const CRefPtr<QV::IMaterialImage> pHeldImage = AdoptRef(pMaterialImage);
    if (!pHeldImage)
        return KTE_INVALIDDATA;

    // With image name "Head" and tile "1001" the files looked for are Head_1001_diffuse.png and
    // Head_1001_normal.png in the return folder. Either may be missing; that is no failure, and
    // the other channel is still applied.
    const std::wstring strBase = m_strReturnFolder + kRecord.m_strImageName + L"_" + kRecord.m_strUdim;
    const std::wstring strDiffuse = strBase + L"_diffuse.png";
    if (IsPathExist(strDiffuse)) {
        KT_RETURN_IF_FAILED(SetChannelImage(strDiffuse, *pHeldImage, pTarget, nIndex, 0, nWanted));
        (void)m_pApp->Edit()->ApplyImageToMaterial(pTarget, nIndex, 0, fDiffuseValue, false);
    }
    const std::wstring strNormal = strBase + L"_normal.png";
    if (IsPathExist(strNormal)) {
        KT_RETURN_IF_FAILED(SetChannelImage(strNormal, *pHeldImage, pTarget, nIndex, 2, nWanted));
        KT_RETURN_IF_FAILED(m_pApp->Material()->SetChannelTexture(pTexture, 0));
        (void)m_pApp->Material()->SetChannelImage(pTexture, 2);
    }
    return KTS_OK;
}

KT::Result CGozImageImport::SetChannelImage(const std::wstring& strPath, QV::IMaterialImage& kImage,
                                            KT::CHandle* pTarget, int32_t nIndex, int32_t nChannel, int32_t nWanted)
{
    IGozImage* pOpened = nullptr;
    KT_RETURN_IF_FAILED(m_pApp->ImageEdit()->OpenImageFile(strPath, 0, pOpened));
    const CRefPtr<IGozImage> pLoaded = AdoptRef(pOpened);
    if (!pLoaded)
        return KTE_INVALIDDATA;
    // The file's own size is checked before Resize(), and the size wanted by the row is held to
    // kMaxReturnedImageSide as well.
    KT_RETURN_IF_FAILED(CheckReturnedImageSize(*pLoaded, strPath));
    if (nWanted > kMaxReturnedImageSide)
        return KTE_INVALIDDATA;
    // A wanted size of 0 or less keeps the image as it came. Otherwise both sides must match: 2048
    // by 1024 with 1024 wanted becomes 1024 by 1024, so the proportions may change.
    if (nWanted > 0 && (pLoaded->GetSize() != nWanted || pLoaded->GetHeight() != nWanted))
        KT_RETURN_IF_FAILED(pLoaded->Resize(nWanted, nWanted));
    KT_RETURN_IF_FAILED(kImage.AssignImage(pTarget, nIndex, nChannel, pLoaded->GetHandle(), true, false, true));
    // Listed only once the assignment succeeded, since CGozImportRun deletes the listed files
    // after a run without failure.
    return m_kConsumedImages.Add(strPath);
}
