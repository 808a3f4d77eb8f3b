#pragma once

namespace KT {

// Through this interface an object tells the update machinery that update orders must be
// recomputed.
class IDepthMapHelper
{
public:
    virtual ~IDepthMapHelper() = default;
    virtual void SetDepthMapDirty(bool bDirty) = 0;
    virtual bool IsDepthMapDirty() const = 0;
};

} // namespace KT
