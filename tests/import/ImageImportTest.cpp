// The image import of Update rows: records per node type and material count, the
// channels that receive the returned images, the resize rules and the size bound.
#include "import/CreationFixture.h"

#include "import/GozImageImport.h"

namespace {

constexpr QRgb kReturnedColour = 0xff00ff00;

// Runs the image import without the dialog. The import under test points at the inherited host and
// name table; as a member of the derived class it is destroyed before them, so those pointers stay
// valid for its whole life.
class ImageImportTest : public CreationTest
{
protected:
    void SetUp() override
    {
        CreationTest::SetUp();
        m_kImport.m_pApp = &m_kHost;
        m_kImport.m_strReturnFolder = kReturnFolder;
        m_kImport.m_strPixologicFolder = "C:\\Users\\Public\\Pixologic\\";
        // chopped(1) drops the last character of the macro, the trailing separator. The other two
        // folders keep theirs, because file names are appended to them directly.
        m_kImport.m_strPluginFolder = QString(QVGOZ_PLUGIN_DIR).chopped(1).toStdWString();
        m_kImport.m_pNameTable = &m_kBase.m_kNameTable;
    }

    // A scene mesh of the node type whose materials sit in the tiles 1001, 1002, ...
    standin::CHostObject* Mesh(const std::wstring& strName, int nNodeType,
                               std::initializer_list<const wchar_t*> kMaterials)
    {
        standin::CHostObject* pMesh = AddObject(strName, 3, nNodeType, 6);
        // By default a mesh is its own owner. A test that needs it to belong to a character sets
        // the owner again afterwards.
        pMesh->m_kExport.m_pOwner = pMesh;
        // The tile follows from the whole part of u, with v staying in the first row: u 0.5 gives
        // 1001, 1.5 gives 1002, 2.5 gives 1003.
        float u = 0.5f;
        for (const wchar_t* pszMaterial : kMaterials) {
            CRefPtr<standin::CHostMaterial> pMaterial = AdoptRef(new standin::CHostMaterial(pszMaterial));
            pMaterial->m_kUvIslands = {{KT::CVector3<float>(u, 0.5f, 0.0f)}};
            // Each material gets the same index, so only the UV islands tell the tiles apart.
            pMaterial->m_nTileIndex = 0;
            pMesh->m_kMaterials.push_back(pMaterial);
            u += 1.0f;
        }
        return pMesh;
    }
    CZBrushToFGMeshInfo Row(standin::CHostObject* pTarget, const std::wstring& strTitle, int nNodeType,
                            int32_t nWanted = -1)
    {
        // The row has one target, listed at index 0 and selected. Its action stays at the default,
        // under which the import takes the row's images.
        CZBrushToFGMeshInfo kRow;
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a row does not allow.
        EXPECT_EQ(kRow.m_kTargets.Add({pTarget->m_strName, pTarget}), KTS_OK);
        EXPECT_EQ(kRow.m_kTargetIndices.Add(0), KTS_OK);
        kRow.m_nSelectedTarget = 0;
        kRow.m_bTexture = true;
        kRow.m_strFileTitle = strTitle;
        kRow.m_eTargetNodeType = QV::ENodeType(nNodeType);
        // With -1 the size list stays empty and the index keeps its default, which is the state of
        // no option chosen. A wanted size of 0 is different: it is added as an entry of its own.
        if (nWanted != -1) {
            EXPECT_EQ(kRow.m_kTextureSizes.Add(nWanted), KTS_OK);
            kRow.m_nTextureSizeIndex = 0;
        }
        return kRow;
    }
    void SetRows(std::initializer_list<CZBrushToFGMeshInfo> kRows)
    {
        // Rows of an earlier run are dropped first, so a test that calls this in a loop imports
        // only the rows of the current case. A failing ASSERT leaves this helper, not the test
        // that called it.
        ASSERT_EQ(m_kImport.m_kRows.RemoveAll(), KTS_OK);
        for (const CZBrushToFGMeshInfo& kRow : kRows)
            ASSERT_EQ(m_kImport.m_kRows.Add(kRow), KTS_OK);
    }
    // The size of a material's channel image after the import; empty when it has none.
    static QSize ChannelSize(standin::CHostObject* pMesh, const wchar_t* pszMaterial, int nChannel)
    {
        // The mesh must have a material of that name, since the result is used at once. Channel 0
        // reads the diffuse image and any other number the normal image; the tests pass 2 for it.
        standin::CHostMaterial* pMaterial = pMesh->FindMaterial(pszMaterial);
        const CRefPtr<standin::CHostImage>& pImage = nChannel == 0 ? pMaterial->m_pDiffuse : pMaterial->m_pNormal;
        return pImage ? pImage->m_kImage.size() : QSize();
    }
    // The "material tile" texts of the tiles whose images the host opened.
    QStringList Opened()
    {
        QStringList kNames;
        // The first logged argument is the full path; the text after its last backslash is the
        // file name, such as Cap_1001_diffuse.png. A path without a backslash would be kept whole,
        // as -1 + 1 is 0.
        for (const QStringList& kCall : CallsOf("ImageEdit()->OpenImageFile"))
            kNames << kCall[0].mid(kCall[0].lastIndexOf('\\') + 1);
        return kNames;
    }

    CGozImageImport m_kImport;
};

TEST_F(ImageImportTest, PlainMeshesTakeTheSingleTileOrOneTilePerMaterial)
{
    standin::CHostObject* pCap = Mesh(L"Cap", 3, {L"Cap_Mat"});
    standin::CHostObject* pCoat = Mesh(L"Coat", 3, {L"Coat_A", L"Coat_B"});
    // The UV point (3.5, 2.5) lies in tile 1001 + 3 + 2 * 10 = 1024, yet the image below is named
    // 1001. A mesh with one material takes the single returned tile wherever its UVs lie.
    pCap->m_kMaterials[0]->m_kUvIslands = {{KT::CVector3<float>(3.5f, 2.5f, 0.0f)}};
    WriteReturnedImage(L"Cap_1001_diffuse.png", 8, kReturnedColour);
    WriteReturnedImage(L"Coat_1001_normal.png");
    WriteReturnedImage(L"Coat_1002_diffuse.png");
    SetRows({Row(pCap, L"Cap", 3), Row(pCoat, L"Coat", 3)});
    ASSERT_EQ(m_kImport.Run(), KTS_OK);
    EXPECT_EQ(Opened(), QStringList({"Cap_1001_diffuse.png", "Coat_1001_normal.png", "Coat_1002_diffuse.png"}));
    EXPECT_EQ(ChannelSize(pCap, L"Cap_Mat", 0), QSize(8, 8));
    EXPECT_EQ(pCap->FindMaterial(L"Cap_Mat")->m_pDiffuse->m_kImage.pixel(0, 0), kReturnedColour);
    // Coat_A has only a normal image in tile 1001 and Coat_B only a diffuse one in 1002, so a
    // mix-up of tiles or channels would show here.
    EXPECT_EQ(ChannelSize(pCoat, L"Coat_A", 2), QSize(8, 8));
    EXPECT_EQ(ChannelSize(pCoat, L"Coat_A", 0), QSize());
    EXPECT_EQ(CallsOf("Edit()->ApplyImageToMaterial"),
              QList<QStringList>({{"Cap", "0", "0", "1", "false"}, {"Coat", "0", "0", "1", "false"}}));
    // Of the three images only Coat_A's normal switches the channel; the two diffuse images leave
    // no such call.
    EXPECT_EQ(CallsOf("Material()->SetChannelTexture"), QList<QStringList>({{"Coat_A", "0"}}));
    // Every record goes through the material steps, with images or not.
    EXPECT_EQ(CountOf("Edit()->SetMaterialImage"), 3);
    EXPECT_EQ(m_kImport.m_kConsumedImages.GetCount(), 3u);
}

TEST_F(ImageImportTest, EyesGiveFourRecordsTeethOneForEachPartInAFileTitleAndTemplatesNone)
{
    standin::CHostObject* pEyes = Mesh(L"Eyes", 36, {L"Std_Eye_L", L"Std_Eye_R", L"Std_Cornea_L", L"Std_Cornea_R"});
    standin::CHostObject* pTeeth = Mesh(L"Teeth", 37, {L"Std_Upper_Teeth", L"Std_Lower_Teeth"});
    // The one returned title names both the upper and the lower part, so the teeth row yields two
    // records.
    KT::CArrayList<std::wstring> kReturned = Names({Returned(L"Char_UpperLower").c_str()});
    ASSERT_EQ(m_kBase.m_kNameTable.Build(L"CC_Base_Teeth", pTeeth, Names({L"Upper"}), CGoZNameTable::kTeethGroup,
                                         kReturned, L""),
              KTS_OK);
    WriteReturnedImage(L"Eyes_1001_diffuse.png");
    // Tile 1002 must land on the second teeth material, Std_Lower_Teeth.
    WriteReturnedImage(L"Char_UpperLower_1002_diffuse.png");
    standin::CHostObject* pStandard = Mesh(L"Std", 3, {L"Std_Mat"});
    standin::CHostObject* pCharacter = Scene().CreateCharacter(L"Char", L"G3Plus");
    // The standard mesh belongs to a character with this base model name. Its image is on disk all
    // the same, so an import that did not skip the row would open it.
    pCharacter->m_kExport.m_kBaseModelNames = {L"KT_Figmora_Base_Std_W3"};
    pStandard->m_kExport.m_pOwner = pCharacter;
    WriteReturnedImage(L"Std_1001_diffuse.png");

    SetRows({Row(pEyes, L"Eyes", 36), Row(pTeeth, L"Char_UpperLower", 37), Row(pStandard, L"Std", 3)});
    ASSERT_EQ(m_kImport.Run(), KTS_OK);
    // Four records for the eyes, two for the teeth and none for the standard mesh make 6.
    EXPECT_EQ(CallsOf("Edit()->SetMaterialImage").size(), 6);
    EXPECT_EQ(Opened(), QStringList({"Eyes_1001_diffuse.png", "Char_UpperLower_1002_diffuse.png"}));
    EXPECT_EQ(ChannelSize(pTeeth, L"Std_Lower_Teeth", 0), QSize(8, 8));
    EXPECT_EQ(ChannelSize(pStandard, L"Std_Mat", 0), QSize());
}

TEST_F(ImageImportTest, ImagesAreResizedOnlyWhenASideDiffersAndSizesAreBounded)
{
    struct CCase
    {
        const char* pszName;
        int32_t nWanted; // -1: no option chosen
        QSize kReturned;
        // A default QSize stands for no image applied, the same value ChannelSize returns for an
        // empty channel.
        QSize kApplied;
        int nResizes;
        KT::Result rExpected;
    };
    // A size of 0, no option and the custom entry all keep the returned size. With 16 wanted, 16 x
    // 8 is stretched to 16 x 16 because one side differs, while 16 x 16 is left alone. In the last
    // case the width alone is one pixel over the bound, which is enough to fail.
    const CCase kCases[] = {
        {"keep the returned size", 0, {8, 4}, {8, 4}, 0, KTS_OK},
        {"no option chosen", -1, {8, 4}, {8, 4}, 0, KTS_OK},
        {"custom keeps the size", kTextureSizeCustom, {8, 4}, {8, 4}, 0, KTS_OK},
        {"non-square to the wanted square", 16, {16, 8}, {16, 16}, 1, KTS_OK},
        {"already the wanted size", 16, {16, 16}, {16, 16}, 0, KTS_OK},
        {"beyond the bound", 0, {kMaxReturnedImageSide + 1, 1}, {}, 0, KTE_INVALIDDATA},
    };
    int nCase = 0;
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // The log is emptied for each case so that the resize count below covers this run only.
        Log().Clear();
        // Box0, Box1 and so on: objects and files of earlier cases stay around, and a name of its
        // own keeps each case from picking them up.
        const std::wstring strName = L"Box" + std::to_wstring(nCase++);
        standin::CHostObject* pBox = Mesh(strName, 3, {L"Box_Mat"});
        QImage kImage(kCase.kReturned, QImage::Format_ARGB32);
        kImage.fill(kReturnedColour);
        ASSERT_TRUE(kImage.save(Native(kReturnFolder + strName + L"_1001_diffuse.png"), "PNG"));
        SetRows({Row(pBox, strName, 3, kCase.nWanted)});
        EXPECT_EQ(m_kImport.Run(), kCase.rExpected);
        EXPECT_EQ(ChannelSize(pBox, L"Box_Mat", 0), kCase.kApplied);
        EXPECT_EQ(CountOf("IGozImage::Resize"), kCase.nResizes);
        EXPECT_EQ(m_kImport.m_strFailedObject, KTOK(kCase.rExpected) ? L"" : strName);
    }
}

TEST_F(ImageImportTest, AFailedRowStopsTheImportAndSkippedRowsOnlyStepTheProgress)
{
    standin::CHostObject* pFirst = Mesh(L"First", 3, {L"First_Mat"});
    standin::CHostObject* pSecond = Mesh(L"Second", 3, {L"Second_Mat"});
    WriteReturnedImage(L"First_1001_diffuse.png");
    WriteReturnedImage(L"Second_1001_diffuse.png");
    CZBrushToFGMeshInfo kOff = Row(pSecond, L"Second", 3);
    kOff.m_bTexture = false;
    CZBrushToFGMeshInfo kCreate = Row(pSecond, L"Second", 3);
    kCreate.m_eAction = EActionOption::CreateProp;
    // The failure is set on the first mesh's image assignment, after the row's image has been
    // found. The two rows before it are skipped without an error.
    pFirst->m_kExport.m_kFailures["AssignImage"] = KTE_IOFAIL;
    SetRows({kOff, kCreate, Row(pFirst, L"First", 3), Row(pSecond, L"Second", 3)});
    ASSERT_TRUE(m_kHost.Query()->ShowProgress(true, 0, true));
    m_kImport.m_pProgress = m_kHost.Query()->GetProgress();
    // Showing the progress and fetching it are logged as well, so the log is cleared before the
    // counted run.
    Log().Clear();
    EXPECT_EQ(m_kImport.Run(), KTE_IOFAIL);
    EXPECT_EQ(m_kImport.m_strFailedObject, L"First");
    EXPECT_EQ(ChannelSize(pSecond, L"Second_Mat", 0), QSize());
    // Only the row of First asks for its owner. The row without texture and the Create Prop row
    // are passed over before that query, and the row of Second is never reached.
    EXPECT_EQ(CountOf("Query()->GetOwnerObject"), 1);
    // The first stage, one per row reached, and the closing step.
    EXPECT_EQ(CountOf("KT::CProgress::SetValue"), 1 + 3);
    // Three rows are reached: the two skipped ones and the failing one. The closing step is made
    // even though the run fails.
    EXPECT_EQ(CountOf("KT::CProgress::Step"), 3 + 1);

    Log().Clear();
    // The rows and the failure are still in place, so an untouched log shows that the folder is
    // checked before any row is handled.
    m_kImport.m_strReturnFolder = L"C:\\Nowhere\\";
    EXPECT_EQ(m_kImport.Run(), KTS_FALSE);
    EXPECT_TRUE(Log().GetCalls().isEmpty());
}

TEST_F(ImageImportTest, AFailingNormalChannelSwitchEndsTheImportAndKeepsTheAssignedImage)
{
    standin::CHostObject* pFirst = Mesh(L"First", 3, {L"First_Mat"});
    standin::CHostObject* pSecond = Mesh(L"Second", 3, {L"Second_Mat"});
    WriteReturnedImage(L"First_1001_diffuse.png");
    WriteReturnedImage(L"First_1001_normal.png");
    WriteReturnedImage(L"Second_1001_normal.png");
    // Only the normal image needs this switch, so the diffuse image of the same material is
    // assigned without meeting the failure.
    m_kHost.GetImages().m_rSetChannelTexture = KTE_IOFAIL;
    SetRows({Row(pFirst, L"First", 3), Row(pSecond, L"Second", 3)});
    EXPECT_EQ(m_kImport.Run(), KTE_IOFAIL);
    EXPECT_EQ(m_kImport.m_strFailedObject, L"First");
    // The images assigned before the failure stay; the channel image is not set.
    EXPECT_EQ(ChannelSize(pFirst, L"First_Mat", 0), QSize(8, 8));
    EXPECT_EQ(ChannelSize(pFirst, L"First_Mat", 2), QSize(8, 8));
    // The call is logged although it fails, and it is not tried again for the second row.
    EXPECT_EQ(CallsOf("Material()->SetChannelTexture"), QList<QStringList>({{"First_Mat", "0"}}));
    EXPECT_EQ(CountOf("Material()->SetChannelImage"), 0);
    // The next row is not reached.
    EXPECT_EQ(ChannelSize(pSecond, L"Second_Mat", 2), QSize());
    EXPECT_EQ(Opened(), QStringList({"First_1001_diffuse.png", "First_1001_normal.png"}));
}

} // namespace
