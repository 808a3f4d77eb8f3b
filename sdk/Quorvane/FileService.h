#pragma once

#include "QVPluginQt/GetFileHandleOption.h"
#include "QVPluginQt/ImportFileOption.h"
#include "QVPluginQt/LoadFileOption.h"
#include "QVPluginQt/SaveFileOption.h"
#include "Quorvane/GozExportOption.h"
#include "Quorvane/GozImage.h"

#include "foundation/Handle.h"
#include "foundation/Progress.h"
#include "foundation/Result.h"

#include <QPoint>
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

    // What the return dialogs ask.
    //
    // Loads the returned GoZ file strFile (full path with ".GoZ") into a new mesh
    // object, handed out with one reference for the caller in pObject (null on
    // failure). KTE_FILENOTFOUND when the file cannot be read, KTE_INVALIDDATA when it
    // is not a GoZ mesh.
    virtual KT::Result LoadGoZFile(KT::CHandle*& pObject, const std::wstring& strFile) = 0;
    // The host's GoZ information word of a body-part mesh name (0 when the host has
    // none for it). KTS_OK; the host's code when it cannot tell.
    virtual KT::Result ReadGoZObjectInfo(const std::wstring& strPartName, int32_t& nInfo) = 0;
    // Replaces pTarget's mesh with the returned file(s) of the record's file list,
    // applying the record (a CImportGoZMeshOption, read by layout). pAvatar is the
    // current character (null allowed); bOption is the host's (plug-ins pass false);
    // bChanged is false on entry and the host may set it; strSplitIniPath names the
    // body-split settings file. KTE_INVALIDARG for a null target or record.
    virtual KT::Result ImportGoZMesh(KT::CHandle* pAvatar, KT::CHandle* pTarget, bool bOption,
                                     CImportExternalFileOption* pOption, bool& bChanged,
                                     const std::wstring& strSplitIniPath) = 0;
    // Loads a host file of type nFileType (13 "ktMotion", 33 motion-plus) with the
    // record (read by layout, null allowed); bOption and kPoint are the host's (plug-ins
    // pass true and QPoint(-1, -1)). The host's code.
    virtual KT::Result LoadFile(const QString& strPath, int32_t nFileType, CLoadFileOptionBase* pOption, bool bOption,
                                const QPoint& kPoint) = 0;

    // What the built-in auto-test asks.
    //
    // Loads the file strPath (a path the host can open) as a file of kOption's type and
    // hands out the object it holds with one reference for the caller in pObject (null on
    // failure). KTE_INVALIDARG for a type the host cannot load this way;
    // KTE_FILENOTFOUND when the file cannot be read; KTE_INVALIDDATA when it is not a
    // file of that type.
    virtual KT::Result GetFileHandle(KT::CHandle*& pObject, const QString& strPath,
                                     const CGetFileHandleOption& kOption) = 0;
    // Tells the host that the test it asked for under strHostPath wrote its report to
    // strReportFile. The host's code.
    virtual KT::Result ReportAutoTestResult(const std::wstring& strReportFile, const std::wstring& strHostPath) = 0;

    // What the import run asks.
    //
    // Loads the image file strPath (Windows form) into a new image object with one
    // reference in pImage (null on failure). KTE_FILENOTFOUND when it cannot be read,
    // KTE_INVALIDDATA when it is not an image.
    virtual KT::Result LoadImageFile(const std::wstring& strPath, IGozImage*& pImage) = 0;
    // Makes a new accessory or cloth (object type 3) of the character pAvatar (null
    // allowed) from the returned GoZ file strFile with the record (a
    // CImportGoZMeshOption, read by layout: its texture flag, cloth flag, pose and
    // image paths); pProgress (null allowed) and bOption are the host's. The new object
    // becomes the last imported object. KTE_INVALIDARG for a null record; the file
    // codes of LoadGoZFile.
    virtual KT::Result ImportObject(KT::CHandle* pAvatar, const std::wstring& strFile,
                                    CImportExternalFileOption* pOption, KT::CProgress* pProgress, bool bOption) = 0;
    // The same for a prop (object type 2), with no character.
    virtual KT::Result ImportProp(const std::wstring& strFile, CImportExternalFileOption* pOption,
                                  KT::CProgress* pProgress, bool bOption) = 0;
};

} // namespace QV
