/*
 * Forwards each batch of results to the console output, picks the fastest-repetition times out of
 * it, and turns the collected times into a table of ratios once the runs are over.
 */
#include "RatioReporter.h"

#include <cstdio>

void CRatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min" || run.error_occurred)
            continue;
        // The last slash splits the name: "NormalizeVectors/in-cache/avx2" gives group
        // "NormalizeVectors/in-cache" and variant "avx2".
        const std::string name = run.run_name.function_name;
        const size_t slash = name.rfind('/');
        m_kTimes[name.substr(0, slash)][name.substr(slash + 1)] = run.GetAdjustedRealTime();
    }
}

void CRatioReporter::PrintRatios() const
{
    std::printf("\n%-38s %-8s %14s %14s\n", "kernel/size", "variant", "x scalar loop", "x memcpy time");
    for (const auto& [group, times] : m_kTimes) {
        const auto scalar = times.find("scalar");
        const auto copy = times.find("memcpy");
        for (const char* variant : {"avx2", "avx", "sse4", "sse2", "scalar"}) {
            const auto time = times.find(variant);
            if (time == times.end())
                continue;
            // Times of 8 for scalar, 2 for the variant and 1 for memcpy print 4.00x and 2.00x; a
            // missing baseline prints 0.00x.
            const double speedUp = scalar != times.end() ? scalar->second / time->second : 0.0;
            const double ofCopy = copy != times.end() ? time->second / copy->second : 0.0;
            std::printf("%-38s %-8s %13.2fx %13.2fx\n", group.c_str(), variant, speedUp, ofCopy);
        }
    }
}
