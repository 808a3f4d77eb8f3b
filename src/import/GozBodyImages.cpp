/*
 * Turns the returned files of one body row into image update records and rebuilds the nails and
 * head tiles that several parts share. Prepare gets the row's files from the name table, matches
 * each to a material by mesh name, assigns the remaining materials to the body file, and then lays
 * the part images over each shared tile. GetTile, LoadOrGetTextureImage and PrepareSplitPartImage
 * read the target, wanted size and record list that Prepare stores in members, so they work only
 * after it has set them.
 */
#include "import/GozBodyImages.h"

#include "plugin/PublicFolder.h"

#include "import/GozReturnTile.h"

#include "export/BodyPartMeshNames.h"
#include "export/GozSplit.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/AdoptRef.h"
#include "foundation/FileOperations.h"
#include "foundation/Guarded.h"
#include "foundation/PathUtils.h"

#include <QDebug>

#include <algorithm>

namespace {

bool Contains(const std::wstring& strText, const wchar_t* pszPart)
{
    return strText.find(pszPart) != std::wstring::npos;
}

// A missing value counts as success, so several files can strike the same material without a prior
// check.
KT::Result RemoveFirst(KT::CArrayList<std::wstring>& kList, const std::wstring& strValue)
{
    const auto it = std::find(kList.begin(), kList.end(), strValue);
    return it == kList.end() ? KTS_OK : kList.Remove(it);
}

// Brings the image to nSide x nSide when either side differs.
KT::Result MakeSquare(IGozImage& kImage, int32_t nSide)
{
    if (kImage.GetSize() == nSide && kImage.GetHeight() == nSide)
        return KTS_OK;
    return kImage.Resize(nSide, nSide);
}

} // namespace

KT::Result CheckReturnedImageSize(IGozImage& kImage, const std::wstring& strPath)
{
    const int32_t nWidth = kImage.GetSize(), nHeight = kImage.GetHeight();
    if (nWidth >= 1 && nHeight >= 1 && nWidth <= kMaxReturnedImageSide && nHeight <= kMaxReturnedImageSide)
        return KTS_OK;
    qDebug().noquote() << "Returned image out of size bounds:" << QString::fromStdWString(strPath) << nWidth << "x"
                       << nHeight;
    return KTE_INVALIDDATA;
}

KT::Result LoadBoundedImage(QV::CQuorvaneInterface& kApp, const std::wstring& strPath, CRefPtr<IGozImage>& pImage,
                            bool* pTooLarge)
{
    // Cleared first, so pImage is null after any failure before the copy is made.
    pImage = nullptr;
    IGozImage* pLoaded = nullptr;
    KT_RETURN_IF_FAILED(kApp.File()->LoadImageFile(strPath, pLoaded));
    const CRefPtr<IGozImage> pHeld = AdoptRef(pLoaded);
    if (!pHeld)
        return KTE_INVALIDDATA;
    // Checked before the copy is made, so an oversized image is never duplicated.
    const KT::Result rSize = CheckReturnedImageSize(*pHeld, strPath);
    // Written only once an image has been loaded. When loading itself fails the caller's value
    // stays, so the caller has to start it at false.
    if (pTooLarge)
        *pTooLarge = !KTOK(rSize);
    KT_RETURN_IF_FAILED(rSize);
    pImage = AdoptRef(kApp.Image()->CreateFromImage(pHeld.Get()));
    return pImage && pImage->GetImage() ? KTS_OK : KTE_INVALIDDATA;
}

KT::Result CGozBodyImages::Validate() const
{
    // The plug-in folder needs only to be non-empty, because PrepareSplitPartImage strips its
    // closing separators; the other two folders are joined to file names directly.
    if (!m_pApp || !m_pNameTable || m_strPluginFolder.empty() || !EndsWithSeparator(m_strReturnFolder) ||
        !EndsWithSeparator(m_strPixologicFolder.toStdWString()))
        return KTE_INVALIDARG;
    return KTS_OK;
}

KT::Result CGozBodyImages::AddOrReplaceImageInfo(KT::CArrayList<std::wstring>& kParts,
                                                 KT::CArrayList<QV::GoZUpdateImageInfo>& kRecords,
                                                 const QV::GoZUpdateImageInfo& kRecord)
{
    // The tile is not compared, so the latest one wins. When an arm file and a leg file both
    // report "Std_Nails" with the image "Nails", the second call replaces the first record and one
    // remains. kRecord is read again after the removal, so it must not refer to an element of
    // kRecords.
    KT_RETURN_IF_FAILED(RemoveFirst(kParts, kRecord.m_strMaterialName));
    const auto it = std::find_if(kRecords.begin(), kRecords.end(), [&](const QV::GoZUpdateImageInfo& kOther) {
        return kOther.m_strMaterialName == kRecord.m_strMaterialName && kOther.m_strImageName == kRecord.m_strImageName;
    });
    if (it != kRecords.end())
        KT_RETURN_IF_FAILED(kRecords.Remove(it));
    return kRecords.Add(kRecord);
}

KT::Result CGozBodyImages::GetTile(const std::wstring& strMaterial, std::wstring& strTile) const
{
    return GetReturnedTile(*m_pApp->Query(), m_pTarget, strMaterial, false, false, strTile);
}

KT::Result CGozBodyImages::LoadOrGetTextureImage(const std::wstring& strPath, const std::wstring& strMaterial,
                                                 int32_t nChannel, CRefPtr<IGozImage>& pImage)
{
    pImage = nullptr;
    // A returned file takes precedence over the material's texture. If it exists but cannot be
    // loaded, the error is passed on with no fallback to the material. Only this branch reports a
    // consumed image.
    if (IsPathExist(strPath)) {
        KT_RETURN_IF_FAILED(LoadBoundedImage(*m_pApp, strPath, pImage));
        return m_kConsumedImages.Add(strPath);
    }
    KT::CHandle* pMaterial = nullptr;
    KT_RETURN_IF_FAILED(m_pApp->Query()->GetMaterialTexture(m_pTarget, strMaterial, pMaterial));
    if (!pMaterial)
        return KTE_INVALIDDATA;
    IGozImage* pChannel = nullptr;
    bool bNormalMap = false;
    KT_RETURN_IF_FAILED(m_pApp->Query()->GetMaterialChannels(pMaterial, nChannel, pChannel, bNormalMap, true));
    // An absent channel is not an error here; RebuildTile tests for the null image and fails
    // there.
    if (!pChannel)
        return KTS_OK;
    pImage = AdoptRef(m_pApp->Image()->CreateFromImage(pChannel));
    return KTS_OK;
}

KT::Result CGozBodyImages::PrepareSplitPartImage(int32_t nBit, const std::wstring& strImageName,
                                                 const std::wstring& strPartTitle, const std::wstring& strTile,
                                                 const std::wstring& strSuffix, const std::wstring& strMaskName,
                                                 CRefPtr<IGozImage>& pBase)
{
    const std::wstring& strMaterial = GetMapValueOrDefault(g_kSplitPartNames, nBit);
    std::wstring strPartTile;
    KT_RETURN_IF_FAILED(GetTile(strMaterial, strPartTile));
    const std::wstring strPartPath = m_strReturnFolder + strPartTitle + L"_" + strTile + strSuffix;
    // A missing normal image ends the work before the mask is loaded. A missing diffuse image goes
    // on to the load below and is skipped when that fails.
    if (!IsPathExist(strPartPath) && strSuffix == L"_normal.png")
        return KTS_FALSE;
    // The mask names begin with a separator; a folder given with its closing one keeps
    // a single separator.
    std::wstring strPluginFolder = m_strPluginFolder;
    while (EndsWithSeparator(strPluginFolder))
        strPluginFolder.pop_back();
    CRefPtr<IGozImage> pMask;
    // Unlike a part image, a mask that cannot be loaded fails the whole call.
    KT_RETURN_IF_FAILED(LoadBoundedImage(*m_pApp, strPluginFolder + strMaskName, pMask));
    CRefPtr<IGozImage> pPart;
    bool bTooLarge = false;
    const KT::Result rPart = LoadBoundedImage(*m_pApp, strPartPath, pPart, &bTooLarge);
    // A part image that cannot be loaded is left out of the tile; one beyond the size
    // bound is refused.
    if (bTooLarge)
        return rPart;
    if (!KTOK(rPart))
        return KTS_FALSE;

    IGozImage& kPart = *pPart->GetImage();
    IGozImage& kBase = *pBase->GetImage();
    IGozImage& kMask = *pMask->GetImage();
    // Without a chosen size the result takes the part's width. A 2048 part over a 4096 tile is
    // composed at 4096 and then brought to 2048; with a chosen size of 1024 it ends at 1024.
    const int32_t nWanted = m_nWantedSize > 0 ? m_nWantedSize : kPart.GetSize();
    if (nWanted > kMaxReturnedImageSide)
        return KTE_INVALIDDATA;
    // The three images meet at the larger of the part's and the tile's side.
    const int32_t nSide = std::max(kPart.GetSize(), kBase.GetSize());
    KT_RETURN_IF_FAILED(MakeSquare(kMask, nSide));
    KT_RETURN_IF_FAILED(MakeSquare(kBase, nSide));
    KT_RETURN_IF_FAILED(MakeSquare(kPart, nSide));
    IGozImage* pWork = kPart.GetImage();
    if (!pWork)
        return KTE_INVALIDDATA;
    KT_RETURN_IF_FAILED(pWork->ComposeMasked(&kPart, &kBase, &kMask));
    KT_RETURN_IF_FAILED(MakeSquare(*pWork, nWanted));
    // The tile now lives in the part's image.
    pBase = pPart;
    // Reported only after the composition has succeeded, so a skipped part never appears among the
    // consumed images.
    KT_RETURN_IF_FAILED(m_kConsumedImages.Add(strPartPath));

    KT::CArrayList<QV::GoZUpdateImageInfo>& kRecords = *m_pRecords;
    // Runs backwards so that a removal shifts only entries already visited; an empty list skips
    // the loop. Every record of the part's tile goes, whatever its material or image name,
    // including those made from the single part files. The diffuse and normal passes both come
    // here, and the second replaces the record of the first, leaving one for the tile.
    for (size_t i = kRecords.GetCount(); i-- > 0;) {
        if (kRecords[i].m_strUdim == strPartTile)
            KT_RETURN_IF_FAILED(kRecords.RemoveAt(i));
    }
    return kRecords.Add({strPartTile, strMaterial, strImageName});
}

KT::Result CGozBodyImages::Prepare(const CZBrushToFGMeshInfo& kRow, KT::CArrayList<QV::GoZUpdateImageInfo>& kRecords)
{
    // Everything below uses the host and name table pointers without testing them again.
    KT_RETURN_IF_FAILED(Validate());
    return KT::Guarded([&]() -> KT::Result {
        // The name table is keyed by returned file paths, so the row's title is expanded to one. A
        // row without a body group gives an empty kFiles.
        const std::wstring strKey = GoZProjectFolder(m_strPixologicFolder) + kRow.m_strFileTitle + L".GoZ";
        KT::CArrayList<std::wstring> kFiles;
        KT_RETURN_IF_FAILED(m_pNameTable->GetEntry(kFiles, strKey));

        KT::CArrayList<std::wstring> kParts;
        // Several split bits can name the same material, so each is entered once. RemoveFirst
        // takes out a single entry, and a second copy would later be assigned to the body file
        // although its part was returned.
        for (const auto& [nBit, strMaterial] : g_kSplitPartNames) {
            if (std::find(kParts.begin(), kParts.end(), strMaterial) == kParts.end())
                KT_RETURN_IF_FAILED(kParts.Add(strMaterial));
        }
        std::wstring strBodyTitle;
        for (const std::wstring& strFile : kFiles) {
            if (Contains(strFile, L"FG_Base_Body")) {
                strBodyTitle = GetFileTitle(strFile);
                break;
            }
        }
        // The working state read by the helper methods. m_pRecords points at the caller's list and
        // is meaningful only during this call.
        m_pTarget = kRow.GetTargetHandle();
        m_nWantedSize = kRow.GetChosenTextureSize();
        m_pRecords = &kRecords;

        std::wstring strNailsTile, strHeadTile;
        std::wstring strFingerNails, strToeNails, strSkinHead, strEyeSocket, strMouth, strTearDucts;
        for (const std::wstring& strFile : kFiles) {
            const std::wstring strTitle = GetFileTitle(strFile);
            for (const auto& [nBit, strMaterial] : g_kSplitPartNames) {
                const std::vector<std::wstring>& kMeshNames = GetMapValueOrDefault(g_kBodyPartMeshNames, strMaterial);
                // A mesh name has to occur somewhere within the file's title; the first one that
                // does is kept, and the tests below look at that mesh name and not at the title.
                const auto itMesh = std::find_if(kMeshNames.begin(), kMeshNames.end(), [&](const std::wstring& m) {
                    return strTitle.find(m) != std::wstring::npos;
                });
                if (itMesh == kMeshNames.end())
                    continue;
                const std::wstring& strMesh = *itMesh;
                KT_RETURN_IF_FAILED(RemoveFirst(kParts, strMaterial));
                std::wstring strTile;
                KT_RETURN_IF_FAILED(GetTile(strMaterial, strTile));
                KT_RETURN_IF_FAILED(kRecords.Add({strTile, strMaterial, strTitle}));
                std::wstring strHeadCandidate;
                KT_RETURN_IF_FAILED(GetTile(L"Std_Skin_Head", strHeadCandidate));
                // Finger and toe nails share one tile, so both go through the same record, while
                // each keeps its own title for the mask step.
                const auto Nails = [&](std::wstring& strNailsTitle) -> KT::Result {
                    KT_RETURN_IF_FAILED(GetTile(L"Std_Nails", strNailsTile));
                    strNailsTitle = strTitle;
                    return AddOrReplaceImageInfo(kParts, kRecords, {strNailsTile, L"Std_Nails", L"Nails"});
                };
                // A dedicated nails file takes precedence over the arm file in either order: a
                // later FingerNails overwrites the title set by SkinArm, and a later SkinArm finds
                // the title already set. Toe nails and SkinLeg follow the same rule.
                if (Contains(strMesh, L"FingerNails") || (Contains(strMesh, L"SkinArm") && strFingerNails.empty()))
                    KT_RETURN_IF_FAILED(Nails(strFingerNails));
                if (Contains(strMesh, L"ToeNails") || (Contains(strMesh, L"SkinLeg") && strToeNails.empty()))
                    KT_RETURN_IF_FAILED(Nails(strToeNails));
                // The four parts share the head tile but keep separate titles, because each is
                // laid through its own mask.
                const std::pair<const wchar_t*, std::wstring*> kHeadParts[] = {{L"SkinHead", &strSkinHead},
                                                                               {L"EyeSocket", &strEyeSocket},
                                                                               {L"Mouth", &strMouth},
                                                                               {L"TearDucts", &strTearDucts}};
                for (const auto& [pszPart, pTitle] : kHeadParts) {
                    if (!Contains(strMesh, pszPart))
                        continue;
                    strHeadTile = strHeadCandidate;
                    *pTitle = strTitle;
                    KT_RETURN_IF_FAILED(
                        AddOrReplaceImageInfo(kParts, kRecords, {strHeadTile, L"Std_Skin_Head", L"SkinHead"}));
                }
                // A material with an empty tile does not end the search, so the same file can
                // still match a later material.
                if (!strTile.empty())
                    break;
            }
        }
        // The materials still in kParts had no returned file of their own, so their images are
        // taken from the body file. Without a body file they get no record.
        if (!strBodyTitle.empty()) {
            for (const std::wstring& strPart : kParts) {
                std::wstring strTile;
                KT_RETURN_IF_FAILED(GetTile(strPart, strTile));
                KT_RETURN_IF_FAILED(kRecords.Add({strTile, strPart, strBodyTitle}));
            }
        }

        // The nails tile.
        const auto TilePath = [&](const std::wstring& strBase, const std::wstring& strTile, const wchar_t* pszSuffix) {
            // The base "Nails" with the tile "1001" and the normal suffix gives
            // "Nails_1001_normal.png" in the return folder.
            return m_strReturnFolder + strBase + L"_" + strTile + pszSuffix;
        };
        const auto Save = [&](IGozImage& kImage, const std::wstring& strPath) -> KT::Result {
            KT_RETURN_IF_FAILED(kImage.GetImage()->SaveToFile(strPath));
            // Listed only after the file has been written.
            return m_kWrittenImages.Add(strPath);
        };
        struct CTilePart
        {
            const std::wstring* pTitle;
            int32_t nBit;
            const wchar_t* pszMask;
        };
        // Starts from the body file's images of the tile, or the material's textures when those
        // were not returned, and lays the parts over them in list order. Each step hands its
        // result on through pDiffuse and pNormal, so where masks overlap a later part lies on top
        // of an earlier one.
        const auto RebuildTile = [&](const wchar_t* pszMaterial, const std::wstring& strTile,
                                     const wchar_t* pszImageName, std::initializer_list<CTilePart> kTileParts,
                                     bool bSave) -> KT::Result {
            CRefPtr<IGozImage> pDiffuse, pNormal;
            KT_RETURN_IF_FAILED(
                LoadOrGetTextureImage(TilePath(strBodyTitle, strTile, L"_diffuse.png"), pszMaterial, 0, pDiffuse));
            KT_RETURN_IF_FAILED(
                LoadOrGetTextureImage(TilePath(strBodyTitle, strTile, L"_normal.png"), pszMaterial, 2, pNormal));
            if (!pDiffuse || !pNormal)
                return KTE_INVALIDDATA;
            for (const CTilePart& kPart : kTileParts) {
                // An empty title means that no returned file supplied this part.
                if (kPart.pTitle->empty())
                    continue;
                KT_RETURN_IF_FAILED(PrepareSplitPartImage(kPart.nBit, pszImageName, *kPart.pTitle, strTile,
                                                          L"_diffuse.png", kPart.pszMask, pDiffuse));
                KT_RETURN_IF_FAILED(PrepareSplitPartImage(kPart.nBit, pszImageName, *kPart.pTitle, strTile,
                                                          L"_normal.png", kPart.pszMask, pNormal));
            }
            if (!bSave)
                return KTS_OK;
            // Saved under the shared image name that the records carry, not under the body file's
            // title from which the tile was read.
            KT_RETURN_IF_FAILED(Save(*pDiffuse, TilePath(pszImageName, strTile, L"_diffuse.png")));
            return Save(*pNormal, TilePath(pszImageName, strTile, L"_normal.png"));
        };
        // The titles are passed by address, so the strings filled by the loop above have to
        // outlive this call.
        KT_RETURN_IF_FAILED(RebuildTile(L"Std_Nails", strNailsTile, L"Nails",
                                        {{&strFingerNails, EGozSplit::FingerNails, L"\\Mask_Finger Nails.png"},
                                         {&strToeNails, EGozSplit::ToeNails, L"\\Mask_Toe Nails.png"}},
                                        !strNailsTile.empty()));
        const bool bHeadPart =
            !strSkinHead.empty() || !strEyeSocket.empty() || !strMouth.empty() || !strTearDucts.empty();
        // All four parts use the SkinHead bit and therefore the same material; only title and mask
        // differ. The tile is saved when at least one of them was returned.
        return RebuildTile(L"Std_Skin_Head", strHeadTile, L"SkinHead",
                           {{&strSkinHead, EGozSplit::SkinHead, L"\\Mask_Head.png"},
                            {&strEyeSocket, EGozSplit::SkinHead, L"\\Mask_Eye Sockets.png"},
                            {&strMouth, EGozSplit::SkinHead, L"\\Mask_Mouth Interior.png"},
                            {&strTearDucts, EGozSplit::SkinHead, L"\\Mask_Tear Ducts.png"}},
                           bHeadPart);
    });
}
