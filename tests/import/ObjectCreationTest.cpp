// Accessories, clothes and props created from returned meshes, with their returned
// images, through the four variants.
#include "import/CreationFixture.h"

#include "import/GozObjectCreation.h"

namespace {

// Creates scene objects from returned mesh files and checks the records, images and host calls
// that result. SetUp gives the creation its host, return folder, character, pose and scale
// setting; a test then writes files and passes a row with their names. The plain creations take
// one file and the running progress. The name table creations take a list of files and end with a
// hand-over or a merge of the new objects.
class ObjectCreationTest : public CreationTest
{
protected:
    void SetUp() override
    {
        CreationTest::SetUp();
        m_pAvatar = Scene().CreateCharacter(L"Char", L"G3Plus");
        m_kCreation.m_pApp = &m_kHost;
        m_kCreation.m_strReturnFolder = kReturnFolder;
        m_kCreation.m_pAvatar = m_pAvatar;
        m_kCreation.m_ePose = 2;
        m_kCreation.m_bKeepScaleRatio = false;
    }
    // The name differs from the file title, so a search for images by the name Host Hat would not
    // find Hat_1001_diffuse.png.
    static CZBrushToFGMeshInfo Row(EActionOption eAction, const std::wstring& strTitle, bool bTexture)
    {
        CZBrushToFGMeshInfo kRow;
        kRow.m_eAction = eAction;
        kRow.m_strName = L"Host " + strTitle;
        kRow.m_strFileTitle = strTitle;
        kRow.m_bTexture = bTexture;
        return kRow;
    }
    // Returns the full name with the .GoZ ending. The result of ReturnMesh lacks that ending and
    // is therefore not used.
    static std::wstring Entry(const std::wstring& strTitle)
    {
        ReturnMesh(strTitle, 6);
        return Returned(strTitle);
    }

    standin::CHostObject* m_pAvatar = nullptr;
    CGozObjectCreation m_kCreation;
};

// The title and underscore must open the file name, so Cap_ matches neither Cape_1001 nor
// xCap_1001. Of the two Cap diffuse images the later one, 1002, wins.
TEST_F(ObjectCreationTest, ImagesAreTheLastOfTheFilesTitledByTheReturnedTitleAndAnUnderscore)
{
    KT::CArrayList<std::wstring> kFiles =
        Names({L"R\\Cap_1001_diffuse.png", L"R\\Cape_1001_diffuse.png", L"R\\Cap_1001_normal.png",
               L"R\\Cap_1002_diffuse.png", L"R\\xCap_1001_normal.png", L"R\\Cap_1001_diffuse.txt"});
    CImportGoZMeshOption kOption;
    // A pick has to replace both paths. The Cape call relies on this as well: Cape has no normal
    // image and must not keep Cap's.
    kOption.m_strNormalPath = L"stale";
    CGozObjectCreation::PickReturnedImages(kFiles, L"Cap", kOption);
    EXPECT_EQ(kOption.m_strDiffusePath, L"R\\Cap_1002_diffuse.png");
    EXPECT_EQ(kOption.m_strNormalPath, L"R\\Cap_1001_normal.png");
    CGozObjectCreation::PickReturnedImages(kFiles, L"Cape", kOption);
    EXPECT_EQ(kOption.m_strDiffusePath, L"R\\Cape_1001_diffuse.png");
    EXPECT_EQ(kOption.m_strNormalPath, L"");
    CGozObjectCreation::PickReturnedImages(kFiles, L"", kOption);
    EXPECT_EQ(kOption.m_strDiffusePath, L"");
}

TEST_F(ObjectCreationTest, PlainAccessoryClothAndPropCarryTheirRecordsAndImages)
{
    const std::wstring strDiffuse = WriteReturnedImage(L"Hat_1001_diffuse.png");
    const std::wstring strNormal = WriteReturnedImage(L"Hat_1001_normal.png");
    const std::wstring strHat = Entry(L"Hat");
    // The host progress shown by the run goes to the plain creations.
    ASSERT_TRUE(m_kHost.Query()->ShowProgress(true, 0, true));
    ASSERT_EQ(m_kCreation.CreatePlainObject(Row(EActionOption::CreateCloth, L"Hat", true), strHat), KTS_OK);
    standin::CHostObject* pHat = Created(L"Hat");
    ASSERT_NE(pHat, nullptr);
    EXPECT_EQ(pHat->m_nObjectType, 3);
    // texture on, cloth, scale ratio off, bind pose
    EXPECT_EQ(Fields(pHat->m_kRun.m_kCreatedWith), "01 01 00 02000000");
    EXPECT_EQ(pHat->m_kRun.m_kCreatedWith.strDiffuse.toStdWString(), strDiffuse);
    EXPECT_EQ(pHat->m_kRun.m_kCreatedWith.strNormal.toStdWString(), strNormal);
    ASSERT_EQ(pHat->m_kMaterials.size(), 1u);
    EXPECT_TRUE(pHat->m_kMaterials[0]->m_pDiffuse && pHat->m_kMaterials[0]->m_pNormal);
    ASSERT_EQ(CallsOf("File()->ImportObject").size(), 1);
    // The call opens with the character and the file, and the arguments from index 5 on show that
    // the running progress was passed.
    EXPECT_EQ(CallsOf("File()->ImportObject")[0].mid(0, 2), QStringList({"Char", QString::fromStdWString(strHat)}));
    EXPECT_EQ(CallsOf("File()->ImportObject")[0].mid(5), QStringList({"progress", "true"}));
    EXPECT_EQ(m_kCreation.m_kConsumedImages.GetCount(), 2u);

    const std::wstring strBelt = Entry(L"Belt");
    ASSERT_EQ(m_kCreation.CreatePlainObject(Row(EActionOption::CreateAcc, L"Belt", false), strBelt), KTS_OK);
    // The first field is 00 because the texture box is off, the second because this is an
    // accessory and not a cloth.
    EXPECT_EQ(Fields(Created(L"Belt")->m_kRun.m_kCreatedWith), "00 00 00 02000000");
    EXPECT_TRUE(Created(L"Belt")->m_kMaterials.empty());

    const std::wstring strCup = Entry(L"Cup");
    ASSERT_EQ(m_kCreation.CreatePlainProp(Row(EActionOption::CreateProp, L"Cup", true), strCup), KTS_OK);
    EXPECT_EQ(Created(L"Cup")->m_nObjectType, 2);
    // Props get no pose.
    EXPECT_EQ(Fields(Created(L"Cup")->m_kRun.m_kCreatedWith), "01 00 00 00000000");
    // The progress arguments start at index 4, one place earlier than in ImportObject.
    EXPECT_EQ(CallsOf("File()->ImportProp")[0].mid(4), QStringList({"progress", "true"}));
}

// All files are imported first, then one call hands over the new objects. Objects that were in the
// scene before must stay out of that list.
TEST_F(ObjectCreationTest, ANameTableAccessoryRowImportsEveryFileAndHandsTheNewObjectsOverTogether)
{
    WriteReturnedImage(L"Char_Body_1001_diffuse.png");
    KT::CArrayList<std::wstring> kEntry;
    for (const wchar_t* pszTitle : {L"Char_Body", L"Char_Arm"})
        ASSERT_EQ(kEntry.Add(Entry(pszTitle)), KTS_OK);
    // Old has type 3, the type ImportObject gives Hat in the plain test, so the type alone cannot
    // tell old objects from new ones.
    Scene().CreateObject(L"Old", 3, QV::ENodeType(5));
    Scene().CreateObject(L"OtherKind", 2, QV::ENodeType::NONE);

    // A Create Cloth row through the name table makes accessories; the texture box
    // stays the user's.
    ASSERT_EQ(m_kCreation.CreateGoZMeshRow(Row(EActionOption::CreateCloth, L"Char_Body", false), kEntry), KTS_OK);
    const QList<QStringList> kImports = CallsOf("File()->ImportObject");
    ASSERT_EQ(kImports.size(), 2);
    // Both imports get the image found for the row's title, even the one for Char_Arm, and neither
    // gets a progress.
    for (const QStringList& kCall : kImports) {
        EXPECT_EQ(kCall.mid(5), QStringList({"null", "false"}));
        EXPECT_TRUE(kCall[3].endsWith("Char_Body_1001_diffuse.png"));
    }
    EXPECT_EQ(Fields(Created(L"Char_Arm")->m_kRun.m_kCreatedWith), "00 00 00 02000000");
    EXPECT_EQ(CallsOf("Edit()->CreateObjectFromGoZ"), QList<QStringList>({{"Char_Body,Char_Arm", "6"}}));

    Log().Clear();
    // An entry without files imports nothing but still makes the hand-over call. Char_Body and
    // Char_Arm are in the scene by now and must not be handed over again.
    ASSERT_EQ(m_kCreation.CreateGoZMeshRow(Row(EActionOption::CreateAcc, L"None", true), {}), KTS_OK);
    EXPECT_EQ(CountOf("File()->ImportObject"), 0);
    EXPECT_EQ(CallsOf("Edit()->CreateObjectFromGoZ"), QList<QStringList>({{"", "6"}}));

    // A failing import ends the creation before the hand-over.
    Log().Clear();
    Scene().m_kImport.m_kFailures["ImportObject"] = KTE_IOFAIL;
    EXPECT_EQ(m_kCreation.CreateGoZMeshRow(Row(EActionOption::CreateAcc, L"Char_Body", true), kEntry), KTE_IOFAIL);
    EXPECT_EQ(CountOf("Edit()->CreateObjectFromGoZ"), 0);
}

// Unlike the accessory row, which uses one image for all files, a prop row looks for images by
// each file's own title. The second new prop is then merged into the first.
TEST_F(ObjectCreationTest, ANameTablePropRowMatchesEachFilesOwnImagesAndMergesTheNewProps)
{
    const std::wstring strFirstImage = WriteReturnedImage(L"Set_A_1001_diffuse.png");
    KT::CArrayList<std::wstring> kEntry;
    for (const wchar_t* pszTitle : {L"Set_A", L"Set_B"})
        ASSERT_EQ(kEntry.Add(Entry(pszTitle)), KTS_OK);
    // This prop has the same type as the new ones but was there before the import, so the merge
    // must leave it alone.
    Scene().CreateObject(L"Before", 2, QV::ENodeType::NONE)->m_kRun.m_nOrder = 1;

    ASSERT_EQ(m_kCreation.CreateGoZPropRow(Row(EActionOption::CreateProp, L"Set_A", true), kEntry), KTS_OK);
    EXPECT_EQ(Created(L"Set_A")->m_kRun.m_kCreatedWith.strDiffuse.toStdWString(), strFirstImage);
    // The second file has no image of its own and takes none of the first's.
    EXPECT_EQ(Created(L"Set_B")->m_kRun.m_kCreatedWith.strDiffuse, "");
    EXPECT_EQ(Created(L"Set_B")->m_kRun.m_pMergedInto, Created(L"Set_A"));
    EXPECT_EQ(Scene().FindObject(L"Before")->m_kRun.m_pMergedInto, nullptr);
}

} // namespace
