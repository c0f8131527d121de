// <complex> comes first, so that liquid-dsp takes its complex type from there.
#include <complex>
// clang-format off
#include <liquid/liquid.h>
// clang-format on
#include <volk/volk.h>

#include <Eigen/Core>

#include "support/comparison.hpp"

namespace qels::bench {
namespace {

// Every case gets the same arrays. The source has room for the history that some peers read there.
template <class T = Qel32f>
struct Arrays {
  // A peer's last dot product starts at inputs - 1 and ends at inputs + tapsLen - 2, which the
  // extra tapsLen elements cover.
  Arrays(int tapsLen, int inputs, int outputs)
      : taps(noise<Qel32f>(tapsLen, 2)),
        src(noise<T>(inputs + tapsLen)),
        dst(outputs),
        delay(tapsLen) {}

  Buffer<Qel32f> taps;
  Buffer<T> src, dst, delay;
};

Side singleRate(int tapsLen, int len) {
  return [=](State& state) {
    const Arrays a(tapsLen, len, len);
    int planSize = 0;
    int bufferSize = 0;
    // The sizes must be known before the blocks are allocated, and Init must fill the plan's block
    // before it is used as a plan. All of this stays outside repeat, so a turn is one filter call.
    qelsFIRSRGetSize(tapsLen, qelKind32f, &planSize, &bufferSize);
    const Buffer<Qel8u> block(planSize);
    const Buffer<Qel8u> buffer(bufferSize);
    qelsFIRSRInit_32f(a.taps, tapsLen, qelMethodAuto, block);
    auto* plan = block.as<QelsFIRSRPlan_32f>();
    // One delay buffer fills both delay arguments, so what a call leaves there is what the next
    // one finds.
    repeat(state, [&] { qelsFIRSR_32f(a.src, a.dst, len, plan, a.delay, a.delay, buffer); });
  };
}

Side volkDotProducts(int tapsLen, int len) {
  return [=](State& state) {
    const Arrays a(tapsLen, len, len);
    repeat(state, [&] {
      for (int n = 0; n < len; ++n) {
        // Output n takes src[n] to src[n + tapsLen - 1], with the taps in stored order. The window
        // moves by one float at a time, so its start is not always on a 16-byte boundary and the
        // kernel has to be a u_ one.
        volk_32f_x2_dot_prod_32f_manual(a.dst + n, a.src + n, a.taps, tapsLen, "u_sse3");
      }
    });
  };
}

const Comparison kShortVolk{"qelsFIRSR_32f, 32 taps, 4096", singleRate(32, 4096),
                            "VOLK dot products", volkDotProducts(32, 4096), 2};
const Comparison kLongVolk{"qelsFIRSR_32f, 128 taps, 4096", singleRate(128, 4096),
                           "VOLK dot products", volkDotProducts(128, 4096), 1.1};

const Comparison kDirect{
    "qelsFIRSR_32f, 32 taps, 8192", singleRate(32, 8192), "liquid firfilt_rrrf",
    [](State& state) {
      const Arrays a(32, 8192, 8192);
      firfilt_rrrf filter = firfilt_rrrf_create(a.taps, 32);
      repeat(state, [&] { firfilt_rrrf_execute_block(filter, a.src, 8192, a.dst); });
      // The filter is a C object with no destructor, so it is destroyed by hand once repeat has
      // returned.
      firfilt_rrrf_destroy(filter);
    },
    4};

const Comparison kThroughFft{"qelsFIRSR_32f, 1024 taps, 8192", singleRate(1024, 8192),
                             "liquid fftfilt_rrrf",
                             [](State& state) {
                               constexpr int kBlock = 1024;
                               const Arrays a(1024, 8192, 8192);
                               // fftfilt takes exactly kBlock samples a call and needs a block of
                               // at least the tap count less one, here 1023.
                               fftfilt_rrrf filter = fftfilt_rrrf_create(a.taps, 1024, kBlock);
                               repeat(state, [&] {
                                 // Eight calls cover the 8192 samples. A length that is no
                                 // multiple of kBlock would make the last call write past the end
                                 // of dst.
                                 for (int n = 0; n < 8192; n += kBlock) {
                                   fftfilt_rrrf_execute(filter, a.src + n, a.dst + n);
                                 }
                               });
                               fftfilt_rrrf_destroy(filter);
                             },
                             1.2};

const Comparison kMixed{
    "qelsFIRSR32f_32fc, 64 taps, 4096",
    [](State& state) {
      // The type has to be named, because Arrays without an argument falls back to real samples.
      // The taps stay real either way.
      const Arrays<Qel32fc> a(64, 4096, 4096);
      int planSize = 0;
      int bufferSize = 0;
      qelsFIRSRGetSize32f_32fc(64, &planSize, &bufferSize);
      const Buffer<Qel8u> block(planSize);
      const Buffer<Qel8u> buffer(bufferSize);
      qelsFIRSRInit32f_32fc(a.taps, 64, qelMethodAuto, block);
      auto* plan = block.as<QelsFIRSRPlan32f_32fc>();
      repeat(state, [&] { qelsFIRSR32f_32fc(a.src, a.dst, 4096, plan, a.delay, a.delay, buffer); });
    },
    "liquid firfilt_crcf",
    [](State& state) {
      using Z = std::complex<float>;
      const Arrays<Qel32fc> a(64, 4096, 4096);
      firfilt_crcf filter = firfilt_crcf_create(a.taps, 64);
      // With <complex> included first, liquid's complex type is std::complex<float>, so the arrays
      // are only viewed as that type and nothing is converted.
      repeat(state,
             [&] { firfilt_crcf_execute_block(filter, a.src.as<Z>(), 4096, a.dst.as<Z>()); });
      firfilt_crcf_destroy(filter);
    },
    1.7};

constexpr int kRateTaps = 96;
constexpr int kFactor = 4;
constexpr int kIters = 1024;

Side multiRate(int up, int down) {
  return [=](State& state) {
    // Down by 4 reads 4096 samples and writes 1024; up by 4 reads 1024 and writes 4096.
    const Arrays a(kRateTaps, kIters * down, kIters * up);
    int planSize = 0;
    int bufferSize = 0;
    qelsFIRMRGetSize(kRateTaps, up, down, qelKind32f, &planSize, &bufferSize);
    const Buffer<Qel8u> block(planSize);
    const Buffer<Qel8u> buffer(bufferSize);
    qelsFIRMRInit_32f(a.taps, kRateTaps, up, 0, down, 0, block);
    auto* plan = block.as<QelsFIRMRPlan_32f>();
    // The length counts iterations, each of down inputs and up outputs, and not samples.
    repeat(state, [&] { qelsFIRMR_32f(a.src, a.dst, kIters, plan, a.delay, a.delay, buffer); });
  };
}

const Comparison kDown{
    "qelsFIRMR_32f, 96 taps, down 4", multiRate(1, kFactor), "liquid firdecim_rrrf",
    [](State& state) {
      const Arrays a(kRateTaps, kIters * kFactor, kIters);
      firdecim_rrrf filter = firdecim_rrrf_create(kFactor, a.taps, kRateTaps);
      // The count is of outputs here, and each of the 1024 uses up 4 inputs.
      repeat(state, [&] { firdecim_rrrf_execute_block(filter, a.src, kIters, a.dst); });
      firdecim_rrrf_destroy(filter);
    },
    1.4};

const Comparison kUp{"qelsFIRMR_32f, 96 taps, up 4", multiRate(kFactor, 1), "liquid firinterp_rrrf",
                     [](State& state) {
                       const Arrays a(kRateTaps, kIters, kIters * kFactor);
                       firinterp_rrrf filter = firinterp_rrrf_create(kFactor, a.taps, kRateTaps);
                       // The count is of inputs here. Each gives 4 outputs, from 96 / 4 = 24 taps
                       // apiece.
                       repeat(state,
                              [&] { firinterp_rrrf_execute_block(filter, a.src, kIters, a.dst); });
                       firinterp_rrrf_destroy(filter);
                     },
                     1.4};

constexpr int kLen = 4096;
constexpr int kAdaptiveTaps = 64;
constexpr Qel32f kMu = 0.001F;

const Comparison kAdaptive{
    "qelsFIRLMS_32f, 64 taps, 4096",
    [](State& state) {
      const Arrays a(kAdaptiveTaps, kLen, kLen);
      const Buffer<Qel32f> ref(noise<Qel32f>(kLen, 3));
      int size = 0;
      qelsFIRLMSGetStateSize_32f(kAdaptiveTaps, 0, &size);
      const Buffer<Qel8u> memory(size);
      QelsFIRLMSState_32f* lms = nullptr;
      qelsFIRLMSInit_32f(&lms, a.taps, kAdaptiveTaps, nullptr, 0, memory);
      repeat(state, [&] { qelsFIRLMS_32f(a.src, ref, a.dst, kLen, kMu, lms); });
    },
    "Eigen dot product and update",
    [](State& state) {
      const Arrays a(kAdaptiveTaps, kLen, kLen);
      const Buffer<Qel32f> ref(noise<Qel32f>(kLen, 3));
      // A view of a.taps and not a copy: the updates below change the array, and each turn starts
      // from the weights that the last one left. Aligned16 promises Eigen a 16-byte boundary,
      // which x cannot do as it moves by one float.
      Eigen::Map<Eigen::VectorXf, Eigen::Aligned16> w(a.taps, opaque(kAdaptiveTaps));
      repeat(state, [&] {
        for (int n = 0; n < kLen; ++n) {
          const Eigen::Map<const Eigen::VectorXf> x(a.src + n, w.size());
          // The output must come from the weights as they were before this sample's update. With
          // ref 1 and y 0.5, each weight then gains 0.5 * 0.002 = 0.001 times its sample.
          const Qel32f y = w.dot(x);
          a.dst[n] = y;
          w += x * ((ref[n] - y) * (2 * kMu));
        }
      });
    },
    1.1};

constexpr int kSparseTaps = 16;
constexpr int kOrder = 1000;
// Positions ascend and the last equals the order, so the filter reaches 1000 samples back.
constexpr Qel32s kPositions[kSparseTaps] = {0,   13,  71,  130, 197, 262, 331, 400,
                                            467, 541, 606, 673, 750, 829, 911, kOrder};

const Comparison kSparse{"qelsFIRSparse_32f, 16 taps, order 1000, 4096",
                         [](State& state) {
                           // Sized by the order and not by the 16 taps, since the peer reads 1000
                           // samples of history from src. Of the 1000 taps made here, the first 16
                           // are used.
                           const Arrays a(kOrder, kLen, kLen);
                           int size = 0;
                           qelsFIRSparseGetStateSize_32f(kSparseTaps, kOrder, &size);
                           const Buffer<Qel8u> memory(size);
                           QelsFIRSparseState_32f* sparse = nullptr;
                           qelsFIRSparseInit_32f(&sparse, a.taps, kPositions, kSparseTaps, nullptr,
                                                 memory);
                           repeat(state, [&] { qelsFIRSparse_32f(a.src, a.dst, kLen, sparse); });
                         },
                         "plain loop for each tap",
                         [](State& state) {
                           const Arrays a(kOrder, kLen, kLen);
                           repeat(state, [&] {
                             const int len = opaque(kLen);
                             Qel32f* y = a.dst;
                             // The loops below add to y, so without this each turn would pile onto
                             // the last.
                             std::fill_n(y, len, 0.0F);
                             for (int j = 0; j < opaque(kSparseTaps); ++j) {
                               // Output n of a tap at position p reads src[1000 + n - p]. Position
                               // 1000 starts at src[0], and position 0 ends at src[5095], the last
                               // of the 5096 elements.
                               const Qel32f* x = a.src + kOrder - kPositions[j];
                               const Qel32f tap = a.taps[j];
                               for (int n = 0; n < len; ++n) y[n] += x[n] * tap;
                             }
                           });
                         },
                         1.25};

}  // namespace
}  // namespace qels::bench
