#pragma once

// The returned images of a character's body row: which material and tile each
// returned body-part file feeds, and the two tiles several parts share (the head tile
// of "Std_Skin_Head", the nails tile of "Std_Nails") rebuilt by laying each returned
// part image over the tile image through a fixed mask image of the plug-in folder.
// Reads no widget: the inputs are the fields below.

#include "import/GoZNameTable.h"
#include "import/ZBrushToFGMeshInfo.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/RefPtr.h"
#include "foundation/Result.h"

#include <QString>

#include <cstdint>
#include <string>

class IGozImage;

namespace QV {

class CQuorvaneInterface;

// One image update of the body: the tile in decimal ("1001"), the host material it
// updates, and the base name of its images in the return folder (base + "_" + tile +
// "_diffuse.png" / "_normal.png"): a returned file's title, or "SkinHead" or "Nails"
// for a rebuilt tile.
struct GoZUpdateImageInfo
{
    GoZUpdateImageInfo() = default;
    GoZUpdateImageInfo(std::wstring strUdim, std::wstring strMaterialName, std::wstring strImageName)
        : m_strUdim(std::move(strUdim)), m_strMaterialName(std::move(strMaterialName)),
          m_strImageName(std::move(strImageName))
    {}

    std::wstring m_strUdim;
    std::wstring m_strMaterialName;
    std::wstring m_strImageName;
};

} // namespace QV

// The largest side a returned image, or a size computed from one, may have.
inline constexpr int32_t kMaxReturnedImageSide = 16384;

// Loads a returned or package image file through the host (File()->LoadImageFile),
// refuses it when a side is below 1 or above kMaxReturnedImageSide (KTE_INVALIDDATA,
// with a debug line naming the file) and answers a copy made by Image()->
// CreateFromImage with one reference in pImage; pTooLarge (null allowed) tells whether
// the size was refused. The host's codes; KTE_INVALIDDATA when the host gives no image
// or no copy.
KT::Result LoadBoundedImage(QV::CQuorvaneInterface& kApp, const std::wstring& strPath, CRefPtr<IGozImage>& pImage,
                            bool* pTooLarge = nullptr);

// Checks the size of an image read from strPath: KTE_INVALIDDATA (and a debug line
// naming the file) for a side below 1 or above kMaxReturnedImageSide, else KTS_OK.
KT::Result CheckReturnedImageSize(IGozImage& kImage, const std::wstring& strPath);

class CGozBodyImages
{
public:
    // Inputs.
    //
    // The host (lent); required.
    QV::CQuorvaneInterface* m_pApp = nullptr;
    // The plug-in folder holding the mask images (a closing separator is dropped);
    // required.
    std::wstring m_strPluginFolder;
    // ZBrush's return folder, ending in a separator; required.
    std::wstring m_strReturnFolder;
    // The public Pixologic folder, ending in a separator; required.
    QString m_strPixologicFolder;
    // The name table of the last refresh (lent); required.
    const CGoZNameTable* m_pNameTable = nullptr;

    // Outputs.
    //
    // The returned images laid into a rebuilt tile (part images and the tile images
    // they were laid over), and the rebuilt tiles written into the return folder.
    KT::CArrayList<std::wstring> m_kConsumedImages;
    KT::CArrayList<std::wstring> m_kWrittenImages;

    // KTE_INVALIDARG for a missing input or a folder without its closing separator.
    KT::Result Validate() const;

    // Appends to kRecords the image updates of the body row kRow (its selected target
    // is the body mesh): one per returned part file and material, the parts not
    // returned from the body file, and the rebuilt shared tiles, which are saved as
    // "Nails" / "SkinHead" + "_" + tile + "_diffuse.png" / "_normal.png" in the return
    // folder. The wanted size of a rebuilt tile is the row's chosen texture size, or
    // the part image's size for none, "Custom" or -1. Validate's codes; the tile and
    // host codes; KTE_INVALIDDATA when a shared tile has no image (neither returned
    // nor in the material) or a returned image is beyond kMaxReturnedImageSide;
    // KTE_OUTOFMEMORY. Records appended before a failure stay.
    KT::Result Prepare(const CZBrushToFGMeshInfo& kRow, KT::CArrayList<QV::GoZUpdateImageInfo>& kRecords);

    // Puts kRecord into kRecords: its material leaves kParts, the first record with the
    // same material and image name is removed, the record is appended.
    static KT::Result AddOrReplaceImageInfo(KT::CArrayList<std::wstring>& kParts,
                                            KT::CArrayList<QV::GoZUpdateImageInfo>& kRecords,
                                            const QV::GoZUpdateImageInfo& kRecord);

private:
    // A shared tile's image: the returned file at strPath, else the target's material
    // texture of the channel; null (KTS_OK) when neither has one.
    KT::Result LoadOrGetTextureImage(const std::wstring& strPath, const std::wstring& strMaterial, int32_t nChannel,
                                     CRefPtr<IGozImage>& pImage);
    // Lays the returned image of one part over the tile image pBase through the mask;
    // KTS_FALSE (nothing changed) when the part's normal image is missing or its image
    // cannot be loaded.
    KT::Result PrepareSplitPartImage(int32_t nBit, const std::wstring& strImageName, const std::wstring& strPartTitle,
                                     const std::wstring& strTile, const std::wstring& strSuffix,
                                     const std::wstring& strMaskName, CRefPtr<IGozImage>& pBase);
    KT::Result GetTile(const std::wstring& strMaterial, std::wstring& strTile) const;

    // The working state of one Prepare.
    KT::CHandle* m_pTarget = nullptr;
    int32_t m_nWantedSize = 0;
    KT::CArrayList<QV::GoZUpdateImageInfo>* m_pRecords = nullptr;
};
