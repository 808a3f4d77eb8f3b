#pragma once

#include "KTFramework/KTTime.h"
#include "foundation/Result.h"

#include <boost/variant/static_visitor.hpp>

#include <atomic>
#include <cstdint>

namespace KT {

class CNerith;
class CSpatial;

// The per-object step of the world update, copied into every task of a parallel level.
// Applied to a spatial node it runs the RTS update, to a plain object the data update (see
// WorldUpdate.h); the first failure of a pass is kept in the shared record, which every copy
// points to and which outlives them.
class CParallelWorldRTSBody : public boost::static_visitor<void>
{
public:
    CParallelWorldRTSBody(KTTime nTime, bool bForce, std::atomic<int32_t>* pFirstFailure)
        : m_nTime(nTime), m_bForce(bForce), m_pFirstFailure(pFirstFailure)
    {}
    virtual ~CParallelWorldRTSBody() = default;
    CParallelWorldRTSBody(const CParallelWorldRTSBody&) = default;
    CParallelWorldRTSBody& operator=(const CParallelWorldRTSBody&) = default;

    void operator()(CSpatial* pNode) const noexcept;
    void operator()(CNerith* pObject) const noexcept;

private:
    // Logs the object's name, runs the update and, when it succeeded, stores the time and
    // ors the changed flag with the force flag (virtual calls through the pointers).
    void Step(const wchar_t* pLogPrefix, CNerith& kObject, Result (CNerith::*pfnUpdate)(KTTime), KTTime& nUpdateTime,
              bool (CNerith::*pfnIsChanged)() const, void (CNerith::*pfnSetChanged)(bool)) const noexcept;
    // Keeps the code when it is the first failure of the pass.
    void ReportFailure(Result r) const noexcept;

    KTTime m_nTime;
    bool m_bForce;
    std::atomic<int32_t>* m_pFirstFailure;
};

} // namespace KT
