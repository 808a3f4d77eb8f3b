/*
 * Passes progress calls on to the host's bar, or drops them when there is none.
 */
#include "foundation/ProgressAdapter.h"

#include "foundation/Progress.h"

namespace KT {

CProgressAdapter::CProgressAdapter(CProgress* pProgress) : m_pProgress(pProgress) {}

CProgressAdapter::~CProgressAdapter() = default;

Result CProgressAdapter::SetProgress(float fAmount)
{
    if (m_pProgress == nullptr)
        return KTS_FALSE;
    (void)m_pProgress->Step(true);
    // Step must come first, as it advances by the amount set last: after 0.2, a call with 0.3
    // moves the bar by 0.2 and stores 0.3.
    return m_pProgress->SetValue(fAmount);
}

void CProgressAdapter::SetText(std::wstring strText)
{
    if (m_pProgress != nullptr)
        m_pProgress->SetText(strText);
}

} // namespace KT
