#pragma once

#include "foundation/Handle.h"

#include <cstdint>

namespace QV {

// Settings of loading a host file (48 bytes). The host reads the record by layout;
// fields a plug-in does not set keep their constructor values.
class CLoadFileOptionBase
{
public:
    CLoadFileOptionBase() = default;
    CLoadFileOptionBase(const CLoadFileOptionBase&) = delete;
    CLoadFileOptionBase& operator=(const CLoadFileOptionBase&) = delete;
    virtual ~CLoadFileOptionBase() = default;

    // A flag word in the low 32 bits (the pose reload sets 0x4004).
    uint64_t m_nFlags = 0; // offset 8
    // The object the load applies to (lent).
    KT::CHandle* m_pObject = nullptr; // offset 16
    uint64_t m_nReserved1 = 0;        // offset 24
    int32_t m_nValue = 0;             // offset 32
    uint64_t m_nReserved2 = 0;        // offset 40
};

// Settings of loading a motion file onto a character (72 bytes).
class CLoadMotionFileOption : public CLoadFileOptionBase
{
public:
    uint32_t m_nMotionFlags = 0;     // offset 48
    uint8_t m_anMotionBytes[2] = {}; // offset 52
    int32_t m_nMotionValue = 0;      // offset 56
    uint64_t m_nMotionReserved = 0;  // offset 64
};

} // namespace QV
