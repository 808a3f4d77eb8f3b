/*
 * Checks how the test base turns the files of a data folder into rows of a Qt Test data table.
 * Each test sets the folder and patterns on a collector object and runs it through QTest::qExec,
 * which calls the data function first and then the test function once per row. The collector keeps
 * what it saw in public fields, which the test compares after the run.
 */
#include "QVPluginQt/AbstractAutoTest.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Collects the rows that the base prepares for one data-driven test function.
class CRowCollector : public QV::CAbstractAutoTest
{
    Q_OBJECT
public:
    QString m_strFolder;
    QStringList m_kPatterns;
    QStringList m_kRowNames;
    QStringList m_kFileNames;
    // Starts as a failure, so a run that never reaches the data function can't pass for success.
    KT::Result m_rPrepare = KTE_FAIL;

private Q_SLOTS:
    void EachFile_data() { m_rPrepare = PrepareTestDataInDirectory(m_strFolder, m_kPatterns); }
    void EachFile()
    {
        // Without rows Qt Test runs the function once without data.
        if (!QTest::currentDataTag())
            return;
        QFETCH(QString, strFileName);
        m_kRowNames.append(QTest::currentDataTag());
        m_kFileNames.append(strFileName);
    }
};

void Touch(const QString& strPath)
{
    QFile kFile(strPath);
    ASSERT_TRUE(kFile.open(QIODevice::WriteOnly));
}

TEST(AbstractAutoTest, OneRowPerMatchingFileInNameOrder)
{
    QTemporaryDir kRoot;
    ASSERT_TRUE(kRoot.isValid());
    ASSERT_TRUE(QDir(kRoot.path()).mkpath("AutoTest/Data"));
    const QString strFolder = kRoot.filePath("AutoTest/Data");
    for (const char* pszName : {"b.qAvatar", "A.QAVATAR", "c.txt", "d.qAvatar.bak"})
        Touch(strFolder + "/" + pszName);
    // A folder whose name fits the pattern must give no row, since only files count.
    ASSERT_TRUE(QDir(strFolder).mkdir("e.qAvatar"));

    CRowCollector kTest;
    kTest.SetDataRoot(kRoot.path());
    kTest.m_strFolder = "AutoTest/Data";
    kTest.m_kPatterns = QStringList{"*.qAvatar"};
    // The first argument takes the place of the program name; the return value is the number of
    // failed test functions.
    EXPECT_EQ(QTest::qExec(&kTest, QStringList{"test", "-silent"}), 0);
    EXPECT_EQ(kTest.m_rPrepare, KTS_OK);
    EXPECT_EQ(kTest.m_kRowNames, QStringList({"A.QAVATAR", "b.qAvatar"}));
    EXPECT_EQ(kTest.m_kFileNames, QStringList({strFolder + "/A.QAVATAR", strFolder + "/b.qAvatar"}));
}

TEST(AbstractAutoTest, AMissingFolderGivesNoRows)
{
    QTemporaryDir kRoot;
    CRowCollector kTest;
    kTest.SetDataRoot(kRoot.path());
    kTest.m_strFolder = "NoSuchFolder";
    kTest.m_kPatterns = QStringList{"*.*"};
    EXPECT_EQ(QTest::qExec(&kTest, QStringList{"test", "-silent"}), 0);
    EXPECT_EQ(kTest.m_rPrepare, KTE_FILENOTFOUND);
    EXPECT_TRUE(kTest.m_kRowNames.isEmpty());
}

} // namespace

#include "AbstractAutoTestTest.moc"
