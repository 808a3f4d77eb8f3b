#pragma once

#include "framework/Base.h"

namespace KT {

// Sets BlockModify on an object for the guard's lifetime and clears it again at the end only
// when it was clear before, on every way out. A null object is left alone.
class CBlockModifyGuard
{
public:
    explicit CBlockModifyGuard(CBase* pObject) : m_pObject(pObject), m_bWasBlocked(pObject && pObject->BlockModify)
    {
        if (m_pObject)
            m_pObject->BlockModify = true;
    }
    ~CBlockModifyGuard()
    {
        if (m_pObject && !m_bWasBlocked)
            m_pObject->BlockModify = false;
    }
    CBlockModifyGuard(const CBlockModifyGuard&) = delete;
    CBlockModifyGuard& operator=(const CBlockModifyGuard&) = delete;

private:
    CBase* m_pObject;
    bool m_bWasBlocked;
};

} // namespace KT
