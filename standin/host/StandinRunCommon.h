#pragma once

// What the stand-in host's answers share: recording a call and finding its object.

#include "host/HostCallLog.h"
#include "host/HostObject.h"

#include "foundation/Containers.h"

#include <QString>
#include <QStringList>

#include <utility>

namespace standin {

inline QString RunFlag(bool bValue)
{
    return bValue ? "true" : "false";
}

// The objects' names joined by ",".
inline QString RunObjects(const KT::CArrayList<KT::CHandle*>& kObjects)
{
    QStringList kNames;
    for (KT::CHandle* pObject : kObjects)
        kNames << DescribeObject(pObject);
    return kNames.join(",");
}

// Records "strOperation" with the object first, then its arguments, and answers the
// object (null for an unknown handle) with r set to KTE_INVALIDARG or the object's
// injected failure of pszFailure.
inline CHostObject* RecordOn(CHostCallLog& kLog, const QString& strOperation, const char* pszFailure,
                             KT::CHandle* pObject, KT::Result& r, QStringList kArguments = {})
{
    kArguments.prepend(DescribeObject(pObject));
    kLog.Record(strOperation, kArguments);
    CHostObject* pHostObject = FindHostObject(pObject);
    r = pHostObject ? pHostObject->m_kExport.FailureOf(pszFailure) : KTE_INVALIDARG;
    return pHostObject;
}

// Records "Query()->pOperation" as RecordOn does and answers the object only when the
// call succeeds: null, with r KTE_INVALIDARG for a handle that is not a scene object or
// the object's injected failure of pOperation.
inline CHostObject* LookupQueryObject(CHostCallLog& kLog, const char* pOperation, KT::CHandle* pObject, KT::Result& r,
                                      QStringList kArguments = {})
{
    CHostObject* pHostObject =
        RecordOn(kLog, QString("Query()->") + pOperation, pOperation, pObject, r, std::move(kArguments));
    return KTOK(r) ? pHostObject : nullptr;
}

} // namespace standin
