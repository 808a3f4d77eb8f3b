/*
 * Hands the dialog's current state to the two import runs, one for meshes and one for images. Each
 * entry point fills a run object on the stack, starts it inside KT::Guarded and passes its result
 * on. Both need the host pointer set first.
 */
#include "import/ZBrushToFGDlg.h"

#include "import/GozImageImport.h"
#include "import/GozImportRun.h"

#include "foundation/Guarded.h"

namespace QV {

KT::Result ZBrushToFGDlg::ImportGoZMesh()
{
    if (!ZBrushToFG::m_pApp)
        return KTE_INVALIDARG;
    return KT::Guarded([&]() -> KT::Result {
        CGozImportRun kRun;
        kRun.m_pApp = ZBrushToFG::m_pApp;
        kRun.m_pBase = this;
        kRun.m_kRows = m_kMeshInfos;
        kRun.m_kChoices = ReadImportChoices();
        kRun.m_strPixologicFolder = m_strPixologicFolder;
        kRun.m_strPluginFolder = GetPluginFolder().toStdWString();
        const KT::Result r = kRun.Run();
        // Decided by the completion flag, not by the result code, so a run that stopped early
        // leaves the dialog open.
        if (kRun.m_bCompleted)
            hide();
        return r;
    });
}

KT::Result ZBrushToFGDlg::ImportGoZImage(const std::wstring& strFolder, KT::CProgress* pProgress)
{
    if (!ZBrushToFG::m_pApp)
        return KTE_INVALIDARG;
    return KT::Guarded([&]() -> KT::Result {
        CGozImageImport kImages;
        kImages.m_pApp = ZBrushToFG::m_pApp;
        kImages.m_kRows = m_kMeshInfos;
        kImages.m_strReturnFolder = strFolder;
        kImages.m_pProgress = pProgress;
        kImages.m_strPixologicFolder = m_strPixologicFolder;
        kImages.m_strPluginFolder = GetPluginFolder().toStdWString();
        // Lent by address: the table stays the dialog's and outlives the run.
        kImages.m_pNameTable = &m_kNameTable;
        return kImages.Run();
    });
}

} // namespace QV
