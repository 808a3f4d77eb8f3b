#pragma once

// Objects created from returned meshes: accessories, clothes and props made by the
// host from returned GoZ files (one matched object-list entry, or every file of a
// name-table group), each with the returned diffuse and normal image found for it in
// the return folder. Reads no widget: the inputs are the fields below.

#include "import/ImportGoZMeshOption.h"
#include "import/ZBrushToFGMeshInfo.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <cstdint>
#include <string>

namespace QV {
class CQuorvaneInterface;
}

class CGozObjectCreation
{
public:
    // Inputs.
    //
    // The host (lent); required.
    QV::CQuorvaneInterface* m_pApp = nullptr;
    // ZBrush's return folder, ending in a separator; required.
    std::wstring m_strReturnFolder;
    // The current character when the creation runs (lent); null allowed.
    KT::CHandle* m_pAvatar = nullptr;
    // The EGozPoseOption accessories and clothes are made in.
    int32_t m_ePose = 0;
    // Whether the created objects keep their scale ratio (g_bImportScaleRatio).
    bool m_bKeepScaleRatio = true;

    // Output: the returned images handed to the host by a creation that succeeded, so
    // that the run can remove exactly what it applied.
    KT::CArrayList<std::wstring> m_kConsumedImages;

    // KTE_INVALIDARG without a host or with a return folder that does not end in a
    // separator.
    KT::Result Validate() const;

    // Fills the record's diffuse and normal image paths (emptied first) with the last
    // file in kFiles (a listing of the return folder) whose title begins with
    // strTitle + "_" and whose name ends in "_diffuse.png" or "_normal.png". An empty
    // title matches nothing.
    static void PickReturnedImages(const KT::CArrayList<std::wstring>& kFiles, const std::wstring& strTitle,
                                   CImportGoZMeshOption& kOption);

    // The plain accessory or cloth of the row from the object-list entry strEntry:
    // File()->ImportObject (character, entry, record, host progress, true) with the
    // row's texture box, the cloth flag of a Create Cloth row, the pose and the images
    // of the entry's title. Validate's codes, the return folder listing's and the
    // host's codes.
    KT::Result CreatePlainObject(const CZBrushToFGMeshInfo& kRow, const std::wstring& strEntry);
    // The plain prop of the row from strEntry: File()->ImportProp (entry, record, host
    // progress, true) with the row's texture box and the entry's images. Codes as above.
    KT::Result CreatePlainProp(const CZBrushToFGMeshInfo& kRow, const std::wstring& strEntry);
    // The accessories of a name-table row: each file of kEntry imported with one record
    // (no progress, false; the row's texture box, the pose, the images of the row's
    // returned file title), then the new objects of object type 3 handed to
    // Edit()->CreateObjectFromGoZ with kind 6. The first failing import or listing
    // ends it with its code (objects imported before stay); else CreateObjectFromGoZ's
    // code.
    KT::Result CreateGoZMeshRow(const CZBrushToFGMeshInfo& kRow, const KT::CArrayList<std::wstring>& kEntry);
    // The props of a name-table row: each file of kEntry imported as a prop with the
    // images of that file's own title, then the new props merged (MergeProps, result
    // passed over). The first failing import or listing ends it with its code; else
    // KTS_OK.
    KT::Result CreateGoZPropRow(const CZBrushToFGMeshInfo& kRow, const KT::CArrayList<std::wstring>& kEntry);

private:
    KT::Result ListReturnFolder(KT::CArrayList<std::wstring>& kFiles) const;
    // The objects of the type that kBefore does not hold, in scene order.
    KT::Result ListNewObjects(int32_t nObjectType, const KT::CArrayList<KT::CHandle*>& kBefore,
                              KT::CArrayList<KT::CHandle*>& kNew) const;
    KT::Result NoteConsumed(const CImportGoZMeshOption& kOption);
};
