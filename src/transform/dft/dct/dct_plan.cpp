// The size queries and Inits of the DCT.
#include "transform/dft/dct/dct_plan.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "frame/memory/fill.hpp"
#include "qels/dct.h"
#include "scalar/correctly_rounded.hpp"
#include "transform/dft/dct/chirp_method.hpp"
#include "transform/dft/dct/direct.hpp"
#include "transform/dft/dct/post_twiddle.hpp"

namespace qels {
namespace {

// The room that the reported sizes give the record: alone, and before tables.
template <class T>
constexpr Count kRecordBytes = std::same_as<T, Qel32f> ? 96 : 104;
// getSize adds this much and init skips it before the first table, so both have to use the same
// number.
constexpr Count kRecordBeforeTables = 128;

// A field added to DctPlan may break these bounds. The small method reports kRecordBytes and no
// more, so a larger record would overrun the caller's memory.
static_assert(sizeof(DctPlan<Qel32f>) <= kRecordBytes<Qel32f>);
static_assert(sizeof(DctPlan<Qel64f>) <= kRecordBytes<Qel64f>);

// Init takes chirp lengths of twice the query's limit, whose plans may pass 2^31 bytes.
template <class T>
constexpr int kMaxPow2 = std::same_as<T, Qel32f> ? 0xFFFFFFF : 0x7FFFFFF;
template <class T>
constexpr int kMaxChirpToQuery = std::same_as<T, Qel32f> ? 0x1FFFFFF : 0xFFFFFF;
template <class T>
constexpr int kMaxChirpToInit = 2 * kMaxChirpToQuery<T> + 1;

// Powers of two are tested first, so 32 goes to kPow2 although it is below 45. Further examples: 8
// is kSmall, 12 and 45 are kDirect, 46 is kChirp. The length must be at least 1, which the callers
// check.
constexpr DctMethod methodOf(int len) {
  if (std::has_single_bit<unsigned>(len)) {
    return len <= kLongestSmallDct ? DctMethod::kSmall : DctMethod::kPow2;
  }
  return len <= kLongestDirectDct ? DctMethod::kDirect : DctMethod::kChirp;
}

// Only chirp lengths depend on maxChirp. The largest power of two that passes is 2^27 in single
// precision and 2^26 in double.
template <class T>
constexpr bool isTooLong(int len, int maxChirp) {
  return len > (methodOf(len) == DctMethod::kChirp ? maxChirp : kMaxPow2<T>);
}

constexpr int chirpLength(int len) { return len % 2 == 0 ? len / 2 : len; }

// The smallest power of two that holds 2 K - 1 points, so that the circular convolution does not
// wrap onto the K wanted results. N = 50 has K = 25 and needs 49, which gives 64; N = 47 has K =
// 47 and needs 93, which gives 128.
constexpr int convolutionLength(int len) {
  return static_cast<int>(std::bit_ceil<unsigned>(2 * chirpLength(len) - 1));
}

// Of the tables and buffers alone. The FFT takes every order that is within the DCT's limits.
template <class T>
DftSizes measureTables(int len) {
  using C = ComplexOf<T>;
  DftSizes fft;
  if (methodOf(len) == DctMethod::kDirect) return {bytesOf<T>(4 * len), 0, bytesOf<T>(len)};
  if (methodOf(len) == DctMethod::kPow2) {
    measureFft<T>(len, fft);
    // The N reals in the plan are the post-twiddle's two arrays of N / 2 each.
    return {bytesOf<T>(len) + fft.plan, fft.init, bytesOf<T>(len) + fft.work};
  }
  const int points = convolutionLength(len);
  measureFft<C>(points, fft);
  // The 3 K complex entries are the chirp, the split table and the post-twiddle, whose two real
  // arrays of K fill K complex ones; the spectrum adds the convolution's points. N = 50 takes 3 *
  // 25 + 64 = 139. The init buffer serves as the FFT's work buffer while the spectrum is built, so
  // it has to be at least fft.work long.
  return {bytesOf<C>(Count{3} * chirpLength(len) + points) + fft.plan, std::max(fft.init, fft.work),
          bytesOf<C>(points) + fft.work};
}

template <class T>
QelStatusCode getSize(int len, int* pPlanSize, int* pInitSize, int* pWorkSize) {
  // A length below 1 is reported ahead of a null pointer, and one that is too long only after it.
  // init keeps the same order.
  if (len < 1) return qelStatusBadLength;
  if (anyNull(pPlanSize, pInitSize, pWorkSize)) return qelStatusNullPointer;
  if (isTooLong<T>(len, kMaxChirpToQuery<T>)) return qelStatusBadLength;
  DftSizes sizes{.plan = kRecordBytes<T> + kDftAlignment};
  if (methodOf(len) != DctMethod::kSmall) {
    const DftSizes bare = measureTables<T>(len);
    // The caller's memory may start anywhere, so each size has room for stepping up to the
    // boundary. An init size of 0 stays 0.
    sizes = {kRecordBeforeTables + bare.plan + kDftAlignment,
             bare.init > 0 ? bare.init + kDftAlignment : 0, bare.work + kDftAlignment};
  }
  sizes.report(pPlanSize, pInitSize, pWorkSize);
  return qelStatusOk;
}

template <class T>
void buildPostTwiddle(DctPlan<T>& plan, Direction dir, Count count, Layout& layout) {
  // For N = 50 the gain is sqrt(2 / 50) = 0.2 going forward and 0.1 going back.
  const double gain =
      (dir == Direction::kForward ? 1 : 0.5) * std::numbers::sqrt2 / std::sqrt(plan.len);
  plan.postTwiddle = {layout.take<T>(count), layout.take<T>(count)};
  // writePostTwiddle starts at entry 1, so entry 0 is set here, from a dcScale that init has
  // already stored. The chirp method for odd lengths runs its loop from entry 0 and gets the scale
  // of coefficient 0 this way.
  plan.postTwiddle.re[0] = plan.dcScale;
  plan.postTwiddle.im[0] = 0;
  writePostTwiddle(plan.len, gain, count, plan.postTwiddle);
}

// The FFT's plan comes last, and its reported size covers the step to its own boundary.
template <class Data>
QelStatusCode buildFft(DctPlan<PartOf<Data>>& plan, int len, Layout& layout, Qel8u* initBuf) {
  // Taking 0 bytes only yields the aligned address and does not move the layout past the FFT's
  // plan. A table taken after this would overlap that plan.
  plan.fftPlan = layout.take<Qel8u>(0, kDftAlignment);
  return initFft<Data>(len, qelScaleNone, qelPreferDefault, plan.fftPlan, initBuf);
}

template <class T>
QelStatusCode ownsDCTInitPow2(DctPlan<T>& plan, Direction dir, Layout& layout, Qel8u* initBuf) {
  buildPostTwiddle(plan, dir, plan.len / 2, layout);
  return buildFft<T>(plan, plan.len, layout, initBuf);
}

// The split table needs half of the K entries that are reported for it, which pays for aligning it.
template <class T>
QelStatusCode ownsDCTInitChirp(DctPlan<T>& plan, Direction dir, Layout& layout, Qel8u* initBuf) {
  using C = ComplexOf<T>;
  // The chirp cannot be built without this buffer. The small and direct methods never touch it, so
  // init itself does not test it.
  if (initBuf == nullptr) return qelStatusNullPointer;
  const int count = chirpLength(plan.len);
  const int points = convolutionLength(plan.len);
  plan.chirp = {count, points, layout.take<C>(count), layout.take<C>(points, kRegisterBytes)};
  plan.splitTwiddle = layout.take<C>(count / 2, kRegisterBytes);
  // The root exp(-pi i k / K), a step of the real DFT of length 2 K: for K = 25 and k = 5 the
  // angle is pi / 5.
  const auto root = [count](Count k) {
    const double angle = kTwoPi * static_cast<double>(k) / (2.0 * count);
    const scalar::SineCosine point = scalar::sinCos(angle);
    return Qel64fc{point.cosine, -point.sine};
  };
  if (dir == Direction::kForward) {
    ownsDFTRealSplitTable(count, root, plan.splitTwiddle);
  } else {
    ownsDFTRealMergeTable(count, root, plan.splitTwiddle);
  }
  buildPostTwiddle(plan, dir, count, layout);
  // The FFT's sines go to the room of the spectrum, which is written only after them.
  auto* const sines = reinterpret_cast<Qel8u*>(plan.chirp.chirpSpectrum);
  if (const auto status = buildFft<C>(plan, points, layout, sines)) return status;
  // This runs the FFT, so it has to follow buildFft, with initBuf now as the FFT's work buffer.
  plan.chirp.build(InnerFft<C>{plan.fftPlan, initBuf}, nullptr);
  return qelStatusOk;
}

// The kind word is cleared first and written last, so that no transform accepts half a plan.
template <class T, class Record>
QelStatusCode init(Direction dir, Record** ppPlan, int len, Qel8u* pPlanMem, Qel8u* pInitBuf) {
  if (len < 1) return qelStatusBadLength;
  if (anyNull(ppPlan, pPlanMem)) return qelStatusNullPointer;
  DctPlan<T>& plan = *alignUp<DctPlan<T>>(pPlanMem, kDftAlignment);
  // Clearing comes before the test for too long a length, so that failure too leaves no old plan
  // behind. Pointers that the chosen method does not set stay null.
  zeroElements(&plan, 1);  // holes and all
  if (isTooLong<T>(len, kMaxChirpToInit<T>)) return qelStatusBadLength;
  plan.len = len;
  plan.method = methodOf(len);
  plan.dcScale = static_cast<T>(1 / std::sqrt(len));
  plan.acScale = static_cast<T>(std::numbers::sqrt2 / std::sqrt(len));
  // The layout starts at the aligned record, not at pPlanMem, and the tables follow the record's
  // 128 bytes.
  Layout layout(&plan);
  layout.take<Qel8u>(kRecordBeforeTables);
  if (plan.method == DctMethod::kDirect) {
    plan.cosTable = layout.take<T>(4 * len);
    ownsDCTCosTable(len, plan.cosTable);
  } else if (plan.method == DctMethod::kPow2) {
    // A failure returns with the id still zero and *ppPlan untouched.
    if (const auto status = ownsDCTInitPow2(plan, dir, layout, pInitBuf)) return status;
  } else if (plan.method == DctMethod::kChirp) {
    if (const auto status = ownsDCTInitChirp(plan, dir, layout, pInitBuf)) return status;
  }
  plan.id = dctRecordId<T>(dir);
  // The caller gets the aligned address, which may differ from pPlanMem. The record points to
  // tables in the same block, so the block has to outlive the plan, and a copy of its bytes would
  // still point into the old one.
  storeAs<Record*>(ppPlan, reinterpret_cast<Record*>(&plan));
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

// The hint is ignored, and both directions report the same sizes.
QelStatusCode qelsDCTFwdGetSize_32f(int len, QelAccuracyHint /*hint*/, int* pPlanSize,
                                    int* pInitSize, int* pWorkSize) {
  return getSize<Qel32f>(len, pPlanSize, pInitSize, pWorkSize);
}
QelStatusCode qelsDCTInvGetSize_32f(int len, QelAccuracyHint /*hint*/, int* pPlanSize,
                                    int* pInitSize, int* pWorkSize) {
  return getSize<Qel32f>(len, pPlanSize, pInitSize, pWorkSize);
}
QelStatusCode qelsDCTFwdGetSize_64f(int len, QelAccuracyHint /*hint*/, int* pPlanSize,
                                    int* pInitSize, int* pWorkSize) {
  return getSize<Qel64f>(len, pPlanSize, pInitSize, pWorkSize);
}
QelStatusCode qelsDCTInvGetSize_64f(int len, QelAccuracyHint /*hint*/, int* pPlanSize,
                                    int* pInitSize, int* pWorkSize) {
  return getSize<Qel64f>(len, pPlanSize, pInitSize, pWorkSize);
}

// Record is deduced from ppPlan and does not set the direction, so the Direction argument has to
// match the plan type by hand.
QelStatusCode qelsDCTFwdInit_32f(QelsDCTFwdPlan_32f** ppPlan, int len, QelAccuracyHint /*hint*/,
                                 Qel8u* pPlanMem, Qel8u* pInitBuf) {
  return init<Qel32f>(Direction::kForward, ppPlan, len, pPlanMem, pInitBuf);
}
QelStatusCode qelsDCTInvInit_32f(QelsDCTInvPlan_32f** ppPlan, int len, QelAccuracyHint /*hint*/,
                                 Qel8u* pPlanMem, Qel8u* pInitBuf) {
  return init<Qel32f>(Direction::kInverse, ppPlan, len, pPlanMem, pInitBuf);
}
QelStatusCode qelsDCTFwdInit_64f(QelsDCTFwdPlan_64f** ppPlan, int len, QelAccuracyHint /*hint*/,
                                 Qel8u* pPlanMem, Qel8u* pInitBuf) {
  return init<Qel64f>(Direction::kForward, ppPlan, len, pPlanMem, pInitBuf);
}
QelStatusCode qelsDCTInvInit_64f(QelsDCTInvPlan_64f** ppPlan, int len, QelAccuracyHint /*hint*/,
                                 Qel8u* pPlanMem, Qel8u* pInitBuf) {
  return init<Qel64f>(Direction::kInverse, ppPlan, len, pPlanMem, pInitBuf);
}
