#pragma once

namespace QV {

// The host's material services.
class IMaterialService
{
public:
    virtual ~IMaterialService() = default;
};

} // namespace QV
