/*
 * Checks how KT::CRegAgent reads registry values: which views it tries, what it reports on failure
 * and how it ends strings. A test stores values, sets the agent's subkey, and its view mode or
 * root where that matters, and then calls QueryValue or GetStringValue. The call log supplies the
 * key opens, so the route is checked as well as the result. The registry contents and the log
 * outlive a single test and are therefore cleared around it.
 */
#include "foundation/RegAgent.h"

#include "win32/CallLog.h"
#include "win32/PathMapper.h"
#include "win32/RegistryStore.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using win32::RegistryView;

class RegAgentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        win32::ClearRegistry();
        win32::ClearCallLog();
    }
    void TearDown() override { win32::ClearRegistry(); }

    // The access masks of the key opens recorded, in order.
    static std::vector<std::wstring> Opens()
    {
        // Each entry is the whole detail text, with root, access mask and result code, so a
        // comparison also covers how the open ended.
        std::vector<std::wstring> kAccess;
        for (const win32::CallRecord& kRecord : win32::GetCallLog())
            if (kRecord.strFunction == L"RegOpenKeyExW")
                kAccess.push_back(kRecord.strDetail);
        return kAccess;
    }

    KT::CRegAgent m_kAgent;
};

TEST_F(RegAgentTest, TriesTheViewsInTheOrderOfTheViewMode)
{
    // The numbers are hexadecimal: root 80000002 is HKEY_LOCAL_MACHINE, access 1 is
    // KEY_QUERY_VALUE, and 100 or 200 added to it selects the 64-bit or 32-bit view. Result 0 is
    // success and 2 is file not found.
    const std::wstring k1 = L"root 80000002 access 1 result ";
    const std::wstring k64 = L"root 80000002 access 101 result ";
    const std::wstring k32 = L"root 80000002 access 201 result ";
    struct Case
    {
        const char* pszName;
        int32_t nViewMode;
        RegistryView eStoredIn;
        KT::Result rExpected;
        std::vector<std::wstring> kOpens;
    };
    // Mode 0 opens without a view flag first, then the 64-bit and the 32-bit view. Mode 1 starts
    // with the 64-bit view and mode 2 with the 32-bit one. The search ends at the first view that
    // succeeds.
    const std::vector<Case> kCases = {
        {"mode 0, in the 64-bit view", 0, RegistryView::k64, KTS_OK, {k1 + L"0"}},
        {"mode 0, only in the 32-bit view", 0, RegistryView::k32, KTS_OK, {k1 + L"2", k64 + L"2", k32 + L"0"}},
        {"mode 1, only in the 32-bit view", 1, RegistryView::k32, KTS_OK, {k64 + L"2", k32 + L"0"}},
        {"mode 2, only in the 64-bit view", 2, RegistryView::k64, KTS_OK, {k32 + L"2", k64 + L"0"}},
        {"mode 2, in the 32-bit view", 2, RegistryView::k32, KTS_OK, {k32 + L"0"}},
        {"unknown mode opens nothing", 3, RegistryView::k64, KTE_IOFAIL, {}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        // SetUp runs once for the whole table. Without clearing here, a value from an earlier row
        // could still answer from the other view.
        win32::ClearRegistry();
        win32::ClearCallLog();
        win32::SetRegistryString(HKEY_LOCAL_MACHINE, kCase.eStoredIn, L"SOFTWARE\\Kestaran\\Figmora\\4.0",
                                 L"Main Program", L"C:\\Figmora\\Figmora.exe");
        m_kAgent.m_strSubKey = L"SOFTWARE\\Kestaran\\Figmora\\4.0";
        m_kAgent.m_nViewMode = kCase.nViewMode;
        std::wstring strValue = L"untouched";
        EXPECT_EQ(m_kAgent.GetStringValue(L"Main Program", strValue), kCase.rExpected);
        EXPECT_EQ(strValue, KTOK(kCase.rExpected) ? L"C:\\Figmora\\Figmora.exe" : L"untouched");
        // A string read queries twice (size, then data), each time through the views.
        std::vector<std::wstring> kExpected = kCase.kOpens;
        // A 32-bit value under mode 0 thus takes six opens, three for the size and three for the
        // data.
        if (KTOK(kCase.rExpected))
            kExpected.insert(kExpected.end(), kCase.kOpens.begin(), kCase.kOpens.end());
        EXPECT_EQ(Opens(), kExpected);
    }
}

TEST_F(RegAgentTest, QueryValueChecksItsNameAndReportsEveryFailureAsIoFail)
{
    win32::SetRegistryDword(HKEY_LOCAL_MACHINE, RegistryView::k64, L"K", L"Number", 7);
    m_kAgent.m_strSubKey = L"K";
    EXPECT_EQ(m_kAgent.QueryValue(L"", nullptr, nullptr, nullptr), KTE_INVALIDARG);
    EXPECT_TRUE(Opens().empty()) << "the registry is not touched for an empty name";
    EXPECT_EQ(m_kAgent.QueryValue(L"Missing", nullptr, nullptr, nullptr), KTE_IOFAIL);
    uint32_t nSmall = 0;
    // Two bytes are too few for a DWORD. The call fails but still stores the needed size, 4, which
    // the next successful query passes in again.
    uint32_t nSize = 2;
    EXPECT_EQ(m_kAgent.QueryValue(L"Number", nullptr, &nSmall, &nSize), KTE_IOFAIL);
    EXPECT_EQ(nSize, 4u);
    uint32_t nType = 0;
    uint32_t nValue = 0;
    EXPECT_EQ(m_kAgent.QueryValue(L"Number", &nType, &nValue, &nSize), KTS_OK);
    EXPECT_EQ(nType, REG_DWORD);
    EXPECT_EQ(nValue, 7u);
    // Here the key itself is absent, not just the value, and the result is the same.
    m_kAgent.m_strSubKey = L"Elsewhere";
    EXPECT_EQ(m_kAgent.QueryValue(L"Number", nullptr, nullptr, nullptr), KTE_IOFAIL);
    m_kAgent.m_strSubKey = L"K";
    // The cast is needed because 0x80000001, HKEY_CURRENT_USER, exceeds the largest int32_t.
    m_kAgent.SetRootKey(static_cast<int32_t>(0x80000001u));
    EXPECT_EQ(m_kAgent.QueryValue(L"Number", nullptr, nullptr, nullptr), KTE_IOFAIL) << "not under HKEY_CURRENT_USER";
    EXPECT_EQ(m_kAgent.m_hRootKey, HKEY_CURRENT_USER);
}

TEST_F(RegAgentTest, StringReadsStopAtTheFirstNulOrTheEndOfTheData)
{
    const std::wstring strRaw = L"no terminator";
    // Sized for the 13 characters alone, so the stored data has no terminator and the reader must
    // stop at its end.
    std::vector<BYTE> kRaw(strRaw.size() * sizeof(wchar_t));
    std::memcpy(kRaw.data(), strRaw.data(), kRaw.size());
    // The length 12 counts "first", the NUL and "second". Without it the constructor would stop
    // after "first" and the row would prove nothing.
    const std::wstring strEmbedded(L"first\0second", 12);
    std::vector<BYTE> kEmbedded((strEmbedded.size() + 1) * sizeof(wchar_t));
    std::memcpy(kEmbedded.data(), strEmbedded.c_str(), kEmbedded.size());
    win32::SetRegistryValue(HKEY_LOCAL_MACHINE, RegistryView::k64, L"K", L"Raw", REG_SZ, kRaw);
    win32::SetRegistryValue(HKEY_LOCAL_MACHINE, RegistryView::k64, L"K", L"Embedded", REG_SZ, kEmbedded);
    // A string value with no data at all reads as empty text, not as a failure.
    win32::SetRegistryValue(HKEY_LOCAL_MACHINE, RegistryView::k64, L"K", L"Nothing", REG_SZ, {});
    win32::SetRegistryString(HKEY_LOCAL_MACHINE, RegistryView::k64, L"K", L"Empty", L"");
    win32::SetRegistryDword(HKEY_LOCAL_MACHINE, RegistryView::k64, L"K", L"Number", 7);
    m_kAgent.m_strSubKey = L"K";
    struct Case
    {
        const wchar_t* pszName;
        KT::Result rExpected;
        std::wstring strExpected;
    };
    // Number exists but is a DWORD, so a string read refuses it just like a missing value and
    // leaves the output alone.
    const Case kCases[] = {
        {L"Raw", KTS_OK, L"no terminator"},
        {L"Embedded", KTS_OK, L"first"},
        {L"Empty", KTS_OK, L""},
        {L"Nothing", KTS_OK, L""},
        {L"Number", KTE_IOFAIL, L"untouched"},
        {L"Missing", KTE_IOFAIL, L"untouched"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(win32::ToUtf8(kCase.pszName));
        std::wstring strValue = L"untouched";
        EXPECT_EQ(m_kAgent.GetStringValue(kCase.pszName, strValue), kCase.rExpected);
        EXPECT_EQ(strValue, kCase.strExpected);
    }
}

} // namespace
