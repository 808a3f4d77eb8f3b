// Tiles of returned images, the returned-image check and the texture-size options.
#include "import/ReturnFixture.h"

#include "import/GozReturnRefresh.h"
#include "import/GozTextureSizes.h"

#include "host/TexturedProp.h"

#include "foundation/AdoptRef.h"
#include "foundation/PathUtils.h"

#include <limits>

namespace {

// Checks how a row of returned ZBrush data is linked to image files and texture sizes. A
// material's first UV point gives a tile number, the tile and a title pick the image files in the
// return folder, and the result decides which size options the row offers. The tests mostly drive
// the refresh object directly, with rows built by hand, while the last one of this fixture runs
// the whole update and reads the row it produces. The refresh works through pointers to the host
// and the name table, so set-up has to connect them before a test calls it.
class ReturnedImagesTest : public ReturnTest
{
protected:
    // The base set-up runs first because the lines after it read the scene's data folder and
    // create an object in the scene. Tests change the return folder of the refresh later, which is
    // why each test starts from a fresh copy of these paths.
    void SetUp() override
    {
        ReturnTest::SetUp();
        m_kTable.SetOwner(&m_kHost);
        m_kRefresh.m_pApp = &m_kHost;
        m_kRefresh.m_pNameTable = &m_kTable;
        m_kRefresh.m_strPixologicFolder = kPixologic;
        m_kRefresh.m_strHostDataFolder = Scene().m_strHostDataFolder;
        m_kRefresh.m_strReturnFolder = kReturnFolder;
        m_pChair = Scene().CreateObject(L"Chair", 3, QV::ENodeType(3));
        standin::AddTexturedQuad(*m_pChair, nullptr);
    }
    // A row aiming at the chair, as the matching leaves it.
    CZBrushToFGMeshInfo ChairRow(const std::wstring& strTitle)
    {
        // Three fields together make the target: the candidate list, the list of indices into it,
        // and the selected position in that index list. Here position 0 leads to index 0, which is
        // the chair. Leaving one of them out would give a row without a target, and the check
        // would take its other branch.
        CZBrushToFGMeshInfo kRow;
        EXPECT_EQ(kRow.InitActionOptions(), KTS_OK);
        EXPECT_EQ(kRow.m_kTargets.Add({L"Chair", m_pChair}), KTS_OK);
        EXPECT_EQ(kRow.m_kTargetIndices.Add(0), KTS_OK);
        kRow.m_nSelectedTarget = 0;
        // The row carries its own node type, and the code under test goes by this value, so it is
        // set to the type the chair was created with.
        kRow.m_eTargetNodeType = QV::ENodeType(3);
        kRow.m_strName = kRow.m_strFileTitle = strTitle;
        return kRow;
    }
    // Copies the sizes into a standard vector so that a whole list can be compared with a braced
    // one in a single expectation.
    std::vector<int32_t> Sizes(const CZBrushToFGMeshInfo& kRow)
    {
        return std::vector<int32_t>(kRow.m_kTextureSizes.begin(), kRow.m_kTextureSizes.end());
    }
    void WriteSizes(const std::string& strText)
    {
        Write(Scene().m_strHostDataFolder + L"QVGoZBrush\\GoZTextureSize.ini", strText);
    }

    // The refresh keeps a raw pointer to this table. Declared first, the table is destroyed after
    // the refresh.
    CGoZNameTable m_kTable;
    CGozReturnRefresh m_kRefresh;
    standin::CHostObject* m_pChair = nullptr;
};

// The tile is 1001 plus the whole part of U plus ten times the whole part of V, rounding down. So
// (0.5, 1.5) gives 1011 and (-0.5, 0.5) gives 1000. A coordinate of exactly 1.0 still belongs to
// the first tile, as the rows with 1.0 show. With V at -150.5 the floor is -151, so 1001 - 1510 is
// -509, and the tile index of -20 takes it to -529.
TEST_F(ReturnedImagesTest, TheTileOfTheFirstUvPoint)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct CCase
    {
        float fU, fV;
        int32_t nTileIndex;
        // The offset flag adds the material's tile index, and the single flag leaves the UV point
        // out of the sum. At (3.5, 2.5) with index 12, both flags give 1013, and the single flag
        // alone gives 1001. The point must still be finite in single mode, as the infinity case
        // shows. An index of 2000000000 is refused although 1001 added to it would fit in 32 bits,
        // so the accepted range is narrower than the integer type.
        bool bTileOffset, bSingle;
        KT::Result r;
        const wchar_t* pszTile;
    };
    // clang-format off
    const CCase kCases[] = {
        {0.0f, 0.0f, 0, false, false, KTS_OK, L"1001"},
        {0.5f, 0.5f, 0, false, false, KTS_OK, L"1001"},
        {1.0f, 1.0f, 0, false, false, KTS_OK, L"1001"},
        {1.0f, 0.0f, 0, false, false, KTS_OK, L"1001"},
        {0.0f, 1.0f, 0, false, false, KTS_OK, L"1001"},
        {1.5f, 0.5f, 0, false, false, KTS_OK, L"1002"},
        {0.5f, 1.5f, 0, false, false, KTS_OK, L"1011"},
        {-0.5f, 0.5f, 0, false, false, KTS_OK, L"1000"},
        {0.5f, 0.5f, 12, true, false, KTS_OK, L"1013"},
        {3.5f, 2.5f, 12, true, true, KTS_OK, L"1013"},
        {3.5f, 2.5f, 12, false, true, KTS_OK, L"1001"},
        {0.5f, -150.5f, -20, true, false, KTS_OK, L"-529"},
        {kNaN, 0.5f, 0, false, false, KTE_INVALIDDATA, L""},
        {0.5f, kInfinity, 0, false, true, KTE_INVALIDDATA, L""},
        {3.0e9f, 0.5f, 0, false, false, KTE_INVALIDDATA, L""},
        {0.5f, 0.5f, 2000000000, true, false, KTE_INVALIDDATA, L""},
    };
    // clang-format on
    standin::CHostMaterial* pMaterial = m_pChair->m_kMaterials[0].Get();
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << kCase.fU << ", " << kCase.fV << " index " << kCase.nTileIndex);
        // One island with one point, so the point under test is certain to be the first one found.
        pMaterial->m_kUvIslands = {{{kCase.fU, kCase.fV, 0.0f}}};
        pMaterial->m_nTileIndex = kCase.nTileIndex;
        // Starts with a leftover value, so a failing call that did not touch its output would be
        // noticed.
        std::wstring strTile = L"old";
        EXPECT_EQ(m_kBase.GetUdim(m_pChair, L"Chair_Mat", kCase.bTileOffset, kCase.bSingle, strTile), kCase.r);
        EXPECT_EQ(strTile, kCase.pszTile);
    }
    // A material without UV islands fails differently from a material name the object doesn't
    // have: KTE_FAIL for the first, KTE_INVALIDARG for the second. Callers can tell missing data
    // from a wrong name.
    pMaterial->m_kUvIslands.clear();
    std::wstring strTile;
    EXPECT_EQ(m_kBase.GetUdim(m_pChair, L"Chair_Mat", false, false, strTile), KTE_FAIL);
    EXPECT_EQ(m_kBase.GetUdim(m_pChair, L"Other", false, false, strTile), KTE_INVALIDARG);
}

// For a row with a target, both the title and the tile in the file name have to match. One image
// of either kind is enough to be found, and the two flags then tell which kinds are there. A file
// of tile 1002 or of the title Table leaves both flags unset.
TEST_F(ReturnedImagesTest, ARowWithATargetFindsItsTilesImages)
{
    struct CCase
    {
        const char* pszName;
        std::vector<const wchar_t*> kFiles;
        bool bFound, bDiffuse, bNormal;
    };
    // clang-format off
    const CCase kCases[] = {
        {"both", {L"Chair_1001_diffuse.png", L"Chair_1001_normal.png"}, true, true, true},
        {"normal only", {L"Chair_1001_normal.png"}, true, false, true},
        {"another tile", {L"Chair_1002_diffuse.png"}, false, false, false},
        {"another title", {L"Table_1001_diffuse.png"}, false, false, false},
    };
    // clang-format on
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // Empties the folder between cases. Otherwise the files of "both" would still be there and
        // "another tile" would be found.
        RemoveTree(kReturnFolder);
        for (const wchar_t* pszFile : kCase.kFiles)
            Write(kReturnFolder + std::wstring(pszFile), "png");
        CZBrushToFGMeshInfo kRow = ChairRow(L"Chair");
        EXPECT_EQ(m_kRefresh.CheckReturnedImages(Returned(L"Chair"), kRow), kCase.bFound);
        EXPECT_EQ(kRow.m_bHasDiffuse, kCase.bDiffuse);
        EXPECT_EQ(kRow.m_bHasNormal, kCase.bNormal);
    }
    // No ZBrush installation: no returned images.
    m_kRefresh.m_strReturnFolder.clear();
    CZBrushToFGMeshInfo kRow = ChairRow(L"Chair");
    EXPECT_FALSE(m_kRefresh.CheckReturnedImages(Returned(L"Chair"), kRow));
}

// Without a target there are no materials to take a tile from, so the row is matched by its title
// alone. The title must be the whole leading part of the file name: "Chai" doesn't match
// Chair_1001_diffuse.png, and "Temp" doesn't match Tempest_1001_diffuse.png.
TEST_F(ReturnedImagesTest, ARowWithoutATargetMatchesFilesOfItsOwnTitle)
{
    Write(kReturnFolder + std::wstring(L"Chair_1001_diffuse.png"), "png");
    Write(kReturnFolder + std::wstring(L"Tempest_1001_diffuse.png"), "png");
    struct CCase
    {
        const wchar_t* pszTitle;
        bool bFound;
    };
    // "Temp" and "Public" occur in every path of the return folder.
    const CCase kCases[] = {
        {L"Chair", true}, {L"Temp", false}, {L"Public", false}, {L"Chai", false}, {L"Tempest", true}};
    for (const CCase& kCase : kCases) {
        CZBrushToFGMeshInfo kRow;
        kRow.m_strName = kRow.m_strFileTitle = kCase.pszTitle;
        EXPECT_EQ(m_kRefresh.CheckReturnedImages(Returned(kCase.pszTitle), kRow), kCase.bFound)
            << QString::fromWCharArray(kCase.pszTitle).toStdString();
        // Finding an image this way doesn't record its kind, so the diffuse flag stays unset even
        // for the titles that match a diffuse file.
        EXPECT_FALSE(kRow.m_bHasDiffuse);
    }
    // A folder this test never creates must give a plain "not found".
    m_kRefresh.m_strReturnFolder = L"C:\\Nowhere\\";
    CZBrushToFGMeshInfo kRow;
    EXPECT_FALSE(m_kRefresh.CheckReturnedImages(Returned(L"Chair"), kRow));
}

// The list opens with 0, the entry for the returned size, followed by the sizes that pass. Sizes
// from 1 to 16384 are kept: 16384 stays, while 16385, 0, "abc" and a number too long for the type
// are skipped. A skipped or missing key doesn't end the reading or leave a gap. Count limits how
// many keys are read, so without it Size0=512 is ignored.
TEST_F(ReturnedImagesTest, TextureSizesAreBoundedAndAMissingFileOffersOnlyTheReturnedSize)
{
    struct CCase
    {
        const char* pszName;
        const char* pszFile; // null: no file
        std::vector<int32_t> kSizes;
    };
    // The count claims 100000 entries and the file holds 70, numbered 100 to 169. Reading stops
    // after 64 keys, so the last size expected is 163. The string has to stay unchanged after the
    // table below is built, because a case keeps a pointer into it.
    std::string strMany = "[GoZTextureSize]\nCount=100000\n";
    for (int i = 0; i < 70; ++i)
        strMany += "Size" + std::to_string(i) + "=" + std::to_string(100 + i) + "\n";
    std::vector<int32_t> kFirst64;
    for (int i = 0; i < 64; ++i)
        kFirst64.push_back(100 + i);
    // clang-format off
    const CCase kCases[] = {
        {"the stand-in's sizes", "[GoZTextureSize]\nCount=3\nSize0=1024\nSize1=2048\nSize2=4096\n", {0, 1024, 2048, 4096}},
        {"missing file", nullptr, {0}},
        {"missing and bad keys", "[GoZTextureSize]\nCount=4\nSize0=512\nSize2=abc\nSize3=0\n", {0, 512}},
        {"sizes out of range", "[GoZTextureSize]\nCount=3\nSize0=16385\nSize1=16384\nSize2=99999999999999\n", {0, 16384}},
        {"a huge count", strMany.c_str(), {}},
        {"no count", "[GoZTextureSize]\nSize0=512\n", {0}},
    };
    // clang-format on
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // The file of the previous case is still on disk, so a case without a file has to delete
        // it and not just skip the writing.
        if (kCase.pszFile)
            WriteSizes(kCase.pszFile);
        else
            Remove(Scene().m_strHostDataFolder + L"QVGoZBrush\\GoZTextureSize.ini");
        CZBrushToFGMeshInfo kRow = ChairRow(L"Chair");
        ASSERT_EQ(m_kRefresh.SetTextureSizeOptions(true, nullptr, kRow), KTS_OK);
        std::vector<int32_t> kExpected = kCase.kSizes;
        // An empty list in the table marks the huge-count case, whose expectation is too long to
        // write out there. It becomes 0 followed by 100 to 163.
        if (kExpected.empty()) {
            kExpected.push_back(0);
            kExpected.insert(kExpected.end(), kFirst64.begin(), kFirst64.end());
        }
        EXPECT_EQ(Sizes(kRow), kExpected);
        EXPECT_EQ(kRow.m_nTextureSizeIndex, 0);
        EXPECT_TRUE(kRow.m_bTexture && kRow.m_bReturnedImages);
        // Without a character a row can be neither an accessory nor a cloth.
        EXPECT_EQ(std::vector<std::wstring>(kRow.m_kActionTexts.begin(), kRow.m_kActionTexts.end()),
                  (std::vector<std::wstring>{L"Update", L"Create Prop", L"None"}));
    }
}

// Cuts the file after each byte, including inside the three-byte mark at its start and between a
// carriage return and its line feed. Reading has to succeed for each length, with fewer sizes at
// worst.
TEST_F(ReturnedImagesTest, EveryTruncationOfTheSizesFileReadsAsAPrefixOfItsSizes)
{
    const std::string strFile = "\xEF\xBB\xBF[GoZTextureSize]\r\nCount=3\r\nSize0=1024\r\nSize1=2048\r\nSize2=4096\r\n";
    const std::vector<int32_t> kAll{1024, 2048, 4096};
    for (size_t n = 0; n <= strFile.size(); ++n) {
        SCOPED_TRACE(n);
        WriteSizes(strFile.substr(0, n));
        KT::CArrayList<int32_t> kSizes;
        ASSERT_EQ(ReadTextureSizes(Scene().m_strHostDataFolder, kSizes), KTS_OK);
        // Stops the test before the loop would index past the three known sizes.
        ASSERT_LE(kSizes.GetCount(), kAll.size());
        // A cut can damage only the last key left in the file, so entry i still belongs to Size i.
        // Cut after "Size1=20", the second entry is 20, which is why the check is an upper limit
        // of 2048 and not equality.
        for (size_t i = 0; i < kSizes.GetCount(); ++i) {
            // A cut number reads as its leading digits, which may leave the range.
            EXPECT_GE(kSizes[i], 1);
            EXPECT_LE(kSizes[i], kAll[i]);
        }
    }
    KT::CArrayList<int32_t> kSizes;
    EXPECT_EQ(ReadTextureSizes(L"", kSizes), KTS_OK);
    EXPECT_TRUE(kSizes.IsEmpty());
}

// Without returned images, the options come from the texture size of the returned object's single
// material. A square texture gets the listed sizes with entry 0 selected. One that isn't square
// also gets 0x7fffffff, the custom entry, at the end, and the first listed size is selected. With
// no listed sizes, position 1 would be that custom entry, so the selection stays at 0. A width of
// zero gives no options and an index of -1.
TEST_F(ReturnedImagesTest, AReturnedTextureOfOneMaterialOffersSizesAndNeverSelectsCustom)
{
    struct CCase
    {
        const char* pszName;
        uint64_t nWidth, nHeight;
        const char* pszFile;
        std::vector<int32_t> kSizes;
        int32_t nIndex;
    };
    // clang-format off
    const CCase kCases[] = {
        {"square", 1024, 1024, "[GoZTextureSize]\nCount=2\nSize0=512\nSize1=1024\n", {0, 512, 1024}, 0},
        {"not square", 2048, 1024, "[GoZTextureSize]\nCount=2\nSize0=512\nSize1=1024\n", {0, 512, 1024, 0x7fffffff}, 1},
        {"not square, no sizes", 2048, 1024, nullptr, {0, 0x7fffffff}, 0},
        {"no texture size", 0, 1024, "[GoZTextureSize]\nCount=1\nSize0=512\n", {}, -1},
    };
    // clang-format on
    standin::CHostObject* pReturned = Scene().CreateObject(L"Returned", 0, QV::ENodeType::NONE);
    standin::CHostObject* pMaterial = Scene().CreateObject(L"Returned_Mat", 0, QV::ENodeType::NONE);
    // The material is attached once, and the loop changes its width and height in place for each
    // case.
    pReturned->m_kExport.m_kMaterials = {pMaterial};
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        if (kCase.pszFile)
            WriteSizes(kCase.pszFile);
        else
            Remove(Scene().m_strHostDataFolder + L"QVGoZBrush\\GoZTextureSize.ini");
        pMaterial->m_kImport.m_nTextureWidth = kCase.nWidth;
        pMaterial->m_kImport.m_nTextureHeight = kCase.nHeight;
        // A new row each time, so sizes and the selected index of one case can't carry over into
        // the next.
        CZBrushToFGMeshInfo kRow = ChairRow(L"Chair");
        ASSERT_EQ(m_kRefresh.SetTextureSizeOptions(false, pReturned, kRow), KTS_OK);
        EXPECT_EQ(Sizes(kRow), kCase.kSizes);
        EXPECT_EQ(kRow.m_nTextureSizeIndex, kCase.nIndex);
        EXPECT_EQ(kRow.m_bTexture, !kCase.kSizes.empty());
        EXPECT_FALSE(kRow.m_bReturnedImages);
    }
    // A character's or teeth target takes no options from its texture.
    CZBrushToFGMeshInfo kRow = ChairRow(L"Chair");
    kRow.m_eTargetNodeType = QV::ENodeType::Teeth37;
    ASSERT_EQ(m_kRefresh.SetTextureSizeOptions(false, pReturned, kRow), KTS_OK);
    EXPECT_TRUE(kRow.m_kTextureSizes.IsEmpty());
}

// The image file and the object list have to be written before the update call, which reads them.
// Nothing here writes a sizes file, so the three sizes after 0 come from the fixture's own set-up.
TEST_F(ReturnedImagesTest, TheRefreshGivesARowWithReturnedImagesTheirOptions)
{
    Write(kReturnFolder + std::wstring(L"Chair_1001_diffuse.png"), "png");
    WriteObjectList({ReturnMesh(L"Chair", 4)});
    ASSERT_EQ(m_kBase.GoZDataUpdated(), KTS_OK);
    // Has to hold before row 0 is read, since there would be no such row in an empty list.
    ASSERT_EQ(m_kBase.m_kMeshInfos.GetCount(), 1u);
    EXPECT_EQ(Row(0).GetTargetName(), L"Chair");
    EXPECT_TRUE(Row(0).m_bReturnedImages && Row(0).m_bHasDiffuse && !Row(0).m_bHasNormal);
    EXPECT_EQ(Sizes(Row(0)), (std::vector<int32_t>{0, 1024, 2048, 4096}));
}

} // namespace

namespace {

// The image check of characters, eyes, teeth and eye elements: each tests the tiles
// of its own materials under the titles of its group's files.
class CharacterImagesTest : public ReturnedImagesTest
{
protected:
    // Builds a character, its wrinkle object and a target that carries all the materials. The
    // target's owner link leads to the character, and the character's link leads to the wrinkle
    // object, whose base model names the cases change.
    void SetUp() override
    {
        ReturnedImagesTest::SetUp();
        m_pCharacter = Scene().CreateCharacter(L"Kay", L"G3Plus");
        m_pWrinkle = Scene().CreateObject(L"Wrinkle", 0, QV::ENodeType::NONE);
        m_pCharacter->m_kImport.m_pWrinkleObject = m_pWrinkle;
        m_pTarget = Scene().CreateObject(L"Target", 1, QV::ENodeType::NONE);
        m_pTarget->m_pOwnerObject = m_pCharacter;
        // Every material on tile 1001 but the arm, the right eye and the lower teeth (1002).
        for (const wchar_t* pszMaterial :
             {L"Std_Eyelash", L"Std_Nails", L"Std_Skin_Head", L"Std_Skin_Body", L"Std_Skin_Arm", L"Std_Skin_Leg",
              L"Std_Tongue", L"Std_Eye_L", L"Std_Eye_R", L"Std_Upper_Teeth", L"Std_Lower_Teeth"}) {
            // AdoptRef takes over the reference the new object starts with, so the list is its
            // owner and nothing has to release it by hand.
            m_pTarget->m_kMaterials.push_back(AdoptRef(new standin::CHostMaterial(pszMaterial)));
            const std::wstring strName = pszMaterial;
            const bool bSecond = strName == L"Std_Skin_Arm" || strName == L"Std_Eye_R" || strName == L"Std_Lower_Teeth";
            // U at 1.5 puts the three chosen materials on tile 1002, and U at 0.5 puts the others
            // on 1001. The groups therefore span two tiles, and a check that looked at one
            // material alone would miss files.
            m_pTarget->m_kMaterials.back()->m_kUvIslands = {{{bSecond ? 1.5f : 0.5f, 0.5f, 0.0f}}};
        }
        // Both builds get the same list of returned names, body parts and teeth mixed, so each
        // group has to find its own parts in it.
        KT::CArrayList<std::wstring> kNames =
            Names({m_strBody.c_str(), m_strArm.c_str(), m_strUpper.c_str(), m_strLower.c_str()});
        ASSERT_EQ(m_kTable.Build(L"CC_Base_Body", m_pCharacter, Names({L"FG_Base_Body", L"FG_Base_SkinArm"}),
                                 CGoZNameTable::kBodyGroup, kNames, L""),
                  KTS_OK);
        ASSERT_EQ(m_kTable.Build(L"CC_Base_Teeth", m_pCharacter, Names({L"Upper_Teeth", L"Lower_Teeth"}),
                                 CGoZNameTable::kTeethGroup, kNames, L""),
                  KTS_OK);
    }
    // The target object has no node type of its own. The number given here is stored in the row
    // and selects which kind of check runs.
    CZBrushToFGMeshInfo RowOf(const std::wstring& strName, int32_t nNodeType)
    {
        CZBrushToFGMeshInfo kRow;
        EXPECT_EQ(kRow.m_kTargets.Add({L"Target", m_pTarget}), KTS_OK);
        EXPECT_EQ(kRow.m_kTargetIndices.Add(0), KTS_OK);
        kRow.m_nSelectedTarget = 0;
        kRow.m_eTargetNodeType = QV::ENodeType(nNodeType);
        kRow.m_strName = kRow.m_strFileTitle = GetFileTitle(strName);
        return kRow;
    }

    // These are set while the fixture is constructed, before SetUp runs, and SetUp relies on them
    // for the name lists.
    const std::wstring m_strBody = Returned(L"K_FG_Base_Body");
    const std::wstring m_strArm = Returned(L"K_FG_Base_SkinArm");
    const std::wstring m_strUpper = Returned(L"K_Upper_Teeth");
    const std::wstring m_strLower = Returned(L"K_Lower_Teeth");
    standin::CHostObject* m_pCharacter = nullptr;
    standin::CHostObject* m_pWrinkle = nullptr;
    standin::CHostObject* m_pTarget = nullptr;
};

// A body row accepts files under the title of another part of its group: the arm is on tile 1002,
// so K_FG_Base_SkinArm_1002 counts for the body row too. Teeth are stricter. The lower jaw's tile
// 1002 counts under the upper jaw's title, which the row returned, but not under K_Lower_Teeth.
// The same arm file is refused when the base model name is one of the two standard ones.
TEST_F(CharacterImagesTest, EachKindTestsItsOwnTilesAndTitles)
{
    struct CCase
    {
        const char* pszName;
        std::wstring strReturned;
        int32_t nNodeType;
        std::vector<const wchar_t*> kFiles;
        std::vector<std::wstring> kBaseNames;
        bool bFound, bDiffuse, bNormal;
    };
    // clang-format off
    const CCase kCases[] = {
        {"body part under its own title", m_strBody, 4, {L"K_FG_Base_SkinArm_1002_diffuse.png"}, {L"Other"}, true, true, false},
        {"body tile under the body title", m_strBody, 4, {L"K_FG_Base_Body_1002_normal.png"}, {L"Other"}, true, false, true},
        {"no tile of the group", m_strBody, 4, {L"K_FG_Base_SkinArm_1003_diffuse.png"}, {L"Other"}, false, false, false},
        {"standard series", m_strBody, 4, {L"K_FG_Base_SkinArm_1002_diffuse.png"}, {L"KT_W6_Standard_Series"}, false, false, false},
        {"base std", m_strBody, 4, {L"K_FG_Base_SkinArm_1002_diffuse.png"}, {L"KT_Figmora_Base_Std_W3"}, false, false, false},
        {"tongue", Returned(L"K_Tongue"), 4, {L"K_Tongue_1001_normal.png"}, {}, true, false, true},
        {"eyes: either eye counts", Returned(L"Eyes"), 36, {L"Eyes_1001_diffuse.png", L"Eyes_1002_normal.png"}, {}, true, true, true},
        {"teeth: the lower jaw under the group's title", m_strUpper, 37, {L"K_Upper_Teeth_1002_diffuse.png"}, {}, true, true, false},
        {"teeth: another jaw's title", m_strUpper, 37, {L"K_Lower_Teeth_1002_diffuse.png"}, {}, false, false, false},
        {"eye element", Returned(L"Occlusion"), 50, {L"Occlusion_1001_diffuse.png"}, {}, false, false, false},
    };
    // clang-format on
    for (const CCase& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        RemoveTree(kReturnFolder);
        for (const wchar_t* pszFile : kCase.kFiles)
            Write(kReturnFolder + std::wstring(pszFile), "png");
        // The wrinkle object is shared by all cases, so its names are replaced each time, with an
        // empty list where the kind of row doesn't need them.
        m_pWrinkle->m_kExport.m_kBaseModelNames = kCase.kBaseNames;
        CZBrushToFGMeshInfo kRow = RowOf(kCase.strReturned, kCase.nNodeType);
        EXPECT_EQ(m_kRefresh.CheckReturnedImages(kCase.strReturned, kRow), kCase.bFound);
        EXPECT_EQ(kRow.m_bHasDiffuse, kCase.bDiffuse);
        EXPECT_EQ(kRow.m_bHasNormal, kCase.bNormal);
    }
    // Without its wrinkle object the character has no testable images.
    m_pCharacter->m_kImport.m_pWrinkleObject = nullptr;
    CZBrushToFGMeshInfo kRow = RowOf(m_strBody, 4);
    EXPECT_FALSE(m_kRefresh.CheckReturnedImages(m_strBody, kRow));
}

} // namespace
