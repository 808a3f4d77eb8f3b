// The plug-in's start-up as the host sees it: QPluginLoader loading the library from
// its folder, then Initialize with the stand-in host, in a fresh process each time (the
// program starts itself), against the same for a minimal plug-in built the same way.
// Every repetition is one process; the medians of 20 and their ratio are printed at
// the end, so that the plug-in's own start-up cost is visible.

#include "host/PluginLibrary.h"
#include "host/StandinHost.h"
#include "zbrush/ZBrushFixture.h"

#include <QApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr char kChildOption[] = "--load-plugin-from";

// The child: loads the plug-in of the folder and initialises it on a fresh machine,
// and writes to stdout the nanoseconds both took and those the load alone took. 0 on
// success.
int RunChild(int argc, char** argv, const char* pszFolder)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication kApp(argc, argv);
    const standin::CZBrushFixture kMachine;
    standin::CStandinHost kHost;
    standin::CPluginLibrary kLibrary;
    const QString strFolder = QString::fromUtf8(pszFolder);
    const auto kStart = std::chrono::steady_clock::now();
    KT::Result r = kLibrary.Load(strFolder);
    const auto kLoaded = std::chrono::steady_clock::now();
    if (KTOK(r))
        r = kLibrary.GetPlugin()->Initialize(strFolder, QString(), &kHost);
    const auto kEnd = std::chrono::steady_clock::now();
    if (!KTOK(r)) {
        std::fprintf(stderr, "loading the plug-in of %s failed: 0x%08x\n", pszFolder, static_cast<unsigned>(r.code));
        return 1;
    }
    const auto Nanoseconds = [](std::chrono::steady_clock::duration kTime) {
        return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(kTime).count());
    };
    std::printf("%lld %lld\n", Nanoseconds(kEnd - kStart), Nanoseconds(kLoaded - kStart));
    return 0;
}

std::string g_strProgram;

// One fresh process per iteration; the time is the one the child measured, and the
// counter "load_ms" the part of it that loading the library took.
void Load(benchmark::State& kState, const char* pszFolder)
{
    for (auto _ : kState) {
        QProcess kChild;
        kChild.start(QString::fromStdString(g_strProgram), {kChildOption, QString::fromUtf8(pszFolder)});
        const QList<QByteArray> kNumbers = kChild.waitForFinished(60000) && kChild.exitCode() == 0
                                               ? kChild.readAllStandardOutput().simplified().split(' ')
                                               : QList<QByteArray>();
        bool bTotal = false, bLoad = false;
        const long long nTotal = kNumbers.size() == 2 ? kNumbers[0].toLongLong(&bTotal) : 0;
        const long long nLoad = kNumbers.size() == 2 ? kNumbers[1].toLongLong(&bLoad) : 0;
        if (!bTotal || !bLoad) {
            std::fputs(kChild.readAllStandardError().constData(), stderr);
            kState.SkipWithError("the child process did not load the plug-in");
            return;
        }
        kState.SetIterationTime(static_cast<double>(nTotal) * 1e-9);
        kState.counters["load_ms"] = static_cast<double>(nLoad) * 1e-6;
    }
}

void BM_LoadPlugin(benchmark::State& kState)
{
    Load(kState, QVGOZ_PLUGIN_DIR);
}
void BM_LoadMinimalPlugin(benchmark::State& kState)
{
    Load(kState, QVGOZ_MINIMAL_PLUGIN_DIR);
}

BENCHMARK(BM_LoadPlugin)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMinimalPlugin)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Keeps the medians of each benchmark's repetitions (time, load_ms) for the ratios
// printed at the end.
class CMedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& kRuns) override
    {
        for (const Run& kRun : kRuns)
            if (kRun.run_type == Run::RT_Aggregate && kRun.aggregate_name == "median") {
                m_kMedians[kRun.run_name.function_name] = kRun.GetAdjustedRealTime();
                const auto itLoad = kRun.counters.find("load_ms");
                if (itLoad != kRun.counters.end())
                    m_kLoadMedians[kRun.run_name.function_name] = itLoad->second.value;
            }
        ConsoleReporter::ReportRuns(kRuns);
    }
    std::map<std::string, double> m_kMedians;
    std::map<std::string, double> m_kLoadMedians;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kChildOption) == 0)
        return RunChild(argc, argv, argv[2]);
    g_strProgram = argv[0];
    QCoreApplication kApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    CMedianReporter kReporter;
    benchmark::RunSpecifiedBenchmarks(&kReporter);
    benchmark::Shutdown();
    const double dPlugin = kReporter.m_kMedians["BM_LoadPlugin"];
    const double dMinimal = kReporter.m_kMedians["BM_LoadMinimalPlugin"];
    const double dPluginLoad = kReporter.m_kLoadMedians["BM_LoadPlugin"];
    const double dMinimalLoad = kReporter.m_kLoadMedians["BM_LoadMinimalPlugin"];
    if (dPlugin > 0.0 && dMinimal > 0.0 && dPluginLoad > 0.0 && dMinimalLoad > 0.0)
        std::printf("plug-in load and Initialize, median of 20 fresh processes: QVGoZBrush %.2f ms, minimal Qt "
                    "plug-in %.2f ms (ratio minimal : QVGoZBrush = 1 : %.1f); the load alone %.2f ms and %.2f ms "
                    "(1 : %.1f)\n",
                    dPlugin, dMinimal, dPlugin / dMinimal, dPluginLoad, dMinimalLoad, dPluginLoad / dMinimalLoad);
    return 0;
}
