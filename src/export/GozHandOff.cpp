/*
 * Exchanges text files with GoZ and starts the programs that act on them. A path from GoZ_Info.txt
 * is read as bytes, converted, and accepted only if it stays inside the application folder. The
 * writing side resolves its three paths and builds the whole object list in memory before it
 * touches a file, then writes the files and starts the programs that use them. The reading side
 * takes the same list apart again. Nothing is cached between calls, so what one call leaves for
 * the next is on disk.
 */
#include "export/GozHandOff.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/FileOperations.h"
#include "foundation/RegAgent.h"
#include "foundation/ScopeExit.h"
#include "foundation/StringUtils.h"
#include "foundation/Guarded.h"

#include "plugin/PublicFolder.h"

#include "win32/FileApi.h"
#include "win32/Process.h"

#include <QDebug>

#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

namespace {

constexpr size_t kInfoValueSize = 1024;
const wchar_t kInfoFile[] = L"GoZ_Info.txt";

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// The loop goes through unsigned char because std::isspace is undefined for negative values, which
// a plain char holds for bytes above 127.
bool HasWhiteSpace(const std::string& strLine)
{
    for (unsigned char c : strLine) {
        if (std::isspace(c))
            return true;
    }
    return false;
}

// Writes the bytes to a new file (mode as fopen's); false when it cannot be opened or
// fully written.
bool WriteTextFile(const std::wstring& strPath, const wchar_t* pszMode, const std::string& strText, bool& bOpened)
{
    FILE* pFile = nullptr;
    bOpened = _wfopen_s(&pFile, strPath.c_str(), pszMode) == 0 && pFile;
    if (!bOpened)
        return false;
    // The result is kept until after the close, so a short write still releases the file. fclose
    // flushes the buffer, so its failure counts as a failed write too.
    const bool bWritten = std::fwrite(strText.data(), 1, strText.size(), pFile) == strText.size();
    return std::fclose(pFile) == 0 && bWritten;
}

} // namespace

KT::Result ResolveInApplicationFolder(const std::wstring& strFolder, const std::wstring& strValue,
                                      std::wstring& strPath)
{
    if (!strValue.empty() && IsSeparator(strValue[0]))
        return KTE_INVALIDARG;
    if (strValue.find(L':') != std::wstring::npos)
        return KTE_INVALIDARG;
    // Depth counts the folders entered below strFolder and is tested at each "..", not at the end.
    // "a\..\b" runs 1, 0, 1 and passes; "..\a" drops to -1 at once and is refused, although it
    // would end at 0.
    int nDepth = 0;
    size_t nStart = 0;
    // With <= an empty value still makes one pass with an empty part, which changes no depth, so
    // it resolves to the folder itself.
    while (nStart <= strValue.size()) {
        size_t nEnd = nStart;
        while (nEnd < strValue.size() && !IsSeparator(strValue[nEnd]))
            ++nEnd;
        const std::wstring strPart = strValue.substr(nStart, nEnd - nStart);
        if (strPart == L"..") {
            if (--nDepth < 0)
                return KTE_INVALIDARG;
        } else if (!strPart.empty() && strPart != L".") {
            ++nDepth;
        }
        nStart = nEnd + 1;
    }
    strPath = strFolder + strValue;
    return KTS_OK;
}

CGozHandOff::CGozHandOff(QV::CQuorvaneInterface* pApp, QString strPixologicFolder, QString strPluginDataFolder,
                         bool bExpressionMode)
    : m_pApp(pApp), m_strPixologicFolder(std::move(strPixologicFolder)),
      m_strPluginDataFolder(std::move(strPluginDataFolder)), m_bExpressionMode(bExpressionMode)
{}

std::wstring CGozHandOff::GetApplicationFolder() const
{
    return (m_strPixologicFolder + "GoZApps/Figmora/").toStdWString();
}

KT::Result CGozHandOff::ReadInfoKey(const wchar_t* pszKey, std::wstring& strValue) const
{
    std::array<char, kInfoValueSize> acBuffer{};
    const KT::Result r =
        m_pApp->File()->ReadProfileString(GetApplicationFolder() + kInfoFile, pszKey, acBuffer.data(), acBuffer.size());
    // Guarantees a terminator for the conversion, even if the value filled all 1024 bytes.
    acBuffer.back() = '\0';
    strValue = AnsiToWide(acBuffer.data());
    return r;
}

KT::Result CGozHandOff::ReadInfoPath(const wchar_t* pszKey, std::wstring& strPath) const
{
    std::wstring strValue;
    const KT::Result r = ReadInfoKey(pszKey, strValue);
    // A missing key leaves strPath alone; resolving its empty value would yield the application
    // folder as if it were a file path.
    if (r == KTS_ABORTED)
        return r;
    const KT::Result rResolve = ResolveInApplicationFolder(GetApplicationFolder(), strValue, strPath);
    return KTOK(rResolve) ? r : rResolve;
}

KT::Result CGozHandOff::WriteGoZInfoAndLaunchZBrush(const KT::CArrayList<std::wstring>& kSortedNames,
                                                    const std::wstring& strZBrushFolder) const
{
    return KT::Guarded([&]() -> KT::Result {
        const std::wstring strFolder = GetApplicationFolder();
        std::wstring strListPath, strMakeObjectPath, strGozBrushPath;
        const KT::Result rList = ReadInfoPath(L"GOZ_OBJECT_LIST", strListPath);
        const KT::Result rMake = ReadInfoPath(L"MAKEOBJECTPATH_COMMAND", strMakeObjectPath);
        const KT::Result rGozBrush = ReadInfoPath(L"GOZBRUSH_COMMAND", strGozBrushPath);
        // Just refused values stop here. A missing key is dealt with at the step that needs it, so
        // some files may already be written by then.
        for (const KT::Result r : {rList, rMake, rGozBrush}) {
            if (r == KTE_INVALIDARG)
                return r;
        }

        const std::string strProjectFolder =
            QString::fromStdWString(GoZProjectFolder(m_strPixologicFolder)).toUtf8().toStdString();
        std::string strListText;
        for (const std::wstring& strName : kSortedNames) {
            std::string strLine = strProjectFolder + WideToAnsi(strName);
            for (char& c : strLine) {
                if (c == '/')
                    c = '\\';
            }
            // The check covers the folder as well as the name. A line ending in "Body A" would be
            // read back as two tokens, so the export stops while no file has changed.
            if (HasWhiteSpace(strLine))
                return KTE_INVALIDARG;
            strListText += strLine + "\n";
        }

        if (rList == KTS_ABORTED)
            return KTE_FAIL;

        KT::CRegAgent kRegistry;
        // The number is HKEY_LOCAL_MACHINE; it exceeds the positive int32_t range, hence the cast.
        kRegistry.SetRootKey(static_cast<int32_t>(0x80000002));
        kRegistry.m_strSubKey = L"SOFTWARE\\Kestaran\\Figmora\\4.0";
        std::wstring strHostProgram;
        KT::Result r = kRegistry.GetStringValue(L"Main Program", strHostProgram);
        if (!KTOK(r))
            return r;

        if (m_pApp->File()->WriteProfileString(strFolder + L"GoZ_Config.txt", L"PATH", QuoteString(strHostProgram)) ==
            KTS_ABORTED)
            return KTE_FAIL;

        bool bOpened = false;
        const std::wstring strApplicationFile = (m_strPixologicFolder + "GoZBrush/GoZ_Application.txt").toStdWString();
        if (!WriteTextFile(strApplicationFile, L"w", "Figmora", bOpened)) {
            if (!bOpened)
                qDebug("Can't open application txt ...\n");
            return KTE_FAIL;
        }

        // The old list is truncated, so an empty kSortedNames leaves an empty file. bOpened merely
        // decides whether the debug message appears.
        if (!WriteTextFile(strListPath, L"w+", strListText, bOpened)) {
            if (!bOpened)
                qDebug().noquote().nospace()
                    << "open object list " << QString::fromStdWString(strListPath) << " fail...";
            return KTE_FAIL;
        }

        if (rMake == KTS_ABORTED) {
            qDebug("Cant' read make object list exe path");
            return KTE_FAIL;
        }
        (void)win32::StartDetached(strMakeObjectPath, {}, std::wstring());

        // Tested in both modes, so normal mode needs this key too, though its path is used in
        // expression mode alone.
        if (rGozBrush == KTS_ABORTED)
            return KTE_FAIL;

        std::wstring strProgram = strGozBrushPath;
        std::vector<std::wstring> kArguments;
        if (!m_bExpressionMode) {
            strProgram = strZBrushFolder + L"/ZBrush.exe";
            kArguments.push_back((m_strPluginDataFolder + "GoZCommand.zsc").toStdWString());
        }
        // The result of the start is dropped, so this test is what reports a missing program. The
        // make-object program has been started by now.
        if (!IsPathExist(strProgram))
            return KTE_FAIL;
        (void)win32::StartDetached(strProgram, kArguments, std::wstring());
        return KTS_OK;
    });
}

KT::Result CGozHandOff::ReadGoZObjectList(KT::CArrayList<std::wstring>& kObjectList) const
{
    return KT::Guarded([&]() -> KT::Result {
        std::wstring strListPath;
        const KT::Result rList = ReadInfoPath(L"GOZ_OBJECT_LIST", strListPath);
        if (rList == KTS_ABORTED) {
            qDebug("Cant' read Object list path");
            return KTE_FAIL;
        }
        if (rList == KTE_INVALIDARG)
            return rList;
        FILE* pFile = nullptr;
        if (_wfopen_s(&pFile, strListPath.c_str(), L"r") != 0 || !pFile) {
            qDebug("Can't open object list ...");
            return KTE_FAIL;
        }
        // Closes the file on each return below, including those in the middle of the loop.
        CScopeExit kClose([pFile] { std::fclose(pFile); });
        std::string strToken;
        // Ends the current token. Adjacent white space and the line end before the end of the file
        // give an empty token, which adds nothing. Entries keep their folder: "P\Body" becomes
        // "P\Body.GoZ".
        const auto AddToken = [&]() -> KT::Result {
            if (strToken.empty())
                return KTS_OK;
            const KT::Result r = kObjectList.Add(AnsiToWide(strToken + ".GoZ"));
            strToken.clear();
            return r;
        };
        // c is an int so that EOF stays distinct from the byte 0xFF.
        for (int c = std::fgetc(pFile); c != EOF; c = std::fgetc(pFile)) {
            if (std::isspace(static_cast<unsigned char>(c))) {
                const KT::Result r = AddToken();
                if (!KTOK(r))
                    return r;
            } else if (c == '\0') {
                // The wide conversion would end the name here and drop its ".GoZ".
                return KTE_INVALIDDATA;
            } else {
                strToken += static_cast<char>(c);
            }
        }
        // Picks up a last token that has no white space after it.
        return AddToken();
    });
}
