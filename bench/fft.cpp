/*
 * Builds benchmark rows that set a transform, a spectrum product or a plan's Init against a peer
 * from FFTW, VOLK or a sincosf loop. Each row is a static Comparison with two Side callables, and
 * making one of ours only captures an order or a function. Its buffers and plan come into being
 * when the Side runs with its State, before repeat gets the work itself. Planned supplies the plan
 * and work block to the transform rows, and its init is the subject of the last row.
 */
#include <volk/volk.h>

#include <array>

#include "support/fftw.hpp"
#include "transform/fft/traits.hpp"

namespace qels::bench {
namespace {

// A plan with its blocks.
template <class Data>
class Planned {
 public:
  // Members are built in order of declaration, so the sizes are known before the blocks are
  // allocated, and plan_ is null before init runs.
  explicit Planned(int order) : order_(order), sizes_(sizesOf(order)) { init(); }

  // Reuses the blocks that the constructor made, so kInit can repeat it without the size query or
  // the allocation.
  QelStatusCode init() {
    return Fft<Data>::init(&plan_, order_, qelScaleNone, qelPreferDefault, block_, scratch_);
  }
  auto* plan() const { return plan_; }
  Qel8u* work() const { return work_; }

 private:
  struct Sizes {
    int plan, init, work;
  };
  // Static, because it runs while the members are still being initialized.
  static Sizes sizesOf(int order) {
    Sizes sizes{};
    Fft<Data>::getSize(order, qelScaleNone, qelPreferDefault, &sizes.plan, &sizes.init,
                       &sizes.work);
    return sizes;
  }

  int order_;
  Sizes sizes_;
  Buffer<Qel8u> block_{sizes_.plan}, scratch_{sizes_.init}, work_{sizes_.work};
  typename Fft<Data>::Plan* plan_ = nullptr;
};

// Arrays have two spare elements, which CCS needs.
template <class Data, class Plan>
Side ours(QelStatusCode (*transform)(const Data*, Data*, const Plan*, Qel8u*), int order) {
  return [=](State& state) {
    const Planned<Data> fft(order);
    // At order 12 this is 4098 elements: 4096 reals become 2049 complex values in CCS, or 4098
    // floats.
    const Buffer<Data> src(noise<Data>((1 << order) + 2));
    const Buffer<Data> dst((1 << order) + 2);
    repeat(state, [&] { return transform(src, dst, fft.plan(), fft.work()); });
  };
}

std::string named(const std::string& function, int order) {
  return function + ", order " + std::to_string(order);
}

Comparison complexSingle(int order) {
  return {named("qelsFFTFwd_CToC_32fc", order), ours(qelsFFTFwd_CToC_32fc, order), "FFTW",
          fftwComplexSingle(1 << order), 0.9};
}

Comparison complexDouble(int order) {
  return {named("qelsFFTFwd_CToC_64fc", order), ours(qelsFFTFwd_CToC_64fc, order), "FFTW",
          fftwComplexDouble(1 << order), 0.9};
}

Comparison realForward(int order) {
  return {named("qelsFFTFwd_RToCCS_32f", order), ours(qelsFFTFwd_RToCCS_32f, order), "FFTW r2c",
          fftwRealForward(1 << order), 0.9};
}

// FFTW is free to destroy its input, which is its faster way.
Comparison realInverse(int order) {
  const auto plan = [order](const Buffer<Qel32f>& src, const Buffer<Qel32f>& dst) {
    // The length is that of the real output; the input is read as half as many complex values plus
    // one. FFTW_MEASURE may overwrite both arrays while it plans.
    return fftwf_plan_dft_c2r_1d(1 << order, src.as<fftwf_complex>(), dst, FFTW_MEASURE);
  };
  return {named("qelsFFTInv_PermToR_32f", order), ours(qelsFFTInv_PermToR_32f, order), "FFTW c2r",
          fftw<Qel32f>(1 << order, plan), 0.9};
}

// Every order from 4 to 20, for the plot in docs/performance.md.
const auto kEveryOrder = []<int... I>(std::integer_sequence<int, I...>) {
  return std::array{complexSingle(4 + I)...};
}
(std::make_integer_sequence<int, 17>{});

const Comparison kTransforms[] = {complexDouble(10), realForward(12), realInverse(12)};

// Factors of magnitude 1 keep the repeated product finite. The pairs start at position 2 in Perm,
// and at 1 in Pack.
template <class Work>
Side onSpectra(Work work, int firstPair = 2) {
  return [work, firstPair](State& state) {
    constexpr int kLen = 4096;
    std::vector<Qel32f> turns(kLen, 1);
    // The squares 0.36 and 0.64 add to 1. With firstPair 2 the last pair is 4094 and 4095, and
    // elements 0 and 1 keep the factor 1; with firstPair 1 it is 4093 and 4094, and elements 0 and
    // 4095 keep it.
    for (int i = firstPair; i + 1 < kLen; i += 2) {
      turns[i] = 0.6F;
      turns[i + 1] = 0.8F;
    }
    const Buffer<Qel32f> factors(turns);
    const Buffer<Qel32f> spectrum(noise<Qel32f>(kLen));
    repeat(state, [&] { work(factors.data(), spectrum.data(), opaque(kLen)); });
  };
}

const Comparison kProduct{
    "qelsMulPerm_32f_I, 4096", onSpectra(qelsMulPerm_32f_I), "VOLK 32fc_x2_multiply_32fc",
    onSpectra([](Qel32f* factors, Qel32f* spectrum, int len) {
      auto* const points = reinterpret_cast<lv_32fc_t*>(spectrum);
      volk_32fc_x2_multiply_32fc_manual(points, points, reinterpret_cast<lv_32fc_t*>(factors),
                                        len / 2, "u_sse3");
    }),
    0.9};

const Comparison kPackProduct{
    "qelsMulPack_32f_I, 4096", onSpectra(qelsMulPack_32f_I, 1), "VOLK 32fc_x2_multiply_32fc",
    onSpectra(
        [](Qel32f* factors, Qel32f* spectrum, int len) {
          auto* const points = reinterpret_cast<lv_32fc_t*>(spectrum + 1);
          // From position 1, 4096 / 2 - 1 = 2047 points end at element 4094; one more would run
          // past the array. The odd start is why the kernel is an unaligned u_ one.
          volk_32fc_x2_multiply_32fc_manual(
              points, points, reinterpret_cast<lv_32fc_t*>(factors + 1), len / 2 - 1, "u_sse3");
        },
        1),
    0.9};

// The written (ac + bd, bc - ad) takes a shuffle a register more than the product with a negated
// imaginary part, which rounds otherwise when rounding up or down.
const Comparison kConjugateProduct{
    "qelsMulPackConj_32f_I, 4096", onSpectra(qelsMulPackConj_32f_I, 1),
    "VOLK 32fc_x2_multiply_conjugate_32fc",
    onSpectra(
        [](Qel32f* factors, Qel32f* spectrum, int len) {
          auto* const points = reinterpret_cast<lv_32fc_t*>(spectrum + 1);
          // VOLK conjugates its third argument, here the spectrum, so swapping the inputs would
          // flip the sign of the imaginary part.
          volk_32fc_x2_multiply_conjugate_32fc_manual(
              points, reinterpret_cast<lv_32fc_t*>(factors + 1), points, len / 2 - 1, "u_sse3");
        },
        1),
    0.85};

constexpr int kInitOrder = 14;

const Comparison kInit{named("qelsFFTInit_R_32f", kInitOrder),
                       [](State& state) {
                         Planned<Qel32f> fft(kInitOrder);
                         repeat(state, [&] { return fft.init(); });
                       },
                       "loop of N/2 sincosf",
                       [](State& state) {
                         const Buffer<Qel32fc> roots(1 << (kInitOrder - 1));
                         repeat(state, [&] {
                           const int len = opaque(1 << kInitOrder);
                           const float step = 2 * std::numbers::pi_v<float> / len;
                           for (int k = 0; k < len / 2; ++k) {
                             // sincosf takes the address for the sine first, hence im before re.
                             // At k = 4096 the angle is a quarter turn, with im 1 and re near 0.
                             sincosf(step * k, &roots[k].im, &roots[k].re);
                           }
                         });
                       },
                       1.0};

}  // namespace
}  // namespace qels::bench
