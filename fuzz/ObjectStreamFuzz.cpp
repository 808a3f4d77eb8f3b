// The object-stream loader over any bytes: records of every registered class that has
// a concrete form here, loaded under every file layout (8-bit strings, legacy, current)
// and, in the current layout, under the oldest class versions each class still reads;
// then resolved, saved, cloned (plainly and with a map) and the saved bytes loaded
// again. A class added to the framework gets a line in kClasses.

#include "framework/fixtures/GeometryTestObjects.h"
#include "framework/fixtures/SpatialTestObjects.h"
#include "framework/fixtures/TestObjects.h"

#include "KTFramework/LoadContext.h"
#include "KTFramework/ObjectStream.h"
#include "framework/ClassRecords.h"
#include "framework/ClassRegistry.h"
#include "framework/Serialization.h"
#include "framework/TriMesh.h"
#include "framework/TriMeshData.h"
#include "framework/UvwMap.h"
#include "framework/UvwMapData.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

// The concrete object made for a stored class id. A plain object is a box, so that a
// geometry node's bounding boxes take it.
const std::pair<const KT::ClassInfo*, std::function<CRefPtr<KT::CBase>()>> kClasses[] = {
    {&KT::g_kCBaseInfo, [] { return CRefPtr<KT::CBase>(new KTTest::CTestBase()); }},
    {&KT::g_kCNerithInfo, [] { return CRefPtr<KT::CBase>(new KTTest::CTestBox()); }},
    {&KT::g_kCSpatialInfo, [] { return CRefPtr<KT::CBase>(new KTTest::CTestSpatial()); }},
    {&KT::g_kCGeometryInfo, [] { return CRefPtr<KT::CBase>(new KTTest::CTestGeometry()); }},
    {&KT::g_kCTriMeshInfo, [] { return CRefPtr<KT::CBase>(new KT::CTriMesh()); }},
    {&KT::g_kCGeometryDataInfo, [] { return CRefPtr<KT::CBase>(new KT::CGeometryData()); }},
    {&KT::g_kCTriMeshDataInfo, [] { return CRefPtr<KT::CBase>(new KT::CTriMeshData()); }},
    {&KT::g_kCUvwMapInfo, [] { return CRefPtr<KT::CBase>(new KT::CUvwMap()); }},
    {&KT::g_kCUvwMapDataInfo, [] { return CRefPtr<KT::CBase>(new KT::CUvwMapData()); }},
    {&KT::g_kCControlInfo, [] { return CRefPtr<KT::CBase>(new KTTest::CTestControl("loaded", nullptr)); }},
    {&KT::GetCCustomDataInfo(), [] { return CRefPtr<KT::CBase>(new KTTest::CTestCustomData()); }},
    {&KT::GetCCustomDataHPInfo(), [] { return CRefPtr<KT::CBase>(new KTTest::CTestCustomDataHP()); }},
};

CRefPtr<KT::CBase> CreateObject(int64_t nClassId)
{
    // Only classes the framework registered are created.
    if (KT::GetClassInfoMap().count(nClassId) == 0)
        return {};
    for (const auto& [pClass, fnCreate] : kClasses)
        if (pClass->classId == nClassId)
            return fnCreate();
    return {};
}

// A little-endian stream over bytes; class versions are the compiled ones, capped.
class CFuzzStream : public KT::IObjectStream
{
public:
    CFuzzStream(int32_t nFileVersion, int32_t nVersionCap, const uint8_t* pData, size_t nSize)
        : m_nFileVersion(nFileVersion), m_nVersionCap(nVersionCap), m_kBytes(pData, pData + nSize)
    {}

    KT::Result Read(void* pDestination, uint64_t nCapacity, uint64_t nBytes) override
    {
        if (nBytes > nCapacity)
            return KTE_INVALIDARG;
        if (nBytes > m_kBytes.size() - m_nPosition)
            return KTE_IOFAIL;
        if (nBytes)
            std::memcpy(pDestination, m_kBytes.data() + m_nPosition, nBytes);
        m_nPosition += nBytes;
        return KTS_OK;
    }
    KT::Result Write(const void* pSource, uint64_t nBytes) override
    {
        const auto* pBytes = static_cast<const uint8_t*>(pSource);
        m_kBytes.insert(m_kBytes.end(), pBytes, pBytes + nBytes);
        return KTS_OK;
    }
    int32_t GetFileVersion() override { return m_nFileVersion; }
    bool CheckId(uint64_t nUniqueId, KT::LoadContext* pContext) override
    {
        if (pContext) {
            m_nLastId = nUniqueId;
            return true;
        }
        return m_kCollected.insert(nUniqueId).second;
    }
    KT::CBase* FindObject(uint64_t nSavedId) override
    {
        const auto it = m_kObjects.find(nSavedId);
        return it == m_kObjects.end() ? nullptr : it->second;
    }
    void AddObject(KT::CBase* pObject) override { m_kAdded.push_back(pObject); }
    int32_t GetClassVersion(const KT::ClassInfo* pClass) override
    {
        const auto it = m_kVersions.find(pClass);
        return it != m_kVersions.end() ? it->second : std::min(pClass->GetVersion(), m_nVersionCap);
    }
    KT::Result SetClassVersion(const KT::ClassInfo* pClass, int32_t nVersion) override
    {
        m_kVersions[pClass] = nVersion;
        return KTS_OK;
    }
    void AddPendingReference(uint64_t, KT::CBase*) override {}

    bool AtEnd() const { return m_nPosition >= m_kBytes.size(); }
    void Know(KT::CBase* pObject) { m_kObjects[m_nLastId] = pObject; }
    const std::vector<KT::CBase*>& Added() const { return m_kAdded; }
    const std::vector<uint8_t>& Bytes() const { return m_kBytes; }

private:
    int32_t m_nFileVersion;
    int32_t m_nVersionCap;
    std::vector<uint8_t> m_kBytes;
    uint64_t m_nPosition = 0;
    uint64_t m_nLastId = 0;
    std::map<uint64_t, KT::CBase*> m_kObjects;
    std::map<const KT::ClassInfo*, int32_t> m_kVersions;
    std::set<uint64_t> m_kCollected;
    std::vector<KT::CBase*> m_kAdded;
};

// Loads every record as the host does (class id, record size, object), then resolves
// every object in load order. The objects stay in kObjects whatever the result.
KT::Result LoadAll(CFuzzStream& kStream, std::vector<CRefPtr<KT::CBase>>& kObjects)
{
    KT::LoadContext kContext;
    while (!kStream.AtEnd()) {
        int64_t nClassId = 0;
        uint32_t nRecordSize = 0;
        KT::Result r = kStream.Read(&nClassId, 8, 8);
        if (KTOK(r))
            r = kStream.Read(&nRecordSize, 4, 4);
        if (!KTOK(r))
            return r;
        CRefPtr<KT::CBase> spObject = CreateObject(nClassId);
        if (!spObject)
            return KTE_INVALIDDATA;
        kObjects.push_back(spObject);
        r = spObject->Load(&kStream, &kContext, nullptr);
        if (!KTOK(r))
            return r;
        kStream.Know(spObject.Get());
    }
    for (const CRefPtr<KT::CBase>& spObject : kObjects) {
        const KT::Result r = spObject->ResolveReferences(&kStream, &kContext, nullptr);
        if (!KTOK(r))
            return r;
    }
    return KTS_OK;
}

void SaveAndClone(const std::vector<CRefPtr<KT::CBase>>& kObjects)
{
    CFuzzStream kOut(302, INT32_MAX, nullptr, 0);
    for (const CRefPtr<KT::CBase>& spObject : kObjects)
        if (!KTOK(spObject->CollectForSave(&kOut, nullptr)))
            return;
    for (KT::CBase* pObject : kOut.Added())
        if (!KTOK(pObject->Save(&kOut)))
            return;
    for (const CRefPtr<KT::CBase>& spObject : kObjects) {
        CRefPtr<KT::CBase> spClone;
        (void)spObject->Clone(spClone);
        CRefPtr<KT::CBase> spMapped;
        KT::CloneMap kMap;
        (void)spObject->CloneWithMap(spMapped, kMap, nullptr);
    }
    CFuzzStream kIn(302, INT32_MAX, kOut.Bytes().data(), kOut.Bytes().size());
    std::vector<CRefPtr<KT::CBase>> kReloaded;
    (void)LoadAll(kIn, kReloaded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // File versions at every layout boundary; the current layout also with class
    // versions capped at every one that changes what is stored.
    const std::pair<int32_t, int32_t> kLayouts[] = {
        {150, INT32_MAX}, {199, INT32_MAX}, {200, INT32_MAX}, {250, INT32_MAX}, {301, INT32_MAX},
        {302, INT32_MAX}, {302, 211},       {302, 208},       {302, 207},       {302, 206},
        {302, 205},       {302, 204},       {302, 203},       {302, 202},       {302, 201},
        {302, 200},       {302, 102},       {302, 101},       {400, 100},
    };
    for (const auto& [nFileVersion, nVersionCap] : kLayouts) {
        CFuzzStream kStream(nFileVersion, nVersionCap, pData, nSize);
        std::vector<CRefPtr<KT::CBase>> kObjects;
        if (KTOK(LoadAll(kStream, kObjects)))
            SaveAndClone(kObjects);
    }
    return 0;
}
