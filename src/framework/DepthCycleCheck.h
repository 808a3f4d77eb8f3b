#pragma once

namespace KT {

class CSpatial;

// The cycle record of a depth computation: the node whose depth is being computed (or
// null) and whether the recursion met that node again.
struct DepthCycleCheck
{
    CSpatial* StartNode = nullptr;
    bool Found = false;
};

} // namespace KT
