/*
 * Checks helpers that split and adjust Windows paths as plain text, most of them through tables of
 * a case name, an input and the expected output. Backslash and slash both count as separators, and
 * apart from ToBackslash the helpers return the separators they keep unchanged. The tables
 * concentrate on the borders: empty text, bare names, drive roots, trailing separators, and dots
 * in folder names.
 */
#include "foundation/PathUtils.h"

#include <gtest/gtest.h>

#include "foundation/TextCases.h"

#include <string>
#include <vector>

namespace {

TEST(PathUtils, ToBackslash)
{
    EXPECT_EQ(L"C:\\a\\b\\c", ToBackslash(L"C:/a\\b/c"));
    EXPECT_EQ("C:\\a\\b\\c", ToBackslashA("C:/a\\b/c"));
}

// Removal drops at most one separator, so X:\A\/ keeps its backslash. Adding accepts either kind
// as already present and leaves empty text empty, since a lone backslash would mean the root of
// the current drive.
TEST(PathUtils, TrailingSeparators)
{
    CheckTextCases(RemoveTrailingSlash, {
                                            {"backslash", L"X:\\A\\", L"X:\\A"},
                                            {"slash", L"X:/A/", L"X:/A"},
                                            {"only one of two", L"X:\\A\\/", L"X:\\A\\"},
                                            {"none", L"X:\\A", L"X:\\A"},
                                            {"empty", L"", L""},
                                        });
    CheckTextCases(AddTrailingBackslash, {
                                             {"added", L"X:\\A", L"X:\\A\\"},
                                             {"slash already", L"X:/A/", L"X:/A/"},
                                             {"backslash already", L"X:\\A\\", L"X:\\A\\"},
                                             {"empty stays empty", L"", L""},
                                         });
}

// The name is whatever follows the last separator, which is nothing for X:\A\.
TEST(PathUtils, FileNameAndTitle)
{
    CheckTextCases(GetFileName, {
                                    {"mixed separators", L"X:\\A/B\\f.txt", L"f.txt"},
                                    {"slash last", L"X:\\A\\B/f.txt", L"f.txt"},
                                    {"ends with separator", L"X:\\A\\", L""},
                                    {"no separator", L"f.txt", L"f.txt"},
                                    {"non-ASCII", L"X:\\K\u00F6rper\\\u65E5\u672C.obj", L"\u65E5\u672C.obj"},
                                });
    // The title is the file name cut at its last dot: a.tar.gz gives a.tar, and .cfg gives empty
    // text. The folder is removed first, so the dot in A.old does not count.
    CheckTextCases(GetFileTitle, {
                                     {"two dots", L"X:\\A\\a.tar.gz", L"a.tar"},
                                     {"dot file", L"X:/A/.cfg", L""},
                                     {"dot in folder only", L"X:\\A.old\\B", L"B"},
                                     {"no extension", L"name", L"name"},
                                 });
}

// The last dot is searched in the whole path and not just in the file name. X:\x.y\file therefore
// gives y\file, unlike GetFileTitle, which ignores dots in folders. The dot itself is not part of
// the result.
TEST(PathUtils, FileExtension)
{
    struct Case
    {
        const char* pszName;
        std::wstring strPath;
        bool bLower;
        std::wstring strExpected;
    };
    const std::vector<Case> kCases = {
        {"last dot anywhere", L"X:\\x.y\\file", false, L"y\\file"},
        {"dot last", L"file.", false, L""},
        {"no dot", L"X:\\file", false, L""},
        {"lower case asked", L"IMG.PNG", true, L"png"},
        {"case kept", L"IMG.PNG", false, L"PNG"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.strExpected, GetFileExtension(c.strPath, c.bLower));
    }
    // The narrow variant follows the same last-dot rule.
    EXPECT_EQ("gz", GetFileExtensionA("X:/a.tar.gz"));
    EXPECT_EQ("", GetFileExtensionA("file."));
    EXPECT_EQ("y/file", GetFileExtensionA("X:/x.y/file"));
}

TEST(PathUtils, ParentFolder)
{
    CheckTextCases(GetParentFolder, {
                                        {"trailing separator dropped first", L"X:\\A\\B\\", L"X:\\A"},
                                        {"file", L"X:\\A\\B\\f.txt", L"X:\\A\\B"},
                                        {"drive root", L"X:\\", L""},
                                        {"bare name", L"f.txt", L""},
                                        {"mixed separators", L"X:/A\\B/f.txt", L"X:/A\\B"},
                                        {"empty", L"", L""},
                                    });
}

// Unlike GetParentFolder, this keeps the last name when it looks like a folder: X:\A\B stays
// whole, while the dot in f.txt marks a file and the name is cut off. A dot in an earlier folder
// has no effect, and a bare file name leaves nothing.
TEST(PathUtils, FolderPart)
{
    CheckTextCases(GetFolderPart, {
                                      {"folder", L"X:\\A\\B", L"X:\\A\\B"},
                                      {"trailing separator", L"X:\\A\\B\\", L"X:\\A\\B"},
                                      {"file", L"X:\\A\\B\\f.txt", L"X:\\A\\B"},
                                      {"dot in an earlier folder", L"X:\\A.old\\B", L"X:\\A.old\\B"},
                                      {"bare name", L"f.txt", L""},
                                      {"mixed separators, file", L"X:/A\\B/f.txt", L"X:/A\\B"},
                                      {"slash last", L"X:\\A/B/", L"X:\\A/B"},
                                  });
}

} // namespace
