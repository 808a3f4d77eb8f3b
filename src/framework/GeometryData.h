#pragma once

#include "foundation/Vector3.h"
#include "framework/Bound.h"
#include "framework/Buffer.h"
#include "framework/Nerith.h"
#include "framework/RenderResHolder.h"
#include "framework/Transform.h"

#include <cstdint>

namespace KT {

// Shared vertex data of a geometry node's level of detail: positions, normals and colours,
// one material id per position, the per-vertex index maps a rebuild derives from the
// triangles, and the bound of the positions. Reference-counted and shared between nodes;
// no lock of its own (one caller at a time).
// Invariants the stored record relies on: XYZMtlID, when present, has the XYZ count; the
// five vertex maps, when present, have the VertexXYZMap count. Save writes those lengths
// whatever the buffers hold (missing entries as zeros), and GetSaveSize counts the same.
class CGeometryData : public CNerith, public CRenderResHolder
{
public:
    CGeometryData();
    // CNerith copy, every buffer copied, Bound copied; no render resource.
    CGeometryData(const CGeometryData& kSource);
    ~CGeometryData() override;

    const ClassInfo* GetClassInfo() const override;
    // 101, also for CTriMeshData.
    int32_t GetClassVersion() const override;
    // A copy of this object, then its OnCloned. KTE_OUTOFMEMORY (spOut null) when the object
    // or one of its buffers cannot be allocated.
    Result Clone(CRefPtr<CBase>& spOut) override;
    // The CNerith part; KTE_INVALIDDATA for a target that is not a CGeometryData; then the
    // nine buffers (Set's KTE_OUTOFMEMORY stops the copy) and Bound.
    Result CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption) override;
    // Current layout; files of version 301 and below go to LoadLegacy. Counts whose bytes
    // exceed a record give KTE_INVALIDDATA; stream failures are returned unchanged;
    // KTE_OUTOFMEMORY. Bound is recomputed from the positions.
    Result Load(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    // The legacy part with its class-version record (KTE_NEWERVERSION above 101).
    Result LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption) override;
    Result Save(IObjectStream* pStream) override;
    // "CGeometryData Members", then the CNerith groups.
    void DescribeMembers(IMemberVisitor* pVisitor) override;
    uint64_t GetMemorySize() const override;
    uint64_t GetSaveSize() const override;

    // Appends pOther's positions transformed by the transform, its normals transformed by
    // the inverse transpose and renormalised (all zero for a transform that is singular
    // relative to its scale), and its colours unchanged; marks this object modified.
    // pOther may be this object. Material ids, vertex maps and Bound are not touched.
    // KTE_INVALIDARG for a null argument; KTE_OUTOFMEMORY (what was appended before stays).
    virtual Result Append(CGeometryData* pOther, const CTransform* pTransform);
    // False for every argument here.
    virtual bool IsEqual(const CGeometryData* pOther) const;

    // Bound = the box of the XYZ points.
    void UpdateBound();
    // XYZMtlID = XYZ count zeros. KTS_FALSE (unchanged) for no positions; KTE_OUTOFMEMORY.
    Result ResizeXYZMtlID();
    // Clears the five vertex maps, then gives VertexXYZMap, VertexNormalMap and
    // VertexColorMap nCount zeros where XYZ, Normal and Color are present. KTE_OUTOFMEMORY
    // (maps reset before it stay empty); KTS_OK otherwise, nCount 0 included.
    Result ResetVertexMaps(uint64_t nCount);

    CBuffer<CVector3<float>> XYZ;
    CBuffer<CVector3<float>> Normal;
    CBuffer<CVector3<float>> Color;
    CBuffer<unsigned int> XYZMtlID;
    CBuffer<unsigned int> VertexXYZMap;
    CBuffer<unsigned int> VertexNormalMap;
    CBuffer<unsigned int> VertexColorMap;
    CBuffer<unsigned int> VertexSmoothNormalMap;  // stored and copied; nothing interprets it
    CBuffer<unsigned int> VertexSmoothNormalFlag; // as VertexSmoothNormalMap
    CBound Bound;

    // The geometry fields of the record after the CNerith part and its class-version record,
    // with or without the two smooth-normal maps; Bound is then recomputed. Also the old
    // inline vertex record of a geometry node. Codes as for Load.
    Result LoadGeometryFields(IObjectStream* pStream, bool bSmoothMaps);

protected:
    // The vertex-map count stored in the last record read by LoadGeometryFields (0 before).
    uint32_t GetLoadedVertexCount() const { return m_nLoadedVertexCount; }
    // Whether every buffer of this object has the count of kSource's (a copy whose buffer
    // could not be allocated has not).
    bool HasBufferCountsOf(const CGeometryData& kSource) const;

private:
    uint32_t m_nLoadedVertexCount = 0;
};

} // namespace KT
