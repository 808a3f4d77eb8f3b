/*
 * Runs the GoZ texture export on objects built in memory and checks which image files appear,
 * under which mesh name and tile number. AddMaterial supplies the materials, Export runs the
 * exporter with the fixture's folders and converter, and Written lists what landed on disk. The
 * folders on disk and m_kRecord live as long as one test, so a second export in the same test sees
 * the files and flags of the first. The character tests add a body with one tile for each part.
 */
#include "ExportFixture.h"

#include "export/GozTextureExport.h"
#include "export/NormalToHeight.h"

#include "host/HostImage.h"
#include "host/HostMaterial.h"

#include "foundation/AdoptRef.h"

#include <QDirIterator>

#include <set>

namespace {

const std::wstring kDiffuse = L"C:\\X\\Diffuse";
const std::wstring kDisplacement = L"C:\\X\\Displacement";

// The tile number is 1001 plus the column plus ten times the row. U 1.2 lies in column 1 and gives
// 1002; V 1.5 lies in row 1 and gives 1011. A coordinate exactly on the upper border stays in the
// lower tile, so U 1.0 still gives 1001, as does 0.0. A negative U of -0.5 counts one column back,
// to 1000.
TEST(ComputeTileNumberTest, FollowsTheUdimRule)
{
    const struct
    {
        float fU, fV;
        // A tile index is added to 1001 as well: index 12 at the point 0.5, 0.5 gives 1013.
        int32_t nTileIndex;
        // When set, the UV point is ignored and the index alone decides: 7.5, 3.5 with index 0
        // still gives 1001.
        bool bFixed;
        int32_t nExpected;
    } kCases[] = {
        {0.5f, 0.5f, 0, false, 1001},  {1.0f, 0.5f, 0, false, 1001}, {1.2f, 0.5f, 0, false, 1002},
        {0.5f, 1.5f, 0, false, 1011},  {0.0f, 0.0f, 0, false, 1001}, {-0.5f, 0.5f, 0, false, 1000},
        {0.5f, 0.5f, 12, false, 1013}, {0.5f, 0.5f, 12, true, 1013}, {7.5f, 3.5f, 0, true, 1001},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << kCase.fU << ", " << kCase.fV << " index " << kCase.nTileIndex
                                        << (kCase.bFixed ? " fixed" : ""));
        EXPECT_EQ(ComputeTileNumber(kCase.fU, kCase.fV, kCase.nTileIndex, kCase.bFixed), kCase.nExpected);
    }
}

class GozTextureExportTest : public ExportHostTest
{
protected:
    void SetUp() override
    {
        ExportHostTest::SetUp();
        // The graph file must exist in the folder given to SetHost below, or the conversion of
        // normal maps ends with KTE_FILENOTFOUND.
        Write(L"C:\\Plugin\\normal_to_height_hq.sbsar", "graph");
        QDir().mkpath(Native(kDiffuse));
        QDir().mkpath(Native(kDisplacement));
        m_kConverter.SetHost(&m_kHost, "C:\\Plugin\\");
        m_kFolders.m_strDiffuseFolder = kDiffuse;
        m_kFolders.m_strDisplacementFolder = kDisplacement;
    }

    // A material with a diffuse and a normal image and one UV point.
    standin::CHostMaterial* AddMaterial(standin::CHostObject* pObject, const std::wstring& strName, float fU = 0.5f,
                                        float fV = 0.5f, int32_t nTileIndex = 0)
    {
        pObject->m_kMaterials.push_back(AdoptRef(new standin::CHostMaterial(strName)));
        // The object's material list keeps the reference, so the returned pointer stays valid
        // while the material remains in that list.
        standin::CHostMaterial* pMaterial = pObject->m_kMaterials.back().Get();
        pMaterial->m_kUvIslands = {{{fU, fV, 0.0f}}};
        pMaterial->m_nTileIndex = nTileIndex;
        const QString strImage = QString::fromStdWString(strName);
        pMaterial->m_pDiffuse = AdoptRef(
            new standin::CHostImage(strImage + " diffuse", standin::MakeSolidImage(4, 4, qRgb(200, 10, 10)), &Log()));
        // The colour 128, 128, 255 is the usual encoding of an undisturbed surface normal. It also
        // differs from the diffuse colour, so a saved file shows which image it came from.
        pMaterial->m_pNormal = AdoptRef(
            new standin::CHostImage(strImage + " normal", standin::MakeSolidImage(4, 4, qRgb(128, 128, 255)), &Log()));
        return pMaterial;
    }

    // The names of the files written into both folders, "D:" or "S:" before each.
    std::set<std::string> Written()
    {
        // A set makes the comparison independent of the order in which the directory is listed.
        // The prefix is needed because both folders receive files of the same name.
        std::set<std::string> kFiles;
        for (const auto& kFolder : {std::make_pair("D:", kDiffuse), std::make_pair("S:", kDisplacement)}) {
            QDirIterator kIt(Native(kFolder.second), QDir::Files);
            while (kIt.hasNext()) {
                kIt.next();
                kFiles.insert(kFolder.first + kIt.fileName().toStdString());
            }
        }
        return kFiles;
    }

    // Each call builds a new exporter but passes the same m_kRecord, so a test that checks m_bUdim
    // after several exports must reset the flag itself if it needs a fresh answer.
    KT::Result Export(standin::CHostObject* pObject, const KT::CArrayList<std::wstring>& kNames, bool bWrinkle = false)
    {
        CGozTextureExport kExport(&m_kHost, m_kConverter, bWrinkle);
        return kExport.ExportGoZImages(pObject, kNames, m_kFolders, m_kRecord);
    }

    CNormalToHeight m_kConverter;
    CGozImageFolders m_kFolders;
    CGozExportMeshInfo m_kRecord;
};

TEST_F(GozTextureExportTest, AnOrdinaryMeshWritesOneTilePerMaterial)
{
    standin::CHostObject* pChair = m_kHost.GetScene().CreateObject(L"Chair", 3, QV::ENodeType(3));
    // Index 12 at the point 0.5, 0.5 gives tile 1013. One material alone does not make the record
    // a UDIM one, even though its tile is not 1001.
    AddMaterial(pChair, L"Wood", 0.5f, 0.5f, 12);
    ASSERT_EQ(Export(pChair, Names({L"Chair_1"})), KTS_OK);
    EXPECT_FALSE(m_kRecord.m_bUdim);
    EXPECT_EQ(Written(), (std::set<std::string>{"D:Chair_1_1013.png", "S:Chair_1_1013.png"}));
    // The normal map goes through the conversion; the diffuse is saved as it is.
    EXPECT_EQ(CountOf("ISubstanceGraph::Render"), 1);

    // The second material at U 1.5 falls into tile 1002, and with it the record becomes a UDIM
    // one. The files of tile 1013 are written again under their old names, so the set grows by
    // just two.
    AddMaterial(pChair, L"Metal", 1.5f, 0.5f, 0);
    ASSERT_EQ(Export(pChair, Names({L"Chair_1"})), KTS_OK);
    EXPECT_TRUE(m_kRecord.m_bUdim);
    EXPECT_EQ(Written(), (std::set<std::string>{"D:Chair_1_1013.png", "S:Chair_1_1013.png", "D:Chair_1_1002.png",
                                                "S:Chair_1_1002.png"}));
}

TEST_F(GozTextureExportTest, AnUnflaggedNormalImageIsSavedUnchanged)
{
    standin::CHostObject* pChair = m_kHost.GetScene().CreateObject(L"Chair", 3, QV::ENodeType(3));
    // With the flag cleared, no graph is loaded and the image goes to the displacement folder with
    // its pixels unchanged.
    AddMaterial(pChair, L"Wood")->m_bNormalMap = false;
    ASSERT_EQ(Export(pChair, Names({L"Chair"})), KTS_OK);
    EXPECT_EQ(CountOf("Content()->LoadSubstanceGraph"), 0);
    const QImage kSaved(Native(kDisplacement + L"\\Chair_1001.png"));
    EXPECT_EQ(kSaved.pixel(0, 0), qRgb(128, 128, 255));
}

TEST_F(GozTextureExportTest, BothFoldersEmptyTouchNothing)
{
    standin::CHostObject* pChair = m_kHost.GetScene().CreateObject(L"Chair", 3, QV::ENodeType(3));
    AddMaterial(pChair, L"Wood");
    AddMaterial(pChair, L"Metal");
    m_kFolders = CGozImageFolders();
    // Building the materials may log calls of its own. Clearing here means that an empty log
    // proves the export itself asked the host for nothing, although the object has two materials.
    Log().Clear();
    ASSERT_EQ(Export(pChair, Names({L"Chair"})), KTS_OK);
    EXPECT_TRUE(Log().GetCalls().isEmpty());
    EXPECT_FALSE(m_kRecord.m_bUdim);
}

TEST_F(GozTextureExportTest, AMaterialWithoutUvPointsWritesNothing)
{
    standin::CHostObject* pChair = m_kHost.GetScene().CreateObject(L"Chair", 3, QV::ENodeType(3));
    AddMaterial(pChair, L"Wood")->m_kUvIslands = {{}};
    // Without a UV point there is no tile number to build a file name from. The material is
    // skipped and the export still succeeds.
    ASSERT_EQ(Export(pChair, Names({L"Chair"})), KTS_OK);
    EXPECT_TRUE(Written().empty());
}

// Node type 36 takes the eye path and 37 the teeth path. If a key material is missing, the export
// returns KTS_OK and writes no file, yet it still marks the record as UDIM. The four eye materials
// share tile 1001 and yield one pair of files, whereas the teeth yield a pair for each jaw.
TEST_F(GozTextureExportTest, EyesAndTeethNeedTheirKeyMaterials)
{
    const struct
    {
        const char* pszCase;
        int32_t nNodeType;
        std::vector<const wchar_t*> kMaterials;
        std::set<std::string> kExpected;
    } kCases[] = {
        {"eye",
         36,
         {L"Std_Eye_L", L"Std_Eye_R", L"Std_Cornea_R", L"Std_Cornea_L"},
         {"D:FG_Base_Eye_1001.png", "S:FG_Base_Eye_1001.png"}},
        {"eye without Std_Eye_L", 36, {L"Std_Eye_R", L"Std_Cornea_R", L"Std_Cornea_L"}, {}},
        {"teeth",
         37,
         {L"Std_Upper_Teeth", L"Std_Lower_Teeth"},
         {"D:Upper_1001.png", "S:Upper_1001.png", "D:Lower_1001.png", "S:Lower_1001.png"}},
        {"teeth without the lower", 37, {L"Std_Upper_Teeth"}, {}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pszCase);
        // Files left by the previous case would show up in Written, so both folders are emptied
        // and made again.
        RemoveTree(kDiffuse);
        RemoveTree(kDisplacement);
        QDir().mkpath(Native(kDiffuse));
        QDir().mkpath(Native(kDisplacement));
        // Reset so that the check for true below proves that this very export set the flag.
        m_kRecord.m_bUdim = false;
        standin::CHostObject* pObject = m_kHost.GetScene().CreateObject(L"Part", 3, QV::ENodeType(kCase.nNodeType));
        for (const wchar_t* pszMaterial : kCase.kMaterials)
            AddMaterial(pObject, pszMaterial);
        // All cases pass the same three names, so the export has to pick the eye or the jaw names
        // by the node type.
        ASSERT_EQ(Export(pObject, Names({L"Kaylee_FG_Base_Eye", L"Upper", L"Lower"})), KTS_OK);
        EXPECT_TRUE(m_kRecord.m_bUdim);
        std::set<std::string> kExpected;
        // The table leaves out the character name, which is put in after the two characters of the
        // folder mark: for the eye, "D:FG_Base_Eye_1001.png" becomes
        // "D:Kaylee_FG_Base_Eye_1001.png". The teeth names stay as they are.
        for (const std::string& strFile : kCase.kExpected)
            kExpected.insert(strFile.substr(0, 2) + (kCase.nNodeType == 36 ? "Kaylee_" : "") + strFile.substr(2));
        EXPECT_EQ(Written(), kExpected);
    }
}

class CharacterTextureTest : public GozTextureExportTest
{
protected:
    void SetUp() override
    {
        GozTextureExportTest::SetUp();
        m_pCharacter = m_kHost.GetScene().CreateCharacter(L"Kaylee", L"G3");
        // U starts in the middle of a tile and grows by one with each part, so no two parts share
        // a tile and the number in a file name tells its material. The seventh part, the tongue,
        // sits at U 6.5 and gets 1007.
        float fU = 0.5f;
        for (const wchar_t* pszPart : {L"Std_Eyelash", L"Std_Nails", L"Std_Skin_Head", L"Std_Skin_Body",
                                       L"Std_Skin_Arm", L"Std_Skin_Leg", L"Std_Tongue"}) {
            AddMaterial(m_pCharacter, pszPart, fU);
            fU += 1.0f;
        }
    }

    standin::CHostObject* m_pCharacter = nullptr;
};

// Tiles: Eyelash 1001, Nails 1002, Head 1003, Body 1004, Arm 1005, Leg 1006, Tongue 1007.
// The arm's finger nails are not split off, so the arm's tile also goes with the body.
TEST_F(CharacterTextureTest, SplitPartsTakeTheirOwnNamesAndTheRestGoesWithTheBody)
{
    ASSERT_EQ(Export(m_pCharacter, Names({L"Kaylee_FG_Base_Body", L"Kaylee_FG_Base_SkinArm", L"Kaylee_Tongue"})),
              KTS_OK);
    EXPECT_TRUE(m_kRecord.m_bUdim);
    // The nails tile 1002 is written under the arm's name and again under the body's, as is the
    // arm's own tile 1005. That makes nine names, and with both folders eighteen files.
    std::set<std::string> kExpected;
    for (const char* pszFile :
         {"Kaylee_FG_Base_SkinArm_1005.png", "Kaylee_FG_Base_SkinArm_1002.png", "Kaylee_FG_Base_Body_1001.png",
          "Kaylee_FG_Base_Body_1002.png", "Kaylee_FG_Base_Body_1003.png", "Kaylee_FG_Base_Body_1004.png",
          "Kaylee_FG_Base_Body_1005.png", "Kaylee_FG_Base_Body_1006.png", "Kaylee_Tongue_1007.png"}) {
        kExpected.insert(std::string("D:") + pszFile);
        kExpected.insert(std::string("S:") + pszFile);
    }
    EXPECT_EQ(Written(), kExpected);
}

TEST_F(CharacterTextureTest, AMissingBodyPartMaterialLeavesOnlyTheTongue)
{
    // The first material is Std_Eyelash. Without it nothing is written for the body, although the
    // other body materials are still there; the tongue does not depend on them and the result is
    // still KTS_OK.
    m_pCharacter->m_kMaterials.erase(m_pCharacter->m_kMaterials.begin());
    ASSERT_EQ(Export(m_pCharacter, Names({L"Kaylee_FG_Base_Body", L"Kaylee_Tongue"})), KTS_OK);
    EXPECT_EQ(Written(), (std::set<std::string>{"D:Kaylee_Tongue_1007.png", "S:Kaylee_Tongue_1007.png"}));
}

TEST_F(CharacterTextureTest, TheWrinkleDetailReplacesTheHeadsNormalImage)
{
    m_pCharacter->m_pWrinkleTexture =
        AdoptRef(new standin::CHostImage("wrinkle", standin::MakeSolidImage(4, 4, 0), &Log()));
    m_pCharacter->m_pWrinkleTexture->m_pDetailNormal =
        AdoptRef(new standin::CHostImage("detail", standin::MakeSolidImage(4, 4, qRgb(10, 20, 30)), &Log()));
    // Clearing the flag keeps the head's image out of the height conversion, so the colour of the
    // wrinkle detail can be read back exactly from tile 1003.
    m_pCharacter->FindMaterial(L"Std_Skin_Head")->m_bNormalMap = false;
    ASSERT_EQ(Export(m_pCharacter, Names({L"Kaylee_FG_Base_Body"}), true), KTS_OK);
    EXPECT_EQ(QImage(Native(kDisplacement + L"\\Kaylee_FG_Base_Body_1003.png")).pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(CountOf("Query()->GetWrinkleTexture"), 4);

    // With wrinkle detail requested, a missing wrinkle texture is an error, unlike a missing body
    // material, which is passed over with KTS_OK.
    m_pCharacter->m_pWrinkleTexture = nullptr;
    EXPECT_EQ(Export(m_pCharacter, Names({L"Kaylee_FG_Base_Body"}), true), KTE_INVALIDDATA);
}

// A head without UV points has no tile: no wrinkle detail is fetched and no file of
// an empty tile number is written.
TEST_F(CharacterTextureTest, AnEmptyHeadTileGetsNoWrinkleDetail)
{
    m_pCharacter->FindMaterial(L"Std_Skin_Head")->m_kUvIslands.clear();
    ASSERT_EQ(Export(m_pCharacter, Names({L"Kaylee_FG_Base_Body"}), true), KTS_OK);
    EXPECT_EQ(CountOf("Query()->GetWrinkleTexture"), 0);
    // An empty tile number would leave nothing between the underscore and the extension, as in
    // "Kaylee_FG_Base_Body_.png".
    for (const std::string& strFile : Written())
        EXPECT_EQ(strFile.find("_.png"), std::string::npos) << strFile;
}

TEST_F(GozTextureExportTest, AChannelImageWithoutCopyFails)
{
    standin::CHostObject* pChair = m_kHost.GetScene().CreateObject(L"Chair", 3, QV::ENodeType(3));
    AddMaterial(pChair, L"Wood");
    // From here on the host's image store hands out no copies. The export must report this rather
    // than skip the image.
    m_kHost.GetImages().m_bNoCopies = true;
    EXPECT_EQ(Export(pChair, Names({L"Chair"})), KTE_INVALIDDATA);
}

} // namespace
