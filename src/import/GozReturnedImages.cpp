// The image side of the row-building steps: which images ZBrush returned for a row,
// and the texture sizes the row offers.
#include "import/GozReturnRefresh.h"

#include "import/GozReturnTile.h"
#include "import/GozTextureSizes.h"

#include "export/BodyPartMeshNames.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/FileOperations.h"
#include "foundation/FileSearch.h"
#include "foundation/Guarded.h"
#include "foundation/PathUtils.h"

namespace {

const wchar_t kBodyMeshName[] = L"FG_Base_Body";

bool Contains(const std::wstring& strText, const std::wstring& strPart)
{
    return strText.find(strPart) != std::wstring::npos;
}

// Whether some collected file's name starts with the title and "_".
bool HasFileOfTitle(const KT::CArrayList<std::wstring>& kFiles, const std::wstring& strTitle)
{
    // The underscore ends the title, so "Arm" finds "Arm_1001_diffuse.png" but not
    // "Arm2_1001_diffuse.png".
    const std::wstring strPrefix = strTitle + L"_";
    for (const std::wstring& strFile : kFiles) {
        if (GetFileName(strFile).compare(0, strPrefix.size(), strPrefix) == 0)
            return true;
    }
    return false;
}

} // namespace

// Both flags are overwritten on each call, so after several calls they describe the last tile
// tested. A caller that stops at the first hit keeps that tile's flags; one that goes on must
// merge them itself.
bool CGozReturnRefresh::CheckTile(const std::wstring& strTile, const std::wstring& strTitle,
                                  CZBrushToFGMeshInfo& kRow) const
{
    // Title "Shirt" and tile "1002" look for "Shirt_1002_diffuse.png" and "Shirt_1002_normal.png"
    // in the return folder.
    const std::wstring strBase = m_strReturnFolder + strTitle + L"_" + strTile;
    kRow.m_bHasDiffuse = IsFileExist(strBase + L"_diffuse.png");
    kRow.m_bHasNormal = IsFileExist(strBase + L"_normal.png");
    return kRow.m_bHasDiffuse || kRow.m_bHasNormal;
}

// Looks for the images of a character row by pairing the files grouped under strName with the
// split parts, and stops at the first pair that has an image. The tongue is handled apart with a
// single tile.
bool CGozReturnRefresh::CheckCharacterImages(const std::wstring& strName, KT::CHandle* pTarget, KT::CHandle* pWrinkle,
                                             CZBrushToFGMeshInfo& kRow) const
{
    QV::IQueryService& kQuery = *m_pApp->Query();
    KT::CArrayList<std::wstring> kBaseNames;
    if (!KTOK(kQuery.GetBaseModelName(pWrinkle, kBaseNames)))
        return false;
    // Either of these base model names rules out returned images for the row, whatever files lie
    // in the folder.
    for (const std::wstring& strBase : kBaseNames) {
        if (strBase == L"KT_W6_Standard_Series" || strBase == L"KT_Figmora_Base_Std_W3")
            return false;
    }
    std::wstring strTile;
    const std::wstring strTitle = GetFileTitle(strName);
    if (Contains(kRow.m_strFileTitle, L"Tongue")) {
        if (!KTOK(GetReturnedTile(kQuery, pTarget, GetMapValueOrDefault(g_kTongueMeshNames, std::wstring(L"Tongue")),
                                  false, false, strTile)))
            return false;
        return CheckTile(strTile, strTitle, kRow);
    }
    KT::CArrayList<std::wstring> kFiles;
    if (!KTOK(m_pNameTable->GetEntry(kFiles, strName)))
        return false;
    // The group's first file whose path contains the body mesh name lends its title for the body
    // images; without one the plain mesh name is used.
    std::wstring strBodyTitle = kBodyMeshName;
    for (const std::wstring& strFile : kFiles) {
        if (Contains(strFile, kBodyMeshName)) {
            strBodyTitle = GetFileTitle(strFile);
            break;
        }
    }
    for (const std::wstring& strFile : kFiles) {
        const std::wstring strFileTitle = GetFileTitle(strFile);
        // Each part gives one tile, tested under two titles: the file's own, if it contains one of
        // the part's mesh names, and then the body's.
        for (const auto& [nBit, strPart] : g_kSplitPartNames) {
            (void)nBit;
            if (!KTOK(GetReturnedTile(kQuery, pTarget, strPart, false, false, strTile)))
                return false;
            for (const std::wstring& strMesh : GetMapValueOrDefault(g_kBodyPartMeshNames, strPart)) {
                if (Contains(strFileTitle, strMesh)) {
                    if (CheckTile(strTile, strFileTitle, kRow))
                        return true;
                    // Another matching mesh name of this part would only test the same title and
                    // tile again.
                    break;
                }
            }
            if (CheckTile(strTile, strBodyTitle, kRow))
                return true;
        }
    }
    return false;
}

bool CGozReturnRefresh::CheckReturnedImages(const std::wstring& strName, CZBrushToFGMeshInfo& kRow) const
{
    // The result is a plain bool, so an exception, such as running out of memory, is answered as
    // no returned images and does not stop the refresh.
    try {
        if (m_strReturnFolder.empty())
            return false;
        const std::wstring strTitle = GetFileTitle(strName);
        // Without a target there is no mesh to take a tile from, so a file of any tile under the
        // title is enough, and the diffuse and normal flags are left alone.
        if (kRow.m_nSelectedTarget < 0) {
            KT::CArrayList<std::wstring> kFiles;
            if (!KTOK(CollectFiles(m_strReturnFolder, true, kFiles, nullptr)))
                return false;
            return HasFileOfTitle(kFiles, strTitle);
        }

        QV::IQueryService& kQuery = *m_pApp->Query();
        KT::CHandle* pTarget = kRow.GetTargetHandle();
        if (!pTarget)
            return false;
        KT::CHandle* pOwner = nullptr;
        if (!KTOK(kQuery.GetOwnerObject(pTarget, pOwner)) || !pOwner)
            return false;
        // Holds the owner while the queries below use the raw pointer.
        const CRefPtr<KT::CHandle> pHeldOwner = pOwner;
        const CRefPtr<KT::CHandle> pWrinkle = kQuery.GetWrinkleTexture(pOwner);
        if (!pWrinkle)
            return false;

        std::wstring strTile;
        switch (static_cast<int32_t>(kRow.m_eTargetNodeType)) {
        case 4:
            return CheckCharacterImages(strName, pTarget, pWrinkle.Get(), kRow);
        case 36: {
            bool bDiffuse = false, bNormal = false;
            // Both eyes are tested even after a hit, and their flags are merged because CheckTile
            // overwrites them. A diffuse image for the left eye and a normal image for the right
            // one leave both flags set.
            for (const wchar_t* pszEye : {L"Std_Eye_L", L"Std_Eye_R"}) {
                if (!KTOK(GetReturnedTile(kQuery, pTarget, pszEye, true, false, strTile)))
                    return false;
                (void)CheckTile(strTile, strTitle, kRow);
                bDiffuse = bDiffuse || kRow.m_bHasDiffuse;
                bNormal = bNormal || kRow.m_bHasNormal;
            }
            kRow.m_bHasDiffuse = bDiffuse;
            kRow.m_bHasNormal = bNormal;
            return bDiffuse || bNormal;
        }
        case 37: {
            KT::CArrayList<std::wstring> kFiles;
            if (!KTOK(m_pNameTable->GetEntryFirst(kFiles, strName)))
                return false;
            // The titles of the grouped files tell which jaw's material supplies the tile, while
            // the images are looked up under the row's own title.
            for (const std::wstring& strFile : kFiles) {
                const std::wstring strFileTitle = GetFileTitle(strFile);
                for (const wchar_t* pszJaw : {L"Upper", L"Lower"}) {
                    if (!Contains(strFileTitle, pszJaw))
                        continue;
                    if (!KTOK(GetReturnedTile(kQuery, pTarget,
                                              GetMapValueOrDefault(g_kTeethMeshNames, std::wstring(pszJaw)), false,
                                              false, strTile)))
                        return false;
                    if (CheckTile(strTile, strTitle, kRow))
                        return true;
                }
            }
            return false;
        }
        // Rows aimed at these node types report no images, so SetTextureSizeOptions decides by the
        // returned mesh's own material.
        case 50:
        case 51:
            return false;
        default: {
            KT::CArrayList<std::wstring> kMaterials;
            if (!KTOK(m_pApp->MeshMaterial()->GetMaterials(pOwner, kMaterials)))
                return true;
            // A lone material passes bSingle, which fixes its tile at 1001 plus the index; with
            // several, each one's UV point decides. The first material with an image ends the
            // search.
            for (const std::wstring& strMaterial : kMaterials) {
                if (!KTOK(GetReturnedTile(kQuery, pTarget, strMaterial, true, kMaterials.GetCount() == 1, strTile)))
                    return false;
                if (CheckTile(strTile, strTitle, kRow))
                    return true;
            }
            return false;
        }
        }
    } catch (...) {
        return false;
    }
}

// With returned images the row offers the keep entry and the sizes from the settings file.
// Otherwise sizes are offered only when the returned mesh has exactly one material whose textures
// have a width and height.
KT::Result CGozReturnRefresh::SetTextureSizeOptions(bool bReturnedImages, KT::CHandle* pReturned,
                                                    CZBrushToFGMeshInfo& kRow) const
{
    return KT::Guarded([&]() -> KT::Result {
        KT::CArrayList<int32_t> kSizes;
        if (bReturnedImages) {
            // Read before the row is touched, so an unreadable size file fails with the row's
            // actions and options unchanged.
            KT_RETURN_IF_FAILED(ReadTextureSizes(m_strHostDataFolder, kSizes));
            KT_RETURN_IF_FAILED(RemoveUnavailableActions(kRow));
            // The keep entry goes in ahead of the sizes, so that index 0 selects it.
            KT_RETURN_IF_FAILED(kRow.m_kTextureSizes.Add(kTextureSizeKeep));
            kRow.m_nTextureSizeIndex = 0;
            kRow.m_bTexture = true;
            kRow.m_bReturnedImages = true;
            return kRow.m_kTextureSizes.Append(kSizes);
        }
        if (kRow.m_eTargetNodeType == QV::ENodeType::CHARACTER_STANDARD_SERIES ||
            kRow.m_eTargetNodeType == QV::ENodeType::Teeth37)
            return KTS_OK;
        QV::IQueryService& kQuery = *m_pApp->Query();
        KT::CArrayList<KT::CHandle*> kMaterials;
        (void)kQuery.GetUnitMaterials(pReturned, kMaterials, false);
        // The query's code is dropped above; a failure that leaves the list empty ends here like a
        // mesh without materials.
        if (kMaterials.GetCount() != 1)
            return KTS_OK;
        const CRefPtr<KT::CHandle> pMaterial = kMaterials[0];
        uint64_t nWidth = 0, nHeight = 0;
        // Both calls work on the same width and height, which start at 0; a zero left in either
        // means there is no texture to resize.
        KT_RETURN_IF_FAILED(GetMaxTextureSize(kQuery, kMaterials, nWidth, nHeight, 0));
        KT_RETURN_IF_FAILED(GetMaxTextureSize(kQuery, kMaterials, nWidth, nHeight, 2));
        if (nWidth == 0 || nHeight == 0)
            return KTS_OK;
        kRow.m_bTexture = true;
        KT_RETURN_IF_FAILED(ReadTextureSizes(m_strHostDataFolder, kSizes));
        kRow.m_nTextureSizeIndex = 0;
        KT_RETURN_IF_FAILED(kRow.m_kTextureSizes.Add(kTextureSizeKeep));
        KT_RETURN_IF_FAILED(kRow.m_kTextureSizes.Append(kSizes));
        // For 1024 x 512 and file sizes 512 and 1024 the list becomes keep, 512, 1024, custom,
        // with index 1 choosing 512. Without file sizes index 1 would be the custom entry, so the
        // index stays 0. A square texture keeps index 0 and gets no custom entry.
        if (nWidth != nHeight) {
            // The first offered size, never the custom one, is the default.
            if (!kSizes.IsEmpty())
                kRow.m_nTextureSizeIndex = 1;
            KT_RETURN_IF_FAILED(kRow.m_kTextureSizes.Add(kTextureSizeCustom));
        }
        return KTS_OK;
    });
}
