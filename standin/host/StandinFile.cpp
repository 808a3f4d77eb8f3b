/*
 * Does the host's file work on real files: it writes GoZ meshes and a text substitute for motion
 * files, and reads and changes key=value profile files. Calls are logged before any check, so
 * failed ones appear too. The profile methods share ReadLines and FindKey, so a key that one of
 * them writes is found by the other under the same rules. Nothing is cached; each call reads the
 * file again.
 */
#include "host/StandinFile.h"

#include "host/GozMeshFile.h"
#include "host/HostObject.h"
#include "host/HostWriteClock.h"

#include "win32/PathMapper.h"

#include <QFile>
#include <QStringList>

#include <cstring>

namespace standin {

namespace {

// Paths arrive in the plug-in's form and must be mapped before QFile can open them.
QString NativePath(const std::wstring& strPath)
{
    return QString::fromStdString(win32::MapPath(strPath));
}

// The file's lines; false when it cannot be read.
bool ReadLines(const std::wstring& strFile, QList<QByteArray>& kLines)
{
    QFile kFile(NativePath(strFile));
    if (!kFile.open(QIODevice::ReadOnly))
        return false;
    kLines = kFile.readAll().split('\n');
    // A file ending in a newline splits into one empty piece too many: "a\nb\n" gives "a", "b" and
    // "". Without dropping it, each rewrite by WriteProfileString would add a blank line.
    if (!kLines.isEmpty() && kLines.back().isEmpty())
        kLines.removeLast();
    return true;
}

// The index of the key's line, -1 when there is none.
int FindKey(const QList<QByteArray>& kLines, const QByteArray& kKey)
{
    for (int i = 0; i < kLines.size(); ++i) {
        const int nEquals = kLines[i].indexOf('=');
        // Requires at least one character before the equals sign, which also skips lines without
        // one. Spaces around the file's key and letter case are ignored, so "Path =x" matches
        // "path". The first match wins.
        if (nEquals > 0 && kLines[i].left(nEquals).trimmed().toLower() == kKey.toLower())
            return i;
    }
    return -1;
}

} // namespace

CStandinFile::CStandinFile(CHostScene& kScene, CHostCallLog& kLog) : m_kScene(kScene), m_kLog(kLog) {}

std::wstring CStandinFile::GetPluginTestName(QV::CPluginInterface* pPlugin)
{
    m_kLog.Record("File()->GetPluginTestName", {pPlugin ? "plugin" : "null"});
    return m_strPluginTestName;
}

KT::Result CStandinFile::ExportGoZ(KT::CHandle* pObject, const std::wstring& strFolder, const CGozExportOption& kOption)
{
    QStringList kNames;
    for (const std::wstring& strName : kOption.m_kGozNames)
        kNames << QString::fromStdWString(strName);
    // The split mask is logged in hexadecimal without a prefix, so 255 reads "split=ff".
    m_kLog.Record("File()->ExportGoZ",
                  {DescribeObject(pObject), QString::fromStdWString(strFolder), kNames.join(","),
                   "split=" + QString::number(kOption.m_nSplit, 16), "pose=" + QString::number(kOption.m_nPose),
                   kOption.m_bScaleRatio ? "scale" : "noscale", QString::fromStdWString(kOption.m_strSplitIniPath),
                   kOption.m_bRelinkDefaultPolygroup ? "relinkpolygroup" : "norelinkpolygroup"});
    auto* pHostObject = dynamic_cast<CHostObject*>(pObject);
    if (!pHostObject)
        return KTE_INVALIDARG;
    // A scripted failure returns before the loop, so no file is written.
    if (!KTOK(pHostObject->m_rExportGoZResult))
        return pHostObject->m_rExportGoZResult;
    CHostWriteClock kClock;
    for (const std::wstring& strName : kOption.m_kGozNames) {
        // Works on a copy, so the object's own mesh keeps its name. Each requested name gets a
        // file with the same geometry.
        CGozMesh kMesh = pHostObject->m_kMesh;
        kMesh.strName = strName;
        // Folder and name are joined without a separator, so strFolder must end with one: "out/"
        // and "Body" give "out/Body.GoZ". A failed write stops the loop and leaves the files
        // written before it.
        KT_RETURN_IF_FAILED(WriteGozMeshFile(strFolder + strName + L".GoZ", kMesh));
    }
    return KTS_OK;
}

KT::Result CStandinFile::SaveFile(KT::CHandle* pObject, const QString& strPath, int32_t nFileType, uint32_t nFlags,
                                  int32_t nFirst, int32_t nSecond, QV::CSaveFileOptionBase* pOption)
{
    // Null when there is no option or it is of another type; the data field then reads "none" in
    // both the log and the file.
    auto* pMotion = dynamic_cast<QV::CMotionPlusOption*>(pOption);
    const QString strData = pMotion ? QString::number(static_cast<int64_t>(pMotion->m_eDataType)) : QString("none");
    m_kLog.Record("File()->SaveFile",
                  {DescribeObject(pObject), strPath, QString::number(nFileType), "0x" + QString::number(nFlags, 16),
                   QString::number(nFirst), QString::number(nSecond), strData});
    // Checked before the file is opened, because opening truncates it; a scripted failure thus
    // leaves an existing file as it was.
    if (!KTOK(m_rSaveFileResult))
        return m_rSaveFileResult;
    CHostWriteClock kClock;
    QFile kFile(NativePath(strPath.toStdWString()));
    if (!kFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return KTE_IOFAIL;
    const QString strText = QString("STANDINMOTION 1\nobject %1\ntype %2\nrange %3 %4\ndata %5\n")
                                .arg(DescribeObject(pObject))
                                .arg(nFileType)
                                .arg(nFirst)
                                .arg(nSecond)
                                .arg(strData);
    const QByteArray kBytes = strText.toUtf8();
    // A short write counts as a failure, though the partial file stays on disk.
    return kFile.write(kBytes) == kBytes.size() ? KTS_OK : KTE_IOFAIL;
}

KT::Result CStandinFile::ReadProfileString(const std::wstring& strFile, const std::wstring& strKey, char* pBuffer,
                                           size_t nSize)
{
    m_kLog.Record("File()->ReadProfileString",
                  {QString::fromStdWString(strFile), QString::fromStdWString(strKey), QString::number(nSize)});
    QList<QByteArray> kLines;
    // A file that cannot be read and a missing key give the same result, and pBuffer is left
    // untouched.
    if (!ReadLines(strFile, kLines))
        return KTS_ABORTED;
    const int nLine = FindKey(kLines, QString::fromStdWString(strKey).toUtf8());
    if (nLine < 0)
        return KTS_ABORTED;
    QByteArray kValue = kLines[nLine].mid(kLines[nLine].indexOf('=') + 1).trimmed();
    // Strips one pair of surrounding quotes. The size check keeps a lone quote, which both starts
    // and ends the value, from being taken for a pair.
    if (kValue.size() >= 2 && kValue.startsWith('"') && kValue.endsWith('"'))
        kValue = kValue.mid(1, kValue.size() - 2);
    // There is no room even for the terminator, and nSize - 1 below would wrap around to a huge
    // count.
    if (nSize == 0)
        return KTS_OK;
    // Keeps one byte for the terminator and cuts longer values silently: "Body" with nSize 4
    // copies 3 bytes and gives "Bod". The cut counts bytes, so it can fall inside a UTF-8
    // character.
    const size_t nCopy = std::min(static_cast<size_t>(kValue.size()), nSize - 1);
    std::memcpy(pBuffer, kValue.constData(), nCopy);
    pBuffer[nCopy] = '\0';
    return KTS_OK;
}

KT::Result CStandinFile::WriteProfileString(const std::wstring& strFile, const std::wstring& strKey,
                                            const std::wstring& strValue)
{
    m_kLog.Record("File()->WriteProfileString", {QString::fromStdWString(strFile), QString::fromStdWString(strKey),
                                                 QString::fromStdWString(strValue)});
    QList<QByteArray> kLines;
    // The file must already exist; this call does not create one.
    if (!ReadLines(strFile, kLines))
        return KTS_ABORTED;
    const QByteArray kKey = QString::fromStdWString(strKey).toUtf8();
    const QByteArray kValue = QString::fromStdWString(strValue).toUtf8();
    const int nLine = FindKey(kLines, kKey);
    if (nLine < 0) {
        // A new key goes at the end of the file, whatever lines come before it.
        kLines.append(kKey + "=" + kValue);
    } else {
        // Keeps the key's spelling and the spaces after the equals sign. In "Name = Old" the value
        // starts at 7, so writing "New" gives "Name = New". The rest of the line is replaced,
        // including any quotes.
        int nValueStart = kLines[nLine].indexOf('=') + 1;
        while (nValueStart < kLines[nLine].size() && kLines[nLine][nValueStart] == ' ')
            ++nValueStart;
        kLines[nLine] = kLines[nLine].left(nValueStart) + kValue;
    }
    // Opening truncates the file, so all its lines must be in kLines by now.
    QFile kFile(NativePath(strFile));
    if (!kFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return KTE_IOFAIL;
    for (const QByteArray& kLine : kLines) {
        // The extra byte is the newline. Each line gets one, so the file ends with a newline even
        // if it did not before.
        if (kFile.write(kLine + "\n") != kLine.size() + 1)
            return KTE_IOFAIL;
    }
    return KTS_OK;
}

} // namespace standin
