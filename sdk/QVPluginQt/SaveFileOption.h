#pragma once

#include <cstdint>

namespace QV {

// The kinds of data a motion-plus file holds; the values are the host's.
enum class EMotionPlusData : int64_t
{
    ExpressionPose = 16,
    CharacterPose = 17,
};

// Extra options of a host save call. The host reads the record by layout.
class CSaveFileOptionBase
{
public:
    virtual ~CSaveFileOptionBase() = default;

    // The host's; plug-ins set 0.
    int32_t m_nBase = 0;
};

// Options of saving a motion-plus file.
class CMotionPlusOption : public CSaveFileOptionBase
{
public:
    EMotionPlusData m_eDataType = EMotionPlusData::CharacterPose;
    // The host's; plug-ins set 0.
    int32_t m_nLast = 0;
};

} // namespace QV
