#pragma once

#include "foundation/Result.h"

#include <string>

namespace KT {

// The host's progress bar, handed to long operations by the host. The host owns it;
// callers never delete it. The first three operations keep the host's slot order.
class CProgress
{
public:
    // Shows the text as the progress message.
    virtual void SetText(const std::wstring& strText) = 0;
    // Sets the amount (a fraction of the whole bar, 0 to 1) by which each following
    // Step advances the bar.
    virtual Result SetValue(float fAmount) = 0;
    // Advances the bar by the amount last set.
    virtual Result Step(bool bStep) = 0;
    // The fraction of the bar filled so far, 0 to 1.
    virtual float GetValue() = 0;
    // True once the user asked to cancel.
    virtual bool IsCancelled() = 0;

protected:
    virtual ~CProgress() = default;
};

} // namespace KT
