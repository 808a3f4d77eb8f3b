#pragma once

#include <cstdint>

namespace KT {

// A range of triangles of a triangle mesh with an id; stored, copied and saved, not
// interpreted by the framework (12 bytes in stored records).
struct AttributeRange
{
    uint32_t ID = 0;
    uint32_t FaceStart = 0;
    uint32_t FaceCount = 0;
};

static_assert(sizeof(AttributeRange) == 12, "stored as three uint32 values");

} // namespace KT
