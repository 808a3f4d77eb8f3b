#pragma once

#include <string>

namespace QV {

class CPluginInterface;

// The host's file services: loading, saving, GoZ import and export, profile texts.
class IFileService
{
public:
    virtual ~IFileService() = default;

    // The name under which the host runs pPlugin's built-in test.
    virtual std::wstring GetPluginTestName(CPluginInterface* pPlugin) = 0;
};

} // namespace QV
