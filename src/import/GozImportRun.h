#pragma once

// The import run behind the import dialog's Import button: applies the rows to the
// host scene (the pose motion first when the current pose is chosen; per row a mesh
// update or the creation of an accessory, cloth or prop; the returned images; the
// merge of the new props; the character's motion kept across an optional automatic
// rig; the re-conform of what is fitted to an updated standard character; the eye
// elements), then removes the returned files it applied. Reads no widget: the
// dialog copies its rows and choices into the fields below; Validate() checks them
// before any file is touched; Run() does the steps.
//
// Returned data is never lost: a returned image is removed only after it was
// applied, only the files this run applied or wrote are removed, and nothing is
// removed after a failure. The first failure is shown once in the host's message box
// ("Vellux") and answered.

#include "import/GozImportChoices.h"
#include "import/ZBrushToFGMeshInfo.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <QString>

#include <cstdint>
#include <string>

namespace QV {
class CQuorvaneInterface;
class ZBrushToFG;
} // namespace QV

class CGozImportRun
{
public:
    // Inputs.
    //
    // The host (lent); required.
    QV::CQuorvaneInterface* m_pApp = nullptr;
    // The dialog's return base (lent): the object list, the pose motion, the mesh
    // update, its name table and chosen split settings; required.
    QV::ZBrushToFG* m_pBase = nullptr;
    // The rows of the table (a copy), in table order.
    KT::CArrayList<CZBrushToFGMeshInfo> m_kRows;
    // The user's choices.
    CGozImportChoices m_kChoices;
    // The public Pixologic folder, ending in a separator; required.
    QString m_strPixologicFolder;
    // The plug-in folder holding the mask images (the first text the dialog's
    // Initialize got; a closing separator is dropped); required.
    std::wstring m_strPluginFolder;

    // Outputs.
    //
    // True when the run went to its end without a failure: the dialog then hides.
    bool m_bCompleted = false;
    // The returned images the run applied (and so removed).
    KT::CArrayList<std::wstring> m_kRemovedFiles;

    // KTE_INVALIDARG for a missing host or return base, a Pixologic folder without
    // its closing separator or an empty plug-in folder.
    KT::Result Validate() const;

    // Validate, then the run. KTS_OK when it went to its end, and also when an Update
    // row has no target (the message "[QVGoZBursh] Error target" is shown, nothing
    // else happens); KTS_ABORTED while another run is going on; else the first
    // failure (the steps after a failing mesh update, creation of a name-table group
    // or image import still run; any other failure stops the run), after one message:
    // GetNewestZBrush's code without a ZBrush, the object list's, the name table's,
    // the host's codes, KTE_INVALIDDATA when the host gives no conform task for the
    // rig, KTE_OUTOFMEMORY.
    KT::Result Run();

private:
    struct CFailure;
    KT::Result RunSteps(CFailure& kFailure);
    void ShowFailure(const CFailure& kFailure) const;
};
