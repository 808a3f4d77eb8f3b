/*
 * Sets up a character whose body materials carry known tiles and colours, and a m_kBodyImages
 * object wired to the host, the folders and the name table of the base fixture. A test first calls
 * ReturnBody, which writes the part meshes, groups them in that table and answers the row; it then
 * writes returned images and passes the row to Prepare. The static helpers read back the results
 * as images and as short texts.
 */
#pragma once

#include "import/CreationFixture.h"

#include "import/GozBodyImages.h"

// A character whose body mesh has one material per body tile (each with solid diffuse
// and normal images), and whose returned body parts a test names; the body row aims
// at the body mesh.
class BodyImagesTest : public CreationTest
{
protected:
    // The tiles of the body materials.
    static constexpr std::pair<const wchar_t*, int> kBodyTiles[] = {{L"Std_Skin_Head", 1001}, {L"Std_Skin_Body", 1002},
                                                                    {L"Std_Skin_Arm", 1003},  {L"Std_Skin_Leg", 1004},
                                                                    {L"Std_Nails", 1005},     {L"Std_Eyelash", 1006}};
    // Differs from the colours the tests give returned images, so a pixel of this colour shows a
    // tile laid over the material's own texture.
    static constexpr QRgb kMaterialColour = 0xff202020;

    void SetUp() override
    {
        CreationTest::SetUp();
        m_pAvatar = Scene().CreateCharacter(L"Char", L"G3Plus");
        Scene().m_pCurrentAvatar = m_pAvatar;
        m_pBody = AddObject(L"CC_Base_Body", 1, 4, 10);
        for (const auto& [pszMaterial, nTile] : kBodyTiles) {
            CRefPtr<standin::CHostMaterial> pMaterial = new standin::CHostMaterial(pszMaterial);
            // The smart pointer holds a reference of its own, so the one that came with new is
            // given back here; the images below use AdoptRef for the same purpose.
            pMaterial->Release();
            // The middle of the tile in UV space: 1001 gives u = 0.5 and 1003 gives u = 2.5.
            const float u = float(nTile - 1001) + 0.5f;
            pMaterial->m_kUvIslands = {{KT::CVector3<float>(u, 0.5f, 0.0f)}};
            pMaterial->m_pDiffuse =
                AdoptRef(new standin::CHostImage(QString::fromWCharArray(pszMaterial) + " diffuse",
                                                 standin::MakeSolidImage(8, 8, kMaterialColour), &Log()));
            pMaterial->m_pNormal =
                AdoptRef(new standin::CHostImage(QString::fromWCharArray(pszMaterial) + " normal",
                                                 standin::MakeSolidImage(8, 8, kMaterialColour), &Log()));
            m_pBody->m_kMaterials.push_back(pMaterial);
        }
        m_kBodyImages.m_pApp = &m_kHost;
        // Drops the define's last character, so these tests run with a folder that lacks its
        // closing separator.
        m_kBodyImages.m_strPluginFolder = QString(QVGOZ_PLUGIN_DIR).chopped(1).toStdWString();
        m_kBodyImages.m_strReturnFolder = kReturnFolder;
        m_kBodyImages.m_strPixologicFolder = "C:\\Users\\Public\\Pixologic\\";
        // A pointer, not a copy: the groups ReturnBody builds are what Prepare finds.
        m_kBodyImages.m_pNameTable = &m_kBase.m_kNameTable;
    }

    // Returns the body in the parts whose file titles are "Char_" + each part name,
    // groups them in the name table, and answers the body row.
    CZBrushToFGMeshInfo ReturnBody(std::initializer_list<const wchar_t*> kParts)
    {
        KT::CArrayList<std::wstring> kReturned, kPartNames;
        for (const wchar_t* pszPart : kParts) {
            ReturnMesh(std::wstring(L"Char_") + pszPart, 10);
            EXPECT_EQ(kReturned.Add(Returned(std::wstring(L"Char_") + pszPart)), KTS_OK);
            EXPECT_EQ(kPartNames.Add(pszPart), KTS_OK);
        }
        // Build may take grouped files out of kReturned. That list is dropped afterwards; what
        // lasts is the group in the table.
        EXPECT_EQ(m_kBase.m_kNameTable.Build(L"CC_Base_Body", m_pAvatar, kPartNames, CGoZNameTable::kBodyGroup,
                                             kReturned, L""),
                  KTS_OK);
        CZBrushToFGMeshInfo kRow;
        EXPECT_EQ(kRow.m_kTargets.Add({L"CC_Base_Body", m_pBody}), KTS_OK);
        EXPECT_EQ(kRow.m_kTargetIndices.Add(0), KTS_OK);
        kRow.m_nSelectedTarget = 0;
        kRow.m_eAction = EActionOption::Update;
        kRow.m_bTexture = true;
        kRow.m_eTargetNodeType = QV::ENodeType::CHARACTER_STANDARD_SERIES;
        const auto& kBody = m_kBase.m_kNameTable.GetBodyMap();
        // With no group entered the title stays empty; otherwise it comes from the first file of
        // the first group.
        if (!kBody.IsEmpty())
            kRow.m_strFileTitle = GetTitle(kBody.begin()->second.m_kFileNames[0]);
        return kRow;
    }
    static std::wstring GetTitle(const std::wstring& strPath)
    {
        const size_t nSlash = strPath.find_last_of(L"\\/");
        // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole
        // string is kept.
        std::wstring strName = strPath.substr(nSlash + 1);
        // A name without a dot is kept whole as well, because rfind then gives npos as the length.
        return strName.substr(0, strName.rfind(L'.'));
    }
    // Both returned images of a title and tile.
    static void WriteReturnedTile(const std::wstring& strTitle, int nTile, QRgb kColour, int nSize = 8)
    {
        // Title "Char_FG_Base_Body" and tile 1001 give "Char_FG_Base_Body_1001_diffuse.png" and
        // the matching normal image, both in the same colour.
        for (const wchar_t* pszSuffix : {L"_diffuse.png", L"_normal.png"})
            WriteReturnedImage(strTitle + L"_" + std::to_wstring(nTile) + pszSuffix, nSize, kColour);
    }
    // A file that is absent or unreadable gives a null image, so tests check the size before they
    // rely on pixels.
    static QImage ReadReturned(const std::wstring& strName) { return QImage(Native(kReturnFolder + strName)); }
    // The records as "tile material image" texts.
    static QStringList Texts(const KT::CArrayList<QV::GoZUpdateImageInfo>& kRecords)
    {
        QStringList kTexts;
        for (const QV::GoZUpdateImageInfo& kRecord : kRecords)
            kTexts << QString::fromStdWString(kRecord.m_strUdim + L" " + kRecord.m_strMaterialName + L" " +
                                              kRecord.m_strImageName);
        return kTexts;
    }

    standin::CHostObject* m_pAvatar = nullptr;
    standin::CHostObject* m_pBody = nullptr;
    CGozBodyImages m_kBodyImages;
};
