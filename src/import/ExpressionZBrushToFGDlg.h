#pragma once

#include "import/ExpressionZBrushToFGDlgUiComponent.h"

#include "import/ZBrushToFG.h"

#include "QVPluginQt/CoreBase.h"
#include "QVPluginQt/PluginDialog.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <QString>

#include <string>

namespace QV {

class CQuorvaneInterface;

// The expression return dialog: when ZBrush returns for a character in blend-shape
// editing, checks that expression motion came back and every mesh of the character
// returned, and on Import updates the returned meshes and has the host turn them into
// expression data, optionally re-fitting the eye occlusion and the tearline. The
// plug-in object creates the one instance and initialises it once. Runs on the host's
// user-interface thread only.
class ExpressionZBrushToFGDlg : public CPluginDialog, public CCoreBase, public ZBrushToFG
{
    Q_OBJECT
public:
    explicit ExpressionZBrushToFGDlg(QWidget* pParent = nullptr);
    ~ExpressionZBrushToFGDlg() override;

    // Loads the form ":/plugin/QVGoZBrush/ExpressionZBrushToFGDlg.ui" and binds it,
    // makes the connections and unchecks "qtScaleRatioCheckBox". strPluginFolder is the
    // plug-in folder, strHostArgument the host's text, pApp the host (kept, not
    // owned). KTE_INVALIDARG for a null host; the widget builder's code when the form
    // does not load.
    KT::Result Initialize(const QString& strPluginFolder, const QString& strHostArgument, CQuorvaneInterface* pApp);

    // The reaction to the host's GoZ-data-updated signal. KTS_FALSE without a current
    // character, without expression motion in editing mode (after a message), outside
    // editing mode (a message when expression motion came back); the base refresh's
    // code when it fails; KTS_OK in editing mode with expression motion: the dialog is
    // shown when every mesh of the character came back, else a message.
    KT::Result GoZDataUpdated() override;
    // The Import button: refuses rows without a target (message, KTS_OK, dialog open);
    // the object list's code; a failing row import is shown and answered (dialog
    // open); otherwise the expression run (GozExpressionImport.h) and the dialog hides.
    KT::Result ImportGoZMesh() override;
    KT::Result ImportGoZImage(const std::wstring& strFolder, KT::CProgress* pProgress) override
    {
        (void)strFolder;
        (void)pProgress;
        return KTE_NOTIMPL;
    }
    // 16, the expression pose.
    EMotionPlusData GetSaveMotionPlusEnum() override { return EMotionPlusData::ExpressionPose; }
    // The pose is not kept: the expression round trip always uses the current pose.
    void SetUiPoseOption(int32_t ePose) override { (void)ePose; }

    // 3 (current pose) with a current character, else 0.
    int32_t GetPoseOption() const;
    // Whether the current character is in blend-shape editing; false without one.
    bool IsInBlendShapeEditingMode() const;
    // Appends the names of the meshes of the character and of its children of node
    // types 36, 50, 51 and 37 (an object whose meshes cannot be read is skipped). The
    // host's codes of the child lists; KTE_OUTOFMEMORY.
    KT::Result GetAvatarMeshName(KT::CHandle* pCharacter, KT::CArrayList<std::wstring>& kNames) const;
    // Aims the rows at the character's meshes: a row keeps its target when its name is
    // one of them and no earlier row holds it, else takes its first matching candidate
    // named so that no other row holds; true when the rows cover every distinct mesh
    // name (or the names cannot be read), else the "Please return all Mesh" message and
    // false.
    bool CheckAvatarMeshMatch(KT::CHandle* pCharacter, KT::CArrayList<CZBrushToFGMeshInfo>& kRows);
    // Whether the eye-element boxes apply: true when a targeted Update row's character
    // base name is BaseName6, or when that name cannot be found.
    bool GetEyeElementCheckBoxState(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows) const;

    CExpressionZBrushToFGDlgUiComponent m_kUi;
};

} // namespace QV
