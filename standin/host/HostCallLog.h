#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace standin {

// One call the plug-in made on the host: "Service()->Operation" and its arguments
// as texts (objects by name).
struct CHostCall
{
    QString strOperation;
    QStringList kArguments;

    bool operator==(const CHostCall& other) const
    {
        return strOperation == other.strOperation && kArguments == other.kArguments;
    }
};

// Every call in the order made, for tests to assert on.
class CHostCallLog
{
public:
    void Record(const QString& strOperation, const QStringList& kArguments = {});
    void Clear();
    const QVector<CHostCall>& GetCalls() const { return m_kCalls; }
    // The calls of one operation, in order.
    QVector<CHostCall> GetCalls(const QString& strOperation) const;

private:
    QVector<CHostCall> m_kCalls;
};

} // namespace standin
