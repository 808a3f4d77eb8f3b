/*
 * Keeps a data root and turns the files of a folder into Qt Test rows. The set-up and clean-up
 * slots are empty defaults for derived tests to override.
 */
#include "QVPluginQt/AbstractAutoTest.h"

#include <QDir>
#include <QTest>

namespace QV {

CAbstractAutoTest::CAbstractAutoTest(QObject* pParent) : QObject(pParent) {}

CAbstractAutoTest::~CAbstractAutoTest() = default;

void CAbstractAutoTest::SetDataRoot(const QString& strDataRoot)
{
    m_strDataRoot = strDataRoot;
}

KT::Result CAbstractAutoTest::PrepareTestDataInDirectory(const QString& strFolder, const QStringList& kPatterns)
{
    // Qt Test needs the column defined before the first row is added.
    QTest::addColumn<QString>("strFileName");
    // An absolute folder bypasses the data root; "in" under the root "/data" becomes "/data/in".
    const QDir kFolder(QDir::isRelativePath(strFolder) ? QDir(m_strDataRoot).filePath(strFolder) : strFolder);
    if (!kFolder.exists())
        return KTE_FILENOTFOUND;
    // No matching file means no rows, yet the result is still KTS_OK.
    const QStringList kFiles = kFolder.entryList(kPatterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& strFile : kFiles)
        QTest::newRow(strFile.toUtf8().constData()) << kFolder.filePath(strFile);
    return KTS_OK;
}

void CAbstractAutoTest::initTestCase() {}

void CAbstractAutoTest::cleanupTestCase() {}

} // namespace QV
