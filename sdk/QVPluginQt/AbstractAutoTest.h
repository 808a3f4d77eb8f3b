#pragma once

#include "foundation/Result.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace QV {

// Base of a plug-in's built-in Qt Test object, run by the host's test request.
class CAbstractAutoTest : public QObject
{
    Q_OBJECT
public:
    explicit CAbstractAutoTest(QObject* pParent = nullptr);
    ~CAbstractAutoTest() override;

    // The folder that relative test-data folders are found in.
    void SetDataRoot(const QString& strDataRoot);
    const QString& GetDataRoot() const { return m_strDataRoot; }

    // For use in a Qt Test data function: adds the QString column "strFileName" and
    // one row per file of strFolder (relative folders under the data root) whose
    // name matches one of kPatterns (wildcards, case-insensitive), in name order;
    // each row is named after the file and holds its full path. KTE_FILENOTFOUND
    // when the folder does not exist (the column is still added, no rows).
    KT::Result PrepareTestDataInDirectory(const QString& strFolder, const QStringList& kPatterns);

protected Q_SLOTS:
    virtual void initTestCase();
    virtual void cleanupTestCase();

private:
    QString m_strDataRoot;
};

} // namespace QV
