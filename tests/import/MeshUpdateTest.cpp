// The mesh update of one Update row: the record the host receives, byte by byte, and
// the calls before it.
#include "import/ReturnFixture.h"

#include "host/ReceivedGoZMeshOption.h"

namespace {

class MeshUpdateTest : public ReturnTest
{
protected:
    void SetUp() override
    {
        ReturnTest::SetUp();
        standin::CHostObject* pAvatar = Scene().CreateCharacter(L"Char", L"G3Plus");
        Scene().m_pCurrentAvatar = pAvatar;
        // The objects start with 10, 6, 4 and 4 vertices and the returned files have 7, so a count
        // of 7 after an object's first update shows that its mesh was replaced.
        m_pBody = AddObject(L"CC_Base_Body", 1, 4, 10);
        m_pTeeth = AddObject(L"CC_Base_Teeth", 2, 37, 6);
        m_pHat = AddObject(L"Hat", 3, 3, 4);
        m_pAccessory = AddObject(L"Ring", 3, 5, 4);
        // Both Build calls get the same five names, so each group has to pick out its own parts.
        // Hat belongs to neither and stays a plain row.
        KT::CArrayList<std::wstring> kReturned =
            Names({m_strBodyKey.c_str(), m_strArm.c_str(), m_strUpper.c_str(), m_strLower.c_str(), m_strHat.c_str()});
        ASSERT_EQ(m_kBase.m_kNameTable.Build(L"CC_Base_Body", pAvatar, Names({L"Std_Skin_Body", L"Std_Skin_Arm"}),
                                             CGoZNameTable::kBodyGroup, kReturned, L""),
                  KTS_OK);
        ASSERT_EQ(m_kBase.m_kNameTable.Build(L"CC_Base_Teeth", m_pTeeth, Names({L"Upper", L"Lower"}),
                                             CGoZNameTable::kTeethGroup, kReturned, L""),
                  KTS_OK);
        for (const std::wstring* pFile : {&m_strBodyKey, &m_strArm, &m_strUpper, &m_strLower, &m_strHat})
            Write(*pFile, standin::GozMeshToText(MeshOf(L"returned", 7)));
        Log().Clear();
    }
    // The scale ratio switch is a global that outlives the fixture, and one case turns it off, so
    // it is set back for the tests that follow.
    void TearDown() override
    {
        g_bImportScaleRatio = true;
        ReturnTest::TearDown();
    }

    // The candidate list, the index into it and the selection must agree: all three refer to entry
    // 0, the single target. EXPECT is used because ASSERT cannot leave a function that returns a
    // value.
    CZBrushToFGMeshInfo RowFor(standin::CHostObject* pTarget)
    {
        CZBrushToFGMeshInfo kRow;
        EXPECT_EQ(kRow.m_kTargets.Add({pTarget->m_strName, pTarget}), KTS_OK);
        EXPECT_EQ(kRow.m_kTargetIndices.Add(0), KTS_OK);
        kRow.m_nSelectedTarget = 0;
        return kRow;
    }

    const std::wstring m_strBodyKey = Returned(L"Char_Std_Skin_Body");
    const std::wstring m_strArm = Returned(L"Char_Std_Skin_Arm");
    const std::wstring m_strUpper = Returned(L"Char_Upper");
    const std::wstring m_strLower = Returned(L"Char_Lower");
    const std::wstring m_strHat = Returned(L"Hat");
    standin::CHostObject* m_pBody = nullptr;
    standin::CHostObject* m_pTeeth = nullptr;
    standin::CHostObject* m_pHat = nullptr;
    standin::CHostObject* m_pAccessory = nullptr;
};

TEST_F(MeshUpdateTest, TheHostReceivesTheRecordOfBodyTeethAndPlainRows)
{
    struct CCase
    {
        const char* pszName;
        standin::CHostObject* pTarget;
        std::wstring strFile;
        std::array<bool, 5> abFlags; // mesh, texture, returned images, diffuse, normal
        std::vector<int32_t> kSizes;
        // The size at this index goes into the record twice: index 2 of {0, 1024, 2048} gives
        // 2048, lowest byte first as 00080000. Index -1 without sizes leaves both fields zero, and
        // so does 0x7fffffff.
        int32_t nSizeIndex;
        bool bScaleRatio;
        int32_t nPose;
        QString strBytes;
        // The call names one file, but a group update hands over the files of the whole group:
        // Char_Upper brings Char_Lower along.
        QStringList kFiles;
    };
    const auto Q = [](const std::wstring& s) { return QString::fromStdWString(s); };
    // clang-format off
    const CCase kCases[] = {
        {"body group", m_pBody, m_strBodyKey, {true, true, true, true, false}, {0, 1024, 2048}, 2, true, 1,
         "0200000001xxxxxx|01010101000001xx0008000000080000|ff07000001000000", {Q(m_strBodyKey), Q(m_strArm)}},
        {"teeth group", m_pTeeth, m_strUpper, {true, false, false, false, false}, {}, -1, true, 0,
         "0200000001xxxxxx|01000000000001xx0000000000000000|0000000100000000", {Q(m_strUpper), Q(m_strLower)}},
        {"plain row", m_pHat, m_strHat, {false, true, true, false, true}, {0, 4096}, 1, false, 2,
         "0200000001xxxxxx|00010100010000xx0010000000100000|0000000002000000", {Q(m_strHat)}},
        {"the custom size keeps the returned size", m_pHat, m_strHat, {true, true, false, false, false},
         {0, 0x7fffffff}, 1, true, 0, "0200000001xxxxxx|01010000000001xx0000000000000000|0000000000000000",
         {Q(m_strHat)}},
        // Node type 5 updates file by file, never as its group.
        {"group file on an accessory", m_pAccessory, m_strBodyKey, {true, false, false, false, false}, {}, -1, true, 0,
         "0200000001xxxxxx|01000000000001xx0000000000000000|0000000000000000", {Q(m_strBodyKey)}},
    };
    // clang-format on
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        CZBrushToFGMeshInfo kRow = RowFor(kCase.pTarget);
        kRow.m_bMesh = kCase.abFlags[0];
        kRow.m_bTexture = kCase.abFlags[1];
        kRow.m_bReturnedImages = kCase.abFlags[2];
        kRow.m_bHasDiffuse = kCase.abFlags[3];
        kRow.m_bHasNormal = kCase.abFlags[4];
        for (int32_t nSize : kCase.kSizes)
            ASSERT_EQ(kRow.m_kTextureSizes.Add(nSize), KTS_OK);
        kRow.m_nTextureSizeIndex = kCase.nSizeIndex;
        g_bImportScaleRatio = kCase.bScaleRatio;
        m_kHost.GetFile().m_kReceivedMeshOptions.clear();
        bool bChanged = false;
        ASSERT_EQ(m_kBase.ImportGoZFile(kRow, kCase.strFile, kCase.nPose, bChanged), KTS_OK);
        ASSERT_EQ(m_kHost.GetFile().m_kReceivedMeshOptions.size(), 1u);
        const standin::CReceivedGoZMeshOption& kReceived = m_kHost.GetFile().m_kReceivedMeshOptions[0];
        EXPECT_EQ(kReceived.strBytes, kCase.strBytes);
        EXPECT_EQ(kReceived.kFiles, kCase.kFiles);
        // The diffuse or normal flag is set in some cases, yet an update sends no image paths.
        EXPECT_TRUE(kReceived.strDiffuse.isEmpty() && kReceived.strNormal.isEmpty());
        // The host replaced the target's mesh with the first returned file.
        EXPECT_EQ(kCase.pTarget->m_kMesh.kPositions.size(), 7u);
    }
    // The last call is that of the accessory case: current character, target, and the split
    // settings path at the end.
    const QStringList kLast = CallsOf("File()->ImportGoZMesh").last();
    EXPECT_EQ(kLast[0], "Char");
    EXPECT_EQ(kLast[1], "Ring");
    EXPECT_EQ(kLast[2], "false");
    EXPECT_EQ(kLast.last(), QString::fromStdWString(m_kBase.m_strSplitIniPath));
}

// The step list must match exactly. The owner's mesh is replaced before the import, so a failure
// there has to keep the import from running.
TEST_F(MeshUpdateTest, AnOwnerOfType19IsPreparedAndFailuresStopTheUpdate)
{
    standin::CHostObject* pOwner = Scene().CreateObject(L"Owner", 19, QV::ENodeType(3));
    m_pHat->m_pOwnerObject = pOwner;
    bool bChanged = false;
    m_kHost.GetFile().m_bImportSetsChanged = true;
    ASSERT_EQ(m_kBase.ImportGoZFile(RowFor(m_pHat), m_strHat, 0, bChanged), KTS_OK);
    EXPECT_TRUE(bChanged);
    QStringList kSteps;
    for (const standin::CHostCall& kCall : Log().GetCalls())
        kSteps << kCall.strOperation;
    EXPECT_EQ(kSteps, (QStringList{"Query()->GetOwnerObject", "Query()->GetObjectType", "Edit()->ReplaceMesh",
                                   "Query()->GetNodeType", "Avatar()->GetCurrentAvatar", "File()->ImportGoZMesh"}));

    // The failure is planted on the owner, not on the hat, because ReplaceMesh is called on the
    // owner.
    pOwner->m_kExport.m_kFailures["ReplaceMesh"] = KTE_ACCESSDENIED;
    EXPECT_EQ(m_kBase.ImportGoZFile(RowFor(m_pHat), m_strHat, 0, bChanged), KTE_ACCESSDENIED);
    // Left in place, this failure would end the next update at ReplaceMesh and the import failure
    // would never be reached.
    pOwner->m_kExport.m_kFailures.clear();
    m_kHost.GetFile().m_rImportGoZMesh = KTE_IOFAIL;
    EXPECT_EQ(m_kBase.ImportGoZFile(RowFor(m_pHat), m_strHat, 0, bChanged), KTE_IOFAIL);
}

TEST_F(MeshUpdateTest, ARowWithoutATargetOrAFileOutsideTheProjectReachesNoHostCall)
{
    CZBrushToFGMeshInfo kRow = RowFor(m_pHat);
    kRow.m_nSelectedTarget = -1;
    bool bChanged = false;
    EXPECT_EQ(m_kBase.ImportGoZFile(kRow, m_strHat, 0, bChanged), KTE_INVALIDARG);
    // The row has one target, so 3 lies past the end just as -1 lies before the start.
    kRow.m_nSelectedTarget = 3;
    EXPECT_EQ(m_kBase.ImportGoZFile(kRow, m_strHat, 0, bChanged), KTE_INVALIDARG);
    // Nor a file outside the GoZ project folder.
    for (const wchar_t* pszName : {L"C:\\Users\\Public\\x.GoZ", L"..\\..\\x.GoZ"})
        EXPECT_EQ(m_kBase.ImportGoZFile(RowFor(m_pHat), pszName, 0, bChanged), KTE_INVALIDARG);
    EXPECT_TRUE(Log().GetCalls().isEmpty());
}

} // namespace
