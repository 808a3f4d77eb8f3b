#pragma once

#include "host/HostCallLog.h"
#include "host/HostImportFacts.h"
#include "host/HostScene.h"
#include "host/ReceivedGoZMeshOption.h"

#include "Quorvane/FileService.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// File() of the stand-in host. GoZ meshes are written in the stand-in's mesh format
// (GozMeshFile.h), motions as a small text of their own (below), profile texts as
// "KEY=VALUE" lines. Every call is recorded.
class CStandinFile : public QV::IFileService
{
public:
    CStandinFile(CHostScene& kScene, CHostCallLog& kLog);

    // m_strPluginTestName, whatever the plug-in.
    std::wstring GetPluginTestName(QV::CPluginInterface* pPlugin) override;
    // One file per name: the object's mesh under that name. The object's
    // m_rExportGoZResult when a test set a failure (nothing written); KTE_INVALIDARG
    // for a handle that is not a scene object; KTE_IOFAIL when a file cannot be written.
    KT::Result ExportGoZ(KT::CHandle* pObject, const std::wstring& strFolder, const CGozExportOption& kOption) override;
    // Writes the motion text
    //   STANDINMOTION 1 / object <name> / type <file type> / range <first> <second> /
    //   data <motion-plus data type, or "none">
    // one item per line. m_rSaveFileResult when a test set a failure (nothing written);
    // KTE_IOFAIL when the file cannot be written.
    KT::Result SaveFile(KT::CHandle* pObject, const QString& strPath, int32_t nFileType, uint32_t nFlags,
                        int32_t nFirst, int32_t nSecond, QV::CSaveFileOptionBase* pOption) override;
    // Keys compare without regard to ASCII case; blanks around the key and the value are
    // dropped, and one pair of enclosing double quotes.
    KT::Result ReadProfileString(const std::wstring& strFile, const std::wstring& strKey, char* pBuffer,
                                 size_t nSize) override;
    // The key's line keeps what stands up to its "=" and the blanks after it; a new key
    // is appended as "KEY=VALUE". KTE_IOFAIL when the file cannot be written.
    KT::Result WriteProfileString(const std::wstring& strFile, const std::wstring& strKey,
                                  const std::wstring& strValue) override;

    // The return dialogs' operations (StandinFileImport.cpp), each recorded.
    //
    // A new object (object type 0, named by the file title) holding the stand-in GoZ
    // mesh of the file and the m_kLoadedImport facts of that title; ReadGozMeshFile's
    // codes.
    KT::Result LoadGoZFile(KT::CHandle*& pObject, const std::wstring& strFile) override;
    // m_kGoZObjectInfo's value of the name, 0 when it has none.
    KT::Result ReadGoZObjectInfo(const std::wstring& strPartName, int32_t& nInfo) override;
    // Reads the record by layout into m_kReceivedMeshOptions, then (unless
    // m_rImportGoZMesh holds a failure) replaces the target's mesh with the first file
    // of the record's list, keeping the target's name, and sets bChanged to
    // m_bImportSetsChanged. KTE_INVALIDARG for a null record or a target that is not a
    // stand-in object; ReadGozMeshFile's codes.
    KT::Result ImportGoZMesh(KT::CHandle* pAvatar, KT::CHandle* pTarget, bool bOption,
                             QV::CImportExternalFileOption* pOption, bool& bChanged,
                             const std::wstring& strSplitIniPath) override;
    // Records the path, type, the record's fields by layout (hex), the flag and point.
    KT::Result LoadFile(const QString& strPath, int32_t nFileType, QV::CLoadFileOptionBase* pOption, bool bOption,
                        const QPoint& kPoint) override;

    // What the built-in auto-test asks (StandinFileAutoTest.cpp), each recorded.
    //
    // Loads a stand-in character file (".qAvatar", AvatarFile.h) into the scene and
    // hands out its character with one reference for the caller. KTE_INVALIDARG for a
    // type other than EFileType::Character or a host without a scene; LoadAvatarFile's
    // codes.
    KT::Result GetFileHandle(KT::CHandle*& pObject, const QString& strPath,
                             const QV::CGetFileHandleOption& kOption) override;
    // Appends the pair to m_kAutoTestReports; KTS_OK.
    KT::Result ReportAutoTestResult(const std::wstring& strReportFile, const std::wstring& strHostPath) override;

    // The scene GetFileHandle loads into; the host sets it.
    CHostScene* m_pScene = nullptr;
    // The reports the plug-in told of: (report file, host path), in order.
    std::vector<std::pair<std::wstring, std::wstring>> m_kAutoTestReports;

    // The import run's operations (StandinFileRun.cpp), each recorded; the scene's
    // injected failure of the operation's name gives its code.
    //
    // ReadHostImageFile's codes.
    KT::Result LoadImageFile(const std::wstring& strPath, IGozImage*& pImage) override;
    // A new scene object (object type 3, node type 5, named by the file title) of the
    // file's stand-in GoZ mesh, the record kept in its m_kRun.m_kCreatedWith; with a
    // diffuse or normal image path in the record, a material "Std_Default" holding
    // those images. It becomes the last imported object. KTE_INVALIDARG for a null
    // record; ReadGozMeshFile's and ReadHostImageFile's codes.
    KT::Result ImportObject(KT::CHandle* pAvatar, const std::wstring& strFile, QV::CImportExternalFileOption* pOption,
                            KT::CProgress* pProgress, bool bOption) override;
    // The same as a prop (object type 2, node type 0) with the next order value.
    KT::Result ImportProp(const std::wstring& strFile, QV::CImportExternalFileOption* pOption, KT::CProgress* pProgress,
                          bool bOption) override;

    std::wstring m_strPluginTestName = L"QVGoZBrushTest";
    KT::Result m_rSaveFileResult = KTS_OK;
    std::map<std::wstring, int32_t> m_kGoZObjectInfo;
    // What the host answers about the object LoadGoZFile makes of a file, by the
    // file's title.
    std::map<std::wstring, CHostImportFacts> m_kLoadedImport;
    std::vector<CReceivedGoZMeshOption> m_kReceivedMeshOptions;
    KT::Result m_rImportGoZMesh = KTS_OK;
    bool m_bImportSetsChanged = false;

private:
    KT::Result ImportCreated(const char* pOperation, KT::CHandle* pAvatar, const std::wstring& strFile,
                             QV::CImportExternalFileOption* pOption, KT::CProgress* pProgress, bool bOption,
                             int32_t nObjectType);

    CHostScene& m_kScene;
    CHostCallLog& m_kLog;
};

} // namespace standin
