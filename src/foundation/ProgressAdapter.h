#pragma once

#include "foundation/Result.h"

#include <string>

namespace KT {

class CProgress;

// A long run's view of the host's progress bar. It tolerates a missing progress object
// and joins finishing the step announced before with announcing the next one. It
// neither owns nor releases the progress object, which must outlive it.
class CProgressAdapter
{
public:
    // pProgress may be null: every call then does nothing.
    explicit CProgressAdapter(CProgress* pProgress);
    virtual ~CProgressAdapter();

    // Completes the step announced before (CProgress::Step with true, its result
    // ignored) and makes fAmount, a fraction of the whole bar, the next step's amount
    // (CProgress::SetValue). Answers SetValue's result, or KTS_FALSE without a
    // progress object.
    Result SetProgress(float fAmount);

    // Shows the text as the progress message; nothing without a progress object.
    void SetText(std::wstring strText);

private:
    CProgress* m_pProgress;
};

} // namespace KT
