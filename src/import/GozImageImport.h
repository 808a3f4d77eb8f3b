#pragma once

// The image import after the rows were applied: for every Update row whose texture
// box is on, the diffuse and normal images ZBrush returned for the target's
// materials, tile by tile, loaded, brought to the row's texture size and put into the
// material's channels. A character's body goes through CGozBodyImages; eyes, teeth,
// tongue and plain meshes are handled here. Reads no widget: the inputs are the
// fields below, Validate() checks them before any file is touched, Run() does it.

#include "import/GoZNameTable.h"
#include "import/GozBodyImages.h"
#include "import/ZBrushToFGMeshInfo.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <QString>

#include <cstdint>
#include <string>

namespace KT {
class CProgress;
}
namespace QV {
class CQuorvaneInterface;
class IMaterialImage;
} // namespace QV

class CGozImageImport
{
public:
    // Inputs.
    //
    // The host (lent); required.
    QV::CQuorvaneInterface* m_pApp = nullptr;
    // The rows (a copy); Update rows with the texture box on are imported.
    KT::CArrayList<CZBrushToFGMeshInfo> m_kRows;
    // ZBrush's return folder, ending in a separator; required.
    std::wstring m_strReturnFolder;
    // The host progress (lent); null allowed.
    KT::CProgress* m_pProgress = nullptr;
    // The public Pixologic folder, ending in a separator; required.
    QString m_strPixologicFolder;
    // The plug-in folder holding the mask images (a closing separator is dropped);
    // required.
    std::wstring m_strPluginFolder;
    // The name table of the last refresh (lent); required.
    const CGoZNameTable* m_pNameTable = nullptr;

    // Outputs.
    //
    // The returned images applied or laid into a rebuilt tile, and the rebuilt tiles
    // the run wrote into the return folder.
    KT::CArrayList<std::wstring> m_kConsumedImages;
    KT::CArrayList<std::wstring> m_kWrittenImages;
    // The name of the row's target whose import failed; empty after success.
    std::wstring m_strFailedObject;

    // KTE_INVALIDARG for a missing input or a folder without its closing separator.
    KT::Result Validate() const;
    // Validate, then the import. KTS_FALSE when the return folder does not exist
    // (nothing asked of the host); KTS_OK when every row was handled; else the first
    // failure, the later rows left alone: the host's codes, KTE_INVALIDDATA for a
    // missing owner, related object, material texture, material image or loaded image,
    // or a returned image beyond kMaxReturnedImageSide; CGozBodyImages::Prepare's
    // codes; KTE_OUTOFMEMORY.
    KT::Result Run();

private:
    KT::Result ImportRow(const CZBrushToFGMeshInfo& kRow);
    KT::Result CollectRecords(const CZBrushToFGMeshInfo& kRow, KT::CHandle* pTarget, const std::wstring& strTemplate,
                              KT::CArrayList<QV::GoZUpdateImageInfo>& kRecords);
    KT::Result AddUdimImageInfo(KT::CHandle* pTarget, const std::wstring& strMaterial, bool bTileOffset, bool bSingle,
                                const std::wstring& strTitle, KT::CArrayList<QV::GoZUpdateImageInfo>& kRecords);
    KT::Result ApplyRecord(KT::CHandle* pTarget, KT::CHandle* pObject, const QV::GoZUpdateImageInfo& kRecord,
                           int32_t nWanted, float fDiffuseValue);
    KT::Result SetChannelImage(const std::wstring& strPath, QV::IMaterialImage& kImage, KT::CHandle* pTarget,
                               int32_t nIndex, int32_t nChannel, int32_t nWanted);
};
