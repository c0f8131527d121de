/*
 * Times Fourier, cosine and Hilbert transforms and a single-frequency recurrence, mostly against
 * FFTW, along with plan building and single passes of a transform. A benchmark is a closure over a
 * State: it asks for sizes, allocates a plan block and buffers, initialises the plan, and only
 * then gives repeat the work to be timed. The planning benchmarks move the initialisation itself
 * inside repeat. Tables at namespace scope pair each closure with its peer and a floor. The order
 * of size query, init and transform is fixed, and the plan block has to outlive every use of the
 * plan.
 */
#include <numbers>
#include <utility>

#include "support/fftw.hpp"
#include "transform/dft/mixed/complex_engine.hpp"
#include "transform/dft/plan.hpp"

namespace qels::bench {
namespace {

// Byte counts filled in by the size queries. The Hilbert query reports no init size, so init stays
// 0 there and its initialisation borrows the work size.
struct Sizes {
  int plan = 0, init = 0, work = 0;
};

// Times transform(src, dst, work) on noise. Arrays have two spare elements, which CCS needs.
template <class Src, class Dst, class Transform>
void timeOurs(State& state, int len, int workSize, Transform transform) {
  // CCS output of n real points holds n / 2 + 1 complex bins, which can exceed n floats: 1920
  // points give 961 bins, or 1922 floats, so dst needs the two extra elements.
  const Buffer<Src> src(noise<Src>(len));
  const Buffer<Dst> dst(len + 2);
  const Buffer<Qel8u> work(workSize);
  // The buffers serve every turn unchanged, so a turn holds the transform alone. Its status goes
  // back to repeat.
  repeat(state, [&] { return transform(src, dst, work); });
}

// Data and Plan are deduced from the init and transform pointers, so a mismatched pair does not
// compile. The size queries share one signature for all precisions and for real input, which lets
// a single decltype cover them.
template <class Data, class Plan>
Side dft(int len, decltype(qelsDFTGetSize_C_32fc)* getSize,
         QelStatusCode (*init)(int, QelScaleFlag, QelAccuracyHint, Plan*, Qel8u*),
         QelStatusCode (*transform)(const Data*, Data*, const Plan*, Qel8u*)) {
  return [=](State& state) {
    Sizes sizes;
    getSize(len, qelScaleNone, qelPreferDefault, &sizes.plan, &sizes.init, &sizes.work);
    const Buffer<Qel8u> block(sizes.plan);
    // The init buffer is a temporary that is gone at the end of this statement, so the plan may
    // rely on nothing but its own block from here on.
    init(len, qelScaleNone, qelPreferDefault, block.as<Plan>(), Buffer<Qel8u>(sizes.init));
    timeOurs<Data, Data>(state, len, sizes.work, [&](Data* src, Data* dst, Qel8u* work) {
      return transform(src, dst, block.as<Plan>(), work);
    });
  };
}

std::string named(const std::string& function, int len) {
  return function + ", " + std::to_string(len);
}

Comparison complexSingle(int len, double floor) {
  return {named("qelsDFTFwd_CToC_32fc", len),
          dft(len, qelsDFTGetSize_C_32fc, qelsDFTInit_C_32fc, qelsDFTFwd_CToC_32fc), "FFTW",
          fftwComplexSingle(len), floor};
}

Comparison complexDouble(int len, double floor) {
  return {named("qelsDFTFwd_CToC_64fc", len),
          dft(len, qelsDFTGetSize_C_64fc, qelsDFTInit_C_64fc, qelsDFTFwd_CToC_64fc), "FFTW",
          fftwComplexDouble(len), floor};
}

// The r2c peer, like CCS, computes only the non-redundant half of the spectrum, so the two sides
// produce the same number of bins.
Comparison realSingle(int len, double floor) {
  return {named("qelsDFTFwd_RToCCS_32f", len),
          dft(len, qelsDFTGetSize_R_32f, qelsDFTInit_R_32f, qelsDFTFwd_RToCCS_32f), "FFTW r2c",
          fftwRealForward(len), floor};
}

// The short smooth lengths, where callers spend most of their transforms, and then longer ones.
const Comparison kDfts[] = {
    complexSingle(12, 0.75),   complexSingle(24, 0.75),    complexSingle(36, 0.75),
    complexSingle(48, 0.75),   complexSingle(60, 0.75),    complexSingle(72, 0.75),
    complexSingle(96, 0.75),   complexSingle(120, 0.75),   complexSingle(144, 0.75),
    complexSingle(180, 0.75),  complexSingle(240, 0.75),   complexSingle(360, 0.75),
    complexSingle(480, 0.75),  complexDouble(24, 0.75),    complexDouble(60, 0.75),
    complexDouble(120, 0.75),  complexDouble(240, 0.75),   complexSingle(1000, 0.75),
    complexSingle(1920, 0.75), complexSingle(44100, 0.75), complexSingle(1001, 0.9),
    complexSingle(1009, 0.9),  complexDouble(1200, 0.75),  complexDouble(44100, 0.75),
    realSingle(1920, 0.8),     realSingle(2025, 0.9)};

// Building a plan, which evaluates its tables of roots and cosines, beside FFTW planning without
// measuring. The lengths are those whose tables lean on many evaluations: odd, prime, composite.
Side initDouble(int len) {
  // The size query and allocations stay outside repeat. Each turn builds the plan afresh over the
  // previous one in the same block, so no state has to be released between turns.
  return [len](State& state) {
    Sizes sizes;
    qelsDFTGetSize_C_64fc(len, qelScaleNone, qelPreferDefault, &sizes.plan, &sizes.init,
                          &sizes.work);
    const Buffer<Qel8u> block(sizes.plan), initBuf(sizes.init);
    repeat(state, [&] {
      return qelsDFTInit_C_64fc(len, qelScaleNone, qelPreferDefault, block.as<QelsDFTPlan_C_64fc>(),
                                initBuf);
    });
  };
}

Side fftwPlanning(int len) {
  return [len](State& state) {
    const Buffer<Qel64fc> src(len), dst(len);
    repeat(state, [&] {
      // FFTW_ESTIMATE chooses a plan by heuristics and leaves the arrays untouched, so they need
      // no contents. Destroying the plan within the turn keeps plans from piling up, and its cost
      // is counted in the peer's time.
      fftw_destroy_plan(fftw_plan_dft_1d(len, src.as<fftw_complex>(), dst.as<fftw_complex>(),
                                         FFTW_FORWARD, FFTW_ESTIMATE));
    });
  };
}

Comparison initComplexDouble(int len, double floor) {
  return {named("qelsDFTInit_C_64fc", len), initDouble(len), "FFTW plan, estimated",
          fftwPlanning(len), floor};
}

// 243 is 3^5, 509 is prime, 1000 is 2^3 * 5^3 and 2048 is 2^11, so the lengths cover different
// factorisations.
const Comparison kDftInits[] = {initComplexDouble(243, 0.2), initComplexDouble(509, 0.2),
                                initComplexDouble(1000, 0.2), initComplexDouble(2048, 0.2)};

// Times pass(stage, work, dst, scratch) over the outermost stage of a plan of `len` points.
template <class Pass>
Side outermostStage(int len, Pass pass) {
  return [len, pass](State& state) {
    Sizes sizes;
    qelsDFTGetSize_C_32fc(len, qelScaleNone, qelPreferDefault, &sizes.plan, &sizes.init,
                          &sizes.work);
    const Buffer<Qel8u> block(sizes.plan);
    qelsDFTInit_C_32fc(len, qelScaleNone, qelPreferDefault, block.as<QelsDFTPlan_C_32fc>(),
                       Buffer<Qel8u>(sizes.init));
    // The reference points into the plan held by block, so block has to stay alive through repeat.
    // Scratch grows with the radix rather than the length: 4 * 17 is 68 complex elements for radix
    // 17.
    const QelsDFTStageRec<Qel32f>& stage = planIn<Qel32f>(block.data()).mixed.stages[0];
    const Buffer<Qel32fc> work(noise<Qel32fc>(len)), dst(len), scratch(4 * stage.radix);
    repeat(state, [&] { pass(stage, work.data(), dst.data(), scratch.data()); });
  };
}

// The outermost pass of a large radix on blocked data, which writes interleaved points at once,
// beside the same pass keeping the blocks and a sweep that unblocks them.
template <bool kept>
Side outermostPass(int len) {
  return outermostStage(len, [len](const auto& stage, Qel32fc* work, Qel32fc* dst, void* scratch) {
    if constexpr (kept) {
      // This pass leaves dst in blocks, so the sweep is needed to reach the interleaved order that
      // the other branch writes directly. It runs inside the timed work because it is part of that
      // route's cost.
      ownsDFTOutermostPassBlocked<Direction::kForward>(stage, work, dst, scratch);
      ownsDFTUnblock<Qel32f>(dst, len);
    } else {
      ownsDFTOutermostPass<Direction::kForward>(stage, work, dst, scratch);
    }
  });
}

// The radix is only text for the name. The pass uses whatever radix the plan put in its first
// stage, so a new length has to be checked against its label. Here 136 is 17 * 8 and 152 is 19 *
// 8.
Comparison outermost(int len, const std::string& radix) {
  return {"outermost pass of radix " + radix + ", " + std::to_string(len),
          outermostPass<false>(len), "pass on blocks, then a sweep", outermostPass<true>(len),
          0.98};
}

const Comparison kOutermost[] = {outermost(136, "17"), outermost(152, "19")};

// A large radix on interleaved columns two at a step, their pairs on the stack, beside every column
// alone with its pairs in the work buffer.
template <bool alone>
Side interleavedPass(int len) {
  // Both branches get the same stage, input and scratch and differ only in how they walk the
  // columns. The buffer sizes in outermostStage therefore have to suit both passes.
  return outermostStage(len, [](const auto& stage, Qel32fc* work, Qel32fc* dst, void* scratch) {
    if constexpr (alone) {
      ownsDFTPassByColumns<Direction::kForward>(stage, work, dst, scratch);
    } else {
      ownsDFTOutermostPass<Direction::kForward>(stage, work, dst, scratch);
    }
  });
}

Comparison interleaved(int len, const std::string& radix) {
  return {"pass of radix " + radix + " on interleaved columns, " + std::to_string(len),
          interleavedPass<false>(len), "every column alone", interleavedPass<true>(len), 1.15};
}

// A radix r leaves len / r columns: 102 and 114 have 6 each, which pair up evenly, while 323 at
// radix 17 has 19, so stepping by two leaves one over.
const Comparison kInterleaved[] = {interleaved(102, "17"), interleaved(114, "19"),
                                   interleaved(323, "17"), interleaved(646, "19")};

constexpr int kDctLen = 1024;

// FFTW's sums lack the orthonormal factors.
template <class Plan>
Comparison dct(const std::string& name,
               QelStatusCode (*init)(Plan**, int, QelAccuracyHint, Qel8u*, Qel8u*),
               QelStatusCode (*transform)(const Qel32f*, Qel32f*, const Plan*, Qel8u*),
               const std::string& peerName, fftwf_r2r_kind kind) {
  const auto ours = [=](State& state) {
    Sizes sizes;
    qelsDCTFwdGetSize_32f(kDctLen, qelPreferDefault, &sizes.plan, &sizes.init, &sizes.work);
    const Buffer<Qel8u> block(sizes.plan);
    // Unlike the DFT calls, init reports where the plan is through this pointer, so the transform
    // must be given plan and not the start of block. The block still owns the memory and has to
    // outlive the pointer.
    Plan* plan = nullptr;
    init(&plan, kDctLen, qelPreferDefault, block, Buffer<Qel8u>(sizes.init));
    timeOurs<Qel32f, Qel32f>(
        state, kDctLen, sizes.work,
        [&](Qel32f* src, Qel32f* dst, Qel8u* work) { return transform(src, dst, plan, work); });
  };
  const auto peerPlan = [kind](Qel32f* src, Qel32f* dst) {
    return fftwf_plan_r2r_1d(kDctLen, src, dst, kind, FFTW_MEASURE);
  };
  return {named(name, kDctLen), ours, peerName, fftw<Qel32f>(kDctLen, peerPlan), 1.25};
}

// REDFT10 is the DCT-II and REDFT01 the DCT-III, which is its inverse up to scale, so each
// direction meets the matching kind.
const Comparison kDcts[] = {
    dct("qelsDCTFwd_32f", qelsDCTFwdInit_32f, qelsDCTFwd_32f, "FFTW REDFT10", FFTW_REDFT10),
    dct("qelsDCTInv_32f", qelsDCTInvInit_32f, qelsDCTInv_32f, "FFTW REDFT01", FFTW_REDFT01)};

Side dctInit(int len) {
  return [len](State& state) {
    Sizes sizes;
    qelsDCTFwdGetSize_64f(len, qelPreferDefault, &sizes.plan, &sizes.init, &sizes.work);
    const Buffer<Qel8u> block(sizes.plan), initBuf(sizes.init);
    // The pointer starts at null each turn and init sets it again. Returning it hands the result
    // of the turn to repeat.
    repeat(state, [&] {
      QelsDCTFwdPlan_64f* plan = nullptr;
      qelsDCTFwdInit_64f(&plan, len, qelPreferDefault, block, initBuf);
      return plan;
    });
  };
}

Side fftwDctPlanning(int len) {
  return [len](State& state) {
    const Buffer<Qel64f> src(len), dst(len);
    repeat(state, [&] {
      fftw_destroy_plan(fftw_plan_r2r_1d(len, src, dst, FFTW_REDFT10, FFTW_ESTIMATE));
    });
  };
}

Comparison dctInitDouble(int len, double floor) {
  return {named("qelsDCTFwdInit_64f", len), dctInit(len), "FFTW REDFT10 plan, estimated",
          fftwDctPlanning(len), floor};
}

const Comparison kDctInits[] = {dctInitDouble(25, 0.2), dctInitDouble(243, 0.2),
                                dctInitDouble(1024, 0.2)};

constexpr int kLen = 4096;

void hilbert(State& state) {
  Sizes sizes;
  qelsHilbertGetSize_32f32fc(kLen, qelPreferDefault, &sizes.plan, &sizes.work);
  const Buffer<Qel8u> block(sizes.plan);
  auto* const plan = block.as<QelsHilbertPlan_32f32fc>();
  // The work size is used twice: for this temporary, which lives only through init, and for the
  // separate buffer that timeOurs allocates for the transform.
  qelsHilbertInit_32f32fc(kLen, qelPreferDefault, plan, Buffer<Qel8u>(sizes.work));
  timeOurs<Qel32f, Qel32fc>(state, kLen, sizes.work, [&](Qel32f* src, Qel32fc* dst, Qel8u* work) {
    return qelsHilbert_32f32fc(src, dst, plan, work);
  });
}

// The weights carry the division by the length, and the upper bins stay 0 from turn to turn.
void hilbertByFftw(State& state) {
  const Buffer<Qel32f> src(kLen);
  const Buffer<Qel32fc> bins(kLen), dst(kLen);
  // FFTW_MEASURE runs trial transforms that overwrite the arrays, so both plans are made first and
  // the noise and zeros are written afterwards. Filling src earlier would lose the signal.
  const auto forward = fftwf_plan_dft_r2c_1d(kLen, src, bins.as<fftwf_complex>(), FFTW_MEASURE);
  const auto inverse = fftwf_plan_dft_1d(kLen, bins.as<fftwf_complex>(), dst.as<fftwf_complex>(),
                                         FFTW_BACKWARD, FFTW_MEASURE);
  std::copy_n(noise<Qel32f>(kLen).begin(), kLen, src.data());
  // The forward transform writes bins 0 to 2048 only. The bins above them stand for the negative
  // frequencies, which have to be 0 for the inverse to give the analytic signal, so they are
  // cleared once here.
  std::fill_n(bins.data(), kLen, Qel32fc{});
  repeat(state, [&] {
    fftwf_execute(forward);
    Qel32f* const parts = bins.as<Qel32f>();
    // Scales floats 0 to 4095, which are bins 0 to 2047, by 2 / 4096. Bin 0 must not be doubled,
    // so it is halved again below to a weight of 1 / 4096. Bin 2048 starts at float 4096, outside
    // this loop, and gets 1 / 4096 directly. The imaginary parts of those two bins are 0 for real
    // input. The next forward transform rewrites all these bins, so the weights do not build up.
    for (int i = 0; i < kLen; ++i) parts[i] *= 2.0F / kLen;
    parts[0] /= 2;
    parts[kLen] /= kLen;
    fftwf_execute(inverse);
  });
  fftwf_destroy_plan(forward);
  fftwf_destroy_plan(inverse);
}

const Comparison kHilbert{named("qelsHilbert_32f32fc", kLen), hilbert, "FFTW r2c, weights, c2c",
                          hilbertByFftw, 0.85};

// Runs a two-term recurrence over the samples, with the frequency in cycles per sample, and forms
// the complex value from the last two states. For samples 1, 2 at frequency 0.25 the cosine is
// about 0 and the sine 1: last goes 1, 2, beforeLast ends at 1, and the value is about {-1, 2}.
// With len 0 both states stay 0 and so does the value.
QelStatusCode scalarRecurrence(const Qel32f* src, int len, Qel32fc* value, Qel32f frequency) {
  const float theta = 2 * std::numbers::pi_v<float> * frequency;
  const float cosine = std::cos(theta);
  float last = 0;
  float beforeLast = 0;
  for (int n = 0; n < len; ++n) {
    // The new state is computed from both old ones before exchange stores it and returns the
    // previous last, so no temporary is needed. The parentheses keep the subtraction off the chain
    // from last to last, which is then one multiplication and one addition a sample.
    beforeLast = std::exchange(last, 2 * cosine * last + (src[n] - beforeLast));
  }
  *value = {cosine * last - beforeLast, std::sin(theta) * last};
  return qelStatusOk;
}

// The parameter has the library function's own type, so scalarRecurrence has to keep exactly that
// signature, status included, to be passed here.
Side oneValue(decltype(qelsGoertz_32f)* goertzel) {
  return [goertzel](State& state) {
    const Buffer<Qel32f> src(noise<Qel32f>(kLen));
    const Buffer<Qel32fc> value(1);
    repeat(state, [&] { return goertzel(src, opaque(kLen), value, opaque(0.123F)); });
  };
}

const Comparison kGoertzel{named("qelsGoertz_32f", kLen), oneValue(qelsGoertz_32f),
                           "scalar recurrence", oneValue(scalarRecurrence), 2};

}  // namespace
}  // namespace qels::bench
