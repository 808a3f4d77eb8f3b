/*
 * Simulates a Windows machine for tests: a temporary folder serves as the drive root, the registry
 * is emptied and refilled, and questions about running programs are answered from a list. The
 * constructor redirects all three and the destructor puts the drive root setting back, so the
 * fixture must exist before code under test looks at paths or the registry. This state belongs to
 * the whole process, so two fixtures alive at once would disturb each other.
 */
#include "zbrush/ZBrushFixture.h"

#include "win32/PathMapper.h"
#include "win32/Process.h"
#include "win32/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace standin {

namespace {

const wchar_t kGoZConfigPath[] = L"C:\\Users\\Public\\Pixologic\\GoZBrush\\GoZ_Config.txt";

QString NativeQ(const std::wstring& strPath)
{
    return win32::MapPathToQString(strPath);
}

} // namespace

CZBrushFixture::CZBrushFixture()
{
    // Copied before setenv, which may invalidate the pointer from getenv. Staying empty when there
    // was no setting lets the destructor remove it again instead of leaving an empty one.
    if (const char* pszPrevious = std::getenv(win32::kDriveRootSetting))
        m_strPreviousDriveRoot = pszPrevious;
    ::setenv(win32::kDriveRootSetting, m_kDriveRoot.path().toStdString().c_str(), 1);
    win32::ClearRegistry();
    win32::SetProcessRunningFunction([this](const std::wstring& strProgram) {
        // m_nRunningLeft is the number of queries still answered from the list: 0 means nothing
        // runs, and a negative value never runs out. Each query uses one up, whichever program it
        // asks about. With "ZBrush.exe" and 2, two queries for it are true and the third is false,
        // as if ZBrush had been closed meanwhile.
        if (m_nRunningLeft == 0)
            return false;
        if (m_nRunningLeft > 0)
            --m_nRunningLeft;
        for (const std::wstring& strRunning : m_kRunning)
            if (win32::CompareNoCase(strRunning, strProgram) == 0)
                return true;
        return false;
    });
}

CZBrushFixture::~CZBrushFixture()
{
    // The installed function captured this, so it must be removed before the members it reads are
    // gone.
    win32::SetProcessRunningFunction({});
    win32::ClearRegistry();
    if (m_strPreviousDriveRoot)
        ::setenv(win32::kDriveRootSetting, m_strPreviousDriveRoot->c_str(), 1);
    else
        ::unsetenv(win32::kDriveRootSetting);
}

void CZBrushFixture::Register(const std::wstring& strRoot, const std::wstring& strName,
                              const std::optional<std::wstring>& strVersion,
                              const std::optional<std::wstring>& strLocation)
{
    const std::wstring strKey = strRoot + L"\\" + strName;
    // The key is created even when both values are absent, which allows a product that is
    // registered without a version or location.
    win32::CreateRegistryKey(HKEY_LOCAL_MACHINE, win32::RegistryView::k64, strKey);
    if (strVersion)
        win32::SetRegistryString(HKEY_LOCAL_MACHINE, win32::RegistryView::k64, strKey, L"Version", *strVersion);
    if (strLocation)
        win32::SetRegistryString(HKEY_LOCAL_MACHINE, win32::RegistryView::k64, strKey, L"Location", *strLocation);
}

void CZBrushFixture::ClearRegistry()
{
    win32::ClearRegistry();
}

void CZBrushFixture::InstallZBrush(const std::wstring& strFolder, bool bProgram, bool bPlugins)
{
    QDir().mkpath(NativeQ(strFolder));
    if (bPlugins)
        QDir().mkpath(NativeQ(strFolder + L"\\ZStartup\\ZPlugs64"));
    // QFile::copy neither creates folders nor replaces a file, so the folder is made above and a
    // ZBrush.exe already there stays.
    if (bProgram)
        QFile::copy(QStringLiteral(QVGOZ_STANDIN_ZBRUSH_DIR "/ZBrush.exe"), NativeQ(strFolder + L"\\ZBrush.exe"));
}

void CZBrushFixture::WriteGoZConfig(const std::string& strBytes)
{
    WriteFile(kGoZConfigPath, strBytes);
}

void CZBrushFixture::WriteGoZConfigFolder(const std::wstring& strFolder)
{
    // For the folder "C:\Z" this writes the line PATH = "C:\Z\ZBrush.exe", quotes included.
    WriteGoZConfig("PATH = \"" + win32::ToUtf8(strFolder) + "\\ZBrush.exe\"\n");
}

void CZBrushFixture::RemoveGoZConfig()
{
    QFile::remove(NativeQ(kGoZConfigPath));
}

void CZBrushFixture::SetRunningPrograms(std::vector<std::wstring> kPrograms, int nQueries)
{
    // Replaces the former list and restarts the countdown that the function installed by the
    // constructor uses.
    m_kRunning = std::move(kPrograms);
    m_nRunningLeft = nQueries;
}

std::string CZBrushFixture::Native(const std::wstring& strPath)
{
    return win32::MapPath(strPath);
}

void CZBrushFixture::WriteFile(const std::wstring& strPath, const std::string& strBytes)
{
    const QString strNative = NativeQ(strPath);
    // Opening a file for writing does not create its parent folders, so they are made first.
    QDir().mkpath(QFileInfo(strNative).path());
    QFile kFile(strNative);
    if (kFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        kFile.write(strBytes.data(), static_cast<qint64>(strBytes.size()));
}

std::optional<std::string> CZBrushFixture::ReadFile(const std::wstring& strPath)
{
    QFile kFile(NativeQ(strPath));
    // No value means the file could not be opened; an empty file gives an empty string instead.
    if (!kFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    return kFile.readAll().toStdString();
}

bool CZBrushFixture::Exists(const std::wstring& strPath)
{
    return QFileInfo::exists(NativeQ(strPath));
}

} // namespace standin
