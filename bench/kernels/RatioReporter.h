#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// Console output of Google Benchmark, plus, at the end, for every group of runs named
// "<kernel>/<size>/<variant>": each variant's speed-up over the group's "scalar" run
// and its time as a multiple of the group's "memcpy" run, both from the fastest
// repetition of each run (the "min" statistic).
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void PrintRatios() const;

private:
    std::map<std::string, std::map<std::string, double>> m_kTimes; // group -> variant -> time
};
