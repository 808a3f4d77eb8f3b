// The stand-in host's file operations of the return dialogs.
#include "host/StandinFile.h"

#include "host/GozMeshFile.h"
#include "host/HostObject.h"
#include "host/HostWriteClock.h"

#include "foundation/PathUtils.h"

#include <QByteArray>

namespace standin {

namespace {

// Hex text of the bytes from nFirst up to, but not including, nEnd. Hex(p, 8, 16) reads 8 bytes
// and gives 16 digits. The caller must know that the record reaches nEnd, as nothing here checks
// it.
QString Hex(const void* pRecord, int nFirst, int nEnd)
{
    return QByteArray(static_cast<const char*>(pRecord) + nFirst, nEnd - nFirst).toHex();
}

} // namespace

KT::Result CStandinFile::LoadGoZFile(KT::CHandle*& pObject, const std::wstring& strFile)
{
    m_kLog.Record("File()->LoadGoZFile", {QString::fromStdWString(strFile)});
    // A failed read returns below with the handle already null.
    pObject = nullptr;
    CGozMesh kMesh;
    const KT::Result r = ReadGozMeshFile(strFile, kMesh);
    if (!KTOK(r))
        return r;
    const std::wstring strTitle = GetFileTitle(strFile);
    auto* pLoaded = new CHostObject(strTitle, 0, QV::ENodeType::NONE);
    pLoaded->m_kMesh = std::move(kMesh);
    // The facts are looked up by title, not by path, so files of the same title in two folders get
    // the same facts. Without an entry the object keeps its default facts.
    const auto it = m_kLoadedImport.find(strTitle);
    if (it != m_kLoadedImport.end())
        pLoaded->m_kImport = it->second;
    pLoaded->AddRef();
    pObject = pLoaded;
    return KTS_OK;
}

KT::Result CStandinFile::ReadGoZObjectInfo(const std::wstring& strPartName, int32_t& nInfo)
{
    m_kLog.Record("File()->ReadGoZObjectInfo", {QString::fromStdWString(strPartName)});
    const auto it = m_kGoZObjectInfo.find(strPartName);
    // An unknown name also answers KTS_OK, so the caller cannot tell it from a stored 0.
    nInfo = it == m_kGoZObjectInfo.end() ? 0 : it->second;
    return KTS_OK;
}

KT::Result CStandinFile::ImportGoZMesh(KT::CHandle* pAvatar, KT::CHandle* pTarget, bool bOption,
                                       QV::CImportExternalFileOption* pOption, bool& bChanged,
                                       const std::wstring& strSplitIniPath)
{
    // Stays empty for a null record, so the call can still be logged before it is refused.
    CReceivedGoZMeshOption kReceived;
    if (pOption)
        kReceived = ReadReceivedGoZMeshOption(*pOption);
    // bChanged is logged as the caller passed it in, which is why this comes before the assignment
    // at the end.
    m_kLog.Record("File()->ImportGoZMesh",
                  {DescribeObject(pAvatar), DescribeObject(pTarget), bOption ? "true" : "false", kReceived.strBytes,
                   kReceived.kFiles.join(","), bChanged ? "true" : "false", QString::fromStdWString(strSplitIniPath)});
    CHostObject* pHostTarget = FindHostObject(pTarget);
    if (!pOption || !pHostTarget)
        return KTE_INVALIDARG;
    // Kept before the injected failure is answered, so a test can look at the record of a failing
    // import too.
    m_kReceivedMeshOptions.push_back(kReceived);
    if (!KTOK(m_rImportGoZMesh))
        return m_rImportGoZMesh;
    // An empty file list leaves the target's mesh alone but still counts as success and sets
    // bChanged.
    if (!kReceived.kFiles.isEmpty()) {
        CGozMesh kMesh;
        CHostWriteClock kClock;
        // Only the first file is read; further ones appear in the log alone. The target is
        // untouched until the read has succeeded.
        const KT::Result r = ReadGozMeshFile(kReceived.kFiles.front().toStdWString(), kMesh);
        if (!KTOK(r))
            return r;
        // The move below replaces the whole mesh, name included, so the old name has to be carried
        // over first.
        kMesh.strName = pHostTarget->m_kMesh.strName;
        pHostTarget->m_kMesh = std::move(kMesh);
    }
    bChanged = m_bImportSetsChanged;
    return KTS_OK;
}

KT::Result CStandinFile::LoadFile(const QString& strPath, int32_t nFileType, QV::CLoadFileOptionBase* pOption,
                                  bool bOption, const QPoint& kPoint)
{
    QString strRecord = "null";
    // The offsets follow the record's memory layout and must change with its members. Bytes 16 to
    // 24 are skipped because the object pointer is there, and it is logged by name instead.
    if (pOption) {
        // The base fields by layout (padding left out), the object by name, then the
        // motion fields.
        strRecord = Hex(pOption, 8, 16) + "|" + DescribeObject(pOption->m_pObject) + "|" + Hex(pOption, 24, 36) + "|" +
                    Hex(pOption, 40, 48);
        // The cast shows that the record really is the longer motion kind before bytes past 48 are
        // read.
        if (dynamic_cast<QV::CLoadMotionFileOption*>(pOption))
            strRecord += "|" + Hex(pOption, 48, 54) + "|" + Hex(pOption, 56, 60) + "|" + Hex(pOption, 64, 72);
    }
    m_kLog.Record("File()->LoadFile", {strPath, QString::number(nFileType), strRecord, bOption ? "true" : "false",
                                       QString("%1,%2").arg(kPoint.x()).arg(kPoint.y())});
    return KTS_OK;
}

} // namespace standin
