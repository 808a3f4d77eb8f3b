#pragma once

#include "import/ZBrushToFGDlgUiComponent.h"

#include "import/ZBrushToFG.h"

#include "QVPluginQt/CoreBase.h"
#include "QVPluginQt/PluginDialog.h"

#include "foundation/Result.h"

#include <QString>

namespace QV {

class CQuorvaneInterface;

// The mesh return dialog: lists the meshes that came back from ZBrush.
// The plug-in object creates the one instance with the host's main window as
// parent and initialises it once.
class ZBrushToFGDlg : public CPluginDialog, public CCoreBase, public ZBrushToFG
{
    Q_OBJECT
public:
    explicit ZBrushToFGDlg(QWidget* pParent = nullptr);
    ~ZBrushToFGDlg() override;

    // Loads the dialog's form and binds it. strPluginFolder is the plug-in folder,
    // strHostArgument the host's text (kept and handed to the widget builder), pApp
    // the host (kept, not owned). KTE_INVALIDARG for a null host; the widget
    // builder's code when the form does not load.
    KT::Result Initialize(const QString& strPluginFolder, const QString& strHostArgument, CQuorvaneInterface* pApp);

    // 17, the character pose.
    EMotionPlusData GetSaveMotionPlusEnum() override { return EMotionPlusData::CharacterPose; }
    void SetUiPoseOption(int32_t ePose) override { m_nUiPoseOption = ePose; }
    // The import run and the image import come with the import dialog's table.
    KT::Result ImportGoZMesh() override { return KTE_NOTIMPL; }
    KT::Result ImportGoZImage(const std::wstring& strFolder, KT::CProgress* pProgress) override
    {
        (void)strFolder;
        (void)pProgress;
        return KTE_NOTIMPL;
    }
    // The pose the last export went out with; the pose controls read it.
    int32_t m_nUiPoseOption = 0;

private:
    CZBrushToFGDlgUiComponent m_kUi;
};

} // namespace QV
