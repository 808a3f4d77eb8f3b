/*
 * Reads the update and look-at switches from a settings reader and writes the optional update
 * logs. Load fills the members, then passes the threading and order-printing choices to the world
 * update. Both log calls end in AppendLine, which under one mutex opens the file at
 * PrintUpdateOrderPath, appends a line and closes it again; the two logs therefore share a file
 * and differ only in the switch that enables them.
 */
#include "framework/NerithInternalSettings.h"

#include "foundation/FileOperations.h"
#include "foundation/LogPrintf.h"
#include "foundation/PathUtils.h"
#include "framework/WorldUpdate.h"
#include "win32/FileApi.h"

namespace KT {

namespace {

// Windows text mode writes each line feed as carriage return and line feed.
std::wstring ToTextModeLineEnds(const std::wstring& strLine)
{
    std::wstring strText;
    // Leaves room for two line feeds; more simply make the string grow.
    strText.reserve(strLine.size() + 2);
    for (wchar_t ch : strLine) {
        // "a\nb" becomes "a\r\nb". A carriage return already present is kept, so "\r\n" would turn
        // into "\r\r\n"; lines should come with bare line feeds.
        if (ch == L'\n')
            strText += L'\r';
        strText += ch;
    }
    return strText;
}

// Opens the file of this machine that the Windows path names, for appending (created when
// missing); null when it cannot be opened.
FILE* OpenForAppend(const std::wstring& strPath)
{
    FILE* pFile = nullptr;
    return _wfopen_s(&pFile, strPath.c_str(), L"a") == 0 ? pFile : nullptr;
}

} // namespace

CStartupInstance<CNerithInternalSettings> g_kNerithInternalSettings;

CNerithInternalSettings& GetNerithInternalSettings()
{
    return g_kNerithInternalSettings.Get();
}

void CNerithInternalSettings::Load(ISettingReader& kReader)
{
    try {
        const std::wstring strNerith = L"Nerith";
        const std::wstring strLookAt = L"LookAt";
        // Each read is given the member's present value as its last argument. The key strings,
        // unusual spellings included, must match the stored settings.
        DisableTbbUpdate = kReader.ReadBool(strNerith, L"DisableTbbUpdate", DisableTbbUpdate);
        PrintUpdateLevel = kReader.ReadBool(strNerith, L"PrintUpdateLevel", PrintUpdateLevel);
        PrintUpdateOrder = kReader.ReadBool(strNerith, L"PrintUpdateOrder", PrintUpdateOrder);
        PrintUpdateOrderPath = kReader.ReadString(strNerith, L"PrintUpdateOrderPath", PrintUpdateOrderPath);
        DisableFacialObjectUpdate =
            kReader.ReadBool(strNerith, L"DisableFacialObjectUpdate", DisableFacialObjectUpdate);
        DisableHikUpdate = kReader.ReadBool(strNerith, L"DisableHikUpdate", DisableHikUpdate);
        DisableExpressionLookAtUpdate =
            kReader.ReadBool(strLookAt, L"DisableExpressionLookAtUpdate", DisableExpressionLookAtUpdate);
        DisableExpressionLookAtRTSUpdate =
            kReader.ReadBool(strLookAt, L"DisableExpressionLookAtRTSUpdate", DisableExpressionLookAtRTSUpdate);
        DisableExpressionLookAtHIKUpdate =
            kReader.ReadBool(strLookAt, L"DisableExpressionLookAtHIKUpdate", DisableExpressionLookAtHIKUpdate);
        DisableOtherHikLookAt = kReader.ReadBool(strLookAt, L"DisableOtherHikLookAt", DisableOtherHikLookAt);
        BodyWeightAxisWorld = kReader.ReadBool(strLookAt, L"BodyWeightAxisWorld", BodyWeightAxisWorld);
        HeadDriveBody = kReader.ReadBool(strLookAt, L"HeadDriveBody", HeadDriveBody);
        BodyLookAtWithNoNeck = kReader.ReadBool(strLookAt, L"BodyLookAtWithNoNeck", BodyLookAtWithNoNeck);
        LeftMaximun = kReader.ReadFloat(strLookAt, L"LeftMaximun", LeftMaximun);
        RightMaximun = kReader.ReadFloat(strLookAt, L"RightMaximun", RightMaximun);
        UpMaximun = kReader.ReadFloat(strLookAt, L"UpMaximun", UpMaximun);
        DownMaximun = kReader.ReadFloat(strLookAt, L"DownMaximun", DownMaximun);
        WalkwayDrawingMethod = kReader.ReadInt(strNerith, L"WalkwayDrawingMethod", WalkwayDrawingMethod);

        // Runs after the reads, so a throwing reader leaves the strategy as it was. The first
        // argument is inverted: DisableTbbUpdate true passes false.
        SetWorldUpdateStrategy(!DisableTbbUpdate, PrintUpdateOrder);
        // Opening a file for appending creates the file but not its folder. If the folder cannot
        // be made, the open fails later and lines are dropped.
        if (PrintUpdateOrder)
            (void)CreateFolderPath(GetFolderPart(PrintUpdateOrderPath));
    } catch (...) {
        // A reader or an allocation that failed ends the load; what was read stays.
    }
}

void CNerithInternalSettings::AppendUpdateLogLine(const std::wstring& strLine) noexcept
{
    AppendLine(PrintUpdateLevel, strLine);
}

void CNerithInternalSettings::AppendUpdateOrderLogLine(const std::wstring& strLine) noexcept
{
    AppendLine(PrintUpdateOrder, strLine);
}

// bEnabled is a reference so that the switch is read after the lock is taken, not when the caller
// passes it. The function is noexcept, so an exception leaving it would end the program; hence the
// catch-all.
void CNerithInternalSettings::AppendLine(const bool& bEnabled, const std::wstring& strLine) noexcept
{
    try {
        std::lock_guard<std::mutex> kLock(UpdateLogMutex);
        if (!bEnabled)
            return;
        // Built before the file is opened, so a failed allocation cannot leave it open.
        const std::wstring strText = ToTextModeLineEnds(strLine);
        // Nothing from here to the close can throw.
        UpdateLogFile = OpenForAppend(PrintUpdateOrderPath);
        if (!UpdateLogFile)
            return;
        (void)LogPrintf(UpdateLogFile, L"%ls", strText.c_str());
        // Closing after each line flushes it, so earlier lines survive if the program stops
        // abruptly.
        std::fclose(UpdateLogFile);
        UpdateLogFile = nullptr;
    } catch (...) {
        // The line is lost (the lock could not be taken or memory ran out).
    }
}

} // namespace KT
