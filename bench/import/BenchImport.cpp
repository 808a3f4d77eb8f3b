// The whole import run behind the Import button for 100 returned textured props (a
// sculpted quad each, with a 64-pixel diffuse and normal image in the return folder),
// on the stand-in host. Each iteration is one run over the rows of one base refresh;
// the time the stand-in host spent inside its own file reading and image work
// (returned meshes and images read, images resized) during the runs is reported
// beside it, and at the end the two are printed as a ratio, so that the plug-in's own
// share of the run is visible.

#include "import/GozImportRun.h"
#include "common/ReturnBaseDouble.h"

#include "host/GozMeshFile.h"
#include "host/HostDataFiles.h"
#include "host/HostImage.h"
#include "host/HostWriteClock.h"
#include "host/StandinHost.h"
#include "host/TexturedProp.h"
#include "zbrush/ZBrushFixture.h"

#include "win32/PathMapper.h"
#include "win32/Process.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kProps = 100;
constexpr int kImageSize = 64;
const std::wstring kApplicationFolder = L"C:\\Users\\Public\\Pixologic\\GoZApps\\Figmora\\";
const std::wstring kProjectFolder = L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\";
const std::wstring kReturnFolder = L"C:\\Users\\Public\\Documents\\ZBrushData2023\\Temp\\FGGoZ\\Return\\";

QString Native(const std::wstring& strPath)
{
    return QString::fromStdString(win32::MapPath(strPath));
}

// The machine, host, scene, returned files and rows of every run.
struct CImportScene
{
    CImportScene()
    {
        ::setenv("public", "C:\\Users\\Public", 1);
        standin::CZBrushFixture::WriteFile(kApplicationFolder + L"GoZ_Info.txt",
                                           "GOZ_OBJECT_LIST = GoZ_ObjectList.txt\n");
        QDir().mkpath(Native(kProjectFolder));
        QDir().mkpath(Native(kReturnFolder));
        kMachine.Register(L"SOFTWARE\\Maxon", L"ZBrush 2023", std::wstring(L"2023.1.0"), L"C:\\ZBrush2023");
        kMachine.InstallZBrush(L"C:\\ZBrush2023");
        kMachine.WriteGoZConfigFolder(L"C:\\ZBrush2023");
        win32::SetStartDetachedFunction(
            [](const std::wstring&, const std::vector<std::wstring>&, const std::wstring&) { return true; });
        (void)standin::WriteHostDataFiles(kHost.GetScene().m_strHostDataFolder);
        QDir().mkpath(Native(kHost.GetScene().m_kRun.m_strFolder0));

        std::string strList;
        for (int i = 0; i < kProps; ++i) {
            const std::wstring strName = L"Prop" + std::to_wstring(i);
            standin::CHostObject* pProp = kHost.GetScene().CreateObject(strName, 3, QV::ENodeType(3));
            standin::AddTexturedQuad(*pProp, nullptr, kImageSize);
            pProp->m_kExport.m_pOwner = pProp;
            standin::CGozMesh kReturned = pProp->m_kMesh;
            for (KT::CVector3<float>& p : kReturned.kPositions)
                p.z += 0.05f;
            (void)standin::WriteGozMeshFile(kProjectFolder + strName + L".GoZ", kReturned);
            strList += "C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\" +
                       QString::fromStdWString(strName).toStdString() + "\n";
        }
        standin::CZBrushFixture::WriteFile(kApplicationFolder + L"GoZ_ObjectList.txt", strList);
        WriteReturnedImages();
        bReady = KTOK(kBase.Initialize(&kHost)) && KTOK(kBase.GoZDataUpdated()) &&
                 kBase.m_kMeshInfos.GetCount() == size_t(kProps);
        for (CZBrushToFGMeshInfo& kRow : kBase.m_kMeshInfos)
            kRow.m_bTexture = true;
    }

    ~CImportScene() { win32::SetStartDetachedFunction({}); }

    // What ZBrush returned: the diffuse and normal image of every prop.
    static void WriteReturnedImages()
    {
        const QImage kImage = standin::MakeSolidImage(kImageSize, kImageSize, 0xff406080);
        for (int i = 0; i < kProps; ++i) {
            for (const wchar_t* pszSuffix : {L"_1001_diffuse.png", L"_1001_normal.png"})
                (void)kImage.save(Native(kReturnFolder + L"Prop" + std::to_wstring(i) + pszSuffix), "PNG");
        }
    }

    standin::CZBrushFixture kMachine;
    standin::CStandinHost kHost;
    CReturnBase kBase;
    bool bReady = false;
};

// Made in main after the application object, and dropped before it.
std::unique_ptr<CImportScene> g_pScene;
double g_dRunSeconds = 0.0;
double g_dHostSeconds = 0.0;

void BM_ImportRun(benchmark::State& kState)
{
    CImportScene& kScene = *g_pScene;
    if (!kScene.bReady) {
        kState.SkipWithError("the return base did not build the rows");
        return;
    }
    double dRun = 0.0, dHost = 0.0;
    for (auto _ : kState) {
        kState.PauseTiming();
        CImportScene::WriteReturnedImages();
        kScene.kHost.GetLog().Clear();
        CGozImportRun kRun;
        kRun.m_pApp = &kScene.kHost;
        kRun.m_pBase = &kScene.kBase;
        kRun.m_kRows = kScene.kBase.m_kMeshInfos;
        kRun.m_strPixologicFolder = "C:\\Users\\Public\\Pixologic\\";
        kRun.m_strPluginFolder = QString(QVGOZ_PLUGIN_DIR).chopped(1).toStdWString();
        standin::CHostWriteClock::Reset();
        kState.ResumeTiming();

        const auto kStart = std::chrono::steady_clock::now();
        const KT::Result r = kRun.Run();
        const auto kEnd = std::chrono::steady_clock::now();
        if (!KTOK(r) || !kRun.m_bCompleted) {
            kState.SkipWithError("the import run failed");
            return;
        }
        dRun += std::chrono::duration<double>(kEnd - kStart).count();
        dHost += static_cast<double>(standin::CHostWriteClock::TotalNanoseconds()) * 1e-9;
    }
    kState.counters["host_files_s"] = benchmark::Counter(dHost, benchmark::Counter::kAvgIterations);
    kState.counters["host_share"] = benchmark::Counter(dRun > 0.0 ? dHost / dRun : 0.0);
    g_dRunSeconds = dRun;
    g_dHostSeconds = dHost;
}
BENCHMARK(BM_ImportRun)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication kApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_pScene = std::make_unique<CImportScene>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_pScene.reset();
    if (g_dRunSeconds > 0.0) {
        const double dShare = g_dHostSeconds / g_dRunSeconds;
        std::printf("import run of %d returned textured props: host file reading and image work %.1f %% of the run, "
                    "the plug-in and the rest of the host %.1f %% (ratio host files : whole run = 1 : %.2f)\n",
                    kProps, 100.0 * dShare, 100.0 * (1.0 - dShare), dShare > 0.0 ? 1.0 / dShare : 0.0);
    }
    return 0;
}
