/*
 * Checks the text of CGozSettingsFile against golden files from the test data directory. A case
 * fills a new settings object through SetMesh and SetLayers, renders it with ToString and compares
 * the whole text with its golden. Record turns plain values into the mesh record that SetMesh
 * takes.
 */
#include "export/GozSettingsFile.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The golden is read without text translation, so its line ends count in the comparison. If it
// cannot be opened, the marker text comes back instead of an empty string, and the failure then
// names its cause.
std::string Golden(const char* pszName)
{
    QFile kFile(QString(QVGOZ_TEST_DATA_DIR "/export/") + pszName);
    return kFile.open(QIODevice::ReadOnly) ? kFile.readAll().toStdString() : std::string("<missing golden>");
}

// The plain meshes use the default node type 3; the eye occlusion and tearline cases pass 50 and
// 51 as the last argument.
CGozExportMeshInfo Record(std::initializer_list<float> kStrengths, int32_t nSubdiv, bool bSmooth, bool bLocked,
                          bool bUdim, int32_t nNodeType = 3)
{
    CGozExportMeshInfo kRecord;
    for (float fStrength : kStrengths)
        EXPECT_EQ(kRecord.m_kDisplacementStrengths.Add(fStrength), KTS_OK);
    kRecord.m_nSubdivLevel = nSubdiv;
    kRecord.m_bSmooth = bSmooth;
    kRecord.m_bSubdivLocked = bLocked;
    kRecord.m_bUdim = bUdim;
    kRecord.m_eNodeType = QV::ENodeType(nNodeType);
    return kRecord;
}

TEST(GozSettingsFileTest, WritesTheGoldenTexts)
{
    const struct
    {
        const char* pszGolden;
        std::function<void(CGozSettingsFile&)> fnFill;
    } kCases[] = {
        {"GoZ_scale_off.golden.json",
         [](CGozSettingsFile& kFile) {
             EXPECT_EQ(kFile.SetMesh(L"Chair", Record({0.3f, 0.1f}, 2, false, false, true), false), KTS_OK);
             EXPECT_EQ(kFile.SetLayers(false, true), KTS_OK);
         }},
        {"GoZ_scale_on.golden.json",
         [](CGozSettingsFile& kFile) {
             EXPECT_EQ(kFile.SetMesh(L"Chair", Record({0.3f, 0.1f}, 2, false, false, true), true), KTS_OK);
             EXPECT_EQ(kFile.SetLayers(false, true), KTS_OK);
         }},
        {"GoZ_locked_eye.golden.json",
         [](CGozSettingsFile& kFile) {
             EXPECT_EQ(kFile.SetMesh(L"Chair", Record({0.3f}, 4, false, true, false), false), KTS_OK);
             EXPECT_EQ(kFile.SetMesh(L"Kaylee_EyeOcclusion", Record({}, 1, true, false, false, 50), false), KTS_OK);
             EXPECT_EQ(kFile.SetLayers(true, false), KTS_OK);
         }},
        {"GoZ_one_name_twice.golden.json",
         [](CGozSettingsFile& kFile) {
             // Chair is set twice with other values and with Table in between, so the golden fixes
             // what a repeated name does to both the values and the order of the entries.
             EXPECT_EQ(kFile.SetMesh(L"Chair", Record({0.3f}, 2, true, false, true), false), KTS_OK);
             EXPECT_EQ(kFile.SetMesh(L"Table", Record({}, 1, true, false, false), false), KTS_OK);
             EXPECT_EQ(kFile.SetMesh(L"Chair", Record({0.1f}, 3, false, false, false), false), KTS_OK);
             EXPECT_EQ(kFile.SetLayers(false, false), KTS_OK);
         }},
        {"GoZ_all_skip.golden.json", [](CGozSettingsFile& kFile) { EXPECT_EQ(kFile.SetLayers(false, false), KTS_OK); }},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pszGolden);
        CGozSettingsFile kFile;
        kCase.fnFill(kFile);
        std::string strText;
        // A failed ToString ends the whole test, while a text that differs lets the remaining
        // cases run.
        ASSERT_EQ(kFile.ToString(strText), KTS_OK);
        EXPECT_EQ(strText, Golden(kCase.pszGolden));
    }
}

TEST(GozSettingsFileTest, TheTearlineIsHiddenToo)
{
    CGozSettingsFile kFile;
    EXPECT_EQ(kFile.SetMesh(L"Tearline", Record({}, 0, true, false, false, 51), false), KTS_OK);
    std::string strText;
    ASSERT_EQ(kFile.ToString(strText), KTS_OK);
    // The search text includes the blanks around the colon, so it depends on the writer's spacing
    // too.
    EXPECT_NE(strText.find("\"hide\" : true"), std::string::npos);
}

} // namespace
