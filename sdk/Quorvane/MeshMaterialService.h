#pragma once

namespace QV {

// The host's mesh material services.
class IMeshMaterialService
{
public:
    virtual ~IMeshMaterialService() = default;
};

} // namespace QV
