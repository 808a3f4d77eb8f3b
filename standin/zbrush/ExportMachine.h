#pragma once

#include "zbrush/ZBrushFixture.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace standin {

// The machine the export half of the round trip runs on: a fresh drive root with
// ZBrush 2023 (the stand-in ZBrush.exe) registered, installed at kZBrushFolder and set
// as GoZ's ZBrush, GoZ's own folder, the host program's registry value, and the
// settings that the plug-in module's registry, the stand-in programs' run log and the
// GoZ return socket read. Everything is put back on destruction. Made before the
// plug-in loads.
class CExportMachine
{
public:
    static constexpr const wchar_t* kZBrushFolder = L"C:\\Program Files\\Maxon ZBrush 2023";
    // The exchange folder of ZBrush 2023 and the GoZ project folder.
    static constexpr const wchar_t* kExchange = L"C:\\Users\\Public\\Documents\\ZBrushData2023\\Temp\\FGGoZ";
    static constexpr const wchar_t* kProject = L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\";

    CExportMachine();
    ~CExportMachine();
    CExportMachine(const CExportMachine&) = delete;
    CExportMachine& operator=(const CExportMachine&) = delete;

    const QString& GetSocketName() const { return m_strSocket; }
    // The lines of the stand-in programs' run log: program file name and arguments,
    // separated by tabs.
    QStringList GetRuns() const;
    // The path of this machine for a path in Windows form.
    static QString Native(const std::wstring& strPath);

private:
    CZBrushFixture m_kMachine;
    QTemporaryDir m_kFiles;
    QString m_strSocket;
};

} // namespace standin
