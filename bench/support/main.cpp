// Runs both sides of every comparison in many short, interleaved turns, keeps each side's best
// time, and ends with the table of ratios.
#include <cstdio>
#include <map>

#include "support/comparison.hpp"

namespace qels::bench {
namespace {

// The two labels are both the registered benchmark names and the keys to the times. They include
// the peer because a case name may occur twice, as qelsMaxIndx_32f does against VOLK and
// std::max_element.
struct Row {
  std::string name, peerName;
  double floor;

  std::string ours() const { return name + " | " + peerName + " | ours"; }
  std::string peer() const { return name + " | " + peerName + " | peer"; }
};

// A static inside the function exists from the first call on. Comparisons in other source files
// register while globals are being constructed, in no fixed order between files, so a plain global
// might not exist yet.
std::vector<Row>& rows() {
  static std::vector<Row> all;
  return all;
}

class RatioReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& /*context*/) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Repetitions also yield aggregates such as the mean and the deviation, which are not times
      // of a run.
      if (run.run_type != Run::RT_Iteration) continue;
      const double time =
          run.run_name.time_type.empty() ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
      double& best = best_.try_emplace(run.run_name.function_name, time).first->second;
      best = std::min(best, time);
    }
  }

  void Finalize() override {
    std::printf("| case | peer | ours, ns | peer, ns | ratio | floor |\n");
    std::printf("|---|---|--:|--:|--:|--:|\n");
    for (const Row& row : rows()) {
      // A filter on the command line can leave a side without a time; such a row is left out.
      if (!best_.contains(row.ours()) || !best_.contains(row.peer())) continue;
      const double ours = best_[row.ours()];
      const double peer = best_[row.peer()];
      std::printf("| %-46s | %-34s | %10.1f | %10.1f | %5.2f | %4.2f%s |\n", row.name.c_str(),
                  row.peerName.c_str(), ours, peer, peer / ours, row.floor,
                  peer / ours < row.floor ? " (short)" : "");
    }
  }

 private:
  std::map<std::string, double> best_;
};

}  // namespace

Comparison::Comparison(const std::string& name, const Side& ours, const std::string& peerName,
                       const Side& peer, double floor) {
  // The reference holds only until the next row is added, since the vector may move its elements.
  const Row& row = rows().emplace_back(Row{name, peerName, floor});
  benchmark::RegisterBenchmark(row.ours().c_str(), ours);
  benchmark::RegisterBenchmark(row.peer().c_str(), peer);
}

Comparison::Comparison(const std::string& name, const Side& ours, const std::string& peerName,
                       const Side& peer, double floor, InFreshProcesses fresh) {
  const Row& row = rows().emplace_back(Row{name, peerName, floor});
  for (const auto& [side, run] : {std::pair{row.ours(), ours}, std::pair{row.peer(), peer}}) {
    benchmark::RegisterBenchmark(side.c_str(), run)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(fresh.turns);
  }
}

}  // namespace qels::bench

int main(int argc, char** argv) {
  // Defaults come first, so that the command line overrides them.
  std::string defaults[] = {"--benchmark_min_time=0.01", "--benchmark_repetitions=15",
                            "--benchmark_enable_random_interleaving=true"};
  std::vector<char*> arguments{argv[0]};
  for (std::string& option : defaults) arguments.push_back(option.data());
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());

  qels::bench::RatioReporter reporter;
  // The result is the number of benchmarks run, so a filter that matches none exits with 1; a
  // ratio below its floor changes the table, not the exit code.
  return benchmark::RunSpecifiedBenchmarks(&reporter) > 0 ? 0 : 1;
}
