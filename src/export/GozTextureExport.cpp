/*
 * Turns the materials of a host object into numbered PNG files. ExportGoZImages picks a route by
 * node type, and each route repeats the same steps for a material: GetMeshTextureTile fills a tile
 * with number and images, ApplyWrinkleDetail may swap the head's normal image, and WriteTileImages
 * saves what the tile holds. The tile is the state shared between the steps, so they must run in
 * that order. An empty tile number means nothing to write, and the later steps pass over such a
 * tile without an error.
 */
#include "export/GozTextureExport.h"

#include "foundation/AdoptRef.h"
#include "foundation/Guarded.h"
#include "export/BodyPartMeshNames.h"
#include "export/GozNodeTypes.h"
#include "export/NormalToHeight.h"

#include "Quorvane/QuorvaneInterface.h"

#include <algorithm>
#include <cmath>

namespace {

// The one body part whose normal image ApplyWrinkleDetail replaces.
const wchar_t kHeadPart[] = L"Std_Skin_Head";

bool Contains(const KT::CArrayList<std::wstring>& kList, const std::wstring& strValue)
{
    return std::find(kList.begin(), kList.end(), strValue) != kList.end();
}

// The first name holding strBase; null when none does.
const std::wstring* FindNameContaining(const KT::CArrayList<std::wstring>& kNames, const std::wstring& strBase)
{
    // A part of the name is enough for a match, and the order of the list decides between several.
    // The pointer returned points into kNames, so it is valid only while that list lives
    // unchanged.
    for (const std::wstring& strName : kNames) {
        if (strName.find(strBase) != std::wstring::npos)
            return &strName;
    }
    return nullptr;
}

std::wstring TileFile(const std::wstring& strFolder, const std::wstring& strName, const std::wstring& strTile)
{
    return strFolder + L"\\" + strName + L"_" + strTile + L".png";
}

} // namespace

void CGozTextureTile::Clear()
{
    // The two folders are left as they are, so one tile can be refilled for material after
    // material without setting them again.
    m_strTile.clear();
    m_pDiffuseImage = nullptr;
    m_pNormalImage = nullptr;
    m_bNormalMap = false;
}

int32_t ComputeTileNumber(float fU, float fV, int32_t nTileIndex, bool bFixedTile)
{
    if (bFixedTile)
        return 1001 + nTileIndex;
    // The index counts tiles in rows of ten: 12 is row 1, column 2. With u and v both 0.5 the base
    // is 990 and the sum is 10 * (1 + 1) + 990 + (2 + 1) = 1013, the same as 1001 + 12.
    const int32_t nRow = nTileIndex / 10;
    const int32_t nColumn = nTileIndex - 10 * nRow;
    // ceil gives 1 inside the first tile but 0 for a coordinate of exactly 0, so the base makes up
    // the missing column here and the missing row below. With index 0 the point (0, 0) gives 0 +
    // 1001 + 0 = 1001, and (0.5, 0.5) gives 10 + 990 + 1 = 1001 too. A u of exactly 1 still counts
    // as the first column.
    int32_t nBase = fU == 0.0f ? 991 : 990;
    if (fV == 0.0f)
        nBase += 10;
    const float fTile = 10.0f * (static_cast<float>(nRow) + std::ceil(fV)) + static_cast<float>(nBase) +
                        (static_cast<float>(nColumn) + std::ceil(fU));
    return static_cast<int32_t>(fTile);
}

CGozTextureExport::CGozTextureExport(QV::CQuorvaneInterface* pApp, CNormalToHeight& kConverter,
                                     bool bConvertWrinkleDetail)
    : m_pApp(pApp), m_kConverter(kConverter), m_bConvertWrinkleDetail(bConvertWrinkleDetail)
{}

KT::Result CGozTextureExport::GetMeshTextureTile(KT::CHandle* pObject, const std::wstring& strMaterial,
                                                 bool bAddTileIndex, bool bFixedTile, CGozTextureTile& kTile)
{
    return KT::Guarded([&]() -> KT::Result {
        // Emptied before the first host call, so a failure cannot leave the number or images of
        // the material before.
        kTile.Clear();
        KT::CHandle* pMaterial = nullptr;
        KT::Result r = m_pApp->Query()->GetMaterialTexture(pObject, strMaterial, pMaterial);
        if (!KTOK(r))
            return r;
        KT::CArrayList<KT::CArrayList<KT::CVector3<float>>> kPoints;
        KT_RETURN_IF_FAILED(m_pApp->Query()->GetMeshUvRange(pObject, pMaterial, kPoints));
        // The tile number is still empty at this point, which is what makes ApplyWrinkleDetail and
        // WriteTileImages do nothing for this material.
        if (kPoints.IsEmpty() || kPoints[0].IsEmpty())
            return KTS_FALSE;

        int32_t nTileIndex = 0;
        // Without bAddTileIndex the index stays 0 and the number follows from the UV point alone.
        if (bAddTileIndex) {
            KT_RETURN_IF_FAILED(m_pApp->Query()->GetMeshUvData(pObject, strMaterial, nTileIndex));
        }
        // Only the first point of the first list decides, so a material whose points spread over
        // several tiles still gets one number.
        kTile.m_strTile = std::to_wstring(ComputeTileNumber(kPoints[0][0].x, kPoints[0][0].y, nTileIndex, bFixedTile));

        IGozImage* pChannelImage = nullptr;
        bool bFlag = false;
        KT_RETURN_IF_FAILED(m_pApp->Query()->GetMaterialChannels(pMaterial, 0, pChannelImage, bFlag, false));
        // A material without a diffuse channel image is no failure: the tile keeps a null image
        // and WriteTileImages leaves that file out. Only a copy that cannot be made is an error.
        if (pChannelImage) {
            kTile.m_pDiffuseImage = AdoptRef(m_pApp->Image()->CreateFromImage(pChannelImage));
            if (!kTile.m_pDiffuseImage)
                return KTE_INVALIDDATA;
        }

        // Reset so that the diffuse image cannot be taken for the normal one if the next call sets
        // no image.
        pChannelImage = nullptr;
        KT_RETURN_IF_FAILED(
            m_pApp->Query()->GetMaterialChannels(pMaterial, 2, pChannelImage, kTile.m_bNormalMap, false));
        if (pChannelImage) {
            const CRefPtr<IGozImage> pCopy = AdoptRef(m_pApp->Image()->CreateFromImage(pChannelImage));
            // The tile keeps the image inside the copy, not the copy itself as for diffuse. It
            // comes from a getter, so it is assigned below without AdoptRef, while pCopy gives up
            // its own reference at the end of this block.
            IGozImage* pNormal = pCopy ? pCopy->GetImage() : nullptr;
            if (!pNormal)
                return KTE_INVALIDDATA;
            if (kTile.m_bNormalMap) {
                bool bChannelTexture = false;
                KT_RETURN_IF_FAILED(m_pApp->Material()->GetChannelTexture(pMaterial, bChannelTexture));
                if (bChannelTexture) {
                    KT_RETURN_IF_FAILED(m_pApp->Edit()->SetTextureChannel(pNormal->GetHandle(), 0, true, false, false));
                }
            }
            kTile.m_pNormalImage = pNormal;
            (void)kTile.m_pNormalImage->Refresh();
        }
        return KTS_OK;
    });
}

KT::Result CGozTextureExport::ApplyWrinkleDetail(KT::CHandle* pObject, const std::wstring& strBodyPart,
                                                 CGozTextureTile& kTile)
{
    // Needs a tile already filled by GetMeshTextureTile: the number is tested here, and a later
    // call of that method would drop the wrinkle image again.
    if (!m_bConvertWrinkleDetail || strBodyPart != kHeadPart || kTile.m_strTile.empty())
        return KTS_OK;
    KT::CHandle* pOwner = nullptr;
    KT::Result r = m_pApp->Query()->GetOwnerObject(pObject, pOwner);
    if (!KTOK(r))
        return r;
    if (!pOwner)
        return KTE_INVALIDDATA;
    KT::CHandle* pTexture = m_pApp->Query()->GetWrinkleTexture(pOwner);
    if (!pTexture)
        return KTE_INVALIDDATA;
    const CRefPtr<IGozImage> pImage = AdoptRef(m_pApp->Image()->GetTextureImage(pTexture));
    if (!pImage)
        return KTE_INVALIDDATA;
    IGozImage* pDetail = nullptr;
    r = pImage->GetDetailNormalImage(pDetail);
    // Adopted before the code is checked, so an image handed out together with a failure code is
    // still released with the tile. The normal-map flag is not changed, so the material's own
    // channel still decides how WriteTileImages treats this image.
    kTile.m_pNormalImage = AdoptRef(pDetail);
    if (!KTOK(r))
        return r;
    return kTile.m_pNormalImage ? KTS_OK : KTE_INVALIDDATA;
}

KT::Result CGozTextureExport::WriteTileImages(const CGozTextureTile& kTile, const std::wstring& strName)
{
    if (kTile.m_strTile.empty())
        return KTS_OK;
    KT::Result r = KTS_OK;
    // Each kind needs both an image and a folder. Diffuse goes first, and its failure ends the
    // call before the displacement file is begun.
    if (kTile.m_pDiffuseImage && !kTile.m_strDiffuseFolder.empty()) {
        r = kTile.m_pDiffuseImage->PrepareForSave(0);
        if (KTOK(r))
            r = kTile.m_pDiffuseImage->SaveToFile(TileFile(kTile.m_strDiffuseFolder, strName, kTile.m_strTile));
        if (!KTOK(r))
            return r;
    }
    if (kTile.m_pNormalImage && !kTile.m_strDisplacementFolder.empty()) {
        const std::wstring strPath = TileFile(kTile.m_strDisplacementFolder, strName, kTile.m_strTile);
        // A flagged normal map goes to the converter, which writes the file itself; other images
        // are saved as they are under the same path.
        if (kTile.m_bNormalMap)
            return m_kConverter.ConvertNormalToHeight(kTile.m_pNormalImage.Get(), strPath);
        r = kTile.m_pNormalImage->PrepareForSave(0);
        if (KTOK(r))
            r = kTile.m_pNormalImage->SaveToFile(strPath);
    }
    return r;
}

KT::Result CGozTextureExport::ExportMeshImages(const KT::CArrayList<std::wstring>& kNames,
                                               const std::wstring& strBaseName, const CGozTextureTile& kTile)
{
    return KT::Guarded([&]() -> KT::Result {
        const std::wstring* pName = FindNameContaining(kNames, strBaseName);
        // No matching name counts as success, so a mesh that is not part of this export does not
        // stop the run.
        return pName ? WriteTileImages(kTile, *pName) : KTS_OK;
    });
}

KT::Result CGozTextureExport::ExportSplitPartImages(KT::CHandle* pObject, const KT::CArrayList<std::wstring>& kNames,
                                                    const std::wstring& strBaseMesh, const std::wstring& strBodyPart,
                                                    const CGozImageFolders& kFolders, bool& bHandled)
{
    return KT::Guarded([&]() -> KT::Result {
        // A tile of its own, so the folders are copied in here and the caller's tile stays
        // untouched.
        CGozTextureTile kTile;
        kTile.m_strDiffuseFolder = kFolders.m_strDiffuseFolder;
        kTile.m_strDisplacementFolder = kFolders.m_strDisplacementFolder;
        const std::vector<std::wstring> kMaterials = GetMapValueOrDefault(g_kMeshBodyParts, strBaseMesh);
        for (const std::wstring& strName : kNames) {
            if (strName.find(strBaseMesh) == std::wstring::npos)
                continue;
            for (const std::wstring& strMaterial : kMaterials) {
                // The tile is read anew for each matching name, so a material is fetched from the
                // host once per name.
                KT::Result r = GetMeshTextureTile(pObject, strMaterial, false, false, kTile);
                if (KTOK(r))
                    r = ApplyWrinkleDetail(pObject, strBodyPart, kTile);
                if (!KTOK(r))
                    return r;
                // Set once a tile has been read, before it is written. A matching name whose base
                // mesh has no materials leaves it false, and ExportCharacterImages then takes its
                // fallback.
                bHandled = true;
                KT_RETURN_IF_FAILED(WriteTileImages(kTile, strName));
            }
        }
        return KTS_OK;
    });
}

KT::Result CGozTextureExport::ExportMaterialTile(KT::CHandle* pObject, const KT::CArrayList<std::wstring>& kNames,
                                                 const std::wstring& strMaterial, const std::wstring& strBaseName,
                                                 bool bAddTileIndex, CGozTextureTile& kTile)
{
    const KT::Result r = GetMeshTextureTile(pObject, strMaterial, bAddTileIndex, false, kTile);
    return KTOK(r) ? ExportMeshImages(kNames, strBaseName, kTile) : r;
}

KT::Result CGozTextureExport::ExportCharacterImages(KT::CHandle* pObject, const KT::CArrayList<std::wstring>& kNames,
                                                    const KT::CArrayList<std::wstring>& kMaterials,
                                                    const CGozImageFolders& kFolders, CGozTextureTile& kTile)
{
    // All or nothing: if a single split part is missing from the materials, no body images are
    // written and only the tongue below is still looked at.
    const bool bAllParts = std::all_of(g_kSplitPartNames.begin(), g_kSplitPartNames.end(),
                                       [&](const auto& kPart) { return Contains(kMaterials, kPart.second); });
    if (bAllParts) {
        for (const auto& kPart : g_kSplitPartNames) {
            const std::wstring& strPart = kPart.second;
            for (const std::wstring& strBaseMesh : GetMapValueOrDefault(g_kBodyPartMeshNames, strPart)) {
                bool bHandled = false;
                KT::Result r = ExportSplitPartImages(pObject, kNames, strBaseMesh, strPart, kFolders, bHandled);
                if (!KTOK(r))
                    return r;
                // The split meshes took the images of this part, so the whole-body fallback below
                // is skipped.
                if (bHandled)
                    continue;
                r = GetMeshTextureTile(pObject, strPart, false, false, kTile);
                if (KTOK(r))
                    r = ApplyWrinkleDetail(pObject, strPart, kTile);
                // No split mesh took the part, so its tile goes under the first name that contains
                // the whole body's mesh name.
                if (KTOK(r))
                    r = ExportMeshImages(kNames, L"FG_Base_Body", kTile);
                if (!KTOK(r))
                    return r;
            }
        }
    }
    // Checked apart from the body parts, so a character with an incomplete set of skin materials
    // can still give its tongue images.
    const std::wstring strTongue = GetMapValueOrDefault(g_kTongueMeshNames, std::wstring(L"Tongue"));
    if (Contains(kMaterials, strTongue))
        return ExportMaterialTile(pObject, kNames, strTongue, L"Tongue", false, kTile);
    return KTS_OK;
}

KT::Result CGozTextureExport::ExportGoZImages(KT::CHandle* pObject, const KT::CArrayList<std::wstring>& kNames,
                                              const CGozImageFolders& kFolders, CGozExportMeshInfo& kRecord)
{
    return KT::Guarded([&]() -> KT::Result {
        // Leaves before any host call, so the record keeps the UDIM flag it came with.
        if (kFolders.m_strDiffuseFolder.empty() && kFolders.m_strDisplacementFolder.empty())
            return KTS_OK;
        CGozTextureTile kTile;
        kTile.m_strDiffuseFolder = kFolders.m_strDiffuseFolder;
        kTile.m_strDisplacementFolder = kFolders.m_strDisplacementFolder;
        QV::ENodeType eNodeType = QV::ENodeType::NONE;
        KT::Result r = m_pApp->Query()->GetNodeType(pObject, eNodeType);
        if (!KTOK(r))
            return r;
        KT::CArrayList<std::wstring> kMaterials;
        KT_RETURN_IF_FAILED(m_pApp->MeshMaterial()->GetMaterials(pObject, kMaterials));

        switch (NodeTypeValue(eNodeType)) {
        case GozNodeType::Character:
            // Set before the materials are looked at, so a character is marked as UDIM even when
            // no image gets written. The eye and teeth cases do the same.
            kRecord.m_bUdim = true;
            return ExportCharacterImages(pObject, kNames, kMaterials, kFolders, kTile);
        case GozNodeType::Eye:
            kRecord.m_bUdim = true;
            // The left eye stands for all four materials: once it is present the other three are
            // asked for without a test, and a host failure on one of them ends the export.
            if (!Contains(kMaterials, L"Std_Eye_L"))
                return KTS_OK;
            for (const wchar_t* pszMaterial : {L"Std_Eye_L", L"Std_Eye_R", L"Std_Cornea_R", L"Std_Cornea_L"}) {
                // The tile index is added here, so materials that share the same UV square get
                // separate files: a first point of (0.5, 0.5) with index 2 gives 1003.
                KT_RETURN_IF_FAILED(ExportMaterialTile(pObject, kNames, pszMaterial, L"FG_Base_Eye", true, kTile));
            }
            return KTS_OK;
        case GozNodeType::TeethAndTongue: {
            kRecord.m_bUdim = true;
            const std::wstring strUpper = GetMapValueOrDefault(g_kTeethMeshNames, std::wstring(L"Upper"));
            const std::wstring strLower = GetMapValueOrDefault(g_kTeethMeshNames, std::wstring(L"Lower"));
            // Both jaws must be present before either is written, so an object with only one gives
            // no files.
            if (!Contains(kMaterials, strUpper) || !Contains(kMaterials, strLower))
                return KTS_OK;
            r = ExportMaterialTile(pObject, kNames, strUpper, L"Upper", false, kTile);
            return KTOK(r) ? ExportMaterialTile(pObject, kNames, strLower, L"Lower", false, kTile) : r;
        }
        default:
            break;
        }

        kRecord.m_bUdim = kMaterials.GetCount() > 1;
        for (const std::wstring& strMaterial : kMaterials) {
            int32_t nTileIndex = 0;
            r = m_pApp->Query()->GetMeshUvData(pObject, strMaterial, nTileIndex);
            // A single material takes the fixed numbering, 1001 plus its index wherever its UV
            // points lie; with two or more the first UV point counts as well.
            if (KTOK(r))
                r = GetMeshTextureTile(pObject, strMaterial, true, kMaterials.GetCount() == 1, kTile);
            // The files differ only in their tile number, so two materials with the same number
            // write to the same path and the later one stays. Without names the tiles are read but
            // not written.
            if (KTOK(r) && !kNames.IsEmpty())
                r = WriteTileImages(kTile, kNames[0]);
            if (!KTOK(r))
                return r;
        }
        return KTS_OK;
    });
}
