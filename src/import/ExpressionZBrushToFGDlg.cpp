/*
 * Drives the return of an edited expression from ZBrush in two stages. The data-updated signal
 * refreshes the mesh rows, looks for expression motion, aims the rows at the current character's
 * meshes and, when all are covered, shows the dialog. The Import button later works on those same
 * rows in m_kMeshInfos, so the targets chosen in the first stage decide what the second one
 * updates. A failed import leaves the dialog open for another try.
 */
#include "import/ExpressionZBrushToFGDlg.h"

#include "import/GozExpressionImport.h"

#include "QVPluginQt/NodeType.h"
#include "Quorvane/QuorvaneInterface.h"

#include "foundation/Guarded.h"
#include "foundation/RefPtr.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <set>

namespace QV {

namespace {

// On with the box checked and shown.
bool IsOn(const QCheckBox* pBox)
{
    // isHidden is true only for a box that is itself hidden, whereas isVisible would also be false
    // whenever the surrounding dialog is not on screen.
    return pBox && pBox->isChecked() && !pBox->isHidden();
}

} // namespace

ExpressionZBrushToFGDlg::ExpressionZBrushToFGDlg(QWidget* pParent) : CPluginDialog(pParent, Qt::WindowFlags()) {}

ExpressionZBrushToFGDlg::~ExpressionZBrushToFGDlg() = default;

KT::Result ExpressionZBrushToFGDlg::Initialize(const QString& strPluginFolder, const QString& strHostArgument,
                                               CQuorvaneInterface* pApp)
{
    if (!pApp)
        return KTE_INVALIDARG;
    CCoreBase::m_pApp = pApp;
    m_strHostArgument = strHostArgument;
    m_strPluginFolder = strPluginFolder;
    KT_RETURN_IF_FAILED(InitializeDialog(*this, m_kWidgetBuilder, m_kUi,
                                         ":/plugin/QVGoZBrush/ExpressionZBrushToFGDlg.ui", strHostArgument, pApp));
    ConnectReturnDialog(*this, m_kUi.qtImportButton, m_kUi.qtCancelButton);
    if (m_kUi.qtScaleRatioCheckBox)
        m_kUi.qtScaleRatioCheckBox->setChecked(false);
    return KTS_OK;
}

int32_t ExpressionZBrushToFGDlg::GetPoseOption() const
{
    // The temporary CRefPtr owns the returned handle just long enough for the null test.
    return ZBrushToFG::m_pApp && CRefPtr<KT::CHandle>(ZBrushToFG::m_pApp->Avatar()->GetCurrentAvatar()) ? 3 : 0;
}

bool ExpressionZBrushToFGDlg::IsInBlendShapeEditingMode() const
{
    if (!ZBrushToFG::m_pApp)
        return false;
    const CRefPtr<KT::CHandle> pAvatar = ZBrushToFG::m_pApp->Avatar()->GetCurrentAvatar();
    return pAvatar && ZBrushToFG::m_pApp->Query()->IsEditingExpression(pAvatar.Get());
}

// The order of steps matters: the rows are refreshed before the motion file is looked up with
// them, and aimed before the eye boxes are set from their targets. Messages appear only when
// expression data and editing mode disagree or meshes are missing; an ordinary return outside
// editing mode passes silently.
KT::Result ExpressionZBrushToFGDlg::GoZDataUpdated()
{
    CQuorvaneInterface* pApp = ZBrushToFG::m_pApp;
    if (!pApp)
        return KTE_INVALIDARG;
    return KT::Guarded([&]() -> KT::Result {
        const CRefPtr<KT::CHandle> pAvatar = pApp->Avatar()->GetCurrentAvatar();
        if (!pAvatar)
            return KTS_FALSE;
        // A failed refresh must not show the rows of the return before it.
        KT_RETURN_IF_FAILED(ZBrushToFG::GoZDataUpdated());
        FindGoZMotionFile(m_kMeshInfos);
        // The match is tested only once a motion file has been found.
        const bool bExpressionData = !m_strMotionFile.empty() && IsMotionDataMatch();
        if (!IsInBlendShapeEditingMode()) {
            if (bExpressionData)
                ShowMessage(tr("[QVGOZBursh] Expression GoZ: Not in Edit Expression Mode."));
            return KTS_FALSE;
        }
        if (!bExpressionData) {
            ShowMessage(tr("[QVGOZBursh] Expression GoZ: No Expression Goz."));
            return KTS_FALSE;
        }
        // May change the targets in m_kMeshInfos as well as test them. On a mismatch it has
        // already told the user, so the dialog just stays closed and the result is still KTS_OK.
        if (CheckAvatarMeshMatch(pAvatar.Get(), m_kMeshInfos)) {
            const bool bEyeElements = GetEyeElementCheckBoxState(m_kMeshInfos);
            if (m_kUi.label)
                m_kUi.label->setEnabled(bEyeElements);
            for (QCheckBox* pBox : {m_kUi.qtAdjustTearlineCheckBox, m_kUi.qtAdjustEyeOcclusionCheckBox}) {
                if (pBox) {
                    pBox->setEnabled(bEyeElements);
                    // Clears the choice made for an earlier return; it also keeps a disabled box
                    // from counting as on, since IsOn does not look at the enabled state.
                    pBox->setChecked(false);
                }
            }
            // Qt applies modality when a window is shown, so this has to precede show, which
            // returns at once without waiting for the user.
            setModal(true);
            show();
        }
        return KTS_OK;
    });
}

KT::Result ExpressionZBrushToFGDlg::GetAvatarMeshName(KT::CHandle* pCharacter,
                                                      KT::CArrayList<std::wstring>& kNames) const
{
    CQuorvaneInterface* pApp = ZBrushToFG::m_pApp;
    if (!pApp || !pCharacter)
        return KTE_INVALIDARG;
    return KT::Guarded([&]() -> KT::Result {
        IQueryService& kQuery = *pApp->Query();
        KT::CArrayList<KT::CHandle*> kObjects;
        // The character goes in first so that its own meshes are listed along with those of its
        // eye and teeth children.
        KT_RETURN_IF_FAILED(kObjects.Add(pCharacter));
        for (ENodeType eType : {ENodeType::Eye36, ENodeType::EyeElement50, ENodeType::EyeElement51, ENodeType::Teeth37})
            KT_RETURN_IF_FAILED(kQuery.GetChildrenByNodeType(pCharacter, eType, true, kObjects));
        for (KT::CHandle* pObject : kObjects) {
            KT::CArrayList<KT::CHandle*> kMeshes;
            // Meshes of a skipped object never enter the name list, so CheckAvatarMeshMatch does
            // not ask for them.
            if (!KTOK(kQuery.GetChildMeshes(pObject, kMeshes)))
                continue;
            for (KT::CHandle* pMesh : kMeshes)
                KT_RETURN_IF_FAILED(kNames.Add(kQuery.GetMeshNameById(pMesh)));
        }
        return KTS_OK;
    });
}

// Greedy and in row order: an earlier row's claim wins and is never revisited. If two rows both
// select candidate 0, the first keeps it and the second moves to its next free candidate whose
// name is a character mesh. Rows that are not Update rows neither claim nor cover anything.
bool ExpressionZBrushToFGDlg::CheckAvatarMeshMatch(KT::CHandle* pCharacter, KT::CArrayList<CZBrushToFGMeshInfo>& kRows)
{
    KT::CArrayList<std::wstring> kNames;
    if (!KTOK(GetAvatarMeshName(pCharacter, kNames)))
        return true;
    // The set folds repeated mesh names into one, so a name shared by several meshes needs
    // covering only once.
    const std::set<std::wstring> kMeshes(kNames.begin(), kNames.end());
    std::set<std::wstring> kMatched;
    // Candidates held by the Update rows aimed so far: no two rows share a target.
    std::set<uint32_t> kTaken;
    // kTaken compares candidate numbers across rows, so a number must mean the same candidate in
    // each row.
    const auto IsFree = [&](const CZBrushToFGMeshInfo& kRow, uint32_t nCandidate) {
        return nCandidate < kRow.m_kTargets.GetCount() && !kTaken.count(nCandidate) &&
               kMeshes.count(kRow.m_kTargets[nCandidate].m_strName);
    };
    for (CZBrushToFGMeshInfo& kRow : kRows) {
        if (!kRow.IsUpdateAction())
            continue;
        uint32_t nCurrent = 0;
        const bool bHasCurrent = kRow.GetSelectedCandidate(nCurrent);
        if (!bHasCurrent || !IsFree(kRow, nCurrent)) {
            bool bFound = false;
            for (size_t i = 0; i < kRow.m_kTargetIndices.GetCount() && !bFound; ++i) {
                if (IsFree(kRow, kRow.m_kTargetIndices[i])) {
                    // Stores the position in m_kTargetIndices, not the candidate number: with
                    // indices {4, 7} and 4 taken, the selection becomes 1.
                    kRow.m_nSelectedTarget = static_cast<int32_t>(i);
                    bFound = true;
                }
            }
            // A row left on a target another row holds gives it up.
            if (!bFound && bHasCurrent && kTaken.count(nCurrent))
                kRow.m_nSelectedTarget = -1;
        }
        // Read again because the loop above may have moved or cleared the selection. A row that
        // kept a target outside the character's meshes still claims it, but covers no name.
        uint32_t nSelected = 0;
        if (kRow.GetSelectedCandidate(nSelected)) {
            kTaken.insert(nSelected);
            if (kMeshes.count(kRow.m_kTargets[nSelected].m_strName))
                kMatched.insert(kRow.m_kTargets[nSelected].m_strName);
        }
    }
    // kMatched holds only names from kMeshes, so equal sizes mean equal sets. With no mesh names
    // at all both are empty and the answer is true.
    if (kMatched.size() == kMeshes.size())
        return true;
    ShowMessage(tr("[QVGOZBursh] Expression GoZ: Please return all Mesh"));
    return false;
}

bool ExpressionZBrushToFGDlg::GetEyeElementCheckBoxState(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows) const
{
    std::wstring strName6;
    ZBrushToFG::m_pApp->Character()->GetBaseName6(strName6);
    for (const CZBrushToFGMeshInfo& kRow : kRows) {
        if (!kRow.IsUpdateAction() || !kRow.HasTarget())
            continue;
        std::wstring strBaseName;
        // A base name that cannot be read counts as a match, leaving the boxes available rather
        // than locking them.
        if (!KTOK(GetTargetBaseName(kRow, strBaseName)) || strBaseName == strName6)
            return true;
    }
    return false;
}

KT::Result ExpressionZBrushToFGDlg::ImportGoZMesh()
{
    CQuorvaneInterface* pApp = ZBrushToFG::m_pApp;
    if (!pApp)
        return KTE_INVALIDARG;
    return KT::Guarded([&]() -> KT::Result {
        // KTS_OK here means the press was handled, not that anything was imported; the dialog
        // stays open.
        if (!CheckUiStateCanGoz()) {
            ShowMessage(tr("[QVGoZBursh] Error target"));
            return KTS_OK;
        }
        KT::CArrayList<std::wstring> kNames;
        KT_RETURN_IF_FAILED(ReadGoZObjectList(kNames));
        (void)LoadGoZMotion();
        // Written on each import, so an earlier choice does not linger; a form without the box
        // counts as off.
        g_bImportScaleRatio = m_kUi.qtScaleRatioCheckBox && m_kUi.qtScaleRatioCheckBox->isChecked();

        // Holds its reference until Run has returned, because the import is handed only the raw
        // pointer.
        const CRefPtr<KT::CHandle> pAvatar = pApp->Avatar()->GetCurrentAvatar();
        const int32_t ePose = GetPoseOption();
        CGozExpressionImport kImport;
        kImport.m_pApp = pApp;
        kImport.m_kRows = m_kMeshInfos;
        kImport.m_pCharacter = pAvatar.Get();
        kImport.m_bAdjustEyeOcclusion = IsOn(m_kUi.qtAdjustEyeOcclusionCheckBox);
        kImport.m_bAdjustTearline = IsOn(m_kUi.qtAdjustTearlineCheckBox);
        // Captures locals by reference, which is valid because Run is called before this scope
        // ends.
        kImport.m_fnImportRow = [&](const CZBrushToFGMeshInfo& kRow) -> KT::Result {
            const std::wstring* pName = FindReturnedName(kNames, kRow);
            bool bChanged = false;
            // A row with no returned object of its name is skipped as a success, so it does not
            // stop the run.
            return pName ? ImportGoZFile(kRow, *pName, ePose, bChanged) : KTS_OK;
        };
        const KT::Result r = kImport.Run();
        if (!KTOK(r)) {
            // The cast to unsigned prints a negative code as eight hex digits: -1 appears as
            // 0xffffffff. Without a failed row name only the code is returned.
            if (!kImport.m_strFailedRow.empty())
                ShowMessage(tr("[QVGOZBursh] Expression GoZ: Import from ZBrush failed for %1 (0x%2). The files "
                               "returned by ZBrush are kept; press Import to try again.")
                                .arg(QString::fromStdWString(kImport.m_strFailedRow))
                                .arg(static_cast<uint32_t>(r.code), 8, 16, QChar('0')));
            return r;
        }
        // Hidden, not destroyed: the same instance serves the next return.
        hide();
        return KTS_OK;
    });
}

} // namespace QV
