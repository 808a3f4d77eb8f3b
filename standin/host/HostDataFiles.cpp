/*
 * Writes the list of texture sizes as an ini file below the host data folder, replacing an earlier
 * one.
 */
#include "host/HostDataFiles.h"

#include "win32/PathMapper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iterator>

namespace standin {

bool WriteHostDataFiles(const std::wstring& strHostDataFolder)
{
    const QString strPath =
        QString::fromStdString(win32::MapPath(strHostDataFolder + L"QVGoZBrush\\GoZTextureSize.ini"));
    // QFile does not create missing folders when it opens a file, so the folder must exist first.
    if (!QDir().mkpath(QFileInfo(strPath).path()))
        return false;
    // Gives Count=3, then Size0=1024 to Size2=4096; the numbering starts at zero.
    QByteArray kText = "[GoZTextureSize]\nCount=" + QByteArray::number(int(std::size(kHostTextureSizes))) + "\n";
    for (size_t i = 0; i < std::size(kHostTextureSizes); ++i)
        kText += "Size" + QByteArray::number(int(i)) + "=" + QByteArray::number(kHostTextureSizes[i]) + "\n";
    QFile kFile(strPath);
    return kFile.open(QIODevice::WriteOnly | QIODevice::Truncate) && kFile.write(kText) == kText.size();
}

} // namespace standin
