/*
 * Starts programs and looks them up in the process list, through one replaceable function for each
 * of the two jobs. A public call copies its function under the mutex, then calls the copy, or the
 * machine's own version when none is set. Starting goes through MapPath and QProcess and is
 * recorded first, so a failed start is in the log too. The lookup reads /proc, so it sees only
 * what that folder shows.
 */
#include "win32/Process.h"

#include "win32/CallLog.h"
#include "win32/PathMapper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <mutex>

namespace win32 {

namespace {

// Guards the two functions below, which may be set and used from different threads.
std::mutex g_kMutex;
StartDetachedFunction g_fnStart;
ProcessRunningFunction g_fnRunning;

QString ProgramName(QString strName)
{
    if (strName.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        strName.chop(4);
    return strName;
}

bool StartOnMachine(const std::wstring& strProgram, const std::vector<std::wstring>& kArguments,
                    const std::wstring& strWorkingFolder)
{
    QStringList kList;
    for (const std::wstring& strArgument : kArguments)
        kList << QString::fromStdWString(strArgument);
    // The empty folder is kept out of MapPath, which would turn it into "."; an empty QString
    // leaves the new process in the current folder.
    const QString strFolder = strWorkingFolder.empty() ? QString() : QString::fromStdString(MapPath(strWorkingFolder));
    return QProcess::startDetached(QString::fromStdString(MapPath(strProgram)), kList, strFolder);
}

} // namespace

bool IsProcessRunningOnMachine(const std::wstring& strProgramName)
{
    const QString strWanted = ProgramName(QString::fromStdWString(strProgramName));
    const QStringList kPids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& strPid : kPids) {
        bool bNumber = false;
        strPid.toUInt(&bNumber);
        // Process folders have numeric names; others, such as /proc/sys, are skipped.
        if (!bNumber)
            continue;
        QFile kCommandLine(QStringLiteral("/proc/") + strPid + QStringLiteral("/cmdline"));
        if (!kCommandLine.open(QIODevice::ReadOnly))
            continue;
        // The arguments in cmdline are separated by NUL, so the first piece is the program as it
        // was started. It is empty for kernel threads, which the name test below passes over.
        const QByteArray kArgument0 = kCommandLine.readAll().split('\0').value(0);
        const QString strName = ProgramName(QFileInfo(QString::fromLocal8Bit(kArgument0)).fileName());
        if (!strName.isEmpty() && strName.compare(strWanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool StartDetached(const std::wstring& strProgram, const std::vector<std::wstring>& kArguments,
                   const std::wstring& strWorkingFolder)
{
    std::wstring strDetail;
    for (const std::wstring& strArgument : kArguments)
        strDetail += (strDetail.empty() ? L"" : L" ") + strArgument;
    RecordCall(L"StartDetached", strProgram, strDetail);
    StartDetachedFunction fnStart;
    {
        // The lock covers only the copy. The function runs without it, so it may itself call
        // SetStartDetachedFunction without a deadlock.
        std::lock_guard<std::mutex> kLock(g_kMutex);
        fnStart = g_fnStart;
    }
    return fnStart ? fnStart(strProgram, kArguments, strWorkingFolder)
                   : StartOnMachine(strProgram, kArguments, strWorkingFolder);
}

bool IsProcessRunning(const std::wstring& strProgramName)
{
    ProcessRunningFunction fnRunning;
    {
        std::lock_guard<std::mutex> kLock(g_kMutex);
        fnRunning = g_fnRunning;
    }
    return fnRunning ? fnRunning(strProgramName) : IsProcessRunningOnMachine(strProgramName);
}

void SetStartDetachedFunction(StartDetachedFunction fnStart)
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    g_fnStart = std::move(fnStart);
}

void SetProcessRunningFunction(ProcessRunningFunction fnRunning)
{
    std::lock_guard<std::mutex> kLock(g_kMutex);
    g_fnRunning = std::move(fnRunning);
}

} // namespace win32
