// The export dialog's built-in Qt Test. Qt Test quotes each failed check with this
// file's name and the check's text, so the texts stay as they are.
#include "AutoTest/FGToZburshAutoTest.h"

#include "AutoTest/ExportDialogStateKeeper.h"

#include "export/FGToZBrushDlg.h"
#include "export/GozSplit.h"

#include "framework/TriMesh.h"

#include "QVPluginQt/GetFileHandleOption.h"
#include "Quorvane/QuorvaneInterface.h"

#include "foundation/RefPtr.h"
#include "foundation/ScopeExit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTest>

#include <new>
#include <optional>
#include <string>
#include <vector>

namespace QV {

namespace {

using CMeshNames = std::vector<std::vector<std::wstring>>;
// The meshes a test function creates, one reference each until the function ends.
using CMeshKeep = KT::CArrayList<CRefPtr<KT::CTriMesh>>;

// Whether the bit of the EGozSplit value is set in the mask.
bool BitCheck(int32_t nMask, int32_t nBit)
{
    // One shared bit is enough: mask 6 with bit 2 gives 2, so true, while mask 6 with bit 1 gives
    // 0, so false.
    return (nMask & nBit) != 0;
}

// Gives the record one new named mesh per name, in order: the mesh's handle joins the
// record's object list (no reference), kKeep holds the reference.
KT::Result AddNamedMeshes(CGozExportMeshInfo& kRecord, const std::vector<std::wstring>& kNames, CMeshKeep& kKeep)
{
    for (const std::wstring& strName : kNames) {
        // The nothrow form gives null instead of throwing, so running out of memory leaves through
        // the same result code as the other failures.
        KT::CTriMesh* pMesh = new (std::nothrow) KT::CTriMesh;
        if (!pMesh)
            return KTE_OUTOFMEMORY;
        // The smart pointer holds the mesh before anything can fail, so an early return needs no
        // manual release. The mesh goes into kKeep before the record sees it, because the record's
        // own pointer holds no reference.
        const CRefPtr<KT::CTriMesh> spMesh(pMesh);
        KT_RETURN_IF_FAILED(kKeep.Add(spMesh));
        // Copying the name can allocate and so throw; the copy therefore runs inside KT::Guarded,
        // and its result is returned like any other failure.
        KT_RETURN_IF_FAILED(KT::Guarded([&] {
            pMesh->Name = strName;
            return KTS_OK;
        }));
        pMesh->SetModified(true);
        KT_RETURN_IF_FAILED(kRecord.m_kObjectList.Add(pMesh));
    }
    return KTS_OK;
}

// Pairs name list i with record i and stops at the shorter of the two: surplus lists create no
// mesh and surplus records stay as they were. The first failure ends the work, with the meshes of
// earlier names already added.
KT::Result AddNamedMeshes(CGozExportMeshInfoList& kRecords, const CMeshNames& kNames, CMeshKeep& kKeep)
{
    for (size_t i = 0; i < kNames.size() && i < kRecords.GetCount(); ++i)
        KT_RETURN_IF_FAILED(AddNamedMeshes(kRecords[i], kNames[i], kKeep));
    return KTS_OK;
}

// The result's names in the shape of the expected names; a list or name the result
// lacks is empty, so that it equals no expected name.
std::vector<std::vector<std::optional<std::wstring>>>
NamesLike(const KT::CArrayList<KT::CArrayList<std::wstring>>& kResult, const CMeshNames& kExpected)
{
    // Each slot starts without a value. Such an optional differs even from an empty string, so a
    // missing name cannot pass for an expected empty one.
    std::vector<std::vector<std::optional<std::wstring>>> kNames(kExpected.size());
    for (size_t i = 0; i < kExpected.size(); ++i) {
        kNames[i].resize(kExpected[i].size());
        // The count of outer lists is tested before kResult[i] is read, so a result that is too
        // short is never indexed. With {c, ab, QQ} expected and {c, ab} returned, the third slot
        // stays without a value; names beyond the expected ones are not copied.
        for (size_t j = 0; i < kResult.GetCount() && j < kExpected[i].size() && j < kResult[i].GetCount(); ++j)
            kNames[i][j] = kResult[i][j];
    }
    return kNames;
}

} // namespace

CToZBrushDialogTest::CToZBrushDialogTest() = default;

CToZBrushDialogTest::~CToZBrushDialogTest() = default;

KT::Result CToZBrushDialogTest::SetTestContext(CQuorvaneInterface* pApp, const QString& strPluginFolder,
                                               FGToZBrushDlg* pDialog)
{
    // A null host or dialog is refused before anything is stored, which leaves an earlier context
    // intact. The test functions use both pointers without a check of their own, so this call has
    // to succeed before the run.
    if (!pApp || !pDialog)
        return KTE_INVALIDARG;
    m_pApp = pApp;
    m_strPluginFolder = strPluginFolder;
    m_pDialog = pDialog;
    return KTS_OK;
}

// Qt Test finds this slot by its name and calls it once before the first test function; the
// override has to forward, or the base class's preparation would be skipped.
void CToZBrushDialogTest::initTestCase()
{
    CAbstractAutoTest::initTestCase();
}

// Called once after the last test function, and forwarded for the same reason as initTestCase.
void CToZBrushDialogTest::cleanupTestCase()
{
    CAbstractAutoTest::cleanupTestCase();
}

// The checks keep their spacing: Qt Test quotes their text in its report.
// clang-format off
void CToZBrushDialogTest::TestGozInfo()
{
    CGozExportMeshInfoList kMeshInfo;
    // QFAIL and QVERIFY return from the function, so everything below can index the five records.
    if (!KTOK(kMeshInfo.SetCount(5)))
        QFAIL("The records cannot be allocated.");
    // Every record starts as Create without a remark, so a remark found at the end comes from
    // SetGozActionInfo.
    for (CGozExportMeshInfo& kInfo : kMeshInfo) {
        QVERIFY(KTOK( kInfo.SetActiveAction( ( size_t )EGozExportAction::Create, ( size_t )EGozExportActionInfo::None ) ));
        kInfo.SelectAction(static_cast<int>(EGozExportAction::Create));
    }
    // Has to live until the checks are done: the records only point at the meshes, and
    // SetGozActionInfo reads their names through those pointers.
    CMeshKeep kMeshes;
    if (!KTOK(AddNamedMeshes(kMeshInfo, {{L"aa", L"bb"}, {L"FG", L"bb"}, {L"C"}, {L"c", L"ab"}, {L"aa", L"b"}}, kMeshes)))
        QFAIL("The meshes cannot be created.");
    const QStringList kGozFileList{"c.fg", "aa.fg", "bb.fg"};

    QVERIFY(KTOK( m_pDialog->SetGozActionInfo( kMeshInfo, kGozFileList ) ));

    using Pair = CGozExportMeshInfo::ActionPair;
    const auto Expected = [](EGozExportActionInfo eInfo) {
        return Pair(static_cast<uint64_t>(EGozExportAction::Create), static_cast<uint64_t>(eInfo));
    };
    // Records 0 and 1 share "bb", and records 0 and 4 share "aa"; the shared name outranks the
    // existing "aa.fg" and "bb.fg", so all three expect SameNameMesh. Record 3 has the unshared
    // "c", for which "c.fg" exists, so AutoRename. Record 2's "C" matches neither "c" nor "c.fg",
    // because case counts, so None.
    const Pair kAnswers[] = {Expected(EGozExportActionInfo::SameNameMesh), Expected(EGozExportActionInfo::SameNameMesh),
                             Expected(EGozExportActionInfo::None), Expected(EGozExportActionInfo::AutoRename),
                             Expected(EGozExportActionInfo::SameNameMesh)};
    for (size_t i = 0; i < kMeshInfo.GetCount(); ++i) {
        const CGozExportMeshInfo& kInfo = kMeshInfo[i];
        // The active pair is the map entry at the record's index, not necessarily the first one.
        const Pair kPair = kInfo.m_kActionMap[static_cast<size_t>(kInfo.m_nActionMapIndex)];
        const Pair& kAnswerPair = kAnswers[i];
        QVERIFY( kPair.first == kAnswerPair.first && kPair.second == kAnswerPair.second );
    }
}

void CToZBrushDialogTest::TestIsHideRelink()
{
    CGozExportMeshInfoList kMeshInfo;
    if (!KTOK(kMeshInfo.SetCount(5)))
        QFAIL("The records cannot be allocated.");
    // Each map gets a Create entry and nothing else, which is the state where Relink is not on
    // offer.
    for (CGozExportMeshInfo& kInfo : kMeshInfo) {
        (void)kInfo.SetActiveAction(EGozExportAction::Create, EGozExportActionInfo::None);
        kInfo.SelectAction(static_cast<int>(EGozExportAction::Create));
    }
    QVERIFY( m_pDialog->IsHideRelinkTemplateComboBox( kMeshInfo ) );

    // Selecting is not offering: record 2's map still has no Relink entry, so the template box is
    // expected to stay hidden.
    kMeshInfo[2].SelectAction(static_cast<int>(EGozExportAction::Relink));
    QVERIFY( m_pDialog->IsHideRelinkTemplateComboBox( kMeshInfo ) );

    // Now Relink is entered in each map before it is selected, which is what turns the answer
    // round.
    for (CGozExportMeshInfo& kInfo : kMeshInfo) {
        (void)kInfo.SetActiveAction(EGozExportAction::Relink, EGozExportActionInfo::None);
        kInfo.SelectAction(static_cast<int>(EGozExportAction::Relink));
    }
    QVERIFY( !m_pDialog->IsHideRelinkTemplateComboBox( kMeshInfo ) );
}

void CToZBrushDialogTest::TestGetGozAllMeshNameUnderObject()
{
    CGozExportMeshInfoList kMeshInfo;
    if (!KTOK(kMeshInfo.SetCount(5)))
        QFAIL("The records cannot be allocated.");
    // The lists differ in length, with three names in record 3, so that a mix-up of record and
    // name positions shows. The variable is not const because the teeth pass replaces one list.
    CMeshNames kTestMeshName{{L"aa", L"bb"}, {L"FG", L"bb"}, {L"C"}, {L"c", L"ab", L"QQ"}, {L"aa", L"b"}};
    CMeshKeep kMeshes;
    if (!KTOK(AddNamedMeshes(kMeshInfo, kTestMeshName, kMeshes)))
        QFAIL("The meshes cannot be created.");

    // The call's code is not looked at: lists or names it fails to deliver become slots without a
    // value in NamesLike and fail the comparisons.
    KT::CArrayList<KT::CArrayList<std::wstring>> kResult;
    (void)m_pDialog->GetGozAllMeshNameUnderObject(kMeshInfo, kResult);
    {
        const auto kObjectMeshName = NamesLike(kResult, kTestMeshName);
        for (size_t i = 0; i < kTestMeshName.size(); ++i)
            for (size_t j = 0; j < kTestMeshName[i].size(); ++j)
                QVERIFY( kObjectMeshName[ i ][ j ] == kTestMeshName[ i ][ j ] );
    }

    // The teeth record's names are the current character's teeth mesh names.
    kTestMeshName[2] = {L"FG_Base_Upper_Teeth", L"FG_Base_Lower_Teeth"};
    // The record keeps its mesh "C", so the flag alone must switch the source of its names. This
    // pass therefore needs a current character in the host with those two teeth meshes. The result
    // list is emptied first, so nothing left from the first pass can satisfy the second.
    kMeshInfo[2].m_bTeethMesh = true;
    (void)kResult.RemoveAll();
    (void)m_pDialog->GetGozAllMeshNameUnderObject(kMeshInfo, kResult);
    {
        const auto kObjectMeshName = NamesLike(kResult, kTestMeshName);
        // All five records are compared again, which also shows that the flag on record 2 leaves
        // the names of the others alone.
        for (size_t i = 0; i < kTestMeshName.size(); ++i)
            for (size_t j = 0; j < kTestMeshName[i].size(); ++j)
                QVERIFY( kObjectMeshName[ i ][ j ] == kTestMeshName[ i ][ j ] );
    }
}

void CToZBrushDialogTest::TestGetGozSplitState()
{
    // Declared before the first change, so that its destructor puts the dialog back even when a
    // failed QVERIFY returns early.
    const CExportDialogStateKeeper kKeeper(m_pDialog);
    CFGtoZBrushDlgUiComponent& ui = m_pDialog->GetUi();
    // setChecked does not emit clicked, the signal the dialog connects its split boxes to, so the
    // automatic subdivision update does not run here. Only the mask is under test.
    ui.qtEyewinkerCheckBox->setChecked(true);
    // The mask is read afresh after each change and only the bit in question is tested, because
    // the other boxes keep whatever state they had and the mask as a whole is never 0.
    QVERIFY( BitCheck( m_pDialog->GetGozSplitState(), EGozSplit::EyeWinker ) );
    ui.qtEyeSockerCheckBox->setChecked(true);
    QVERIFY( BitCheck( m_pDialog->GetGozSplitState(), EGozSplit::EyeSocket ) );
    ui.qtTearDuctsCheckBox->setChecked(true);
    QVERIFY( BitCheck( m_pDialog->GetGozSplitState(), EGozSplit::TearDucts ) );
    // The remaining three boxes cover the opposite direction: an unchecked box must leave its bit
    // clear.
    ui.qtMouthCheckBox->setChecked(false);
    QVERIFY( !BitCheck( m_pDialog->GetGozSplitState(), EGozSplit::Mouth ) );
    ui.qtFingerNailsCheckBox->setChecked(false);
    QVERIFY( !BitCheck( m_pDialog->GetGozSplitState(), EGozSplit::FingerNails ) );
    ui.qtToeNailsCheckBox->setChecked(false);
    QVERIFY( !BitCheck( m_pDialog->GetGozSplitState(), EGozSplit::ToeNails ) );
}

void CToZBrushDialogTest::TestIsCheckSplitBodyMesh()
{
    const CExportDialogStateKeeper kKeeper(m_pDialog);
    CFGtoZBrushDlgUiComponent& ui = m_pDialog->GetUi();
    // Six of the ten split boxes; the four skin boxes are not touched and stay as the dialog had
    // them.
    QCheckBox* const kBoxes[] = {ui.qtEyewinkerCheckBox,   ui.qtEyeSockerCheckBox, ui.qtTearDuctsCheckBox,
                                 ui.qtMouthCheckBox,       ui.qtFingerNailsCheckBox, ui.qtToeNailsCheckBox};
    const auto CheckAll = [&](bool bChecked) {
        for (QCheckBox* pBox : kBoxes)
            pBox->setChecked(bChecked);
    };

    // The group must be enabled first: a disabled group makes the answer false by itself, and the
    // check with all boxes off would prove nothing.
    ui.qtSplitBodyPartGroupBox->setEnabled(true);
    CheckAll(false);
    QVERIFY( !m_pDialog->IsCheckSplitBodyMesh() );

    CheckAll(true);
    QVERIFY( m_pDialog->IsCheckSplitBodyMesh() );

    // Disabling the group leaves its boxes checked, so the false answer can come only from the
    // group's state.
    ui.qtSplitBodyPartGroupBox->setEnabled(false);
    QVERIFY( !m_pDialog->IsCheckSplitBodyMesh() );
}

void CToZBrushDialogTest::TestResetTemplateCheckBox()
{
    const CExportDialogStateKeeper kKeeper(m_pDialog);
    CGozExportMeshInfoList kMeshInfo;
    if (!KTOK(kMeshInfo.SetCount(5)))
        QFAIL("The records cannot be allocated.");
    for (CGozExportMeshInfo& kInfo : kMeshInfo) {
        // Both actions go into each map, so that there is a Relink entry to switch to.
        QVERIFY(KTOK( kInfo.SetActiveAction( ( size_t )EGozExportAction::Create, ( size_t )EGozExportActionInfo::None ) ));
        QVERIFY(KTOK( kInfo.SetActiveAction( ( size_t )EGozExportAction::Relink, ( size_t )EGozExportActionInfo::None ) ));
        // Starts from Create, so a Relink found later is the work of ResetTemplateCheckBox.
        kInfo.SelectAction(static_cast<int>(EGozExportAction::Create));
    }
    m_pDialog->SetMeshInfos(kMeshInfo);
    // Calls the slot of the template combo box directly; the combo box keeps its own index.
    m_pDialog->ResetTemplateCheckBox(1);

    // Reads the dialog's records rather than the local list, since the slot works on what
    // SetMeshInfos stored.
    for (const CGozExportMeshInfo& kRecord : m_pDialog->GetMeshInfos()) {
        const CGozExportMeshInfo::ActionPair kCurrentPair =
            kRecord.m_kActionMap[static_cast<size_t>(kRecord.GetActionMapIndex())];
        QVERIFY( kCurrentPair.first == ( int )EGozExportAction::Relink );
    }
}

// Qt Test runs this before TestBuildMeshInfo and then calls that function once per data row; the
// rows need a column named strFileName, which QFETCH asks for.
void CToZBrushDialogTest::TestBuildMeshInfo_data()
{
    (void)PrepareTestDataInDirectory("AutoTest/TestBuildMeshInfo", {"*.qAvatar"});
}

void CToZBrushDialogTest::TestBuildMeshInfo()
{
    // Without data rows Qt Test still calls the function once, where QFETCH would end
    // the process.
    if (!QTest::currentDataTag())
        QSKIP("The test data folder holds no character files.");
    // The records built below are local, but BuildMeshInfo also adds to the dialog's warnings, so
    // the dialog's state has to be kept here too.
    const CExportDialogStateKeeper kKeeper(m_pDialog);
    QFETCH(QString, strFileName);
    const QString strFilePath = strFileName;
    KT::CHandle* spAvatar = nullptr;
    // Captures the pointer by reference and is set up before the load, so it releases whatever
    // handle the load delivers on every way out, and does nothing while the pointer is null.
    const CScopeExit kReleaseAvatar([&] {
        if (spAvatar)
            spAvatar->Release();
    });
    QVERIFY(KTOK( m_pApp->File()->GetFileHandle( spAvatar, strFilePath, CGetFileHandleOption( EFileType::Character, nullptr ) ) ));

    KT::CArrayList<KT::CHandle*> kPick;
    if (!KTOK(kPick.Add(spAvatar)))
        QFAIL("The pick list cannot be allocated.");
    CGozExportMeshInfoList kMeshInfo;
    QVERIFY(KTOK( m_pDialog->BuildMeshInfo( kPick, kMeshInfo ) ));

    // One picked character must give one record; the count is checked before record 0 is read.
    QVERIFY( kMeshInfo.GetCount() == 1 );
    const CGozExportMeshInfo& kInfo = kMeshInfo[0];
    // The record must point at the very handle that was picked.
    QVERIFY( kInfo.m_pObject == spAvatar );
    QVERIFY( kInfo.m_eNodeType == QV::ENodeType::CHARACTER_STANDARD_SERIES );
    QVERIFY( kInfo.m_strObjectName == m_pApp->Query()->HandleName( spAvatar ) );
    // A freshly built record offers a single action, the pair (0, 0); further entries and remarks
    // are the task of SetGozActionInfo.
    QVERIFY( kInfo.m_kActionMap.GetCount() == 1 && kInfo.m_kActionMap[ 0 ].first == 0 && kInfo.m_kActionMap[ 0 ].second == 0 );
    // BuildMeshInfo leaves the teeth flag off; showEvent sets it afterwards, when it knows the
    // current character's teeth mesh.
    QVERIFY( kInfo.m_bTeethMesh == false );
    QVERIFY( kInfo.GetActionMapIndex() == 0 );
}

void CToZBrushDialogTest::TestGozInfoIsCheckable()
{
    // One record stays on Create while its remark changes from None to AutoRename to SameNameMesh.
    // The last check also shows that setting the same action again replaces its remark, since the
    // AutoRename before it made the record checkable.
    CGozExportMeshInfo kMeshInfo;
    (void)kMeshInfo.SetActiveAction(EGozExportAction::Create, EGozExportActionInfo::None);
    kMeshInfo.SelectAction(static_cast<int>(EGozExportAction::Create));
    QVERIFY( !kMeshInfo.IsCheckable() );

    (void)kMeshInfo.SetActiveAction(EGozExportAction::Create, EGozExportActionInfo::AutoRename);
    QVERIFY( kMeshInfo.IsCheckable() );

    (void)kMeshInfo.SetActiveAction(EGozExportAction::Create, EGozExportActionInfo::SameNameMesh);
    QVERIFY( !kMeshInfo.IsCheckable() );
}

// clang-format on

} // namespace QV
