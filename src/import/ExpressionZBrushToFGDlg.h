#pragma once

#include "import/ExpressionZBrushToFGDlgUiComponent.h"

#include "import/ZBrushToFG.h"

#include "QVPluginQt/CoreBase.h"
#include "QVPluginQt/PluginDialog.h"

#include "foundation/Result.h"

#include <QString>

namespace QV {

class CQuorvaneInterface;

// The expression return dialog: takes returned meshes back as morph data of a
// character in blend-shape editing mode.
// The plug-in object creates the one instance with the host's main window as
// parent and initialises it once.
class ExpressionZBrushToFGDlg : public CPluginDialog, public CCoreBase, public ZBrushToFG
{
    Q_OBJECT
public:
    explicit ExpressionZBrushToFGDlg(QWidget* pParent = nullptr);
    ~ExpressionZBrushToFGDlg() override;

    // Loads the dialog's form and binds it. strPluginFolder is the plug-in folder,
    // strHostArgument the host's text (kept and handed to the widget builder), pApp
    // the host (kept, not owned). KTE_INVALIDARG for a null host; the widget
    // builder's code when the form does not load.
    KT::Result Initialize(const QString& strPluginFolder, const QString& strHostArgument, CQuorvaneInterface* pApp);

    // 16, the expression pose; the pose is not kept.
    EMotionPlusData GetSaveMotionPlusEnum() override { return EMotionPlusData::ExpressionPose; }
    void SetUiPoseOption(int32_t ePose) override { (void)ePose; }
    // The expression import comes with the dialog's table; images are not taken in.
    KT::Result ImportGoZMesh() override { return KTE_NOTIMPL; }
    KT::Result ImportGoZImage(const std::wstring& strFolder, KT::CProgress* pProgress) override
    {
        (void)strFolder;
        (void)pProgress;
        return KTE_NOTIMPL;
    }

private:
    CExpressionZBrushToFGDlgUiComponent m_kUi;
};

} // namespace QV
