#pragma once

#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

namespace standin {

// A machine with ZBrush installations, for tests: a fresh drive root (so every
// "X:\..." path lands in a temporary folder), an empty registry that the test fills
// with ZBrush entries, installation folders laid out as ZBrush's with the stand-in
// "ZBrush.exe", GoZ's own configuration file, and the list of running programs that
// "is this program running" answers from. Everything is put back on destruction.
class CZBrushFixture
{
public:
    CZBrushFixture();
    ~CZBrushFixture();
    CZBrushFixture(const CZBrushFixture&) = delete;
    CZBrushFixture& operator=(const CZBrushFixture&) = delete;

    // HKEY_LOCAL_MACHINE\<root>\<name> in the default view with the values given;
    // a missing value is not written.
    void Register(const std::wstring& strRoot, const std::wstring& strName,
                  const std::optional<std::wstring>& strVersion, const std::optional<std::wstring>& strLocation);
    void ClearRegistry();

    // The folder of one installation: "ZStartup\ZPlugs64" below it when bPlugins is
    // set, the stand-in "ZBrush.exe" in it when bProgram is set.
    void InstallZBrush(const std::wstring& strFolder, bool bProgram = true, bool bPlugins = true);

    // "C:\Users\Public\Pixologic\GoZBrush\GoZ_Config.txt" with these bytes, or with
    // one line naming strFolder + "\ZBrush.exe" in double quotes.
    void WriteGoZConfig(const std::string& strBytes);
    void WriteGoZConfigFolder(const std::wstring& strFolder);
    void RemoveGoZConfig();

    // The program file names that count as running from now on, for the next
    // nQueries questions (negative: until changed); then nothing runs.
    void SetRunningPrograms(std::vector<std::wstring> kPrograms, int nQueries = -1);

    // The path of this machine for a path in Windows form.
    static std::string Native(const std::wstring& strPath);
    static void WriteFile(const std::wstring& strPath, const std::string& strBytes);
    // The file's bytes; nothing when it cannot be read.
    static std::optional<std::string> ReadFile(const std::wstring& strPath);
    static bool Exists(const std::wstring& strPath);

private:
    QTemporaryDir m_kDriveRoot;
    std::optional<std::string> m_strPreviousDriveRoot;
    std::vector<std::wstring> m_kRunning;
    int m_nRunningLeft = -1;
};

} // namespace standin
