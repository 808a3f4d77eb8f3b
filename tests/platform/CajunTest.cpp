/*
 * Pins down the JSON elements, writer and reader by exact text and by the state they leave behind.
 * Writer tests build an object in memory and compare its bytes through Write(), often with
 * Single() supplying the one-member root. Reader tests parse text and check either the elements
 * or, for refused input, that an error is set and the root is empty. One test joins the two by
 * writing, reading and writing again.
 */
#include "cajun/Elements.h"
#include "cajun/Reader.h"
#include "cajun/Writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Write(const json::Object& kRoot)
{
    // Starting with text in the string shows that the writer replaces its contents; appending
    // would make each expected text fail.
    std::string strText = "left over";
    json::Writer::Write(kRoot, strText);
    return strText;
}

// A root object holding one member "v" with the element.
json::Object Single(json::UnknownElement kElement)
{
    json::Object kRoot;
    kRoot["v"] = std::move(kElement);
    return kRoot;
}

TEST(CajunWriter, ExactBytes)
{
    json::Object kNested;
    kNested["empty array"] = json::Array();
    kNested["empty object"] = json::Object();
    json::Array kNumbers;
    kNumbers.Insert(json::Number(1));
    kNumbers.Insert(json::Boolean(false));
    kNumbers.Insert(json::Null());
    kNested["list"] = kNumbers;

    struct Case
    {
        const char* pszName;
        json::Object kRoot;
        std::string strExpected;
    };
    // Each level of nesting adds one tab, and members and array elements stand on their own lines.
    // Empty arrays and objects stay on one line as [] and {}, even inside other elements.
    const std::vector<Case> kCases = {
        {"empty document", json::Object(), "{}"},
        {"one number", Single(json::Number(1)), "{\n\t\"v\" : 1\n}"},
        {"nested", Single(kNested),
         "{\n\t\"v\" : {\n\t\t\"empty array\" : [],\n\t\t\"empty object\" : {},\n\t\t\"list\" : [\n"
         "\t\t\t1,\n\t\t\tfalse,\n\t\t\tnull\n\t\t]\n\t}\n}"},
        {"true", Single(json::Boolean(true)), "{\n\t\"v\" : true\n}"},
        {"null", Single(json::Null()), "{\n\t\"v\" : null\n}"},
        {"string", Single(json::String("a b")), "{\n\t\"v\" : \"a b\"\n}"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.strExpected, Write(c.kRoot));
    }
}

TEST(CajunWriter, MembersKeepTheOrderOfFirstSetting)
{
    json::Object kRoot;
    kRoot["b"] = json::Number(1);
    kRoot["a"] = json::Number(2);
    // Setting "b" again changes its value but not its place, so the text has b : 3 before a : 2.
    kRoot["b"] = json::Number(3);
    EXPECT_EQ("{\n\t\"b\" : 3,\n\t\"a\" : 2\n}", Write(kRoot));
}

TEST(CajunWriter, NumbersWithTwentySignificantDigits)
{
    struct Case
    {
        double dValue;
        const char* pszExpected;
    };
    // Twenty digits are more than a double needs, so 0.1 shows the binary value behind it, while
    // 0.5 is exact and gets no trailing zeros. 1e19 has twenty digits and is written out; 1e20 has
    // twenty-one and takes an exponent. At the small end the exponent starts between 0.0001 and
    // 0.00001. JSON has no infinity or NaN, so both become null.
    const std::vector<Case> kCases = {
        {1, "1"},
        {0.5, "0.5"},
        {0.1, "0.10000000000000000555"},
        {1e21, "1e+21"},
        {1e19, "10000000000000000000"},
        {1e20, "1e+20"},
        {0.0001, "0.00010000000000000000479"},
        {0.00001, "1.0000000000000000818e-05"},
        {-2.5, "-2.5"},
        {0.0099999997764825821, "0.0099999997764825820923"}, // a float widened
        {std::numeric_limits<double>::infinity(), "null"},
        {std::nan(""), "null"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszExpected);
        EXPECT_EQ(std::string("{\n\t\"v\" : ") + c.pszExpected + "\n}", Write(Single(json::Number(c.dValue))));
    }
}

TEST(CajunWriter, EscapesStringsAndNamesAlike)
{
    struct Case
    {
        const char* pszName;
        std::string strText;
        std::string strEscaped;
    };
    // Where the text contains a NUL, the length is given to std::string, since a plain literal
    // would end at it.
    const std::vector<Case> kCases = {
        {"line feed and quote", "a\n\"b\"", "a\\n\\\"b\\\""},
        {"seven short escapes", "\b\t\n\f\r\"\\", "\\b\\t\\n\\f\\r\\\"\\\\"},
        {"other control characters", std::string("\x01\x1f\0", 3), "\\u0001\\u001f\\u0000"},
        {"slash and delete unchanged", "/\x7f", "/\x7f"},
        {"non-ASCII bytes unchanged", "K\xC3\xB6rper \xE6\x97\xA5", "K\xC3\xB6rper \xE6\x97\xA5"},
        {"ordinary name unchanged", "Body_01.GoZ", "Body_01.GoZ"},
    };
    // Each text is written once as a value and once as a member name, because both must be escaped
    // by the same rules.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ("{\n\t\"v\" : \"" + c.strEscaped + "\"\n}", Write(Single(json::String(c.strText))));
        json::Object kNamed;
        kNamed[c.strText] = json::Number(0);
        EXPECT_EQ("{\n\t\"" + c.strEscaped + "\" : 0\n}", Write(kNamed));
    }
}

TEST(CajunWriter, WrittenTextReadsBackTheSame)
{
    json::Object kRoot;
    // Indexing a new member with a further name turns it into an object, so "inner" needs no
    // object made beforehand.
    kRoot["na\"me\x02"]["inner"] = json::String(std::string("x\x01y\n", 4));
    kRoot["n"] = json::Number(0.1);
    json::Array kArray;
    kArray.Insert(json::Number(-3));
    kArray.Insert(json::Object());
    kRoot["a"] = kArray;
    const std::string strText = Write(kRoot);
    json::Object kRead;
    std::string strError;
    ASSERT_TRUE(json::Reader::Read(kRead, strText, strError)) << strError;
    // Equal text after the second writing shows that order, kinds and escapes survived the
    // reading.
    EXPECT_EQ(strText, Write(kRead));
    // Exact comparison is right here: twenty significant digits identify a double uniquely, so
    // reading must give back the same value.
    EXPECT_EQ(0.1, kRead["n"].As<json::Number>()->Value());
}

TEST(CajunElements, AccessAndKinds)
{
    json::Object kRoot;
    kRoot["mesh"]["Body"]["udim"] = json::Boolean(true);
    // The const reference selects the lookup that cannot insert. Through kRoot itself, asking for
    // "missing" could add a member and spoil the size check below.
    const json::Object& kConst = kRoot;
    const json::Object* pMesh = kConst["mesh"].As<json::Object>();
    ASSERT_NE(nullptr, pMesh);
    EXPECT_TRUE((*pMesh)["Body"]["udim"].Is<json::Boolean>());
    EXPECT_TRUE(kConst["missing"].Is<json::Null>());
    EXPECT_EQ(nullptr, kConst.Find("missing"));
    EXPECT_EQ(1u, kConst.Size()) << "const lookup inserts nothing";
    // As gives a null pointer when the element is of another kind, here an object asked for as an
    // array.
    EXPECT_EQ(nullptr, kConst["mesh"].As<json::Array>());
    // Insert refuses a name already present, unlike assignment through the brackets, so the size
    // grows only by "other".
    EXPECT_FALSE(kRoot.Insert("mesh", json::Null()));
    EXPECT_TRUE(kRoot.Insert("other", json::Null()));
    EXPECT_EQ(2u, kRoot.Size());
}

// The text is a std::string so that a case can hold a NUL as part of its input.
struct ReadCase
{
    const char* pszName;
    std::string strText;
};

TEST(CajunReader, ReadsObjectsWithTheirOrder)
{
    json::Object kRoot;
    std::string strError;
    ASSERT_TRUE(json::Reader::Read(kRoot, " {\"z\": 1, \"a\": [1.5, \"s\\u00e9\", true, null, {}]} \n", strError));
    EXPECT_TRUE(strError.empty());
    ASSERT_EQ(2u, kRoot.Size());
    // "z" comes first although "a" sorts before it: members keep the order of the text.
    EXPECT_EQ("z", kRoot.begin()->name);
    const json::Array* pArray = kRoot["a"].As<json::Array>();
    ASSERT_NE(nullptr, pArray);
    ASSERT_EQ(5u, pArray->Size());
    EXPECT_EQ(1.5, (*pArray)[0].As<json::Number>()->Value());
    EXPECT_EQ("s\xC3\xA9", (*pArray)[1].As<json::String>()->Value());
    EXPECT_TRUE((*pArray)[2].As<json::Boolean>()->Value());
    EXPECT_TRUE((*pArray)[3].Is<json::Null>());
    EXPECT_TRUE((*pArray)[4].Is<json::Object>());
}

TEST(CajunReader, RefusesWhatIsNotOneObject)
{
    // The 600 brackets of the "too deep" case are balanced, so the depth alone is the reason to
    // refuse it. The NUL case passes its length of 3, which keeps the NUL in the text.
    const std::vector<ReadCase> kCases = {
        {"empty text", ""},
        {"blanks only", "  \n"},
        {"trailing token", "{} 1"},
        {"second object", "{}{}"},
        {"trailing NUL", std::string("{}\0", 3)},
        {"duplicate name", "{\"a\": 1, \"a\": 2}"},
        {"duplicate name in a nested object", "{\"o\": {\"a\": 1, \"b\": 2, \"a\": 3}}"},
        {"unterminated string", "{\"a\": \"abc}"},
        {"top level array", "[1, 2]"},
        {"top level number", "42"},
        {"top level string", "\"x\""},
        {"missing colon", "{\"a\" 1}"},
        {"trailing comma", "{\"a\": 1,}"},
        {"single quotes", "{'a': 1}"},
        {"bare word", "{\"a\": yes}"},
        {"raw control character in a string", "{\"a\": \"x\x01y\"}"},
        {"ill-formed UTF-8 in a string", "{\"a\": \"\xC3\"}"},
        {"comment", "{/* c */}"},
        {"too deep", "{\"a\":" + std::string(600, '[') + std::string(600, ']') + "}"},
    };
    for (const ReadCase& c : kCases) {
        SCOPED_TRACE(c.pszName);
        json::Object kRoot;
        // A member from before the call shows that a failed read empties the root instead of
        // leaving old or half-read contents.
        kRoot["stale"] = json::Number(1);
        std::string strError;
        EXPECT_FALSE(json::Reader::Read(kRoot, c.strText, strError));
        EXPECT_FALSE(strError.empty());
        EXPECT_TRUE(kRoot.Empty());
    }
}

TEST(CajunReader, SameNameInDifferentObjectsIsFine)
{
    // Names must be unique only within one object; "a" may recur in a nested object and in a
    // sibling.
    json::Object kRoot;
    std::string strError;
    EXPECT_TRUE(json::Reader::Read(kRoot, "{\"a\": {\"a\": 1}, \"b\": {\"a\": 2}}", strError)) << strError;
}

TEST(CajunReader, EveryTruncationFailsCleanly)
{
    // The text mixes arrays, a nested object, literals, escapes and a signed number with an
    // exponent, so the cuts fall inside many kinds of token. It is first read whole, which proves
    // that the failures below come from the cut.
    const std::string strValid = "{\"CurrentVersion\": [1, 2, 3], \"Beta\": [\"2024\"], \"o\": {\"t\": true, \"n\": "
                                 "null, \"s\": \"a\\\"\\u00e9\"},"
                                 " \"x\": -1.5e3}";
    {
        json::Object kRoot;
        std::string strError;
        ASSERT_TRUE(json::Reader::Read(kRoot, strValid, strError)) << strError;
    }
    // The loop stops one byte short of the full text, so each prefix lacks at least the closing
    // brace and must be refused.
    for (size_t n = 0; n < strValid.size(); ++n) {
        SCOPED_TRACE(n);
        // A buffer of exactly n bytes, so that reading past its end is seen.
        std::unique_ptr<char[]> pBytes(new char[n == 0 ? 1 : n]);
        std::memcpy(pBytes.get(), strValid.data(), n);
        json::Object kRoot;
        std::string strError;
        // The buffer has no terminating NUL, so the reader has to respect the length of the view.
        EXPECT_FALSE(json::Reader::Read(kRoot, std::string_view(pBytes.get(), n), strError));
        EXPECT_FALSE(strError.empty());
        EXPECT_TRUE(kRoot.Empty());
    }
}

} // namespace
