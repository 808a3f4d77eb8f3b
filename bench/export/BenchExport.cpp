// The whole export run behind the GoZ button for 100 textured props (a quad and one
// material with a 64-pixel diffuse and normal map each), on the stand-in host with
// program starts stubbed out. Each iteration is one run; the time the stand-in host
// spent inside its own file writing (GoZ meshes, PNG images) during the runs is
// reported beside it, and at the end the two are printed as a ratio, so that the
// plug-in's own share of the run is visible.

#include "export/GozExportRun.h"
#include "export/GozPoseReceiver.h"
#include "export/NormalToHeight.h"

#include "host/HostWriteClock.h"
#include "host/StandinHost.h"
#include "host/TexturedProp.h"
#include "zbrush/ZBrushFixture.h"

#include "win32/MapPathClock.h"
#include "win32/PathMapper.h"
#include "win32/Process.h"
#include "win32/RegistryStore.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kProps = 100;
constexpr int kImageSize = 64;
const std::wstring kApplicationFolder = L"C:\\Users\\Public\\Pixologic\\GoZApps\\Figmora\\";
const std::wstring kBusyMarker = L"C:\\Users\\Public\\Documents\\ZBrushData2023\\Temp\\FGGoZ\\FLAG";

class CPoseReceiver : public QV::IGozPoseReceiver
{
public:
    std::wstring GetSplitIniPath() const override { return {}; }
    QV::EMotionPlusData GetSaveMotionPlusEnum() override { return QV::EMotionPlusData::CharacterPose; }
    void SetUiPoseOption(int32_t) override {}
};

// The machine, host, scene and run inputs of every run.
struct CExportScene
{
    CExportScene()
    {
        ::setenv("public", "C:\\Users\\Public", 1);
        for (const auto& kFile : {std::make_pair(L"GoZ_Info.txt", "GOZ_OBJECT_LIST = GoZ_ObjectList.txt\n"
                                                                  "MAKEOBJECTPATH_COMMAND = GoZMakeObjectPath.exe\n"
                                                                  "GOZBRUSH_COMMAND = GoZBrushToFG.exe\n"),
                                  std::make_pair(L"GoZ_Config.txt", "PATH = \"C:\\old\\Figmora.exe\"\n")})
            standin::CZBrushFixture::WriteFile(kApplicationFolder + kFile.first, kFile.second);
        standin::CZBrushFixture::WriteFile(L"C:\\Users\\Public\\Pixologic\\GoZBrush\\GoZ_Application.txt", "");
        standin::CZBrushFixture::WriteFile(L"C:\\Plugin\\normal_to_height_hq.sbsar", "graph");
        QDir().mkpath(QString::fromStdString(win32::MapPath(L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default")));
        QDir().mkpath(QString::fromStdString(win32::MapPath(L"C:\\Users\\Public\\Documents\\ZBrushData2023\\Temp")));
        kMachine.InstallZBrush(L"C:\\ZBrush2023");
        win32::SetRegistryString(HKEY_LOCAL_MACHINE, win32::RegistryView::k64, L"SOFTWARE\\Kestaran\\Figmora\\4.0",
                                 L"Main Program", L"C:\\Figmora\\Figmora.exe");
        win32::SetStartDetachedFunction(
            [](const std::wstring&, const std::vector<std::wstring>&, const std::wstring&) { return true; });

        for (int i = 0; i < kProps; ++i) {
            standin::CHostObject* pProp =
                kHost.GetScene().CreateObject(L"Prop" + std::to_wstring(i), 3, QV::ENodeType(3));
            standin::AddTexturedQuad(*pProp, nullptr, kImageSize);
            CGozExportMeshInfo kRecord;
            kRecord.m_pObject = pProp;
            kRecord.m_eNodeType = pProp->m_eNodeType;
            (void)kRecord.m_kObjectList.Add(pProp);
            (void)kRecord.SetActiveAction(EGozExportAction::Create, EGozExportActionInfo::None);
            (void)kRecords.Add(kRecord);
        }

        kNormalToHeight.SetHost(&kHost, "C:\\Plugin\\");
        kRun.m_pApp = &kHost;
        kRun.m_kInstallation = {"C:\\Users\\Public/Pixologic/", "C:\\Plugin\\", L"C:\\ZBrush2023", L"2023"};
        kRun.m_pPoseReceiver = &kReceiver;
        kRun.m_pNormalToHeight = &kNormalToHeight;
        // The choices of the export form as it opens.
        kRun.m_kChoices.bBindPose = true;
        kRun.m_kChoices.bVellux = true;
    }

    ~CExportScene() { win32::SetStartDetachedFunction({}); }

    standin::CZBrushFixture kMachine;
    standin::CStandinHost kHost;
    CGozExportMeshInfoList kRecords;
    CPoseReceiver kReceiver;
    CNormalToHeight kNormalToHeight;
    CGozExportRun kRun;
};

// Made in main after the application object, and dropped before it.
std::unique_ptr<CExportScene> g_pScene;
double g_dRunSeconds = 0.0;
double g_dHostWriteSeconds = 0.0;

void BM_ExportRun(benchmark::State& kState)
{
    CExportScene& kScene = *g_pScene;
    double dRun = 0.0, dHostWrite = 0.0;
    for (auto _ : kState) {
        kState.PauseTiming();
        kScene.kRun.m_kRecords = kScene.kRecords;
        QDir(QString::fromStdString(win32::MapPath(kBusyMarker))).removeRecursively();
        kScene.kHost.GetLog().Clear();
        standin::CHostWriteClock::Reset();
        kState.ResumeTiming();

        const auto kStart = std::chrono::steady_clock::now();
        const KT::Result r = kScene.kRun.Run();
        const auto kEnd = std::chrono::steady_clock::now();
        if (!KTOK(r)) {
            kState.SkipWithError("the export run failed");
            return;
        }
        dRun += std::chrono::duration<double>(kEnd - kStart).count();
        dHostWrite += static_cast<double>(standin::CHostWriteClock::TotalNanoseconds()) * 1e-9;
    }
    kState.counters["host_write_s"] = benchmark::Counter(dHostWrite, benchmark::Counter::kAvgIterations);
    kState.counters["host_share"] = benchmark::Counter(dRun > 0.0 ? dHostWrite / dRun : 0.0);
    g_dRunSeconds = dRun;
    g_dHostWriteSeconds = dHostWrite;
}
BENCHMARK(BM_ExportRun)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication kApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_pScene = std::make_unique<CExportScene>();
    // The path mapper's time, measured inside the same runs; see the line printed below.
    win32::ResetMapPathMeasure();
    win32::SetMapPathMeasuring(true);
    const auto kBenchStart = std::chrono::steady_clock::now();
    benchmark::RunSpecifiedBenchmarks();
    const double dBenchSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kBenchStart).count();
    win32::SetMapPathMeasuring(false);
    benchmark::Shutdown();
    g_pScene.reset();
    if (g_dRunSeconds > 0.0) {
        const double dShare = g_dHostWriteSeconds / g_dRunSeconds;
        std::printf("export run of %d textured props: host file writing %.1f %% of the run, the plug-in and the rest "
                    "of the host %.1f %% (ratio host writing : whole run = 1 : %.2f)\n",
                    kProps, 100.0 * dShare, 100.0 * (1.0 - dShare), dShare > 0.0 ? 1.0 / dShare : 0.0);
    }
    // The path mapper's share, over the whole benchmark (the timed runs and what the
    // benchmark does between them alike).
    if (dBenchSeconds > 0.0) {
        const double dMapPath = static_cast<double>(win32::MapPathNanoseconds()) * 1e-9;
        std::printf("path mapper (win32::MapPath): %llu calls, %.1f ms, %.1f %% of the benchmark's %.1f ms\n",
                    static_cast<unsigned long long>(win32::MapPathCalls()), 1e3 * dMapPath,
                    100.0 * dMapPath / dBenchSeconds, 1e3 * dBenchSeconds);
    }
    return 0;
}
