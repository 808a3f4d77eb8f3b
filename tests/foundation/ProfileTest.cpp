/*
 * Writes INI text to a file on the test drive, loads it through KT::CProfile and checks what
 * lookups by section and key then answer. LoadText puts the given bytes at one fixed path and
 * loads them, and Value or GetUInt64Value reads the result back. All lookups of a test go to the
 * fixture's one profile, so each answer depends on the last load and on whether it succeeded.
 */
#include "common/TempDrive.h"

#include "foundation/Profile.h"

namespace {

// The bytes of a literal, NULs inside included.
template <size_t N>
QByteArray Bytes(const char (&szText)[N])
{
    // N counts the NUL that ends the literal, so "a\0b" has N = 4 and gives 3 bytes. Without the
    // explicit length QByteArray would stop at the first NUL.
    return QByteArray(szText, static_cast<int>(N - 1));
}

class ProfileTest : public TempDriveTest
{
protected:
    KT::Result LoadText(const QByteArray& kText)
    {
        MakeFile(L"C:\\p.ini", kText);
        return m_kProfile.Load(L"C:\\p.ini", true);
    }

    std::wstring Value(const wchar_t* pszSection, const wchar_t* pszKey)
    {
        std::wstring strValue = L"<none>";
        return KTOK(m_kProfile.GetStringValue(strValue, pszSection, pszKey)) ? strValue : L"<failed>";
    }

    KT::CProfile m_kProfile;
};

TEST_F(ProfileTest, ReadsSectionsAndKeysWithoutRegardToCase)
{
    // The byte order mark stands directly before a comment, and blanks surround Count and its
    // value, so both must be stripped for the lookups below to match.
    ASSERT_EQ(LoadText("\xEF\xBB\xBF; comment\n# another\n[Sizes]\n  Count = 3 \nQuoted=\"a b\"\nEmpty=\"\"\n"
                       "OneQuote=\"x\nName=\xC3\xA9t\xC3\xA9\n[Other]\nCount=9\n"),
              KTS_OK);
    struct Case
    {
        const char* pszName;
        const wchar_t* pszSection;
        const wchar_t* pszKey;
        std::wstring strExpected;
    };
    const Case kCases[] = {
        {"exact names", L"Sizes", L"Count", L"3"},
        {"other case", L"sIZES", L"COUNT", L"3"},
        {"same key in another section", L"other", L"count", L"9"},
        {"one pair of quotes removed", L"Sizes", L"Quoted", L"a b"},
        {"two quotes give empty text", L"Sizes", L"Empty", L""},
        {"a quote at one end stays", L"Sizes", L"OneQuote", L"\"x"},
        {"UTF-8 value", L"Sizes", L"Name", L"\u00e9t\u00e9"},
        {"missing key", L"Sizes", L"Nope", L"<failed>"},
        {"missing section", L"Nope", L"Count", L"<failed>"},
        {"comment is no key", L"Sizes", L"; comment", L"<failed>"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        EXPECT_EQ(Value(kCase.pszSection, kCase.pszKey), kCase.strExpected);
    }
}

TEST_F(ProfileTest, WindowsLineEndsAndABareByteOrderMark)
{
    ASSERT_EQ(LoadText("[Sizes]\r\nCount = 3\r\nName=\"a b\"\r\nLast=x"), KTS_OK);
    EXPECT_EQ(Value(L"Sizes", L"Count"), L"3");
    EXPECT_EQ(Value(L"Sizes", L"Name"), L"a b") << "no carriage return left before the closing quote";
    EXPECT_EQ(Value(L"Sizes", L"Last"), L"x") << "a last line without a line end";
    // A file of three bytes is a valid, empty document. It replaces the one loaded above, so Count
    // is gone.
    ASSERT_EQ(LoadText("\xEF\xBB\xBF"), KTS_OK);
    EXPECT_EQ(Value(L"Sizes", L"Count"), L"<failed>");
}

TEST_F(ProfileTest, NumbersFallBackToTheDefaultOnlyWhenTheLookupFails)
{
    // Big is the largest uint64_t. Text holds no digits but its key exists, so it reads as 0 and
    // not as the default 77. Lead skips the blanks and stops at "px".
    ASSERT_EQ(LoadText("[S]\nBig=18446744073709551615\nText=abc\nLead=  42px\n"), KTS_OK);
    struct Case
    {
        const wchar_t* pszKey;
        KT::Result rExpected;
        uint64_t nExpected;
    };
    const Case kCases[] = {
        {L"Big", KTS_OK, 18446744073709551615ull},
        {L"Text", KTS_OK, 0},
        {L"Lead", KTS_OK, 42},
        {L"Missing", KTE_FAIL, 77},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(win32::ToUtf8(kCase.pszKey));
        // No row expects 1, so an output that was never written shows up.
        uint64_t nValue = 1;
        EXPECT_EQ(m_kProfile.GetUInt64Value(nValue, L"S", kCase.pszKey, 77), kCase.rExpected);
        EXPECT_EQ(nValue, kCase.nExpected);
    }
}

TEST_F(ProfileTest, KeysAreAlsoStoredUnderTheirFileNameForm)
{
    // The form with underscores wins in both orders: A_B reads 2 although A_B=3 comes after A:B=2,
    // and C_D reads 5 with C*D=5 coming last.
    ASSERT_EQ(LoadText("[S]\nHead/Body=1\nA:B=2\nA_B=3\nC_D=4\nC*D=5\n"), KTS_OK);
    EXPECT_EQ(Value(L"S", L"Head/Body"), L"1");
    EXPECT_EQ(Value(L"S", L"Head_Body"), L"1");
    EXPECT_EQ(Value(L"S", L"A:B"), L"2");
    EXPECT_EQ(Value(L"S", L"a_b"), L"2") << "the normalised key replaces the earlier one of its name";
    EXPECT_EQ(Value(L"S", L"C_D"), L"5");
    EXPECT_EQ(Value(L"S", L"C*D"), L"5");
}

TEST_F(ProfileTest, LoadStatesAndTheirLookups)
{
    std::wstring strValue;
    EXPECT_EQ(m_kProfile.GetStringValue(strValue, L"S", L"K"), KTE_FAIL) << "nothing loaded yet";
    ASSERT_EQ(LoadText("[S]\nK=first\n"), KTS_OK);

    // KTE_FILENOTFOUND is the one load failure here that keeps the old document. The failed open
    // further down discards it.
    EXPECT_EQ(m_kProfile.Load(L"C:\\missing.ini", true), KTE_FILENOTFOUND);
    EXPECT_EQ(Value(L"S", L"K"), L"first") << "a missing file leaves the previous document answering";

    EXPECT_EQ(m_kProfile.Load(L"C:\\missing.ini", false), KTS_OK);
    EXPECT_EQ(Value(L"S", L"K"), L"<failed>") << "without reading, the document is empty";

    ASSERT_EQ(LoadText(""), KTS_OK);
    EXPECT_EQ(Value(L"S", L"K"), L"<failed>");

    ASSERT_EQ(LoadText("[S]\nK=second\n"), KTS_OK);
    // The file exists, so only the injected error can make this load fail. It must report
    // KTE_FAIL, not KTE_FILENOTFOUND.
    win32::InjectFault(L"_wfopen_s", L"C:\\p.ini", ERROR_ACCESS_DENIED, 1);
    EXPECT_EQ(m_kProfile.Load(L"C:\\p.ini", true), KTE_FAIL);
    EXPECT_EQ(Value(L"S", L"K"), L"<failed>") << "after a failed read every lookup fails";
}

TEST_F(ProfileTest, HostileInputNeverCrashesAndKeepsTheFormat)
{
    const QByteArray kValid = "\xEF\xBB\xBF[GoZTextureSize]\nCount=2\nSize0=1024\nSize1=\"2048\"\n";
    std::vector<QByteArray> kInputs;
    // Takes every prefix, from no bytes to the whole text, so cuts fall inside the byte order
    // mark, the header, a number and the quotes. The index in kInputs equals the prefix length.
    for (int n = 0; n <= kValid.size(); ++n)
        kInputs.push_back(kValid.left(n));
    // Holds a header without its closing bracket, bytes that are not valid UTF-8 and lines without
    // a key. The next input needs Bytes to keep its inner NUL.
    kInputs.push_back(Bytes("[S\nK=\x80\xff\xfe\n[\n=\n==\n[]]\nK\n"));
    kInputs.push_back(Bytes("[S]\nK=a\0b\n"));
    kInputs.push_back(QByteArray(4096, '['));
    kInputs.push_back(QByteArray(4096, '='));
    for (size_t i = 0; i < kInputs.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "input " << i);
        EXPECT_EQ(LoadText(kInputs[i]), KTS_OK);
        uint64_t nCount = 9;
        const KT::Result r = m_kProfile.GetUInt64Value(nCount, L"gozTEXTURESIZE", L"count", 9);
        EXPECT_TRUE(r == KTS_OK || r == KTE_FAIL);
        // Only the input at this index is the complete text, so only here are the values certain.
        if (i == static_cast<size_t>(kValid.size())) {
            EXPECT_EQ(nCount, 2u);
            EXPECT_EQ(Value(L"GoZTextureSize", L"Size1"), L"2048");
        }
    }
}

} // namespace
