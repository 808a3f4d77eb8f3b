#pragma once

#include <cstdint>

namespace KT {

class CSpatial;

// The host's level-of-detail selector, handed to a node's SelectLod.
class ILodSelector
{
public:
    virtual ~ILodSelector() = default;
    // The level of detail the node should show (0 the finest).
    virtual uint64_t SelectLevel(CSpatial* pNode) = 0;
};

} // namespace KT
