#pragma once

#include <atomic>
#include <cstdint>

namespace KT {

// A renderer's resource parked on a geometry node or data object. The renderer creates it
// with the count at 1 for the holder's reference; the framework only releases it.
class CRenderResource
{
public:
    virtual ~CRenderResource() = default;

    std::atomic<int32_t> RefCount{1};
};

// Second base of CGeometry and CGeometryData: holds at most one render resource. Nothing in
// the framework attaches one; copies start without one.
class CRenderResHolder
{
public:
    CRenderResHolder() = default;
    // The resource is not passed on.
    CRenderResHolder(const CRenderResHolder&) {}
    CRenderResHolder& operator=(const CRenderResHolder&) = delete;
    virtual ~CRenderResHolder() { ReleaseRenderResource(); }

    // Drops the held reference (deleting the resource when it was the last) and clears the
    // pointer. Nothing happens without a resource.
    void ReleaseRenderResource()
    {
        CRenderResource* pResource = RenderResource;
        RenderResource = nullptr;
        if (pResource && pResource->RefCount.fetch_sub(1) == 1)
            delete pResource;
    }

    CRenderResource* RenderResource = nullptr;
};

} // namespace KT
