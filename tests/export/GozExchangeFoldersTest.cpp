/*
 * Checks the folders used for exchange with ZBrush: how their paths follow from a version, and how
 * Recreate empties them. The second test first lets Recreate fail, then creates the parent folder
 * and runs it twice, the second time over leftover content.
 */
#include "ExportFixture.h"

#include "export/GozExchangeFolders.h"

#include <cstdlib>

namespace {

const std::wstring kRoot = L"C:\\Users\\Public\\Documents\\ZBrushData2024\\Temp\\FGGoZ";

class GozExchangeFoldersTest : public ExportHostTest
{
protected:
    // The expected paths start at C:\Users\Public, so a variable of this name in the environment
    // must not be able to move them.
    void SetUp() override
    {
        ExportHostTest::SetUp();
        ::unsetenv("public");
    }
};

TEST_F(GozExchangeFoldersTest, TheTreeOfAVersion)
{
    const CGozExchangeFolders kFolders(L"2024");
    EXPECT_EQ(kFolders.m_strRoot, kRoot);
    // The export folder alone ends in a backslash, so a file name can be appended to it directly
    // but not to the others.
    EXPECT_EQ(kFolders.m_strExport, kRoot + L"\\FGExport\\");
    EXPECT_EQ(kFolders.m_strDiffuse, kRoot + L"\\Diffuse");
    EXPECT_EQ(kFolders.m_strDisplacement, kRoot + L"\\Displacement");
    EXPECT_EQ(kFolders.m_strSettingsFile, kRoot + L"\\GoZ.json");
    EXPECT_EQ(kFolders.m_strBusyMarker, kRoot + L"\\FLAG");
}

// The folders are emptied without following links out of them; the root is made one
// level deep only.
TEST_F(GozExchangeFoldersTest, RecreateEmptiesTheFoldersAndFollowsNoLink)
{
    const CGozExchangeFolders kFolders(L"2024");
    EXPECT_EQ(kFolders.Recreate(), KTE_IOFAIL);
    // Only the parent is created here. Recreate has to add the root and its folders itself.
    QDir().mkpath(Native(L"C:\\Users\\Public\\Documents\\ZBrushData2024\\Temp"));
    ASSERT_EQ(kFolders.Recreate(), KTS_OK);

    Write(kRoot + L"\\Diffuse\\old.png", "old");
    Write(L"C:\\Keep\\precious.txt", "keep");
    ASSERT_TRUE(QFile::link(Native(L"C:\\Keep"), Native(kRoot + L"\\FGExport\\link")));
    Write(kRoot + L"\\GoZ.json", "{}");
    ASSERT_EQ(kFolders.Recreate(), KTS_OK);
    EXPECT_FALSE(Exists(kRoot + L"\\Diffuse\\old.png"));
    // isSymLink looks at the link itself, whereas an existence check follows it and would also be
    // false if just the target were gone.
    EXPECT_FALSE(QFileInfo(Native(kRoot + L"\\FGExport\\link")).isSymLink());
    EXPECT_EQ(Read(L"C:\\Keep\\precious.txt"), "keep");
    // Files directly in the root survive; only the content of the subfolders is removed.
    EXPECT_TRUE(Exists(kRoot + L"\\GoZ.json"));
    EXPECT_TRUE(QFileInfo(Native(kRoot + L"\\Displacement")).isDir());
}

} // namespace
