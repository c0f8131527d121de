// Plans are only read, so threads may share one. `./dev threads` runs this under the thread
// sanitizer, which sees a write to a plan even where it leaves the results alone.
#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <thread>
#include <vector>

#include "qels/dft.h"
#include "qels/fft.h"
#include "qels/fir.h"
#include "support/compare.hpp"
#include "support/values.hpp"

namespace qels::test {
namespace {

constexpr int kThreads = 8;

using Signal = std::vector<Qel32fc>;
using Bytes = std::vector<Qel8u>;

// Each thread works on its own signal, with its own work buffer, and must get what it would alone.
void expectSharable(int len, int workSize,
                    const std::function<QelStatusCode(Qel32fc* pSrcDst, Qel8u* work)>& operation) {
  const auto resultFor = [&](int seed) {
    Signal signal = noise<Qel32fc>(len, seed);
    EXPECT_EQ(operation(signal.data(), Bytes(workSize).data()), qelStatusOk);
    return signal;
  };

  // The threads come first: a table that is built on first use must not be there yet.
  std::vector<Signal> results(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      results[i] = resultFor(i);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) EXPECT_TRUE(sameBits(results[i], resultFor(i))) << len;
}

TEST(SharedPlan, Fft) {
  for (const int order : {4, 10, 17}) {
    int planSize, initSize, workSize;
    ASSERT_EQ(qelsFFTGetSize_C_32fc(order, qelScaleInv, qelPreferDefault, &planSize, &initSize,
                                    &workSize),
              qelStatusOk);
    Bytes memory(planSize);
    QelsFFTPlan_C_32fc* plan;
    ASSERT_EQ(qelsFFTInit_C_32fc(&plan, order, qelScaleInv, qelPreferDefault, memory.data(),
                                 Bytes(initSize).data()),
              qelStatusOk);
    expectSharable(1 << order, workSize,
                   [&](Qel32fc* x, Qel8u* work) { return qelsFFTInv_CToC_32fc(x, x, plan, work); });
  }
}

TEST(SharedPlan, Dft) {
  // Mixed radices breadth-first and depth-first, the direct sum, and the chirp method.
  for (const int len : {360, 3000, 19, 1009}) {
    int planSize, initSize, workSize;
    ASSERT_EQ(
        qelsDFTGetSize_C_32fc(len, qelScaleFwd, qelPreferDefault, &planSize, &initSize, &workSize),
        qelStatusOk);
    Bytes memory(planSize);
    auto* const plan = reinterpret_cast<QelsDFTPlan_C_32fc*>(memory.data());
    ASSERT_EQ(qelsDFTInit_C_32fc(len, qelScaleFwd, qelPreferDefault, plan, Bytes(initSize).data()),
              qelStatusOk);
    expectSharable(len, workSize,
                   [&](Qel32fc* x, Qel8u* work) { return qelsDFTFwd_CToC_32fc(x, x, plan, work); });
  }
}

TEST(SharedPlan, Fir) {
  constexpr int kTaps = 70;
  constexpr int kLen = 1500;
  const Signal taps = noise<Qel32fc>(kTaps);
  for (const QelConvMethod method : {qelMethodDirect, qelMethodFFT}) {
    int planSize, workSize;
    ASSERT_EQ(qelsFIRSRGetSize(kTaps, qelKind32fc, &planSize, &workSize), qelStatusOk);
    Bytes memory(planSize);
    ASSERT_EQ(qelsFIRSRInit_32fc(taps.data(), kTaps, method, memory.data()), qelStatusOk);
    const auto* const plan = reinterpret_cast<QelsFIRSRPlan_32fc*>(memory.data());
    expectSharable(kLen, workSize, [&](Qel32fc* x, Qel8u* work) {
      Signal delayLine(kTaps - 1);
      return qelsFIRSR_32fc(x, x, kLen, plan, delayLine.data(), delayLine.data(), work);
    });
  }
}

}  // namespace
}  // namespace qels::test
