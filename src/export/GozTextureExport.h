#pragma once

// The texture files of an export: every material of a host object gives one tile
// (UDIM numbering, 1001 for the unit square of UV space) whose diffuse image goes to
// the Diffuse folder and whose normal image goes to the Displacement folder, turned
// into a height image when the host flags it as a normal map. Files are named
// <folder>\<GoZ name>_<tile>.png.

#include "export/GozExportMeshInfo.h"

#include "Quorvane/GozImage.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/RefPtr.h"
#include "foundation/Result.h"

#include <string>

namespace QV {
class CQuorvaneInterface;
}
class CNormalToHeight;

// The two target folders of one record; an empty folder means no images of that kind.
struct CGozImageFolders
{
    std::wstring m_strDiffuseFolder;
    std::wstring m_strDisplacementFolder;
};

// The tile of one material, refilled for every material. Holds one reference to each
// image.
class CGozTextureTile
{
public:
    // Empties the tile number, drops both images and clears the normal-map flag.
    void Clear();

    std::wstring m_strTile;
    CRefPtr<IGozImage> m_pDiffuseImage;
    CRefPtr<IGozImage> m_pNormalImage;
    bool m_bNormalMap = false;
    std::wstring m_strDiffuseFolder;
    std::wstring m_strDisplacementFolder;
};

// The tile number for a material's first UV point (u, v) and tile index n: with
// bFixedTile 1001 + n; otherwise 10 (n / 10 + ceil v) + base + (n % 10 + ceil u) in
// single precision, truncated, where base is 990, 991 when u is 0, plus 10 when v is 0.
int32_t ComputeTileNumber(float fU, float fV, int32_t nTileIndex, bool bFixedTile);

class CGozTextureExport
{
public:
    // pApp and the converter are lent for the object's lifetime. With
    // bConvertWrinkleDetail the head's displacement comes from the character's
    // wrinkle texture.
    CGozTextureExport(QV::CQuorvaneInterface* pApp, CNormalToHeight& kConverter, bool bConvertWrinkleDetail);

    // All texture files of pObject for its GoZ names: by body part for a character
    // (node type 4), the four eye materials for an eye object (36), upper and lower
    // teeth for a teeth object (37), every material under the first name otherwise.
    // Sets kRecord.m_bUdim (not touched when both folders are empty, which writes
    // nothing). Stops at the first failure and returns its code; files written stay.
    KT::Result ExportGoZImages(KT::CHandle* pObject, const KT::CArrayList<std::wstring>& kNames,
                               const CGozImageFolders& kFolders, CGozExportMeshInfo& kRecord);

    // The materials of base mesh strBaseMesh written under every name that contains
    // it; bHandled becomes true when such a name exists.
    KT::Result ExportSplitPartImages(KT::CHandle* pObject, const KT::CArrayList<std::wstring>& kNames,
                                     const std::wstring& strBaseMesh, const std::wstring& strBodyPart,
                                     const CGozImageFolders& kFolders, bool& bHandled);

    // The tile's images written under the first name that contains strBaseName;
    // nothing for no such name or a tile without a number.
    KT::Result ExportMeshImages(const KT::CArrayList<std::wstring>& kNames, const std::wstring& strBaseName,
                                const CGozTextureTile& kTile);

    // Fills the tile of material strMaterial: the tile number and the copies of its
    // diffuse and normal channel images. KTS_FALSE with an empty tile when the
    // material has no UV point; KTE_INVALIDDATA when a channel image yields no copy;
    // the host's failure codes.
    KT::Result GetMeshTextureTile(KT::CHandle* pObject, const std::wstring& strMaterial, bool bAddTileIndex,
                                  bool bFixedTile, CGozTextureTile& kTile);

private:
    // Replaces the head tile's normal image by the wrinkle detail when the box is
    // checked and the tile has a number. KTE_INVALIDDATA when the host gives no
    // owner, texture, image or detail image.
    KT::Result ApplyWrinkleDetail(KT::CHandle* pObject, const std::wstring& strBodyPart, CGozTextureTile& kTile);
    // The tile's two files under the name; nothing for a tile without a number.
    KT::Result WriteTileImages(const CGozTextureTile& kTile, const std::wstring& strName);
    KT::Result ExportCharacterImages(KT::CHandle* pObject, const KT::CArrayList<std::wstring>& kNames,
                                     const KT::CArrayList<std::wstring>& kMaterials, const CGozImageFolders& kFolders,
                                     CGozTextureTile& kTile);
    // The tile of strMaterial written under the first name that contains strBaseName.
    KT::Result ExportMaterialTile(KT::CHandle* pObject, const KT::CArrayList<std::wstring>& kNames,
                                  const std::wstring& strMaterial, const std::wstring& strBaseName, bool bAddTileIndex,
                                  CGozTextureTile& kTile);

    QV::CQuorvaneInterface* m_pApp;
    CNormalToHeight& m_kConverter;
    bool m_bConvertWrinkleDetail;
};
