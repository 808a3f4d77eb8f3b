#pragma once

#include "QVPluginQt/EventType.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/RefPtr.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

namespace QV {

// Root of the events the host sends with its object-data-changed signal. Events are
// reference-counted (atomically) and freed when the last reference goes. Every
// member is defined here, so each module that uses an event class builds it from
// this declaration; classes are told apart by the names of their type records.
class CBaseEvent
{
public:
    CBaseEvent() = default;
    CBaseEvent(const CBaseEvent&) = delete;
    CBaseEvent& operator=(const CBaseEvent&) = delete;
    virtual ~CBaseEvent() = default;

    // The record of CBaseEvent, created once (thread-safe) and kept until unload.
    static const CEventType& StaticType()
    {
        static const CEventType s_kType{"CBaseEvent", nullptr};
        return s_kType;
    }

    // The record of the object's own class.
    virtual const CEventType& GetType() const { return StaticType(); }

    // True when this event's class is the class of kOther or derives from it,
    // judged by the names of the type records.
    virtual bool IsKindOf(const CBaseEvent& kOther) const
    {
        return GetType().IsOrDerivesFrom(kOther.GetType().pszName);
    }

    // True when both events' type records carry the same name.
    virtual bool IsSameType(const CBaseEvent& kOther) const
    {
        return std::strcmp(GetType().pszName, kOther.GetType().pszName) == 0;
    }

    // A new event of the same class holding the only reference; empty when memory
    // runs out.
    virtual CRefPtr<CBaseEvent> Create() const { return CRefPtr<CBaseEvent>(new (std::nothrow) CBaseEvent); }

    int32_t AddRef() { return ++m_nRefCount; }
    int32_t Release()
    {
        const int32_t nCount = --m_nRefCount;
        if (nCount == 0)
            delete this;
        return nCount;
    }

    // Objects the event concerns; empty when created.
    KT::CArrayList<KT::CHandle*> m_kObjects;
    // Two values and a flag whose meaning is the host's; 0, 4 and true when created.
    int32_t m_nParam1 = 0;
    int32_t m_nParam2 = 4;
    bool m_bFlag = true;

private:
    std::atomic<int32_t> m_nRefCount{0};
};

} // namespace QV
