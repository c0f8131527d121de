// Plans built in fresh processes, ours and the peer's estimated ones, by qels_init_once: a plan in
// a warm process would find pages, caches and the peer's remembered twiddles from the turn before.
#include <unistd.h>

#include <climits>

#include "fresh/cases.hpp"
#include "support/comparison.hpp"
#include "support/fresh_process.hpp"

namespace qels::bench {
namespace {

// The runner is built beside the benchmark.
std::string runner() {
  char path[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  const std::string self(path, length > 0 ? static_cast<std::size_t>(length) : 0);
  return self.substr(0, self.rfind('/') + 1) + "qels_init_once";
}

Side freshProcesses(const std::string& name, const char* side) {
  return [=](State& state) {
    for ([[maybe_unused]] const auto turn : state) {
      state.SetIterationTime(inFreshProcess(runner(), name, side) * 1e-9);
    }
  };
}

constexpr int kTurns = 5;

const auto kInits = [] {
  std::vector<Comparison> rows;
  for (const FreshCase& one : kFreshCases) {
    rows.emplace_back(std::string(one.function) + ", " + std::to_string(one.len) + ", fresh",
                      freshProcesses(one.name(), "ours"), std::string(one.peer) + ", estimated",
                      freshProcesses(one.name(), "peer"), 1.0,
                      Comparison::InFreshProcesses{kTurns});
  }
  return rows;
}();

}  // namespace
}  // namespace qels::bench
