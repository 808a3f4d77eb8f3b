#pragma once

// Taking paths apart. Backslash and slash both separate; every search is an exact
// character comparison scanning from the end. Nothing here touches the file system.

#include <string>

// The text with every slash replaced by a backslash.
std::string ToBackslashA(std::string strPath);
std::wstring ToBackslash(std::wstring strPath);

// The text without its last character when that is a separator (only one is removed).
std::wstring RemoveTrailingSlash(std::wstring strPath);

// The text with a backslash appended unless it ends with a separator; empty stays empty.
std::wstring AddTrailingBackslash(std::wstring strPath);

// Whether the text ends with a separator ("\" or "/"); false for empty text.
bool EndsWithSeparator(const std::wstring& strPath);

// The text after the last separator (empty when the path ends with one); the whole
// text when there is no separator.
std::wstring GetFileName(std::wstring strPath);

// GetFileName, cut before the last "." of the name ("a.tar.gz" gives "a.tar",
// ".cfg" gives "").
std::wstring GetFileTitle(std::wstring strPath);

// The text after the last "." anywhere in the text, separators not considered
// ("X:\x.y\file" gives "y\file"); empty without a "." or when it is last.
// With bLowerCase the extension is lower-cased in the classic locale.
std::string GetFileExtensionA(std::string strPath);
std::wstring GetFileExtension(std::wstring strPath, bool bLowerCase);

// The text before the last separator once one trailing separator is dropped
// ("X:\A\B\" gives "X:\A"); empty when no separator is left ("X:\", "f.txt").
std::wstring GetParentFolder(std::wstring strPath);

// The folder a path names: empty without a separator; the text before the last
// separator when the path ends with one or has a "." after it (names a file);
// otherwise the whole path ("X:\A.old\B" stays as it is).
std::wstring GetFolderPart(std::wstring strPath);
