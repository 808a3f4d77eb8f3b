/*
 * Exercises an in-memory registry through the Windows registry calls and through its text file
 * form. Tests fill the store with the win32 helper functions, then read it back with
 * RegOpenKeyExW, RegQueryValueExW and RegEnumKeyExW, so both sides have to agree on views, names
 * and types. The store and the call log are shared by the whole process, which is why the fixture
 * clears them around each test. The second fixture adds a temporary folder for loading and saving
 * files, including malformed ones that must not disturb what the store already holds.
 */
#include "win32/CallLog.h"
#include "win32/Registry.h"
#include "win32/RegistryStore.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using win32::RegistryView;

// Gives each test an empty registry and call log, and wraps open, query and close in helpers whose
// results can be compared as plain values.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        win32::ClearRegistry();
        win32::ClearCallLog();
    }
    void TearDown() override { win32::ClearRegistry(); }

    // The string value read through the registry calls, or "<error N>".
    static std::wstring Read(REGSAM samView, const wchar_t* pszKey, const wchar_t* pszName)
    {
        HKEY hKey = nullptr;
        // samView carries KEY_WOW64_64KEY, KEY_WOW64_32KEY or 0; with 0 the default view decides
        // which half of the registry is read.
        const LSTATUS nOpen = RegOpenKeyExW(HKEY_LOCAL_MACHINE, pszKey, 0, KEY_QUERY_VALUE | samView, &hKey);
        if (nOpen != ERROR_SUCCESS)
            return L"<error " + std::to_wstring(nOpen) + L">";
        wchar_t szValue[128] = {};
        // The size is in bytes, not characters, and the query overwrites it with the size of the
        // value.
        DWORD dwSize = sizeof szValue;
        DWORD dwType = REG_NONE;
        const LSTATUS nQuery =
            RegQueryValueExW(hKey, pszName, nullptr, &dwType, reinterpret_cast<BYTE*>(szValue), &dwSize);
        EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
        if (nQuery != ERROR_SUCCESS)
            return L"<error " + std::to_wstring(nQuery) + L">";
        return dwType == REG_SZ ? std::wstring(szValue) : L"<type " + std::to_wstring(dwType) + L">";
    }

    // Collects the names of the direct sub-keys in the order the enumeration gives them. A key
    // that cannot be opened yields an empty list, the same as a key without sub-keys, so an empty
    // result does not tell the two apart.
    static std::vector<std::wstring> SubKeys(REGSAM samView, const wchar_t* pszKey)
    {
        std::vector<std::wstring> kNames;
        HKEY hKey = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, pszKey, 0, KEY_READ | samView, &hKey) != ERROR_SUCCESS)
            return kNames;
        for (DWORD i = 0;; ++i) {
            wchar_t szName[64];
            // This must be set again in each round, because the call replaces the buffer size with
            // the length of the name it returned, without the terminator.
            DWORD cchName = 64;
            const LSTATUS nStatus = RegEnumKeyExW(hKey, i, szName, &cchName, nullptr, nullptr, nullptr, nullptr);
            if (nStatus != ERROR_SUCCESS) {
                // Running past the last index is the expected way out of the loop; another status
                // is reported as a failure, but still ends it.
                EXPECT_EQ(nStatus, ERROR_NO_MORE_ITEMS);
                break;
            }
            kNames.emplace_back(szName, cchName);
        }
        RegCloseKey(hKey);
        return kNames;
    }
};

// The same path holds different values in the two views, so each answer shows which view was read.
// Key and value names match without regard to case, as the lower-case path and "WHERE" show.
TEST_F(RegistryTest, ViewsAreSeparateAndTheDefaultViewIsChosen)
{
    win32::SetRegistryString(HKEY_LOCAL_MACHINE, RegistryView::k64, L"SOFTWARE\\App", L"Where", L"sixty-four");
    win32::SetRegistryString(HKEY_LOCAL_MACHINE, RegistryView::k32, L"SOFTWARE\\App", L"Where", L"thirty-two");
    win32::SetRegistryString(HKEY_LOCAL_MACHINE, RegistryView::k32, L"SOFTWARE\\Old", L"Where", L"only 32");
    EXPECT_EQ(Read(KEY_WOW64_64KEY, L"software\\app", L"WHERE"), L"sixty-four");
    EXPECT_EQ(Read(KEY_WOW64_32KEY, L"SOFTWARE\\App", L"Where"), L"thirty-two");
    EXPECT_EQ(Read(0, L"SOFTWARE\\App", L"Where"), L"sixty-four");
    // The key exists in the 32-bit view alone and the default is still the 64-bit one, so the open
    // fails instead of falling back to the other view.
    EXPECT_EQ(Read(0, L"SOFTWARE\\Old", L"Where"), L"<error 2>");
    win32::SetDefaultRegistryView(RegistryView::k32);
    EXPECT_EQ(Read(0, L"SOFTWARE\\App", L"Where"), L"thirty-two");
    EXPECT_EQ(Read(0, L"SOFTWARE\\App", L"Missing"), L"<error 2>");
}

TEST_F(RegistryTest, QueryAnswersSizesAndRefusesSmallBuffers)
{
    win32::SetRegistryString(HKEY_LOCAL_MACHINE, RegistryView::k64, L"K", L"S", L"abc");
    win32::SetRegistryDword(HKEY_LOCAL_MACHINE, RegistryView::k64, L"K", L"", 0x1234);
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"K", 0, KEY_QUERY_VALUE, &hKey), ERROR_SUCCESS);
    DWORD dwSize = 0;
    DWORD dwType = 0;
    // A null buffer asks for the size alone and succeeds. The answer counts the terminator: three
    // letters plus one null, times the width of wchar_t.
    EXPECT_EQ(RegQueryValueExW(hKey, L"S", nullptr, &dwType, nullptr, &dwSize), ERROR_SUCCESS);
    EXPECT_EQ(dwType, REG_SZ);
    EXPECT_EQ(dwSize, 4 * sizeof(wchar_t));
    BYTE small[4];
    dwSize = sizeof small;
    // Four bytes are too few for "abc" with its terminator. The call must report the needed size
    // along with ERROR_MORE_DATA, so that a caller can allocate and try again.
    EXPECT_EQ(RegQueryValueExW(hKey, L"S", nullptr, nullptr, small, &dwSize), static_cast<LSTATUS>(ERROR_MORE_DATA));
    EXPECT_EQ(dwSize, 4 * sizeof(wchar_t));
    DWORD dwValue = 0;
    dwSize = sizeof dwValue;
    // A null name reads the key's default value, which was stored above under the empty name.
    EXPECT_EQ(RegQueryValueExW(hKey, nullptr, nullptr, &dwType, reinterpret_cast<BYTE*>(&dwValue), &dwSize),
              ERROR_SUCCESS);
    EXPECT_EQ(dwType, REG_DWORD);
    EXPECT_EQ(dwValue, 0x1234u);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    // Closing twice must be noticed, so the first close has to make the handle invalid.
    EXPECT_EQ(RegCloseKey(hKey), static_cast<LSTATUS>(ERROR_INVALID_HANDLE));
}

TEST_F(RegistryTest, EnumeratesSubKeysInNameOrderWithParentsImplied)
{
    // The keys are created out of order, and SOFTWARE and Maxon are never created on their own, so
    // the checks below prove both the sorting and the implied parents.
    for (const wchar_t* pszName : {L"ZBrush 2024", L"alpha", L"ZBrush 2021", L"Beta"})
        win32::CreateRegistryKey(HKEY_LOCAL_MACHINE, RegistryView::k64, std::wstring(L"SOFTWARE\\Maxon\\") + pszName);
    // The order ignores case: a plain character comparison would put "Beta" before "alpha".
    EXPECT_EQ(SubKeys(KEY_WOW64_64KEY, L"SOFTWARE\\Maxon"),
              (std::vector<std::wstring>{L"alpha", L"Beta", L"ZBrush 2021", L"ZBrush 2024"}));
    EXPECT_EQ(SubKeys(KEY_WOW64_64KEY, L"SOFTWARE"), (std::vector<std::wstring>{L"Maxon"}));
    EXPECT_TRUE(SubKeys(KEY_WOW64_32KEY, L"SOFTWARE").empty());

    wchar_t szName[4];
    DWORD cchName = 4;
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Maxon", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    // Index 2 is "ZBrush 2021", whose 11 characters and terminator do not fit into a buffer of 4.
    EXPECT_EQ(RegEnumKeyExW(hKey, 2, szName, &cchName, nullptr, nullptr, nullptr, nullptr),
              static_cast<LSTATUS>(ERROR_MORE_DATA));
    // An opened key serves as root for a further open, in its own view.
    HKEY hSub = nullptr;
    EXPECT_EQ(RegOpenKeyExW(hKey, L"alpha", 0, KEY_READ, &hSub), ERROR_SUCCESS);
    RegCloseKey(hSub);
    RegCloseKey(hKey);
}

// An open that fails is logged as well, and its result is part of the record.
TEST_F(RegistryTest, OpensAreRecordedWithTheirAccess)
{
    HKEY hKey = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Nowhere", 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &hKey),
              static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    const std::vector<win32::CallRecord> kCalls = win32::GetCallLog();
    ASSERT_EQ(kCalls.size(), 1u);
    EXPECT_EQ(kCalls[0].strFunction, L"RegOpenKeyExW");
    EXPECT_EQ(kCalls[0].strPath, L"Nowhere");
    // The numbers for root and access are hexadecimal: KEY_QUERY_VALUE is 1 and KEY_WOW64_32KEY is
    // 200, which gives 201. HKEY_LOCAL_MACHINE is 80000002, and result 2 is ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(kCalls[0].strDetail, L"root 80000002 access 201 result 2");
}

// Adds a folder of its own to the registry fixture; the folder and the files in it go away with
// the test.
class RegistryFileTest : public RegistryTest
{
protected:
    std::string File(const char* pszName) const { return m_kFolder.filePath(pszName).toStdString(); }

    // Writes the bytes unchanged, with no text mode, so line ends and invalid characters reach the
    // loader just as a test spells them. The file is closed, and so flushed, when kFile goes out
    // of scope.
    void Write(const std::string& strPath, const QByteArray& kContent) const
    {
        QFile kFile(QString::fromStdString(strPath));
        ASSERT_TRUE(kFile.open(QIODevice::WriteOnly));
        kFile.write(kContent);
    }

private:
    QTemporaryDir m_kFolder;
};

// One sample of each form the file knows: a view and root in the section line, a string that ends
// in a backslash, a hexadecimal number, "@" for the default value, and a section without values
// that still creates its key.
const QByteArray kValidFile = "[64:HKEY_LOCAL_MACHINE\\SOFTWARE\\Maxon\\ZBrush 2024]\n"
                              "Location = sz:C:\\Program Files\\Maxon ZBrush 2024\\\n"
                              "Count = dword:0000001f\n"
                              "@ = sz:default\n"
                              "[32:HKEY_CURRENT_USER\\Empty]\n";

TEST_F(RegistryFileTest, LoadsAndSavesKeysAndValues)
{
    Write(File("in.ini"), kValidFile);
    ASSERT_TRUE(win32::LoadRegistryFile(File("in.ini")));
    EXPECT_EQ(Read(KEY_WOW64_64KEY, L"SOFTWARE\\Maxon\\ZBrush 2024", L"Location"),
              L"C:\\Program Files\\Maxon ZBrush 2024\\");
    EXPECT_EQ(Read(KEY_WOW64_64KEY, L"SOFTWARE\\Maxon\\ZBrush 2024", L""), L"default");
    // Read returns text for REG_SZ alone, so type 4, REG_DWORD, shows that the number was not
    // loaded as a string.
    EXPECT_EQ(Read(KEY_WOW64_64KEY, L"SOFTWARE\\Maxon\\ZBrush 2024", L"Count"), L"<type 4>");
    HKEY hKey = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Empty", 0, KEY_READ | KEY_WOW64_32KEY, &hKey), ERROR_SUCCESS);
    RegCloseKey(hKey);

    // Saved and loaded again, the registry answers the same.
    win32::SetRegistryString(HKEY_LOCAL_MACHINE, RegistryView::k32, L"X", L"Text", L" blanks \u00e9 ");
    ASSERT_TRUE(win32::SaveRegistryFile(File("out.ini")));
    // Without this, the checks below could be answered by what was in the store before the load.
    win32::ClearRegistry();
    ASSERT_TRUE(win32::LoadRegistryFile(File("out.ini")));
    EXPECT_EQ(Read(KEY_WOW64_32KEY, L"X", L"Text"), L" blanks \u00e9 ");
    EXPECT_EQ(Read(KEY_WOW64_64KEY, L"SOFTWARE\\Maxon\\ZBrush 2024", L"Location"),
              L"C:\\Program Files\\Maxon ZBrush 2024\\");
    EXPECT_EQ(SubKeys(KEY_WOW64_64KEY, L"SOFTWARE\\Maxon"), (std::vector<std::wstring>{L"ZBrush 2024"}));
}

TEST_F(RegistryFileTest, LoadsAFileWrittenOnWindows)
{
    // The file begins with a UTF-8 byte order mark and ends its lines with CR LF; neither may end
    // up in a key name or value. "Pair" is split at the first equals sign, so its value keeps the
    // second.
    Write(File("crlf.ini"), "\xEF\xBB\xBF[64:HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestaran\\Figmora\\4.0]\r\n"
                            "Main Program = sz:C:\\Figmora\\Figmora.exe\r\n"
                            "Pair = sz:a=b\r\n");
    ASSERT_TRUE(win32::LoadRegistryFile(File("crlf.ini")));
    EXPECT_EQ(Read(KEY_WOW64_64KEY, L"SOFTWARE\\Kestaran\\Figmora\\4.0", L"Main Program"), L"C:\\Figmora\\Figmora.exe");
    EXPECT_EQ(Read(KEY_WOW64_64KEY, L"SOFTWARE\\Kestaran\\Figmora\\4.0", L"Pair"), L"a=b");
}

TEST_F(RegistryFileTest, LoadsTheFileTheSettingNames)
{
    ::unsetenv(win32::kRegistryFileSetting);
    EXPECT_FALSE(win32::LoadRegistryFromSetting());
    Write(File("set.ini"), kValidFile);
    ::setenv(win32::kRegistryFileSetting, File("set.ini").c_str(), 1);
    EXPECT_TRUE(win32::LoadRegistryFromSetting());
    ::unsetenv(win32::kRegistryFileSetting);
    EXPECT_EQ(Read(0, L"SOFTWARE\\Maxon\\ZBrush 2024", L"@"), L"<error 2>")
        << "\"@\" names the default value in the file only";
    EXPECT_EQ(Read(0, L"SOFTWARE\\Maxon\\ZBrush 2024", nullptr), L"default");
}

TEST_F(RegistryFileTest, RefusesValuesTheFileCannotHold)
{
    // Type 3 is REG_BINARY. The file has forms for strings and numbers, so the save fails as a
    // whole instead of dropping the value.
    win32::SetRegistryValue(HKEY_LOCAL_MACHINE, RegistryView::k64, L"K", L"Binary", 3, {1, 2});
    EXPECT_FALSE(win32::SaveRegistryFile(File("out.ini")));
}

// Names the text file would split or trim are refused when the key is created, and
// nothing above them is created either; the file keeps every name it holds.
TEST_F(RegistryFileTest, RefusesKeyNamesTheFileCannotKeep)
{
    const wchar_t* const kRefused[] = {L"Line\nBreak", L"Carriage\rReturn", L" Leading", L"Trailing ", L"Tab\t",
                                       L"\tTab"};
    for (const wchar_t* pszName : kRefused) {
        SCOPED_TRACE(QString::fromWCharArray(pszName).toStdString());
        win32::ClearRegistry();
        // The bad name is tried as the last part of a path here and as the first part in the next
        // call, so the position makes no difference.
        EXPECT_FALSE(win32::CreateRegistryKey(HKEY_LOCAL_MACHINE, RegistryView::k64, L"New\\" + std::wstring(pszName)));
        EXPECT_FALSE(win32::SetRegistryString(HKEY_LOCAL_MACHINE, RegistryView::k64, std::wstring(pszName) + L"\\Below",
                                              L"V", L"x"));
        HKEY hKey = nullptr;
        // Opening the parent shows that the path was checked before its first part was created.
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"New", 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
        // A value name the file cannot keep stops the save.
        ASSERT_TRUE(win32::SetRegistryString(HKEY_LOCAL_MACHINE, RegistryView::k64, L"K", pszName, L"x"));
        EXPECT_FALSE(win32::SaveRegistryFile(File("out.ini")));
    }
    // The last value name from the loop is still in the store and would stop the save below.
    win32::ClearRegistry();
    // Blanks inside a name are kept; the rule concerns those at either end.
    ASSERT_TRUE(win32::CreateRegistryKey(HKEY_LOCAL_MACHINE, RegistryView::k64, L"In ner\\Ke y"));
    ASSERT_TRUE(win32::SaveRegistryFile(File("out.ini")));
    ASSERT_TRUE(win32::LoadRegistryFile(File("out.ini")));
    EXPECT_EQ(SubKeys(KEY_WOW64_64KEY, L"In ner"), (std::vector<std::wstring>{L"Ke y"}));
    // "A " ends in a blank in the middle of the path, so the loader has to check each part, not
    // the whole line.
    Write(File("blank.ini"), "[64:HKEY_LOCAL_MACHINE\\A \\B]\n");
    EXPECT_FALSE(win32::LoadRegistryFile(File("blank.ini")));
}

// Runs the malformed files first and then the truncations through one loop, where the index tells
// them apart: with ten cases, indexes 0 to 9 must be refused, and from 10 on, beginning with the
// empty file, loading is allowed.
TEST_F(RegistryFileTest, MalformedFilesLeaveTheRegistryUnchanged)
{
    static const char kGarbage[] = "[64:\x01\xff\x7f]\n\xfe=\x80";
    // The length is given because the bytes are not text; sizeof minus 1 leaves out the
    // terminator.
    const std::vector<std::pair<const char*, QByteArray>> kCases = {
        {"unknown view", "[48:HKEY_LOCAL_MACHINE\\A]\n"},
        {"no view", "[HKEY_LOCAL_MACHINE\\A]\n"},
        {"unknown root", "[64:HKEY_NOWHERE\\A]\n"},
        {"empty key name", "[64:HKEY_LOCAL_MACHINE\\A\\\\B]\n"},
        {"unknown type", "[64:HKEY_LOCAL_MACHINE\\A]\nV = bin:00\n"},
        {"value without type", "[64:HKEY_LOCAL_MACHINE\\A]\nV = text\n"},
        {"bad number", "[64:HKEY_LOCAL_MACHINE\\A]\nV = dword:12x\n"},
        {"number too long", "[64:HKEY_LOCAL_MACHINE\\A]\nV = dword:123456789\n"},
        {"empty number", "[64:HKEY_LOCAL_MACHINE\\A]\nV = dword:\n"},
        {"binary garbage", QByteArray(kGarbage, sizeof kGarbage - 1)},
    };
    std::vector<QByteArray> kInputs;
    for (const auto& [pszName, kContent] : kCases)
        kInputs.push_back(kContent);
    // Every truncation of a valid file either loads or is refused, never more.
    for (int n = 0; n < kValidFile.size(); ++n)
        kInputs.push_back(kValidFile.left(n));

    for (size_t i = 0; i < kInputs.size(); ++i) {
        SCOPED_TRACE(i < kCases.size() ? kCases[i].first : "truncation");
        win32::ClearRegistry();
        // A marker value that the inputs do not contain; finding it after a refused load shows
        // that nothing was cleared or half loaded.
        win32::SetRegistryString(HKEY_LOCAL_MACHINE, RegistryView::k64, L"Keep", L"V", L"kept");
        Write(File("bad.ini"), kInputs[i]);
        if (!win32::LoadRegistryFile(File("bad.ini")))
            EXPECT_EQ(Read(KEY_WOW64_64KEY, L"Keep", L"V"), L"kept");
        else
            EXPECT_GE(i, kCases.size()) << "a malformed file was accepted";
    }
    EXPECT_FALSE(win32::LoadRegistryFile(File("missing.ini")));
}

} // namespace
