// The export of the sample scene through the GoZ action (the export gate) and the
// dialog's GoZ button, once with no fault and then once with each file operation of
// that run failing in turn: every run answers a failure or succeeds with the whole
// output, and no run writes outside the exchange folder, the GoZ folders and ZBrush's
// plug-in folder.

#include "export/FGToZBrushDlg.h"
#include "plugin/object/GoZBrushPlugin.h"

#include "host/PluginLibrary.h"
#include "host/SceneDescription.h"
#include "host/StandinHost.h"
#include "host/TexturedProp.h"
#include "zbrush/ExportMachine.h"

#include "win32/CallLog.h"
#include "win32/FaultInjection.h"
#include "win32/FileApi.h"
#include "win32/Process.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <optional>
#include <set>

namespace {

using standin::CExportMachine;

// What one export run did.
struct CRun
{
    std::optional<KT::Result> rGoZ; // set when the export dialog was shown
    std::vector<std::wstring> kStarts;
    QStringList kExchangeFiles; // below the exchange folder
    std::string strObjectList;
    std::vector<win32::CallRecord> kCalls;
    size_t nConsulted = 0;
    std::wstring strFaulted;
};

// The normalised, lower-case form of a Windows path.
std::wstring Normalised(const std::wstring& strPath)
{
    std::vector<wchar_t> kBuffer(strPath.size() + MAX_PATH);
    const DWORD nLength =
        GetFullPathNameW(strPath.c_str(), static_cast<DWORD>(kBuffer.size()), kBuffer.data(), nullptr);
    std::wstring strFull(kBuffer.data(), nLength < kBuffer.size() ? nLength : 0);
    for (wchar_t& c : strFull)
        c = static_cast<wchar_t>(std::towlower(c));
    return strFull;
}

// True for the calls of the log that change the file system.
bool Writes(const win32::CallRecord& kCall)
{
    static const std::set<std::wstring> kWriting = {L"CreateDirectoryW", L"RemoveDirectoryW",     L"DeleteFileW",
                                                    L"CopyFileW",        L"SetFileAttributesW",   L"_wfopen_s",
                                                    L"SHFileOperationW", L"SetNamedSecurityInfoW"};
    return kWriting.count(kCall.strFunction) != 0;
}

// The path a recorded call writes: a copy's target, else the call's path.
std::wstring WrittenPath(const win32::CallRecord& kCall)
{
    if (kCall.strFunction != L"CopyFileW")
        return kCall.strPath;
    // "to <target> overwrite" or "to <target> fail-if-exists", then the outcome.
    const size_t nEnd = std::min(kCall.strDetail.rfind(L" overwrite"), kCall.strDetail.rfind(L" fail-if-exists"));
    return kCall.strDetail.substr(3, nEnd == std::wstring::npos ? std::wstring::npos : nEnd - 3);
}

// Inside the exchange folder, the public Pixologic folder (GoZ) or ZBrush's plug-in
// folder, or one of them.
bool InsideAllowedFolders(const std::wstring& strPath)
{
    const std::wstring strFull = Normalised(strPath);
    for (const std::wstring& strFolder :
         {std::wstring(CExportMachine::kExchange), std::wstring(L"C:\\Users\\Public\\Pixologic"),
          std::wstring(CExportMachine::kZBrushFolder) + L"\\ZStartup\\ZPlugs64"}) {
        const std::wstring strAllowed = Normalised(strFolder);
        if (strFull.compare(0, strAllowed.size(), strAllowed) == 0 &&
            (strFull.size() == strAllowed.size() || strFull[strAllowed.size()] == L'\\'))
            return true;
    }
    return false;
}

// Every file below the folder with a digest of its bytes, in name order.
QStringList FilesBelow(const std::wstring& strFolder)
{
    const QString strRoot = CExportMachine::Native(strFolder);
    QStringList kFiles;
    QDirIterator kIt(strRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (kIt.hasNext()) {
        const QString strPath = kIt.next();
        QFile kFile(strPath);
        const QByteArray kBytes = kFile.open(QIODevice::ReadOnly) ? kFile.readAll() : QByteArray("<unreadable>");
        kFiles << QDir(strRoot).relativeFilePath(strPath) + " " +
                      QCryptographicHash::hash(kBytes, QCryptographicHash::Md5).toHex();
    }
    kFiles.sort();
    return kFiles;
}

// Exports the sample scene on a machine of its own; with nFailAt the nFailAt-th call
// of the platform layer that consults the fault seam fails (0: none).
CRun RunExport(size_t nFailAt)
{
    CRun kRun;
    const CExportMachine kMachine;
    standin::CStandinHost kHost;
    std::string strError;
    if (!KTOK(standin::LoadSceneFile(QVGOZ_SAMPLE_SCENE, kHost.GetScene(), &strError))) {
        ADD_FAILURE() << "the sample scene does not load: " << strError;
        return kRun;
    }
    for (standin::CHostObject* pObject : kHost.GetScene().m_kSelection)
        if (static_cast<int32_t>(pObject->m_eNodeType) == 3)
            standin::AddTexturedQuad(*pObject, nullptr, 16);
    win32::SetStartDetachedFunction(
        [&kRun](const std::wstring& strProgram, const std::vector<std::wstring>&, const std::wstring&) {
            kRun.kStarts.push_back(Normalised(strProgram));
            return true;
        });
    kHost.GetModalDriver().m_fnOnShown = [&kRun](QDialog& kDialog) {
        if (auto* pExport = qobject_cast<QV::FGToZBrushDlg*>(&kDialog))
            kRun.rGoZ = pExport->OnGoZ();
        else if (QPushButton* pOk = kDialog.findChild<QPushButton*>("qtOKPushButton"))
            pOk->click();
    };

    QV::CGoZBrushPlugin kPlugin;
    EXPECT_EQ(kPlugin.Initialize(QVGOZ_PLUGIN_DIR, QString(), &kHost), KTS_OK);
    kHost.Select(kHost.GetScene().m_kSelection);
    kHost.GetLog().Clear();

    win32::ClearCallLog();
    win32::InjectFaultAtCall(nFailAt, ERROR_ACCESS_DENIED);
    if (QAction* pGoZ = standin::FindToolBarAction(kPlugin, "qtGoZAction"))
        pGoZ->trigger();
    else
        ADD_FAILURE() << "no GoZ action";
    kRun.nConsulted = win32::GetConsultedCallCount();
    kRun.strFaulted = win32::GetFaultedCall();
    win32::ClearFaults();
    EXPECT_EQ(win32::DroppedCallCount(), 0u) << "the call log held the whole run";
    kRun.kCalls = win32::GetCallLog();
    kRun.kExchangeFiles = FilesBelow(CExportMachine::kExchange);
    kRun.strObjectList =
        standin::CZBrushFixture::ReadFile(L"C:\\Users\\Public\\Pixologic\\GoZApps\\Figmora\\GoZ_ObjectList.txt")
            .value_or("<missing>");
    win32::SetStartDetachedFunction({});
    return kRun;
}

void ExpectWritesInside(const CRun& kRun)
{
    for (const win32::CallRecord& kCall : kRun.kCalls) {
        if (!Writes(kCall) || kCall.strPath.empty())
            continue;
        EXPECT_TRUE(InsideAllowedFolders(WrittenPath(kCall)))
            << QString::fromStdWString(kCall.strFunction + L" " + WrittenPath(kCall)).toStdString();
    }
}

TEST(ExportFaultSweep, EveryFailingFileOperationIsAnsweredAndNothingIsWrittenElsewhere)
{
    const CRun kClean = RunExport(0);
    ASSERT_TRUE(kClean.rGoZ.has_value());
    ASSERT_EQ(*kClean.rGoZ, KTS_OK);
    ASSERT_FALSE(kClean.kStarts.empty());
    ASSERT_FALSE(kClean.kExchangeFiles.isEmpty());
    ASSERT_GT(kClean.nConsulted, 0u);
    ExpectWritesInside(kClean);

    size_t nFailed = 0;
    for (size_t n = 1; n <= kClean.nConsulted; ++n) {
        const CRun kRun = RunExport(n);
        SCOPED_TRACE("call " + std::to_string(n) + ": " + QString::fromStdWString(kRun.strFaulted).toStdString());
        ExpectWritesInside(kRun);
        // A failure: the gate answered one before the dialog (the GoZ action drops the
        // code), or the GoZ button did.
        if (!kRun.rGoZ || *kRun.rGoZ != KTS_OK) {
            ++nFailed;
            continue;
        }
        // Success: the whole output, and ZBrush started.
        EXPECT_EQ(kRun.kExchangeFiles, kClean.kExchangeFiles);
        EXPECT_EQ(kRun.strObjectList, kClean.strObjectList);
        EXPECT_EQ(kRun.kStarts, kClean.kStarts);
    }
    std::printf("fault sweep: %zu injection points covered, %zu of them failed the export\n", kClean.nConsulted,
                nFailed);
}

} // namespace
