// Plans one transform in a process of its own and prints the nanoseconds that it took, so that
// neither side reuses pages, caches or tables that an earlier plan left behind.
//
//   qels_init_once CASE ours|peer   one plan, and its time on standard output
//   qels_init_once [FILTER]         the cases whose names hold FILTER, each side in five fresh
//                                   processes taken in turn, and the best time of each side
//
// Our side times the size query, the allocation of the plan and Init blocks and the Init; the
// peer's side its estimated plan, which allocates what it needs itself. Neither side touches the
// arrays that the plan would transform.
#include <fftw3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fresh/cases.hpp"
#include "qels.h"
#include "support/fresh_process.hpp"

namespace {

using qels::bench::FreshCase;
using qels::bench::inFreshProcess;
using qels::bench::kFreshCases;

using Clock = std::chrono::steady_clock;

template <class Work>
long long nanoseconds(Work work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

void check(bool done) {
  if (!done) std::abort();
}

struct Sizes {
  int plan = 0, init = 0, work = 0;
};

long long dftInit(int len) {
  return nanoseconds([len] {
    Sizes sizes;
    qelsDFTGetSize_C_64fc(len, qelScaleNone, qelPreferDefault, &sizes.plan, &sizes.init,
                          &sizes.work);
    auto* const plan = static_cast<QelsDFTPlan_C_64fc*>(std::malloc(sizes.plan));
    auto* const initBuf = static_cast<Qel8u*>(std::malloc(sizes.init));
    check(qelsDFTInit_C_64fc(len, qelScaleNone, qelPreferDefault, plan, initBuf) == qelStatusOk);
    std::free(initBuf);
  });
}

long long fftwDft(int len) {
  auto* const src = fftw_alloc_complex(len);
  auto* const dst = fftw_alloc_complex(len);
  return nanoseconds(
      [&] { check(fftw_plan_dft_1d(len, src, dst, FFTW_FORWARD, FFTW_ESTIMATE) != nullptr); });
}

template <class Plan>
using DctQuery = QelStatusCode (*)(int, QelAccuracyHint, int*, int*, int*);
template <class Plan>
using DctInit = QelStatusCode (*)(Plan**, int, QelAccuracyHint, Qel8u*, Qel8u*);

template <class Plan>
long long dctInit(int len, DctQuery<Plan> query, DctInit<Plan> init) {
  return nanoseconds([=] {
    Sizes sizes;
    query(len, qelPreferDefault, &sizes.plan, &sizes.init, &sizes.work);
    auto* const block = static_cast<Qel8u*>(std::malloc(sizes.plan));
    auto* const initBuf = static_cast<Qel8u*>(std::malloc(sizes.init));
    Plan* plan = nullptr;
    check(init(&plan, len, qelPreferDefault, block, initBuf) == qelStatusOk);
    std::free(initBuf);
  });
}

long long fftwDct(int len, fftw_r2r_kind kind) {
  double* const src = fftw_alloc_real(len);
  double* const dst = fftw_alloc_real(len);
  return nanoseconds(
      [&] { check(fftw_plan_r2r_1d(len, src, dst, kind, FFTW_ESTIMATE) != nullptr); });
}

long long fftwfDct(int len, fftwf_r2r_kind kind) {
  float* const src = fftwf_alloc_real(len);
  float* const dst = fftwf_alloc_real(len);
  return nanoseconds(
      [&] { check(fftwf_plan_r2r_1d(len, src, dst, kind, FFTW_ESTIMATE) != nullptr); });
}

// Both sides of one function, by its name.
struct Sides {
  const char* function;
  long long (*ours)(int);
  long long (*peer)(int);
};

const Sides kSides[] = {
    {"qelsDFTInit_C_64fc", dftInit, fftwDft},
    {"qelsDCTFwdInit_64f",
     [](int n) { return dctInit(n, qelsDCTFwdGetSize_64f, qelsDCTFwdInit_64f); },
     [](int n) { return fftwDct(n, FFTW_REDFT10); }},
    {"qelsDCTInvInit_64f",
     [](int n) { return dctInit(n, qelsDCTInvGetSize_64f, qelsDCTInvInit_64f); },
     [](int n) { return fftwDct(n, FFTW_REDFT01); }},
    {"qelsDCTFwdInit_32f",
     [](int n) { return dctInit(n, qelsDCTFwdGetSize_32f, qelsDCTFwdInit_32f); },
     [](int n) { return fftwfDct(n, FFTW_REDFT10); }},
    {"qelsDCTInvInit_32f",
     [](int n) { return dctInit(n, qelsDCTInvGetSize_32f, qelsDCTInvInit_32f); },
     [](int n) { return fftwfDct(n, FFTW_REDFT01); }},
};

constexpr int kSamples = 5;

int table(const char* self, const std::string& filter) {
  std::printf("| case | peer | ours, ms | peer, ms | ratio |\n|---|---|--:|--:|--:|\n");
  for (const FreshCase& one : kFreshCases) {
    const std::string name = one.name();
    if (name.find(filter) == std::string::npos) continue;
    double best[2] = {1e300, 1e300};
    for (int sample = 0; sample < kSamples; ++sample) {
      for (int side = 0; side < 2; ++side) {
        const double time = inFreshProcess(self, name, side == 0 ? "ours" : "peer");
        if (time < best[side]) best[side] = time;
      }
    }
    std::printf("| %s, %d | %s | %.2f | %.2f | %.2f |\n", one.function, one.len, one.peer,
                best[0] * 1e-6, best[1] * 1e-6, best[1] / best[0]);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) {
    for (const FreshCase& one : kFreshCases) {
      if (one.name() != argv[1]) continue;
      for (const Sides& sides : kSides) {
        if (std::string(sides.function) != one.function) continue;
        const bool ours = std::string(argv[2]) == "ours";
        std::printf("%lld\n", ours ? sides.ours(one.len) : sides.peer(one.len));
        return 0;
      }
    }
    std::fprintf(stderr, "no case %s\n", argv[1]);
    return 2;
  }
  return table(argv[0], argc == 2 ? argv[1] : "");
}
