// The stand-in host's answers to the return dialogs' questions.
#include "host/StandinQuery.h"
#include "host/StandinRunCommon.h"

#include "win32/PathMapper.h"

#include <QFile>

namespace standin {

// False for a handle that is not a scene object and also for an injected "IsAvatarEditable"
// failure: the lookup answers null in both cases, and r is dropped because a bool cannot carry it.
bool CStandinQuery::IsAvatarEditable(KT::CHandle* pAvatar)
{
    KT::Result r;
    CHostObject* pHostObject = LookupQueryObject(m_kLog, "IsAvatarEditable", pAvatar, r);
    return pHostObject && pHostObject->m_kImport.m_bAvatarEditable;
}

KT::Result CStandinQuery::ResolveGoZSplitNames(KT::CHandle* pAvatar, QV::CGoZSplitCounts& kCounts, int32_t nSplitMask,
                                               const std::wstring& strSplitIniPath)
{
    KT::Result r;
    CHostObject* pHostObject =
        LookupQueryObject(m_kLog, "ResolveGoZSplitNames", pAvatar, r,
                          {QString::number(nSplitMask), QString::fromStdWString(strSplitIniPath)});
    if (!pHostObject)
        return r;
    // The scripted counts are keyed by the exact path string. nSplitMask goes into the log but
    // does not filter the parts.
    const auto& kFiles = m_kScene.m_kImport.m_kSplitCounts;
    const auto it = kFiles.find(strSplitIniPath);
    // A path without scripted counts is a success that leaves kCounts as it was, so a caller
    // cannot tell it from a file without parts.
    if (it == kFiles.end())
        return KTS_OK;
    for (const auto& [strPart, nCount] : it->second) {
        // The first refused insert ends the call with its result; parts inserted before it stay in
        // kCounts.
        r = kCounts.Insert(strPart, {0, nCount}, true);
        if (!KTOK(r))
            return r;
    }
    return KTS_OK;
}

KT::Result CStandinQuery::GetGeometryCount(KT::CHandle* pMesh, uint32_t& nCount)
{
    KT::Result r;
    // The lookup sets r on every path, so r can be returned as it is. On failure nCount keeps the
    // caller's value.
    CHostObject* pHostObject = LookupQueryObject(m_kLog, "GetGeometryCount", pMesh, r);
    if (pHostObject)
        nCount = static_cast<uint32_t>(pHostObject->m_kMesh.kPositions.size());
    return r;
}

KT::Result CStandinQuery::GetObjectsByType(int32_t nScope, int32_t nObjectType, bool bOption,
                                           KT::CArrayList<KT::CHandle*>& kObjects)
{
    m_kLog.Record("Query()->GetObjectsByType",
                  {QString::number(nScope), QString::number(nObjectType), bOption ? "true" : "false"});
    // No handle is passed here, so there is no object whose injected failure could apply; the
    // failure comes from the scene's own map and is answered before kObjects is touched.
    const auto itFailure = m_kScene.m_kImport.m_kFailures.find("GetObjectsByType");
    if (itFailure != m_kScene.m_kImport.m_kFailures.end())
        return itFailure->second;
    // Only the object type selects; nScope and bOption are just recorded. Matches are added in
    // scene order, and kObjects is not cleared first.
    for (const CRefPtr<CHostObject>& pObject : m_kScene.GetObjects()) {
        if (pObject->m_nObjectType != nObjectType)
            continue;
        const KT::Result r = kObjects.Add(pObject.Get());
        if (!KTOK(r))
            return r;
    }
    return KTS_OK;
}

QV::EMotionPlusData CStandinQuery::GetMotionFileDataType(const std::wstring& strPath)
{
    m_kLog.Record("Query()->GetMotionFileDataType", {QString::fromStdWString(strPath)});
    QFile kFile(QString::fromStdString(win32::MapPath(strPath)));
    if (!kFile.open(QIODevice::ReadOnly))
        return QV::EMotionPlusData{};
    // The first line starting with "data " decides. For "data 3\r", mid(5) leaves "3\r", trimmed()
    // drops the carriage return and the answer is the value 3. Text that is no number converts to
    // 0, the same value as for a file that cannot be opened or has no such line.
    for (const QByteArray& kLine : kFile.readAll().split('\n')) {
        if (kLine.startsWith("data "))
            return static_cast<QV::EMotionPlusData>(kLine.mid(5).trimmed().toLongLong());
    }
    return QV::EMotionPlusData{};
}

int32_t CStandinQuery::GetTimelineInfo()
{
    m_kLog.Record("Query()->GetTimelineInfo");
    return m_kScene.m_kImport.m_nTimelineTime;
}

bool CStandinQuery::GetMotionInfo(KT::CHandle* pAvatar)
{
    KT::Result r;
    CHostObject* pHostObject = LookupQueryObject(m_kLog, "GetMotionInfo", pAvatar, r);
    return pHostObject && pHostObject->m_kImport.m_bHasMotion;
}

KT::Result CStandinQuery::GetTextureSize(KT::CHandle* pTexture, uint64_t& nWidth, uint64_t& nHeight)
{
    KT::Result r;
    CHostObject* pHostObject = LookupQueryObject(m_kLog, "GetTextureSize", pTexture, r);
    // Both sizes are written together or not at all; after a failure the caller's variables are
    // unchanged.
    if (pHostObject) {
        nWidth = pHostObject->m_kImport.m_nTextureWidth;
        nHeight = pHostObject->m_kImport.m_nTextureHeight;
    }
    return r;
}

} // namespace standin
