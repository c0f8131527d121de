/*
 * Computes a DFT as a circular convolution of a longer, easier length M, carried out by an inner
 * plan. Init builds that plan first and then the chirp tables, since the chirp spectrum is itself
 * a transform by the inner plan. Each transform multiplies its input by the chirp into the work
 * buffer, convolves there in place, and multiplies by the chirp again on the way to the
 * destination. The tables serve the forward direction alone, so the inverse reorders bins or
 * conjugates its input.
 */
#include "transform/dft/bluestein.hpp"

#include <algorithm>
#include <bit>

#include "frame/complex/conjugate.hpp"
#include "frame/complex/flip.hpp"
#include "simd/transform.hpp"
#include "transform/dft/access.hpp"
#include "transform/dft/complex.hpp"

namespace qels {
namespace {

// Powers of two times 1, 9/8, 5/4, 3/2 or 25/16. Beyond the last there are only powers of two.
constexpr int kConvolutionLengths[] = {
    128,  144,  160,  192,  200,  256,  288,  320,  384,  400,  512,  576,  640,  768,  800, 1024,
    1152, 1280, 1536, 1600, 2048, 2304, 2560, 3072, 3200, 4096, 4608, 5120, 6144, 6400, 8192};

// Fits a plan to what Chirp asks of its inner transform. It owns nothing: plan and work must
// outlive each call.
template <class T>
struct InnerDft {
  using C = ComplexOf<T>;

  const DftPlan<T>* plan;
  Qel8u* work;

  void forward(C* points) const {
    complexDft<Direction::kForward, C>(*plan, plan->len, points, points, work);
  }
  void inverse(C* points) const {
    complexDft<Direction::kInverse, C>(*plan, plan->len, points, points, work);
  }
  // Only the FFT method takes the factor into its own pass; others scale afterwards, over two
  // reals a point.
  void forwardTimes(C* points, T factor) const {
    if (plan->method == DftMethod::kFft)
      return runFftScaledForward(plan->fftPlan, points, factor, work);
    forward(points);
    ownsMulC_I(factor, partsOf(points), Count{2} * plan->len);
  }
  bool reordersApart() const {
    return plan->method == DftMethod::kFft && fftReordersApart<C>(plan->fftPlan);
  }
  // Has no fallback for other methods, so reordersApart() must hold first, as Chirp::build checks.
  template <class Source>
  void forwardTimesFrom(Source source, C* points, T factor) const {
    runFftScaledForwardFrom(plan->fftPlan, source, points, factor, work);
  }
};

template <class T>
void convolve(const DftPlan<T>& plan, ComplexOf<T>* points) {
  const Chirp<T>& tables = plan.bluestein;
  // The inner buffer follows the M points directly. Every M is a multiple of 8, so even 8-byte
  // points end on a multiple of 64 when work starts on one.
  auto* const innerWork = reinterpret_cast<Qel8u*>(points + tables.convolutionLen);
  tables.convolve(InnerDft<T>{plan.bluesteinPlan, innerWork}, points, tables.len);
}

// The inverse transform is the forward one with bins 1 to len - 1 in reverse order.
template <class T>
void reverseBins(T* bins, Count len) {
  // Bin 0 is its own mirror and stays. For len 5, bins 1 2 3 4 become 4 3 2 1.
  ownsFlip(bins + 1, bins + 1, len - 1);
}

}  // namespace

int bluesteinLength(int len) {
  const int least = 2 * len - 1;
  const auto* const end = std::end(kConvolutionLengths);
  // The search needs the table in ascending order. Length 67 needs 133 points and gets 144; length
  // 5000 needs 9999, is past the table and gets 16384. The result fits an int for lengths up to
  // 2^29.
  const int* listed = std::lower_bound(std::begin(kConvolutionLengths), end, least);
  return listed != end ? *listed : static_cast<int>(std::bit_ceil<unsigned>(least));
}

// The inner Init cannot fail: its size query has accepted the length, and it has its buffer. That
// buffer is the room of the spectrum, which holds the M roots or fewer sines that the inner Init
// builds and is written only after them, so that its pages are touched once.
template <class T>
void ownsDFTInitBluestein(const DftPlan<T>& plan, const ComplexOf<T>* roots, Qel8u* initBuf) {
  // Unscaled, because the division by M is folded into the chirp spectrum.
  initDft<ComplexOf<T>>(plan.bluestein.convolutionLen, qelScaleNone, qelPreferDefault,
                        plan.bluesteinPlan, reinterpret_cast<Qel8u*>(plan.bluestein.chirpSpectrum));
  plan.bluestein.build(InnerDft<T>{plan.bluesteinPlan, alignUp<Qel8u>(initBuf, kDftAlignment)},
                       roots);
}

template <class Data>
void ownsDFTBluestein(const DftPlan<PartOf<Data>>& plan, In<Data> src, Out<Data> dst, Direction dir,
                      void* work) {
  using C = ComplexOf<PartOf<Data>>;
  const Count len = plan.bluestein.len;
  const C* const chirp = plan.bluestein.chirp;
  C* const points = static_cast<C*>(work);
  if constexpr (SplitData<Data>) {
    // The inner transform takes interleaved points, so split data is interleaved as it is chirped
    // and parted again on the way out.
    transform([](auto x, auto c) { return interleave(x * deinterleave(c)); }, points, len, src,
              chirp);
    convolve(plan, points);
    transform([](auto z, auto c) { return deinterleave(z * c); }, dst, len, points, chirp);
    if (dir == Direction::kInverse) {
      reverseBins(dst.re, len);
      reverseBins(dst.im, len);
    }
  } else {
    ownsMul(chirp, src, points, len);
    convolve(plan, points);
    ownsMul(chirp, points, dst, len);
    if (dir == Direction::kInverse) reverseBins(dst, len);
  }
}

template <class T>
void ownsDFTBluesteinFwd_R(const DftPlan<T>& plan, const T* src, T* dst, void* work) {
  using C = ComplexOf<T>;
  const Count len = plan.len;
  const C* const chirp = plan.bluestein.chirp;
  C* const points = static_cast<C*>(work);
  // Each real is doubled to scale both parts of its chirp value, which spares a full complex
  // product.
  transform([](Vec<T> x, auto c) { return mulParts(bitCast<C>(zip(x, x)), c); }, points, len, src,
            chirp);
  convolve(plan, points);
  // Bins above len / 2 are conjugates of those below and are not stored. For len 5, bins 1 and 2
  // fill dst[1] to dst[4].
  ownsMul(chirp + 1, points + 1, binAt(dst, 1), len / 2);
  // Bin 0 of a real signal is real, so only that part is computed.
  storeOne(dst, chirp->re * points->re - chirp->im * points->im);
}

// The forward transform of the conjugate spectrum is the conjugate of the signal, which is real.
template <class T>
void ownsDFTBluesteinInv_R(const DftPlan<T>& plan, const T* src, T* dst, void* work) {
  using C = ComplexOf<T>;
  const Count len = plan.len;
  const C* const chirp = plan.bluestein.chirp;
  C* const points = static_cast<C*>(work);
  points[0] = {loadOne(src), 0};
  ownsConj(binAt(src, 1), points + 1, len / 2);
  // The conjugate of bin len - k is bin k itself, so the upper half is the stored bins reversed,
  // unconjugated. For len 5, points 3 and 4 take bins 2 and 1.
  ownsFlip(binAt(src, 1), points + 1 + len / 2, len / 2);
  ownsMul_I(chirp, points, len);
  convolve(plan, points);
  const auto realPart = [](auto z, auto c) {
    const auto products = deinterleave(mulParts(z, c));
    return products.re - products.im;
  };
  transform(realPart, dst, len, points, chirp);
}

// The templates are defined in this file alone, so a further type or data form needs its own line
// here to link.
template void ownsDFTInitBluestein(const DftPlan<Qel32f>&, const Qel32fc*, Qel8u*);
template void ownsDFTBluestein<Qel32fc>(const DftPlan<Qel32f>&, const Qel32fc*, Qel32fc*, Direction,
                                        void*);
template void ownsDFTBluestein<Split<Qel32f>>(const DftPlan<Qel32f>&, Split<const Qel32f*>,
                                              Split<Qel32f*>, Direction, void*);
template void ownsDFTBluesteinFwd_R(const DftPlan<Qel32f>&, const Qel32f*, Qel32f*, void*);
template void ownsDFTBluesteinInv_R(const DftPlan<Qel32f>&, const Qel32f*, Qel32f*, void*);

template void ownsDFTInitBluestein(const DftPlan<Qel64f>&, const Qel64fc*, Qel8u*);
template void ownsDFTBluestein<Qel64fc>(const DftPlan<Qel64f>&, const Qel64fc*, Qel64fc*, Direction,
                                        void*);
template void ownsDFTBluestein<Split<Qel64f>>(const DftPlan<Qel64f>&, Split<const Qel64f*>,
                                              Split<Qel64f*>, Direction, void*);
template void ownsDFTBluesteinFwd_R(const DftPlan<Qel64f>&, const Qel64f*, Qel64f*, void*);
template void ownsDFTBluesteinInv_R(const DftPlan<Qel64f>&, const Qel64f*, Qel64f*, void*);

}  // namespace qels
