#pragma once

namespace QV {

// The host's environment: licence and run-time conditions.
class IEnvironmentService
{
public:
    virtual ~IEnvironmentService() = default;

    // Whether plug-ins may run in this host.
    virtual bool IsValid() = 0;
};

} // namespace QV
