/*
 * Checks a JSON document class that can be filled through its root object or by parsing text, and
 * that is written out as text or to a file. Successive parses add members to the same root, but a
 * failed parse empties the document, including what it held before. Integer arrays are read
 * leniently: unsuitable elements become 0, and numbers out of range are clamped. The closing tests
 * feed cut-off and overlong text to show that only a complete object is accepted.
 */
#include "foundation/KTJson.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <string>
#include <vector>

namespace {

// Uses EXPECT and not ASSERT because ASSERT cannot be used in a function that returns a value.
std::string Text(const KT::CKTJson& kDocument)
{
    std::string strText;
    EXPECT_EQ(KTS_OK, kDocument.ToString(strText));
    return strText;
}

// A missing key or a value that is no array still gives KTS_OK, with an empty list. The 99 put in
// first would remain visible if the read did not clear the list.
std::vector<int> Ints(const KT::CKTJson& kDocument, const std::string& strKey)
{
    KT::CArrayList<int> kList;
    (void)kList.Add(99); // emptied first
    EXPECT_EQ(KTS_OK, kDocument.ReadIntArray(strKey, kList));
    return {kList.begin(), kList.end()};
}

TEST(KTJson, NewDocumentIsEmpty)
{
    KT::CKTJson kDocument;
    EXPECT_EQ("{}", Text(kDocument));
    EXPECT_TRUE(kDocument.GetLastError().empty());
}

// Indexing creates members that are not there yet, so one assignment builds mesh, Body and udim.
// The output keeps the order of insertion: mesh stays ahead of detailLayer, which sorting by name
// would reverse.
TEST(KTJson, WritesWhatTheCallerSet)
{
    KT::CKTJson kDocument;
    json::Object& kRoot = kDocument.GetRoot();
    json::Array kStrengths;
    kStrengths.Insert(json::Number(0.5));
    kRoot["mesh"]["Body"]["udim"] = json::Boolean(false);
    kRoot["mesh"]["Body"]["displacement_strength"] = kStrengths;
    kRoot["detailLayer"] = json::Boolean(true);
    EXPECT_EQ("{\n\t\"mesh\" : {\n\t\t\"Body\" : {\n\t\t\t\"udim\" : false,\n\t\t\t\"displacement_strength\" : [\n"
              "\t\t\t\t0.5\n\t\t\t]\n\t\t}\n\t},\n\t\"detailLayer\" : true\n}",
              Text(kDocument));
}

TEST(KTJson, SaveFileWritesExactlyTheText)
{
    QTemporaryDir kFolder;
    ASSERT_TRUE(kFolder.isValid());
    const QString strPath = kFolder.filePath(QStringLiteral("GoZ.json"));
    KT::CKTJson kDocument;
    ASSERT_EQ(KTS_OK, kDocument.SaveFile(strPath.toStdWString()));
    QFile kFile(strPath);
    ASSERT_TRUE(kFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("{}"), kFile.readAll()) << "two bytes, no NUL, no byte-order mark";
    // Closed so that the same QFile can be opened again after the second save.
    kFile.close();

    // The line break inside the value must be written as the two characters \n, and the number 1
    // without a decimal part.
    kDocument.GetRoot()["a"] = json::String("x\ny");
    kDocument.GetRoot()["b"] = json::Number(1);
    ASSERT_EQ(KTS_OK, kDocument.SaveFile(strPath.toStdWString())) << "truncates the earlier file";
    ASSERT_TRUE(kFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("{\n\t\"a\" : \"x\\ny\",\n\t\"b\" : 1\n}"), kFile.readAll());
}

// Saving does not create missing folders.
TEST(KTJson, SaveFileIntoAMissingFolderFails)
{
    QTemporaryDir kFolder;
    ASSERT_TRUE(kFolder.isValid());
    KT::CKTJson kDocument;
    EXPECT_EQ(KTE_IOFAIL, kDocument.SaveFile(kFolder.filePath(QStringLiteral("missing/GoZ.json")).toStdWString()));
}

TEST(KTJson, ParseFailuresGiveInvalidDataAndLeaveTheDocumentEmpty)
{
    struct Case
    {
        const char* pszName;
        std::string strText;
    };
    const std::vector<Case> kCases = {
        {"further token", "{\"a\": 1} 2"},
        {"duplicate name", "{\"a\": 1, \"a\": 1}"},
        {"unterminated string", "{\"a\": \"x"},
        {"not an object", "[1]"},
        {"failure after good members", "{\"a\": 1, \"b\": [1, 2, }"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        KT::CKTJson kDocument;
        // Set by hand before the parse, to show that a failure also drops members that did not
        // come from the parsed text.
        kDocument.GetRoot()["kept before"] = json::Number(1);
        EXPECT_EQ(KTE_INVALIDDATA, kDocument.ParseString(c.strText));
        EXPECT_FALSE(kDocument.GetLastError().empty());
        EXPECT_EQ("{}", Text(kDocument));
        // In the last case "a" was read correctly before the error in "b", and even so it must not
        // remain.
        EXPECT_TRUE(Ints(kDocument, "a").empty());
    }
}

// Members of the second text are appended after those of the first. This works only while the
// names differ.
TEST(KTJson, ParseAddsToTheMembersThere)
{
    KT::CKTJson kDocument;
    ASSERT_EQ(KTS_OK, kDocument.ParseString("{\"a\": 1, \"b\": 2}"));
    ASSERT_EQ(KTS_OK, kDocument.ParseString("{\"c\": 3, \"d\": 4}"));
    EXPECT_EQ("{\n\t\"a\" : 1,\n\t\"b\" : 2,\n\t\"c\" : 3,\n\t\"d\" : 4\n}", Text(kDocument));
    EXPECT_TRUE(kDocument.GetLastError().empty());
}

// A second parse that repeats a name the document holds is a reader error, as a name
// used twice in one text is.
TEST(KTJson, ANameParsedTwiceIsAReaderError)
{
    // The first text brings a new name before the repeated one, and the second repeats it with
    // another type of value. Neither is merged or overwritten.
    for (const char* pszSecond : {"{\"c\": 3, \"a\": 4}", "{\"a\": {}}"}) {
        SCOPED_TRACE(pszSecond);
        KT::CKTJson kDocument;
        ASSERT_EQ(KTS_OK, kDocument.ParseString("{\"a\": 1, \"b\": 2}"));
        EXPECT_EQ(KTE_INVALIDDATA, kDocument.ParseString(pszSecond));
        EXPECT_EQ("{}", Text(kDocument));
        EXPECT_EQ(kDocument.GetLastError(), "duplicate member name \"a\"");
    }
}

TEST(KTJson, ReadIntArray)
{
    KT::CKTJson kDocument;
    ASSERT_EQ(KTS_OK, kDocument.ParseString("{\"v\": [1.9, -1.9, \"x\", null, 3e10, -3e10, 2147483647], \"n\": 5,"
                                            " \"e\": []}"));
    // Fractions are cut toward zero, so 1.9 gives 1 and -1.9 gives -1. The string and the null
    // become 0 and keep their places, so positions still match the source. 3e10 exceeds 2147483647
    // and is clamped to INT_MAX, -3e10 to INT_MIN.
    EXPECT_EQ((std::vector<int>{1, -1, 0, 0, INT_MAX, INT_MIN, INT_MAX}), Ints(kDocument, "v"));
    EXPECT_TRUE(Ints(kDocument, "missing").empty());
    EXPECT_TRUE(Ints(kDocument, "n").empty()) << "not an array";
    EXPECT_TRUE(Ints(kDocument, "e").empty());
}

TEST(KTJson, NumbersBeyondTheRangeOfDoubleAndInt)
{
    // Numbers that overflow a double are refused by the reader; the others read, and
    // the integer read clamps them to the int range.
    for (const char* pszNumber : {"1e400", "-1e400"}) {
        SCOPED_TRACE(pszNumber);
        KT::CKTJson kDocument;
        EXPECT_EQ(KTE_INVALIDDATA, kDocument.ParseString(std::string("{\"v\": [") + pszNumber + "]}"));
        EXPECT_EQ("{}", Text(kDocument));
    }
    KT::CKTJson kDocument;
    // 1e-400 is too small for a double and reads as 0 instead of being refused. The second number
    // is 2 to the power of 64 and the third is one below the smallest signed 64-bit integer, so
    // neither fits a 64-bit type of its sign.
    ASSERT_EQ(KTS_OK, kDocument.ParseString("{\"v\": [1e-400, 18446744073709551616, -9223372036854775809, 1e300]}"));
    EXPECT_EQ((std::vector<int>{0, INT_MAX, INT_MIN, INT_MAX}), Ints(kDocument, "v"));
}

TEST(KTJson, HostileInputNeverCrashes)
{
    const std::string strValid =
        "{\"CurrentVersion\": [2, 0, 1], \"MinVersionRequired\": [1], \"BetaZBrushVersion\": [\"2025.1\"],"
        " \"MaxZBrushVersion\": \"2026\", \"MinZBrushVersion\": \"2021\"}";
    {
        // The full text must parse first; otherwise the failures below would say nothing about the
        // cutting.
        KT::CKTJson kDocument;
        ASSERT_EQ(KTS_OK, kDocument.ParseString(strValid));
    }
    // The closing brace is the last character, so each shorter prefix is incomplete, from the
    // empty text at n = 0 up to the one lacking only that brace.
    for (size_t n = 0; n < strValid.size(); ++n) {
        SCOPED_TRACE(n);
        KT::CKTJson kDocument;
        EXPECT_EQ(KTE_INVALIDDATA, kDocument.ParseString(strValid.substr(0, n)));
        EXPECT_EQ("{}", Text(kDocument));
    }
    // Anything but blanks after the object is an error, even when it would be valid JSON by
    // itself, such as {} or 0.
    for (const char* pszTrailing : {"x", "}", ",", "{}", "\"\"", "0"}) {
        SCOPED_TRACE(pszTrailing);
        KT::CKTJson kDocument;
        EXPECT_EQ(KTE_INVALIDDATA, kDocument.ParseString(strValid + pszTrailing));
    }
    KT::CKTJson kDocument;
    EXPECT_EQ(KTS_OK, kDocument.ParseString(strValid + " \r\n\t")) << "trailing blanks are not tokens";
}

} // namespace
