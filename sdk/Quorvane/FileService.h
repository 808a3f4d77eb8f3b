#pragma once

#include "QVPluginQt/SaveFileOption.h"
#include "Quorvane/GozExportOption.h"

#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <QString>

#include <cstddef>
#include <cstdint>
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

    // Writes pObject's meshes into strFolder (Windows form, ending in a backslash): one
    // file per name of the option's list, named by it with ".GoZ".
    virtual KT::Result ExportGoZ(KT::CHandle* pObject, const std::wstring& strFolder,
                                 const CGozExportOption& kOption) = 0;
    // Saves pObject as a file of type nFileType; the flags, the two range values and
    // the option record (null allowed) are the host's.
    virtual KT::Result SaveFile(KT::CHandle* pObject, const QString& strPath, int32_t nFileType, uint32_t nFlags,
                                int32_t nFirst, int32_t nSecond, CSaveFileOptionBase* pOption) = 0;
    // The value of the key in a "KEY=VALUE" text file, NUL-terminated in the buffer of
    // nSize bytes (cut to fit). KTS_ABORTED when the file or the key is missing.
    virtual KT::Result ReadProfileString(const std::wstring& strFile, const std::wstring& strKey, char* pBuffer,
                                         size_t nSize) = 0;
    // Replaces the key's value (appends the key when it is new). KTS_ABORTED when the
    // file is missing.
    virtual KT::Result WriteProfileString(const std::wstring& strFile, const std::wstring& strKey,
                                          const std::wstring& strValue) = 0;
};

} // namespace QV
