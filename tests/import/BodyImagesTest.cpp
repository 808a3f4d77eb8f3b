// The image updates of a character's body row: records per returned part, and the
// shared head and nails tiles rebuilt through the package's masks.
#include "import/BodyImagesFixture.h"

#include "foundation/AdoptRef.h"

namespace {

constexpr QRgb kBodyColour = 0xff0000ff;
constexpr QRgb kPartColour = 0xffff0000;

TEST_F(BodyImagesTest, OnlyAMouthReturnedRebuildsTheHeadTileThroughTheMouthMask)
{
    CZBrushToFGMeshInfo kRow = ReturnBody({L"FG_Base_Body", L"FG_Base_Mouth"});
    WriteReturnedTile(L"Char_FG_Base_Body", 1001, kBodyColour);
    WriteReturnedTile(L"Char_FG_Base_Mouth", 1001, kPartColour);
    KT::CArrayList<QV::GoZUpdateImageInfo> kRecords;
    ASSERT_EQ(m_kBodyImages.Prepare(kRow, kRecords), KTS_OK);
    EXPECT_EQ(Texts(kRecords),
              QStringList({"1006 Std_Eyelash Char_FG_Base_Body", "1005 Std_Nails Char_FG_Base_Body",
                           "1002 Std_Skin_Body Char_FG_Base_Body", "1003 Std_Skin_Arm Char_FG_Base_Body",
                           "1004 Std_Skin_Leg Char_FG_Base_Body", "1001 Std_Skin_Head SkinHead"}));
    for (const wchar_t* pszSuffix : {L"_diffuse.png", L"_normal.png"}) {
        const QImage kTile = ReadReturned(std::wstring(L"SkinHead_1001") + pszSuffix);
        ASSERT_EQ(kTile.size(), QSize(8, 8));
        // The mouth mask covers the lower middle of the tile.
        EXPECT_EQ(kTile.pixel(4, 7), kPartColour);
        EXPECT_EQ(kTile.pixel(0, 0), kBodyColour);
    }
    EXPECT_EQ(m_kBodyImages.m_kWrittenImages.GetCount(), 2u);
    // The tile images were laid over and the mouth's images laid in.
    EXPECT_EQ(m_kBodyImages.m_kConsumedImages.GetCount(), 4u);
    EXPECT_FALSE(Exists(std::wstring(kReturnFolder) + L"Nails__diffuse.png"));
}

TEST_F(BodyImagesTest, ArmsReturnedWithTheirFingerNailsRebuildTheNailsTileAndKeepTheNailsRecord)
{
    CZBrushToFGMeshInfo kRow = ReturnBody({L"FG_Base_Body", L"FG_Base_SkinArm"});
    ASSERT_EQ(kRow.m_kTextureSizes.Add(0), KTS_OK);
    ASSERT_EQ(kRow.m_kTextureSizes.Add(16), KTS_OK);
    kRow.m_nTextureSizeIndex = 1;
    WriteReturnedTile(L"Char_FG_Base_Body", 1005, kBodyColour);
    WriteReturnedTile(L"Char_FG_Base_SkinArm", 1005, kPartColour, 4);
    KT::CArrayList<QV::GoZUpdateImageInfo> kRecords;
    ASSERT_EQ(m_kBodyImages.Prepare(kRow, kRecords), KTS_OK);
    // The nails record survives: only the record's own material leaves the parts.
    EXPECT_EQ(Texts(kRecords),
              QStringList({"1003 Std_Skin_Arm Char_FG_Base_SkinArm", "1006 Std_Eyelash Char_FG_Base_Body",
                           "1001 Std_Skin_Head Char_FG_Base_Body", "1002 Std_Skin_Body Char_FG_Base_Body",
                           "1004 Std_Skin_Leg Char_FG_Base_Body", "1005 Std_Nails Nails"}));
    const QImage kTile = ReadReturned(L"Nails_1005_diffuse.png");
    // A smaller part image is enlarged to the tile, and the tile ends at the chosen size.
    ASSERT_EQ(kTile.size(), QSize(16, 16));
    EXPECT_EQ(kTile.pixel(1, 8), kPartColour);
    EXPECT_EQ(kTile.pixel(14, 8), kBodyColour);
    EXPECT_TRUE(Exists(std::wstring(kReturnFolder) + L"Nails_1005_normal.png"));
}

TEST_F(BodyImagesTest, ANailsFileAloneIsAppliedThroughItsRebuiltTile)
{
    // The plug-in folder as the host hands it, with its closing separator.
    m_kBodyImages.m_strPluginFolder = QString(QVGOZ_PLUGIN_DIR).toStdWString();
    CZBrushToFGMeshInfo kRow = ReturnBody({L"FG_Base_Body", L"FG_Base_FingerNails"});
    WriteReturnedTile(L"Char_FG_Base_FingerNails", 1005, kPartColour);
    KT::CArrayList<QV::GoZUpdateImageInfo> kRecords;
    ASSERT_EQ(m_kBodyImages.Prepare(kRow, kRecords), KTS_OK);
    EXPECT_TRUE(Texts(kRecords).contains("1005 Std_Nails Nails"));
    EXPECT_FALSE(Texts(kRecords).contains("1005 Std_Nails Char_FG_Base_Body"));
    // The nails tile was laid over the material's own texture.
    EXPECT_EQ(ReadReturned(L"Nails_1005_diffuse.png").pixel(7, 4), kMaterialColour);
    EXPECT_EQ(ReadReturned(L"Nails_1005_diffuse.png").pixel(0, 4), kPartColour);
}

TEST_F(BodyImagesTest, MissingTileImagesAndOversizedReturnedImagesAreRefused)
{
    {
        SCOPED_TRACE("a body in one piece with no head texture anywhere");
        CZBrushToFGMeshInfo kRow = ReturnBody({L"FG_Base_Body"});
        m_pBody->FindMaterial(L"Std_Skin_Head")->m_pNormal = nullptr;
        KT::CArrayList<QV::GoZUpdateImageInfo> kRecords;
        EXPECT_EQ(m_kBodyImages.Prepare(kRow, kRecords), KTE_INVALIDDATA);
        EXPECT_EQ(kRecords.GetCount(), 6u);
        EXPECT_EQ(m_kBodyImages.m_kWrittenImages.GetCount(), 0u);
    }
    {
        SCOPED_TRACE("a part image beyond the size bound");
        m_pBody->FindMaterial(L"Std_Skin_Head")->m_pNormal = m_pBody->FindMaterial(L"Std_Skin_Body")->m_pNormal;
        m_kBase.m_kNameTable.Clear();
        CZBrushToFGMeshInfo kRow = ReturnBody({L"FG_Base_Body", L"FG_Base_Mouth"});
        ASSERT_TRUE(QImage(kMaxReturnedImageSide + 1, 1, QImage::Format_Grayscale8)
                        .save(Native(std::wstring(kReturnFolder) + L"Char_FG_Base_Mouth_1001_diffuse.png"), "PNG"));
        KT::CArrayList<QV::GoZUpdateImageInfo> kRecords;
        EXPECT_EQ(m_kBodyImages.Prepare(kRow, kRecords), KTE_INVALIDDATA);
        EXPECT_EQ(CountOf("IGozImage::Resize"), 0);
    }
}

} // namespace
