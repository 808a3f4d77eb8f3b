#pragma once

#include "foundation/InternalSettings.h"
#include "framework/StartupInstance.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace KT {

// World-update strategy, the update log, and switches and limits of facial, IK and
// look-at updates. Registers itself with the settings registry when constructed. The
// library builds one instance at start-up (GetNerithInternalSettings), the one the
// world update reads. Fields change only through Load, and the logged world-update
// bodies clear the two print flags after a pass; neither may run during a world update.
class CNerithInternalSettings : public CInternalSettingInterface
{
public:
    CNerithInternalSettings() = default;

    // Reads every key with the field's current value as default ("Nerith": the update
    // switches and the log path; "LookAt": the look-at switches and limits; "Nerith":
    // "WalkwayDrawingMethod"), then chooses the world-update body
    // (SetWorldUpdateStrategy(!DisableTbbUpdate, PrintUpdateOrder)) and, when
    // PrintUpdateOrder is set, creates the log's folder (failures are not reported).
    void Load(ISettingReader& kReader) override;

    // The per-level writer: while PrintUpdateLevel is set, appends the line to the log
    // file. The order writer: the same while PrintUpdateOrder is set. Both take the log's
    // lock, open the file for each line (created when missing) and close it again. The
    // line is written as text (never used as a format); each line feed is written as a
    // carriage return and line feed. A file that cannot be opened, a failed write or any
    // exception loses the line and is not reported, so a world update is never ended by
    // its log.
    void AppendUpdateLogLine(const std::wstring& strLine) noexcept;
    void AppendUpdateOrderLogLine(const std::wstring& strLine) noexcept;

    bool DisableTbbUpdate = false;
    bool PrintUpdateLevel = false;
    bool PrintUpdateOrder = false;
    std::wstring PrintUpdateOrderPath = L"D:\\InternalData\\PrintUpdateLog.txt";
    FILE* UpdateLogFile = nullptr; // open only while one line is appended
    std::mutex UpdateLogMutex;
    bool DisableFacialObjectUpdate = false;
    bool DisableHikUpdate = false;
    bool DisableExpressionLookAtUpdate = false;
    bool DisableExpressionLookAtRTSUpdate = false;
    bool DisableExpressionLookAtHIKUpdate = false;
    bool DisableOtherHikLookAt = false;
    bool BodyWeightAxisWorld = false;
    bool HeadDriveBody = false;
    bool BodyLookAtWithNoNeck = false;
    float LeftMaximun = 0.25f;
    float RightMaximun = 0.25f;
    float UpMaximun = 0.16f;
    float DownMaximun = 0.16f;
    int32_t WalkwayDrawingMethod = 2;

private:
    // Appends the line under the lock while bEnabled is set; see the writers.
    void AppendLine(const bool& bEnabled, const std::wstring& strLine) noexcept;
};

// The instance the world update reads and logs through, built by the library's start-up
// and destroyed at unload.
extern CStartupInstance<CNerithInternalSettings> g_kNerithInternalSettings;
CNerithInternalSettings& GetNerithInternalSettings();

} // namespace KT
