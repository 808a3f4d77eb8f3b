#pragma once

#include <cstring>

namespace QV {

// Run-time type record of one event class: its name and the record of its parent
// class (null for the root). Each module that builds an event class has its own
// record, so records are compared by name, never by address.
struct CEventType
{
    const char* pszName;
    const CEventType* pParent;

    // True when this record or one of its ancestors carries the name.
    bool IsOrDerivesFrom(const char* pszOther) const
    {
        for (const CEventType* pType = this; pType; pType = pType->pParent) {
            if (std::strcmp(pType->pszName, pszOther) == 0)
                return true;
        }
        return false;
    }
};

} // namespace QV
