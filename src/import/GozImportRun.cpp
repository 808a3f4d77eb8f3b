/*
 * Drives one import from the dialog's rows and choices to a refreshed scene. Run() admits a single
 * run, calls RunSteps() under Guarded and shows one message for the first failure held in
 * CFailure. RunSteps() rebuilds the name table, updates or creates objects row by row, applies the
 * images, merges new props, then saves the character's motion, rigs it if asked and loads the
 * motion back. The order matters: rows are matched through the table, and new props are found by
 * comparing with a list taken beforehand. Returned files are deleted only after a run without
 * failure.
 */
#include "import/GozImportRun.h"

#include "import/GozImageImport.h"
#include "import/GozMergeAndConform.h"
#include "import/GozObjectCreation.h"
#include "import/ZBrushToFG.h"

#include "export/GozExchangeFolders.h"
#include "plugin/ZBrushDiscovery.h"

#include "QVPluginQt/EventSender.h"
#include "QVPluginQt/LoadFileOption.h"
#include "Quorvane/QuorvaneInterface.h"

#include "foundation/AdoptRef.h"
#include "foundation/FileOperations.h"
#include "foundation/Guarded.h"
#include "foundation/PathUtils.h"
#include "foundation/Progress.h"
#include "foundation/ProgressAdapter.h"
#include "foundation/ScopeExit.h"

#include <QCoreApplication>
#include <QPoint>

#include <algorithm>

namespace {

constexpr int32_t kPropObjectType = 2;
constexpr int32_t kMotionFileType = 13;
constexpr uint32_t kMotionSaveFlags = 0x10081001;
constexpr uint64_t kMotionLoadFlags = 0x4004;
constexpr int32_t kAutoRigKind = 15;
constexpr int32_t kBindPose = 2;
constexpr int32_t kCurrentPose = 3;

// Only one run at a time: a host call that spins the event loop must not start a
// second one over the same rows.
bool g_bImportRunning = false;

QString Translate(const char* pszText, const char* pszDisambiguation = nullptr)
{
    return QCoreApplication::translate("QV::ZBrushToFGDlg", pszText, pszDisambiguation);
}

} // namespace

// The first failure of a run: the object it concerns, what failed, and its code.
struct CGozImportRun::CFailure
{
    KT::Result r = KTS_OK;
    QString strObject;
    QString strWhat;

    bool IsSet() const { return !KTOK(r); }
    // Keeps the first failure only; answers r.
    KT::Result Note(KT::Result rNew, const QString& strNewObject, const QString& strNewWhat)
    {
        // A later failure never replaces the first, but rNew is still answered as it came, so
        // KT_RETURN_IF_FAILED around Note() reacts to the step just done and not to an older
        // failure.
        if (!KTOK(rNew) && !IsSet()) {
            r = rNew;
            strObject = strNewObject;
            strWhat = strNewWhat;
        }
        return rNew;
    }
};

KT::Result CGozImportRun::Validate() const
{
    // m_strPixologicFolder is handed on to CGozImageImport, whose own Validate() asks for the
    // closing separator; testing it here refuses the run before any row is changed.
    if (!m_pApp || !m_pBase || m_strPluginFolder.empty() || !EndsWithSeparator(m_strPixologicFolder.toStdWString()))
        return KTE_INVALIDARG;
    return KTS_OK;
}

void CGozImportRun::ShowFailure(const CFailure& kFailure) const
{
    // The code is printed as eight hex digits, so 255 reads 0x000000ff. Object and reason go into
    // the message through a single two-argument arg(), which keeps a "%2" inside an object's name
    // from being taken for a placeholder.
    const QString strWhat =
        QString("%1 (0x%2)").arg(kFailure.strWhat).arg(static_cast<uint32_t>(kFailure.r.code), 8, 16, QChar('0'));
    (void)m_pApp->UI()->MessageBox(Translate("[QVGOZBursh] Import from ZBrush failed for %1: %2. The files returned "
                                             "by ZBrush are kept; press Import to try again.")
                                       .arg(kFailure.strObject, strWhat),
                                   "Vellux", 0, QV::IUIService::ICON_WARNING, QV::IUIService::BUTTON_OK, 0, QString());
}

KT::Result CGozImportRun::Run()
{
    KT_RETURN_IF_FAILED(Validate());
    // Leaves before m_bCompleted is reset and before the scope guard exists, so a refused call
    // neither alters the outcome of the running one nor clears its flag.
    if (g_bImportRunning)
        return KTS_ABORTED;
    g_bImportRunning = true;
    const CScopeExit kRunning([] { g_bImportRunning = false; });
    m_bCompleted = false;
    CFailure kFailure;
    // RunSteps() notes most failures itself, with the object concerned. The Note() after it
    // therefore takes effect only for what got out unnoted, such as running out of memory or a
    // list that could not grow.
    const KT::Result r = KT::Guarded([&] { return RunSteps(kFailure); });
    (void)kFailure.Note(r, Translate("the scene"), Translate("the import stopped"));
    if (kFailure.IsSet()) {
        m_bCompleted = false;
        ShowFailure(kFailure);
        return kFailure.r;
    }
    // A run stopped by the target check also answers KTS_OK; m_bCompleted, still false then, tells
    // the caller that nothing was imported.
    return KTS_OK;
}

KT::Result CGozImportRun::RunSteps(CFailure& kFailure)
{
    QV::CQuorvaneInterface& kApp = *m_pApp;
    QV::IQueryService& kQuery = *kApp.Query();

    // 1. Every Update row needs a target.
    if (!QV::ZBrushToFG::CheckUiStateCanGoz(m_kRows)) {
        (void)kApp.UI()->MessageBox(Translate("[QVGoZBursh] Error target"), QString(), 0, QV::IUIService::ICON_WARNING,
                                    QV::IUIService::BUTTON_OK, 0, QString());
        // The user has already been told, so no failure is noted; otherwise Run() would show a
        // second message.
        return KTS_OK;
    }

    // 2. Progress, closed on every way out.
    const bool bProgressShown = kQuery.ShowProgress(true, 0, true);
    KT::CProgress* pProgress = kQuery.GetProgress();
    KT::CProgressAdapter kProgress(pProgress);
    if (pProgress)
        (void)pProgress->SetValue(0.1f);
    kProgress.SetText(Translate("[QVGOZBursh] Finding zbrush exe.").toStdWString());
    // Declared ahead of kDeleteReturnedFiles and so run after it, since locals are destroyed in
    // reverse order: the files are removed while the progress is still open. It is hidden here
    // only if ShowProgress() had answered true.
    const CScopeExit kCloseImportProgress([&] {
        if (bProgressShown)
            (void)kQuery.ShowProgress(false, 0, true);
        if (pProgress)
            (void)pProgress->Step(true);
    });

    // 3. and 4. The ZBrush data folder and its return folder.
    std::wstring strLocation, strTag;
    // The ZBrush configured for GoZ has precedence and its absence is no failure; only when the
    // search for the newest one fails too is the run given up.
    if (!KTOK(GetGoZConfiguredZBrush(strLocation, strTag)))
        KT_RETURN_IF_FAILED(kFailure.Note(GetNewestZBrush(strLocation, strTag), "ZBrush",
                                          Translate("no ZBrush installation was found")));
    const std::wstring strReturnFolder = CGozExchangeFolders(strTag).m_strRoot + L"\\Return\\";
    // The applied returned files go once the run went to its end without a failure.
    KT::CArrayList<std::wstring> kApplied;
    // Runs when RunSteps() returns, after m_bCompleted was set at its end; an early return leaves
    // it false and the files stay for another try. A path entered twice, for instance by two rows
    // sharing an image, is deleted once, because m_kRemovedFiles is searched first.
    const CScopeExit kDeleteReturnedFiles([&] {
        if (!m_bCompleted || kFailure.IsSet())
            return;
        for (const std::wstring& strFile : kApplied) {
            if (std::find(m_kRemovedFiles.begin(), m_kRemovedFiles.end(), strFile) == m_kRemovedFiles.end() &&
                DeleteFile(strFile, false))
                (void)m_kRemovedFiles.Add(strFile);
        }
    });

    // 5. The object list again.
    (void)kProgress.SetProgress(0.2f);
    kProgress.SetText(Translate("[QVGOZBursh] Preparing data info for goz.").toStdWString());
    KT::CArrayList<std::wstring> kNames;
    KT_RETURN_IF_FAILED(kFailure.Note(m_pBase->ReadGoZObjectList(kNames), Translate("the GoZ object list"),
                                      Translate("it could not be read")));

    // 6. The avatar and the name table.
    CGoZNameTable& kNameTable = m_pBase->GetNameTable();
    const std::wstring& strSplitIniPath = m_pBase->GetChosenSplitIniPath();
    KT::CHandle* pAvatar = kApp.Avatar()->GetCurrentAvatar();
    const CRefPtr<KT::CHandle> pHeldAvatar = pAvatar;
    const QString strAvatar = pAvatar ? QString::fromStdWString(kQuery.HandleName(pAvatar)) : QString();
    const QString strGrouping = Translate("its returned parts could not be grouped");
    if (pAvatar) {
        KT::CArrayList<std::wstring> kSplitParts;
        KT_RETURN_IF_FAILED(kFailure.Note(kApp.Avatar()->GetSplitPartNames(kSplitParts, 2047), strAvatar, strGrouping));
        KT::CHandle* pBody = kQuery.GetAvatarBody(pAvatar);
        KT_RETURN_IF_FAILED(kFailure.Note(kNameTable.Build(kQuery.HandleName(pBody), pAvatar, kSplitParts,
                                                           CGoZNameTable::kBodyGroup, kNames, strSplitIniPath),
                                          strAvatar, strGrouping));
        KT::CArrayList<KT::CHandle*> kTeethObjects;
        (void)kQuery.GetChildrenByNodeType(pAvatar, QV::ENodeType::Teeth37, true, kTeethObjects);
        if (!kTeethObjects.IsEmpty()) {
            KT::CHandle* pTeeth = kTeethObjects[0];
            KT::CArrayList<KT::CHandle*> kTeethMeshes;
            KT_RETURN_IF_FAILED(kFailure.Note(kQuery.GetChildMeshes(pTeeth, kTeethMeshes), strAvatar, strGrouping));
            // Teeth without meshes leave the teeth part of the table as the refresh
            // built it.
            if (!kTeethMeshes.IsEmpty()) {
                KT::CArrayList<std::wstring> kTeethNames;
                KT_RETURN_IF_FAILED(
                    kFailure.Note(kApp.Avatar()->GetTeethMeshNames(kTeethNames), strAvatar, strGrouping));
                KT_RETURN_IF_FAILED(
                    kFailure.Note(kNameTable.Build(kQuery.HandleName(kTeethMeshes[0]), pTeeth, kTeethNames,
                                                   CGoZNameTable::kTeethGroup, kNames, strSplitIniPath),
                                  strAvatar, strGrouping));
            }
        }
    }

    // 7. The current pose first.
    if (m_kChoices.m_ePose == kCurrentPose)
        (void)m_pBase->LoadGoZMotion();

    // 8. The props before.
    KT::CArrayList<KT::CHandle*> kPropsBefore;
    // Must be read before the first row is handled: step 12 takes these props away from the later
    // list, and what remains is what the run made.
    KT_RETURN_IF_FAILED(kFailure.Note(kQuery.GetObjectsByType(0, kPropObjectType, true, kPropsBefore),
                                      Translate("the scene"), Translate("its props could not be listed")));

    // 9. and 10. The rows.
    g_bImportScaleRatio = m_kChoices.m_bKeepScaleRatio;
    CGozObjectCreation kCreation;
    kCreation.m_pApp = m_pApp;
    kCreation.m_strReturnFolder = strReturnFolder;
    kCreation.m_ePose = m_kChoices.m_ePose;
    kCreation.m_bKeepScaleRatio = m_kChoices.m_bKeepScaleRatio;
    // Gives an entry the name that rows carry in m_strName: the table's name where there is one,
    // else the file title, so an unlisted Hat.GoZ is matched as "Hat".
    const auto NameOf = [&](const std::wstring& strEntry) {
        std::wstring strName = kNameTable.LookupName(strEntry);
        return strName.empty() ? GetFileTitle(strEntry) : strName;
    };
    const QString strCreation = Translate("the object could not be created");
    KT::CArrayList<KT::CHandle*> kReConform;
    const float fRowAmount = m_kRows.IsEmpty() ? 0.0f : 0.3f / static_cast<float>(m_kRows.GetCount());
    for (const CZBrushToFGMeshInfo& kRow : m_kRows) {
        (void)kProgress.SetProgress(fRowAmount);
        const QString strTitle = QString::fromStdWString(kRow.m_strFileTitle);
        if (kRow.m_eAction == EActionOption::Update) {
            kProgress.SetText(Translate("[QVGOZBursh] Updating mesh:\n%1").arg(strTitle).toStdWString());
            // The first returned entry with the row's name is used. A row without one is passed
            // over in silence, as the object list has nothing for it.
            const auto itEntry = std::find_if(kNames.begin(), kNames.end(), [&](const std::wstring& strEntry) {
                return NameOf(strEntry) == kRow.m_strName;
            });
            if (itEntry == kNames.end())
                continue;
            const QString strTarget = QString::fromStdWString(kRow.GetTargetName());
            // A mesh that fails to update is noted but does not end the loop, so the other rows
            // still get their turn. bChanged starts false for each row, and only owners of meshes
            // reported as changed are collected for step 13.
            bool bChanged = false;
            (void)kFailure.Note(m_pBase->ImportGoZFile(kRow, *itEntry, m_kChoices.m_ePose, bChanged), strTarget,
                                Translate("the mesh could not be updated"));
            KT::CHandle* pOwner = nullptr;
            KT_RETURN_IF_FAILED(kFailure.Note(kQuery.GetOwnerObject(kRow.GetTargetHandle(), pOwner), strTarget,
                                              Translate("its owner could not be found")));
            if (bChanged && pOwner)
                KT_RETURN_IF_FAILED(kReConform.Add(pOwner));
            continue;
        }
        const bool bCreateObject =
            kRow.m_eAction == EActionOption::CreateAcc || kRow.m_eAction == EActionOption::CreateCloth;
        const bool bCreateProp = kRow.m_eAction == EActionOption::CreateProp;
        if (!kRow.m_bMesh || (!bCreateObject && !bCreateProp))
            continue;
        if (bCreateObject)
            kProgress.SetText(
                Translate("[QVGOZBursh] Creating accessory:\n%1", "New acc").arg(strTitle).toStdWString());
        else
            kProgress.SetText(Translate("[QVGOZBursh] Creating prop:\n%1", "New prop").arg(strTitle).toStdWString());
        kCreation.m_pAvatar = kApp.Avatar()->GetCurrentAvatar();
        for (const std::wstring& strEntry : kNames) {
            if (NameOf(strEntry) != kRow.m_strName)
                continue;
            // A group of the name table is made from all its files.
            KT::CArrayList<std::wstring> kGroup;
            const bool bTeeth = kNameTable.ContainsFirst(strEntry);
            const bool bBody = !bTeeth && kNameTable.ContainsSecond(strEntry);
            if (bTeeth || bBody) {
                KT_RETURN_IF_FAILED(bTeeth ? kNameTable.GetEntryFirst(kGroup, strEntry)
                                           : kNameTable.GetEntry(kGroup, strEntry));
                (void)kFailure.Note(bCreateObject ? kCreation.CreateGoZMeshRow(kRow, kGroup)
                                                  : kCreation.CreateGoZPropRow(kRow, kGroup),
                                    strTitle, strCreation);
                // A failed group is only noted and the loop goes on, whereas a failed plain file
                // below ends the run.
                continue;
            }
            KT_RETURN_IF_FAILED(kFailure.Note(bCreateObject ? kCreation.CreatePlainObject(kRow, strEntry)
                                                            : kCreation.CreatePlainProp(kRow, strEntry),
                                              strTitle, strCreation));
            // An accessory or cloth from a plain file is made once, from the first match; a prop
            // goes on to the remaining entries of the same name.
            if (bCreateObject)
                break;
        }
        if (bCreateProp)
            (void)kApp.Edit()->ApplyImportedObject(kQuery.GetLastImportedObject(), nullptr, false);
    }
    KT_RETURN_IF_FAILED(kApplied.Append(kCreation.m_kConsumedImages));

    // 11. The images.
    (void)kProgress.SetProgress(0.3f);
    CGozImageImport kImages;
    kImages.m_pApp = m_pApp;
    kImages.m_kRows = m_kRows;
    kImages.m_strReturnFolder = strReturnFolder;
    kImages.m_pProgress = pProgress;
    kImages.m_strPixologicFolder = m_strPixologicFolder;
    kImages.m_strPluginFolder = m_strPluginFolder;
    kImages.m_pNameTable = &kNameTable;
    // Runs even if an update or a group failed before, and its own failure is only noted as well,
    // so the scene is still brought up to date with what did arrive.
    const KT::Result rImages = kImages.Run();
    (void)kFailure.Note(rImages, QString::fromStdWString(kImages.m_strFailedObject),
                        Translate("the returned images could not be applied"));
    KT_RETURN_IF_FAILED(kApplied.Append(kImages.m_kConsumedImages));
    // The rebuilt tiles were written into the return folder by the run itself, so they go together
    // with the images they were made from.
    KT_RETURN_IF_FAILED(kApplied.Append(kImages.m_kWrittenImages));
    (void)kProgress.SetProgress(0.1f);
    kProgress.SetText(Translate("[QVGOZBursh] Scene Update").toStdWString());

    // 12. The new props merged.
    if (m_kChoices.m_bMergeAllProps) {
        KT::CArrayList<KT::CHandle*> kProps;
        (void)kQuery.GetObjectsByType(0, kPropObjectType, true, kProps);
        // With A and B before and A, B, C and D now, C and D are left for the merge. A prop that
        // has vanished meanwhile is not found and is skipped, as Remove() needs a valid position.
        for (KT::CHandle* pBefore : kPropsBefore) {
            const auto it = std::find(kProps.begin(), kProps.end(), pBefore);
            if (it != kProps.end())
                KT_RETURN_IF_FAILED(kProps.Remove(it));
        }
        (void)MergeProps(kApp, kProps);
        (void)kApp.Edit()->ApplyImportedObject(kQuery.GetLastImportedObject(), nullptr, false);
    }

    // 13. The character.
    if (pAvatar) {
        const QString strCharacter = Translate("the character could not be brought up to date");
        // The motion is saved in the host's return-motion folder; without one it is not saved.
        const std::wstring strFolder =
            AddTrailingBackslash(kQuery.GetFolderPath(QV::IQueryService::FOLDER_RETURN_MOTION));
        // The motion is saved ahead of rigging and loaded again after PrepareAutoRig(), which
        // carries it over the steps between.
        QString strMotionPath = strFolder.empty() ? QString() : QString::fromStdWString(strFolder + L"Goz.qmotion");
        int32_t nEndTime = 0;
        (void)kQuery.GetMotionEndTime(pAvatar, nEndTime);
        // The span from 0 to nEndTime is saved. A failed save empties the path, so that an older
        // Goz.qmotion left in the folder is not loaded in place of the current motion.
        if (strMotionPath.isEmpty() || !KTOK(kApp.File()->SaveFile(pAvatar, strMotionPath, kMotionFileType,
                                                                   kMotionSaveFlags, 0, nEndTime, nullptr)))
            strMotionPath.clear();
        if (m_kChoices.m_bAutoRig) {
            const bool bBind = m_kChoices.m_ePose == kBindPose;
            const QString strRig = Translate("the character could not be rigged");
            // For the bind pose the conform task must succeed before AutoRig() is called, and a
            // host that gives no task counts as a failure.
            if (bBind) {
                const CRefPtr<QV::IConformTask> pTask = AdoptRef(kApp.UI()->Conform()->UpdateObject(pAvatar));
                KT_RETURN_IF_FAILED(
                    kFailure.Note(pTask ? pTask->Execute() : KT::Result(KTE_INVALIDDATA), strAvatar, strRig));
            }
            KT_RETURN_IF_FAILED(kFailure.Note(kApp.Character()->AutoRig(pAvatar, pAvatar, kAutoRigKind, false, bBind),
                                              strAvatar, strRig));
        }
        (void)kApp.Character()->PrepareAutoRig(pAvatar);
        QV::CLoadFileOptionBase kLoadOption;
        kLoadOption.m_nFlags = kMotionLoadFlags;
        kLoadOption.m_pObject = pAvatar;
        (void)kApp.File()->LoadFile(strMotionPath, kMotionFileType, &kLoadOption, true, QPoint(-1, -1));
        KT_RETURN_IF_FAILED(kFailure.Note(kApp.Avatar()->RefreshAvatar(pAvatar), strAvatar, strCharacter));
        KT::CArrayList<KT::CHandle*> kAccessories;
        KT_RETURN_IF_FAILED(
            kFailure.Note(kQuery.GetAccessoryInfo(pAvatar, kAccessories, false), strAvatar, strCharacter));
        for (KT::CHandle* pAccessory : kAccessories) {
            const CRefPtr<QV::IImageObject> pImageObject = AdoptRef(kApp.Image()->GetImageObject(pAccessory));
            if (pImageObject)
                (void)pImageObject->Reload();
        }
        KT_RETURN_IF_FAILED(kFailure.Note(kApp.Edit()->UpdateObject(pAvatar), strAvatar, strCharacter));
        QV::ENodeType eAvatarType = QV::ENodeType::NONE;
        // The owners gathered from changed meshes in step 9 are used only for this character type;
        // for others kReConform goes unused.
        if (KTOK(kQuery.GetNodeType(pAvatar, eAvatarType)) && eAvatarType == QV::ENodeType::CHARACTER_STANDARD_SERIES)
            KT_RETURN_IF_FAILED(kFailure.Note(RebuildConform(kApp, pAvatar, kReConform), strAvatar,
                                              Translate("what is fitted to it could not be re-conformed")));
        (void)kApp.Edit()->UpdateExpression(pAvatar, 1, false, true);

        KT::CArrayList<KT::CHandle*> kAdded;
        // Answers KTS_OK whatever the host did, so an eye element that could not be made does not
        // end the run this late. One that exists already is neither adjusted nor put into kAdded.
        const auto AdjustEyeElement = [&](QV::ENodeType eType) -> KT::Result {
            KT::CArrayList<KT::CHandle*> kExisting;
            (void)kQuery.GetSubObjects(pAvatar, eType, 0, kExisting);
            if (kExisting.IsEmpty()) {
                (void)kApp.Character()->AdjustEyeElement(pAvatar, eType);
                (void)kQuery.GetSubObjects(pAvatar, eType, 0, kAdded);
            }
            return KTS_OK;
        };
        if (m_kChoices.m_bAdjustEyeOcclusion) {
            KT_RETURN_IF_FAILED(AdjustEyeElement(QV::ENodeType::EyeElement50));
            (void)kApp.Character()->UpdateExpression46(pAvatar);
            (void)kApp.Character()->UpdateExpression51(pAvatar);
        }
        if (m_kChoices.m_bAdjustTearline) {
            KT_RETURN_IF_FAILED(AdjustEyeElement(QV::ENodeType::EyeElement51));
            (void)kApp.Character()->UpdateExpression45(pAvatar);
        }
        if (!kAdded.IsEmpty()) {
            if (QV::CEventSender* pSender = kApp.GetEventSender())
                emit pSender->ObjectAdded(kAdded);
        }
    }

    // 14. Done.
    (void)kApp.UI()->RefreshView(0);
    // Set before the locals are destroyed, because kDeleteReturnedFiles reads it. Failures of rows
    // that were noted without returning come out here: they leave the run incomplete and are
    // answered as its result.
    m_bCompleted = !kFailure.IsSet();
    return kFailure.r;
}
