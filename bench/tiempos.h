#pragma once
// The time per iteration of each benchmark of a run, for the ratios that a benchmark program
// prints at its end.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Reports to the console as usual, and keeps each benchmark's real time per iteration in
// milliseconds by its name (with repetitions, their mean).
class TiemposPorIteracion : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
        ms[run.run_name.str()] = run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
  }
  std::map<std::string, double> ms;
};
