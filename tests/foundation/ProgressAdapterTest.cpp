/*
 * Checks which calls KT::CProgressAdapter makes on the progress object it wraps, in what order,
 * and which result it hands back. CRecordingProgress stands in for that object: it logs calls as
 * text and answers with results the test sets beforehand.
 */
#include "foundation/Progress.h"
#include "foundation/ProgressAdapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A host progress bar that records each call in order and answers scripted results.
class CRecordingProgress : public KT::CProgress
{
public:
    void SetText(const std::wstring& strText) override { m_kCalls.push_back(L"SetText " + strText); }
    KT::Result SetValue(float fAmount) override
    {
        // std::to_wstring writes six decimals, so 0.25 is logged as "SetValue 0.250000".
        m_kCalls.push_back(L"SetValue " + std::to_wstring(fAmount));
        return m_rSetValue;
    }
    KT::Result Step(bool bStep) override
    {
        m_kCalls.push_back(bStep ? L"Step true" : L"Step false");
        return m_rStep;
    }
    float GetValue() override { return 0.0f; }
    bool IsCancelled() override { return false; }

    std::vector<std::wstring> m_kCalls;
    KT::Result m_rSetValue = KTS_OK;
    KT::Result m_rStep = KTS_OK;
};

TEST(ProgressAdapter, CompletesTheStepBeforeAnnouncingTheNext)
{
    CRecordingProgress kProgress;
    KT::CProgressAdapter kAdapter(&kProgress);
    EXPECT_EQ(kAdapter.SetProgress(0.25f), KTS_OK);
    kAdapter.SetText(L"Exporting mesh:\nBody");
    EXPECT_EQ(kAdapter.SetProgress(0.5f), KTS_OK);
    EXPECT_EQ(kProgress.m_kCalls,
              (std::vector<std::wstring>{L"Step true", L"SetValue 0.250000", L"SetText Exporting mesh:\nBody",
                                         L"Step true", L"SetValue 0.500000"}));
}

TEST(ProgressAdapter, AnswersSetValueAndIgnoresStep)
{
    CRecordingProgress kProgress;
    // The two calls fail with different codes, so the returned one shows its source. The failed
    // Step neither stops SetValue nor reaches the caller.
    kProgress.m_rStep = KTE_FAIL;
    kProgress.m_rSetValue = KTE_INVALIDARG;
    KT::CProgressAdapter kAdapter(&kProgress);
    EXPECT_EQ(kAdapter.SetProgress(0.1f), KTE_INVALIDARG);
    EXPECT_EQ(kProgress.m_kCalls.size(), 2u);

    // A result other than KTS_OK that is not an error must also come through unchanged.
    kProgress.m_rSetValue = KTS_FALSE;
    EXPECT_EQ(kAdapter.SetProgress(0.1f), KTS_FALSE);
}

TEST(ProgressAdapter, WithoutProgressObjectNothingHappens)
{
    KT::CProgressAdapter kAdapter(nullptr);
    // A null progress object is allowed: SetProgress answers KTS_FALSE, and SetText has to return
    // without using the pointer.
    EXPECT_EQ(kAdapter.SetProgress(0.25f), KTS_FALSE);
    kAdapter.SetText(L"ignored");
}

} // namespace
