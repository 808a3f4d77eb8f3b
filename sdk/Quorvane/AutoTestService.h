#pragma once

#include "foundation/Result.h"

#include <string>

namespace QV {

class CPluginInterface;

// The host's registry of plug-in built-in tests.
class IAutoTestService
{
public:
    virtual ~IAutoTestService() = default;

    // Registers pPlugin's built-in test under strTestName.
    virtual KT::Result RegisterPlugin(CPluginInterface* pPlugin, const std::wstring& strTestName) = 0;
};

} // namespace QV
