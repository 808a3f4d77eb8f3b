#pragma once

#include "QVPluginQt/BaseEvent.h"

namespace QV {

// Sent when the blend shapes (expressions) of a character were edited.
class CEditBlendShapeEvent : public CBaseEvent
{
public:
    static const CEventType& StaticType()
    {
        static const CEventType s_kType{"CEditBlendShapeEvent", &CBaseEvent::StaticType()};
        return s_kType;
    }

    const CEventType& GetType() const override { return StaticType(); }

    CRefPtr<CBaseEvent> Create() const override { return CRefPtr<CBaseEvent>(new (std::nothrow) CEditBlendShapeEvent); }
};

} // namespace QV
