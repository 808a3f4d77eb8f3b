#pragma once

// The Import of the expression dialog: each Update row's returned mesh replaces its
// target (the return base's mesh update), then the host turns the character's changed
// meshes into expression data and, when asked, re-fits the eye occlusion and the
// tearline. Reads no widget: the dialog fills the fields once, Validate() checks them,
// Run() does the steps.

#include "import/ZBrushToFGMeshInfo.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <functional>
#include <string>

namespace QV {
class CQuorvaneInterface;
}

class CGozExpressionImport
{
public:
    // Inputs.
    //
    // The host (lent); required.
    QV::CQuorvaneInterface* m_pApp = nullptr;
    // The rows to apply (only Update rows are imported).
    KT::CArrayList<CZBrushToFGMeshInfo> m_kRows;
    // Imports one Update row from its returned file (the return base's mesh update);
    // required. KTS_OK for a row without a returned file; the import's code.
    std::function<KT::Result(const CZBrushToFGMeshInfo& kRow)> m_fnImportRow;
    // The current character; null: the rows are imported without expression update.
    KT::CHandle* m_pCharacter = nullptr;
    // Re-fit the eye occlusion (node type 50) / the tearline (51) afterwards.
    bool m_bAdjustEyeOcclusion = false;
    bool m_bAdjustTearline = false;

    // Outputs.
    //
    // The row whose import failed first (its name); empty when none failed.
    std::wstring m_strFailedRow;
    // The eye elements the host created.
    KT::CArrayList<KT::CHandle*> m_kAddedObjects;

    // KTE_INVALIDARG without a host or a row importer.
    KT::Result Validate() const;
    // Validate; every Update row is imported (a failing row does not stop the others);
    // the first failure is answered with m_strFailedRow set, and then nothing else is
    // done. Otherwise, with a character: Edit()->UpdateObject (its code) and
    // Edit()->UpdateExpression, then the eye-element steps (their results not
    // examined); the added objects are announced through ObjectAdded; last the
    // views are refreshed. KTE_OUTOFMEMORY.
    KT::Result Run();

private:
    // Creates the character's eye element of eType when it has none (adding what the
    // host created to m_kAddedObjects).
    void AdjustEyeElement(QV::ENodeType eType);
};
