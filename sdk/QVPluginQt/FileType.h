#pragma once

#include <cstdint>

namespace QV {

// Kinds of files the host loads and saves; the values are the host's.
enum class EFileType : int32_t
{
    Unknown = 0,
    Project = 1,
    Character = 2,
};

} // namespace QV
