/*
 * Compares the library's element-wise arithmetic, from sums and products to quotients and
 * saturating integer scaling, with Eigen, VOLK or loops written here. Each row is a Comparison of
 * two Sides, the library's and the peer's, with a name and a floor. Helpers turn work functions of
 * one shape, (a, b, dst, len), into Sides; a Side allocates its operands when it runs and hands
 * repeat a closure over them, which keeps setup out of the repeated work. Work that reads dst, or
 * writes a in place, carries its results from one repetition into the next.
 */
#include <volk/volk.h>

#include <Eigen/Core>

#include "support/comparison.hpp"

namespace qels::bench {
namespace {

// The seed also picks the range: 16-bit integers drawn with seed 1 start at 1, because onArrays
// uses that seed for a, the divisor in the quotient rows. Seeds 2 and 3 give both signs.
template <class T>
std::vector<T> operands(int len, Qel64u seed) {
  // Floating-point values stay near 1, where repeated updates do not reach the subnormals.
  if constexpr (sizeof(T) == 2) return noise<T>(len, seed, seed == 1 ? 1 : -30000, 30000);
  // Qel16sc holds two 16-bit parts and so has size 4, which the test above does not catch; without
  // this line its parts would be drawn from 1 to 2.
  if constexpr (std::is_same_v<T, Qel16sc>) return noise<T>(len, seed, -30000, 30000);
  // Complex floating-point types end here too, as do the real ones, so a quotient of two such real
  // operands lies between 0.5 and 2.
  return noise<T>(len, seed, 1, 2);
}

// Both sides of each comparison get the same arrays: work(a, b, dst, len). No element of a is 0.
template <class T, class Work>
Side onArrays(int len, Work work) {
  // The closure copies len and work, so it stays valid after onArrays has returned. The buffers
  // belong to one run and are freed when it ends.
  return [=](State& state) {
    const Buffer<T> a(operands<T>(len, 1));
    const Buffer<T> b(operands<T>(len, 2));
    // dst is filled, not just allocated, because some work reads it: the in-place products and the
    // accumulating sums start from these values.
    const Buffer<T> dst(operands<T>(len, 3));
    repeat(state, [&] { work(a.data(), b.data(), dst.data(), opaque(len)); });
  };
}

// The length is appended to the name, as in "qelsAdd_32f, 2048". Ours and Peer are separate
// template parameters, so a library function can stand beside a lambda, provided both accept the
// four arguments that onArrays passes.
template <class T, class Ours, class Peer>
Comparison compare(const std::string& name, int len, Ours ours, const std::string& peerName,
                   Peer peer, double floor) {
  return {name + ", " + std::to_string(len), onArrays<T>(len, ours), peerName,
          onArrays<T>(len, peer), floor};
}

// Adapts a library function with a trailing scale factor to the four-argument form, and a peer
// that maps one pair of elements to a whole loop. The name gets the scale factor before the
// length: "qelsMul_16s_Sfs, scale factor 14, 2048".
template <class T, class Peer>
Comparison compareScaled(const std::string& name, int scaleFactor, int len,
                         QelStatusCode (*ours)(const T*, const T*, T*, int, int), Peer peer,
                         double floor) {
  return compare<T>(
      name + ", scale factor " + std::to_string(scaleFactor), len,
      [=](T* a, T* b, T* dst, int n) { ours(a, b, dst, n, scaleFactor); }, "plain loop",
      [=](T* a, T* b, T* dst, int n) {
        // Read once for each call, outside the loop, so the shift is constant while the loop runs.
        const int shift = opaque(scaleFactor);
        for (int i = 0; i < n; ++i) dst[i] = peer(a[i], b[i], shift);
      },
      floor);
}

// A view of the caller's memory, without copy or ownership, so assigning to the returned temporary
// writes the array itself. A Map assumes no alignment unless told otherwise.
Eigen::Map<Eigen::ArrayXf> mapOf(Qel32f* data, int len) { return {data, len}; }

// The factor -1 only flips signs, so the in-place product keeps its magnitudes between 1 and 2
// however often it repeats. The last row adds between 0.5 and 1 to each element of dst per call,
// which grows by steps and not by a factor, and stays far from overflow.
std::array<Comparison, 3> againstEigen(int len, double floor) {
  return {
      compare<Qel32f>(
          "qelsAdd_32f", len, qelsAdd_32f, "Eigen",
          [](auto* a, auto* b, auto* dst, int n) { mapOf(dst, n) = mapOf(a, n) + mapOf(b, n); },
          floor),
      compare<Qel32f>(
          "qelsMulC_32f_I", len,
          [](auto*, auto*, auto* dst, int n) { qelsMulC_32f_I(opaque(-1.0F), dst, n); }, "Eigen",
          [](auto*, auto*, auto* dst, int n) { mapOf(dst, n) *= opaque(-1.0F); }, floor),
      compare<Qel32f>(
          "qelsAddProductC_32f", len,
          [](auto* a, auto*, auto* dst, int n) { qelsAddProductC_32f(a, opaque(0.5F), dst, n); },
          "Eigen",
          [](auto* a, auto*, auto* dst, int n) { mapOf(dst, n) += mapOf(a, n) * opaque(0.5F); },
          floor)};
}

// One floor serves all three operations at a length. At 64 elements an array is 256 bytes, and the
// fixed cost of a call weighs more than at 2048.
const auto kLong = againstEigen(2048, 0.95);
const auto kShort = againstEigen(64, 0.8);

const Comparison kComplexProduct = compare<Qel32fc>(
    "qelsMul_32fc", 1024, qelsMul_32fc, "VOLK 32fc_x2_multiply_32fc",
    [](auto* a, auto* b, auto* dst, int len) {
      // VOLK takes its own complex type, a real float followed by an imaginary one. The cast
      // relies on Qel32fc having that same layout.
      const auto peers = [](Qel32fc* p) { return reinterpret_cast<lv_32fc_t*>(p); };
      // VOLK puts the destination first. The manual entry point runs the kernel named here, the
      // unaligned SSE3 one, and not the one that VOLK would select for the processor.
      volk_32fc_x2_multiply_32fc_manual(peers(dst), peers(a), peers(b), len, "u_sse3");
    },
    1.0);

// Complex products at the lengths of a short frame, a block in the first cache levels, and one
// that leaves them.
constexpr std::array kComplexLengths = {256, 4096, 65536};

// The operands are copies, so a caller may store the result over either of them. For example (1 +
// 2i)(3 + 4i) gives 3 - 8 = -5 and 4 + 6 = 10.
template <class T>
T complexProduct(T x, T y) {
  return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
}

// dst is an input as well as the output: each call adds to the sums that the call before it left.
template <class T>
void addComplexProducts(const T* a, const T* b, T* dst, int len) {
  for (int i = 0; i < len; ++i) {
    // The product is complete before dst is touched, so both parts are formed from unchanged
    // operands.
    const T p = complexProduct(a[i], b[i]);
    dst[i] = {dst[i].re + p.re, dst[i].im + p.im};
  }
}

template <class T, QelStatusCode (*ours)(const T*, const T*, T*, int)>
std::array<Comparison, 3> addingComplexProducts(const std::string& name, double floor) {
  // Capturing by reference is enough, since the lambda is called only before this function
  // returns, and compare stores copies of what it is given.
  const auto at = [&](int len) {
    return compare<T>(name, len, ours, "plain loop", addComplexProducts<T>, floor);
  };
  // The lengths are spelled out one by one, so a fourth entry in kComplexLengths would not be
  // measured until this list and the array type grow with it.
  return {at(kComplexLengths[0]), at(kComplexLengths[1]), at(kComplexLengths[2])};
}

const auto kComplexAccumulations =
    addingComplexProducts<Qel32fc, qelsAddProduct_32fc>("qelsAddProduct_32fc", 1.1);
// A Qel64fc takes 16 bytes, so the longest arrays are 1 MiB each, twice the size of the
// single-precision ones.
const auto kDoubleComplexAccumulations =
    addingComplexProducts<Qel64fc, qelsAddProduct_64fc>("qelsAddProduct_64fc", 1.1);

// A constant of modulus 1, so that repeated calls in place neither grow nor fade.
template <class T>
T unitConstant() {
  using Part = decltype(T{}.re);
  // 0.36 + 0.64 = 1, up to the rounding of the two parts. Naming Part converts each literal to the
  // part's own type before it enters the braces, where narrowing a double would not compile.
  return {opaque<Part>(0.6), opaque<Part>(-0.8)};
}

lv_32fc_t* volkComplex(Qel32fc* p) { return reinterpret_cast<lv_32fc_t*>(p); }

// Three forms for each precision: from a to dst, in place on dst, and the _L function from a to
// dst. The single-precision peer is VOLK, the double-precision one the loop below. For the
// in-place rows the peer gets dst as both source and destination.
std::vector<Comparison> complexProductsByConstant(int len) {
  const auto volk = [](Qel32fc* src, Qel32fc* dst, int n) {
    const Qel32fc val = unitConstant<Qel32fc>();
    // The lambda takes source before destination, like the library, and swaps them here for VOLK.
    // Both sides build the constant again in each call, so neither gains from keeping it.
    volk_32fc_s32fc_multiply_32fc_manual(volkComplex(dst), volkComplex(src),
                                         lv_32fc_t{val.re, val.im}, n, "u_sse3");
  };
  const auto loop = [](const Qel64fc* src, Qel64fc* dst, int n) {
    const Qel64fc val = unitConstant<Qel64fc>();
    // With src equal to dst this still holds, because complexProduct takes its operands by value
    // and each element depends on itself alone.
    for (int i = 0; i < n; ++i) dst[i] = complexProduct(src[i], val);
  };
  return {
      compare<Qel32fc>(
          "qelsMulC_32fc", len,
          [](auto* a, auto*, auto* dst, int n) {
            qelsMulC_32fc(a, unitConstant<Qel32fc>(), dst, n);
          },
          "VOLK 32fc_s32fc_multiply_32fc",
          [=](auto* a, auto*, auto* dst, int n) { volk(a, dst, n); }, 1.1),
      compare<Qel32fc>(
          "qelsMulC_32fc_I", len,
          [](auto*, auto*, auto* dst, int n) { qelsMulC_32fc_I(unitConstant<Qel32fc>(), dst, n); },
          "VOLK 32fc_s32fc_multiply_32fc",
          [=](auto*, auto*, auto* dst, int n) { volk(dst, dst, n); }, 1.1),
      compare<Qel32fc>(
          "qelsMulC_32fc_L", len,
          [](auto* a, auto*, auto* dst, int n) {
            qelsMulC_32fc_L(a, unitConstant<Qel32fc>(), dst, n);
          },
          "VOLK 32fc_s32fc_multiply_32fc",
          [=](auto* a, auto*, auto* dst, int n) { volk(a, dst, n); }, 1.1),
      compare<Qel64fc>(
          "qelsMulC_64fc", len,
          [](auto* a, auto*, auto* dst, int n) {
            qelsMulC_64fc(a, unitConstant<Qel64fc>(), dst, n);
          },
          "plain loop", [=](auto* a, auto*, auto* dst, int n) { loop(a, dst, n); }, 1.1),
      compare<Qel64fc>(
          "qelsMulC_64fc_I", len,
          [](auto*, auto*, auto* dst, int n) { qelsMulC_64fc_I(unitConstant<Qel64fc>(), dst, n); },
          "plain loop", [=](auto*, auto*, auto* dst, int n) { loop(dst, dst, n); }, 1.1),
      compare<Qel64fc>(
          "qelsMulC_64fc_L", len,
          [](auto* a, auto*, auto* dst, int n) {
            qelsMulC_64fc_L(a, unitConstant<Qel64fc>(), dst, n);
          },
          "plain loop", [=](auto* a, auto*, auto* dst, int n) { loop(a, dst, n); }, 1.1)};
}

const std::vector<Comparison> kComplexByConstant[] = {
    complexProductsByConstant(kComplexLengths[0]), complexProductsByConstant(kComplexLengths[1]),
    complexProductsByConstant(kComplexLengths[2])};

// The first array is the divisor: dst = b / a. Its elements lie between 1 and 2, so no quotient
// meets a zero, an infinity or a NaN.
const Comparison kQuotient = compare<Qel32f>(
    "qelsDiv_32f", 4096, qelsDiv_32f, "plain loop",
    [](auto* a, auto* b, auto* dst, int len) {
      for (int i = 0; i < len; ++i) dst[i] = b[i] / a[i];
    },
    0.8);

// The single-precision quotients could start from the processor's reciprocal estimate r of d, with
// e = 1 - d'·r and r' = r + (e·r + r)·e, a second-order step, where d' is d or 0 where r is 0, in
// blocks of eight that share one test for zeros. These peers take that method without the exact
// steps that a zero divisor needs: the exact division is at least as fast here.
template <bool kConstant>
void secondOrderQuotients(const Qel32f* d, const Qel32f* y, Qel32f* dst, int len) {
  const __m128 one = _mm_set1_ps(1);
  // Only whole blocks of eight are handled; a remainder would be left unwritten. The rows below
  // use 4096, a multiple of 8.
  for (int i = 0; i + 8 <= len; i += 8) {
    const __m128 d0 = _mm_loadu_ps(d + i);
    const __m128 d1 = _mm_loadu_ps(d + i + 4);
    const __m128 zero = _mm_or_ps(_mm_cmpeq_ps(d0, __m128{}), _mm_cmpeq_ps(d1, __m128{}));
    // A zero divisor ends the whole call, with this block and those after it unwritten. The
    // operands of these rows contain none, so the test costs time here but is never taken.
    if (_mm_movemask_ps(zero) != 0) return;
    for (int half = 0; half < 2; ++half) {
      const __m128 divisor = half == 0 ? d0 : d1;
      const __m128 r = _mm_rcp_ps(divisor);
      // The estimate is 0 for an infinite divisor, and infinity times 0 would be NaN. Clearing the
      // divisor makes e = 1 there, and the step then yields 0, as the exact quotient would.
      const __m128 masked = _mm_and_ps(divisor, _mm_cmpneq_ps(r, __m128{}));
      // Since d r = 1 - e, 1 / d is r (1 + e + e^2 + ...), and the step keeps the terms up to e^2.
      // With d = 2 and r = 0.49, e is 0.02 and the result 0.49 + 0.4998 * 0.02 = 0.499996: the
      // relative error falls from e to e^3.
      const __m128 e = _mm_sub_ps(one, _mm_mul_ps(masked, r));
      // With kConstant, y points to a single numerator, not to an array, and must not be indexed.
      const __m128 n = kConstant ? _mm_set1_ps(*y) : _mm_loadu_ps(y + i + 4 * half);
      if constexpr (kConstant) {
        // The numerator goes in before the refinement, so the step works on the quotient itself: w
        // + (e w + w) e.
        const __m128 w = _mm_mul_ps(n, r);
        _mm_storeu_ps(dst + i + 4 * half,
                      _mm_add_ps(w, _mm_mul_ps(_mm_add_ps(_mm_mul_ps(e, w), w), e)));
      } else {
        // Here the reciprocal is refined first, u being its correction, and the numerator
        // multiplied in last.
        const __m128 u = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(e, r), r), e);
        _mm_storeu_ps(dst + i + 4 * half, _mm_mul_ps(_mm_add_ps(r, u), n));
      }
    }
  }
}

const Comparison kExactQuotients[] = {
    compare<Qel32f>(
        "qelsDiv_32f", 4096, qelsDiv_32f, "reciprocal estimate, second-order step",
        [](auto* a, auto* b, auto* dst, int len) { secondOrderQuotients<false>(a, b, dst, len); },
        1.0),
    compare<Qel32f>(
        "qelsDivCRev_32f", 4096,
        [](auto* a, auto*, auto* dst, int len) { qelsDivCRev_32f(a, opaque(3.0F), dst, len); },
        "reciprocal estimate, second-order step",
        [](auto* a, auto*, auto* dst, int len) {
          // The peer takes the numerator by address, so it needs a variable that lives through the
          // call.
          const float val = opaque(3.0F);
          secondOrderQuotients<true>(a, &val, dst, len);
        },
        1.0)};

// Doubles share one division among four divisors: with A = d0 d4, B = d2 d6 and R = 1 / (A B) in
// each of two lanes, 1 / d0 = d4 (B R) and so on, when no product is zero, subnormal, infinite or
// NaN; each quotient then rounded to a multiple of four units in the last place. This peer takes
// that method without the tests that keep every step of it normal, a NaN unrounded and the largest
// magnitudes finite, which cost the library a third of its time. Dividing exactly took 2.9 us.
void sharedQuotients(const Qel64f* d, const Qel64f* y, Qel64f* dst, int len) {
  const __m128i exponent = _mm_set1_epi64x(0x7FF0000000000000);
  const __m128i two = _mm_set1_epi64x(2);
  const __m128i low = _mm_set1_epi64x(3);
  // As above, whole blocks of eight only. Each register holds two neighbouring divisors, so lane 0
  // works on elements 0, 2, 4 and 6 of the block and lane 1 on 1, 3, 5 and 7.
  for (int i = 0; i + 8 <= len; i += 8) {
    const __m128d d0 = _mm_loadu_pd(d + i);
    const __m128d d1 = _mm_loadu_pd(d + i + 2);
    const __m128d d2 = _mm_loadu_pd(d + i + 4);
    const __m128d d3 = _mm_loadu_pd(d + i + 6);
    // One lane traced with the divisors 2, 4, 5, 10: a = 2 * 5 = 10, b = 4 * 10 = 40, r = 1 / 400.
    // The reciprocal of 2 is then 5 * (40 / 400) = 0.5, and that of 4 is 10 * (10 / 400) = 0.25.
    const __m128d a = _mm_mul_pd(d0, d2);
    const __m128d b = _mm_mul_pd(d1, d3);
    const __m128d p = _mm_mul_pd(a, b);
    // Only the exponent bits remain: all clear means zero or subnormal, all set means infinite or
    // NaN.
    const __m128i field = _mm_and_si128(_mm_castpd_si128(p), exponent);
    const __m128i unusual =
        _mm_or_si128(_mm_cmpeq_epi32(field, __m128i{}), _mm_cmpeq_epi32(field, exponent));
    // SSE2 compares 32-bit halves, and the exponent sits in the upper one. The lower halves are
    // zero on both sides and always compare equal, so the mask 0x8080 looks at just the top byte
    // of each double. Divisors between 1 and 2 give products between 1 and 16, which pass.
    if (_mm_movemask_epi8(unusual) & 0x8080) return;
    const __m128d r = _mm_div_pd(_mm_set1_pd(1), p);
    const __m128d br = _mm_mul_pd(b, r);
    const __m128d ar = _mm_mul_pd(a, r);
    const __m128d q[] = {_mm_mul_pd(_mm_mul_pd(d2, br), _mm_loadu_pd(y + i)),
                         _mm_mul_pd(_mm_mul_pd(d3, ar), _mm_loadu_pd(y + i + 2)),
                         _mm_mul_pd(_mm_mul_pd(d0, br), _mm_loadu_pd(y + i + 4)),
                         _mm_mul_pd(_mm_mul_pd(d1, ar), _mm_loadu_pd(y + i + 6))};
    for (int k = 0; k < 4; ++k) {
      // Adding 2 and clearing the two low bits rounds the bit pattern to the nearest multiple of
      // 4, ties going up in magnitude: a pattern ending in 5 becomes 7 and then 4, one ending in 6
      // becomes 8. A carry out of the fraction moves into the exponent, which gives the next power
      // of two, as it should.
      const __m128i bits = _mm_add_epi64(_mm_castpd_si128(q[k]), two);
      _mm_storeu_pd(dst + i + 2 * k, _mm_castsi128_pd(_mm_andnot_si128(low, bits)));
    }
  }
}

const Comparison kSharedQuotients = compare<Qel64f>(
    "qelsDiv_64f", 4096, qelsDiv_64f, "one division for four, then rounded", sharedQuotients, 0.6);

// Complex quotients take 1 / |d|^2 from the estimate in single precision, faster than dividing
// exactly. In double precision one division for two elements, m0 m1, with 1 / m0 = m1 / (m0 m1) and
// 1 / m1 = m0 / (m0 m1), is slower here than the two divisions that the library makes. A step with
// an unusual divisor redoes only that element, its operands in order, and the others keep the
// step's bits; that left both rows where they were (medians of seven runs, 1.10 and 1.10 against
// 1.10 and 1.11 before, AMD EPYC, SSE3 build).
template <class T>
void exactComplexQuotients(const T* d, const T* y, T* dst, int len) {
  // Multiplies y by the conjugate of d and by 1 / |d|^2. For d = 1 + 2i and y = 5 + 10i, w is 1/5
  // and the parts are (5 + 20) / 5 = 5 and (10 - 10) / 5 = 0. The integer 1 takes the type of the
  // parts, so single precision stays single.
  for (int i = 0; i < len; ++i) {
    const auto w = 1 / (d[i].re * d[i].re + d[i].im * d[i].im);
    dst[i] = {(d[i].re * y[i].re + y[i].im * d[i].im) * w,
              (d[i].re * y[i].im - d[i].im * y[i].re) * w};
  }
}

// An odd last element would be left unwritten; the row uses an even length.
void pairedComplexQuotients(const Qel64fc* d, const Qel64fc* y, Qel64fc* dst, int len) {
  for (int i = 0; i + 2 <= len; i += 2) {
    double m[2];
    for (int k = 0; k < 2; ++k) m[k] = d[i + k].re * d[i + k].re + d[i + k].im * d[i + k].im;
    // With m = {2, 5}, shared is 0.1, and the reciprocals come out crosswise: 5 * 0.1 = 1 / 2 and
    // 2 * 0.1 = 1 / 5. The product of two squared magnitudes leaves the range of a double sooner
    // than either alone; operands near 1 keep it far from that.
    const double shared = 1 / (m[0] * m[1]);
    for (int k = 0; k < 2; ++k) {
      const double w = m[1 - k] * shared;
      const Qel64fc a = d[i + k];
      const Qel64fc b = y[i + k];
      dst[i + k] = {(a.re * b.re + b.im * a.im) * w, (a.re * b.im - a.im * b.re) * w};
    }
  }
}

const Comparison kComplexQuotients[] = {
    compare<Qel32fc>("qelsDiv_32fc", 4096, qelsDiv_32fc, "exact 1 / |d|^2, plain loop",
                     exactComplexQuotients<Qel32fc>, 1.0),
    compare<Qel64fc>("qelsDiv_64fc", 4096, qelsDiv_64fc, "one division a pair, plain loop",
                     pairedComplexQuotients, 1.0)};

template <class Wide>
Qel16s clamped(Wide x) {
  return static_cast<Qel16s>(std::clamp<Wide>(x, INT16_MIN, INT16_MAX));
}

// Divides by 2^shift with ties to even, then saturates. Adding half less one, plus the lowest kept
// bit, carries a tie upwards only from an odd value: at shift 3, 12 (1.5) gives (12 + 3 + 1) >> 3
// = 2, and 20 (2.5) gives (20 + 3 + 0) >> 3 = 2. The shift must be at least 1, so the rows with
// scale factor 0 do not come here.
template <class Wide>
Qel16s rounded(Wide x, int shift) {
  return clamped((x + (Wide{1} << (shift - 1)) - 1 + (x >> shift & 1)) >> shift);
}

const Comparison kScaled[] = {
    compareScaled(
        "qelsMul_16s_Sfs", 14, 2048, qelsMul_16s_Sfs,
        [](int a, int b, int shift) { return rounded(a * b, shift); }, 2),
    compareScaled(
        "qelsSub_16s_Sfs", 0, 4096, qelsSub_16s_Sfs,
        [](int a, int b, int) { return clamped(b - a); }, 2),
    compareScaled(
        "qelsSub_16s_Sfs", 3, 4096, qelsSub_16s_Sfs,
        [](int a, int b, int shift) { return rounded(b - a, shift); }, 1.25),
    compareScaled(
        "qelsMul_16sc_Sfs", 15, 4096, qelsMul_16sc_Sfs,
        [](Qel16sc a, Qel16sc b, int shift) {
          // Two products of -32768 by itself add up to 2^31, one more than an int holds, so the
          // parts are formed in 64 bits.
          return Qel16sc{rounded(Qel64s{a.re} * b.re - Qel64s{a.im} * b.im, shift),
                         rounded(Qel64s{a.re} * b.im + Qel64s{a.im} * b.re, shift)};
        },
        2),
    compareScaled(
        "qelsDiv_16s_Sfs", 0, 4096, qelsDiv_16s_Sfs,
        [](int d, int y, int) {
          // Integer division truncates, so the quotient may need one step away from zero. It takes
          // that step when twice the remainder exceeds the divisor, and an odd quotient tips a
          // tie: 7 / 2 has quotient 3 and 2 + 1 > 2, giving 4, while 5 / 2 has quotient 2 and 2 +
          // 0 is not more than 2, giving 2.
          const int quotient = y / d;
          const bool away = 2 * std::abs(y % d) + (quotient & 1) > std::abs(d);
          // The direction comes from the operands, because a quotient of 0 has lost its sign: -2 /
          // 3 truncates to 0 and must become -1.
          return clamped(quotient + away * ((y ^ d) < 0 ? -1 : 1));
        },
        2.5)};

// Integers of any bits: work(a, b, dst, len). In place, work on a.
template <class T, class Work>
Side onBits(int len, Work work) {
  // Unlike in onArrays, dst gets no values here, so work must write it before reading it. In-place
  // work finds in a the results of the previous repetition.
  return [=](State& state) {
    const Buffer<T> a(test::randomBits<T>(len, 1));
    const Buffer<T> b(test::randomBits<T>(len, 2));
    const Buffer<T> dst(len);
    repeat(state, [&] { work(a.data(), b.data(), dst.data(), opaque(len)); });
  };
}

template <class T, class Ours, class Peer>
Comparison compareOnBits(const std::string& name, int len, Ours ours, Peer peer, double floor) {
  return {name + ", " + std::to_string(len), onBits<T>(len, ours), "plain loop",
          onBits<T>(len, peer), floor};
}

template <class T>
T boundBySign(Qel64s x) {
  // Zero has no sign to saturate towards and stays 0 at any scale.
  if (x == 0) return 0;
  return x > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// A quarter of the sums saturate.
constexpr Qel64u kQuarterOfRange = Qel64u{1} << 62;

const Comparison kSums64[] = {
    compareOnBits<Qel64u>(
        "qelsAddC_64u_Sfs, scale factor 0", 2048,
        [](auto* src, auto*, auto* dst, int len) {
          qelsAddC_64u_Sfs(src, kQuarterOfRange, dst, len, 0, qelRoundNearestEven);
        },
        [](auto* src, auto*, auto* dst, int len) {
          const Qel64u val = opaque(kQuarterOfRange);
          for (int i = 0; i < len; ++i) {
            // Unsigned addition wraps, and a wrapped sum is smaller than either operand. With val
            // = 2^62, the largest src gives 2^62 - 1, which is below val and so becomes
            // UINT64_MAX.
            const Qel64u sum = src[i] + val;
            dst[i] = sum < val ? UINT64_MAX : sum;
          }
        },
        1.3),
    compareOnBits<Qel64s>(
        "qelsAddC_64s_Sfs, scale factor 0", 2048,
        [](auto* src, auto*, auto* dst, int len) {
          qelsAddC_64s_Sfs(src, kQuarterOfRange, dst, len, 0, qelRoundNearestEven);
        },
        [](auto* src, auto*, auto* dst, int len) {
          const Qel64s val = opaque<Qel64s>(kQuarterOfRange);
          // Signed overflow needs both operands of one sign, so the sign of val alone settles
          // which bound applies, once for the whole loop.
          const Qel64s bound = val < 0 ? INT64_MIN : INT64_MAX;
          for (int i = 0; i < len; ++i) {
            Qel64s sum = 0;
            dst[i] = __builtin_add_overflow(src[i], val, &sum) ? bound : sum;
          }
        },
        1.3)};

// The complex integer products by a constant, at the same three lengths, against loops that form
// each exact product, round it with ties to even and saturate it.
template <class Part, class Wide>
Part roundedTo(Wide x, int shift) {
  // Same rounding as in rounded, and the same need for a shift of at least 1: at shift 15, 49152
  // (1.5) gives (49152 + 16383 + 1) >> 15 = 2.
  const Wide sum = (x + (Wide{1} << (shift - 1)) - 1 + (x >> shift & 1)) >> shift;
  return static_cast<Part>(
      std::clamp<Wide>(sum, std::numeric_limits<Part>::min(), std::numeric_limits<Part>::max()));
}

// x * val with each part rounded and saturated. A 32-bit imaginary part can reach 2^63, the one
// sum that overflows, and saturates.
template <class T>
T scaledProduct(T x, T val, int shift) {
  using Part = decltype(T{}.re);
  // This part needs no overflow check: with 32-bit parts its largest magnitude is 2^63 - 2^31.
  const Qel64s re = Qel64s{x.re} * val.re - Qel64s{x.im} * val.im;
  Qel64s im = 0;
  if constexpr (sizeof(Part) == 4) {
    if (__builtin_add_overflow(Qel64s{x.re} * val.im, Qel64s{x.im} * val.re, &im)) im = INT64_MAX;
  } else {
    // Each product of 16-bit parts fits in 32 bits, but two of 2^30 sum to 2^31, so one of them is
    // widened before the addition.
    im = Qel32s{x.re} * val.im + Qel64s{Qel32s{x.im} * val.re};
  }
  return {roundedTo<Part>(re, shift), roundedTo<Part>(im, shift)};
}

template <class T>
T integerConstant() {
  if constexpr (sizeof(T) == 4) {
    // The template argument is needed: an int from opaque would be a narrowing conversion inside
    // the braces. Over 2^15 the constant is about 0.38 - 0.72i, of modulus 0.81, so the in-place
    // rows shrink their values from call to call.
    return {opaque<Qel16s>(12345), opaque<Qel16s>(-23456)};
  } else {
    return {opaque(1234567890), opaque(-987654321)};
  }
}

template <class T>
std::vector<Comparison> integerProductsByConstant(const std::string& name, int len, int shift,
                                                  QelStatusCode (*ours)(const T*, T, T*, int, int),
                                                  QelStatusCode (*oursInPlace)(T, T*, int, int)) {
  return {
      compareOnBits<T>(
          name + "_Sfs, scale factor " + std::to_string(shift), len,
          [=](auto* a, auto*, auto* dst, int n) { ours(a, integerConstant<T>(), dst, n, shift); },
          [=](auto* a, auto*, auto* dst, int n) {
            const T val = integerConstant<T>();
            const int s = opaque(shift);
            for (int i = 0; i < n; ++i) dst[i] = scaledProduct(a[i], val, s);
          },
          1.1),
      compareOnBits<T>(
          name + "_ISfs, scale factor " + std::to_string(shift), len,
          [=](auto* a, auto*, auto*, int n) { oursInPlace(integerConstant<T>(), a, n, shift); },
          [=](auto* a, auto*, auto*, int n) {
            const T val = integerConstant<T>();
            const int s = opaque(shift);
            // scaledProduct reads copies of its operands, so the result can replace its own
            // source.
            for (int i = 0; i < n; ++i) a[i] = scaledProduct(a[i], val, s);
          },
          1.1)};
}

std::vector<Comparison> integerComplexByConstant(int len) {
  // The scale factor is one less than the width of a part, so the constants act as fractions of
  // full scale. The result holds four rows: both forms for 16-bit parts, then both for 32-bit
  // ones.
  auto rows = integerProductsByConstant<Qel16sc>("qelsMulC_16sc", len, 15, qelsMulC_16sc_Sfs,
                                                 qelsMulC_16sc_ISfs);
  auto wide = integerProductsByConstant<Qel32sc>("qelsMulC_32sc", len, 31, qelsMulC_32sc_Sfs,
                                                 qelsMulC_32sc_ISfs);
  rows.insert(rows.end(), wide.begin(), wide.end());
  return rows;
}

const std::vector<Comparison> kIntegerComplexByConstant[] = {
    integerComplexByConstant(kComplexLengths[0]), integerComplexByConstant(kComplexLengths[1]),
    integerComplexByConstant(kComplexLengths[2])};

// Every result saturates, by the sign of the exact product.
const Comparison kSaturated[] = {
    compareOnBits<Qel32s>(
        "qelsMul_32s_Sfs, scale factor -32", 2048,
        [](auto* a, auto* b, auto* dst, int len) { qelsMul_32s_Sfs(a, b, dst, len, -32); },
        [](auto* a, auto* b, auto* dst, int len) {
          // A scale factor of -32 multiplies by 2^32, so even a product of 1 leaves the 32-bit
          // range. The peer therefore needs just the sign, taken from the exact 64-bit product.
          for (int i = 0; i < len; ++i) dst[i] = boundBySign<Qel32s>(Qel64s{a[i]} * b[i]);
        },
        1.5),
    compareOnBits<Qel32s>(
        "qelsMulC_32s_Sfs, scale factor -32", 2048,
        [](auto* a, auto*, auto* dst, int len) { qelsMulC_32s_Sfs(a, opaque(-7), dst, len, -32); },
        [](auto* a, auto*, auto* dst, int len) {
          const Qel64s val = opaque(-7);
          for (int i = 0; i < len; ++i) dst[i] = boundBySign<Qel32s>(a[i] * val);
        },
        1.1),
    compareOnBits<Qel32sc>(
        "qelsMul_32sc_Sfs, scale factor -32", 2048,
        [](auto* a, auto* b, auto* dst, int len) { qelsMul_32sc_Sfs(a, b, dst, len, -32); },
        [](auto* a, auto* b, auto* dst, int len) {
          for (int i = 0; i < len; ++i) {
            const Qel64s re = Qel64s{a[i].re} * b[i].re - Qel64s{a[i].im} * b[i].im;
            Qel64s im = 0;
            // Only 2^63 overflows, and it is positive.
            if (__builtin_add_overflow(Qel64s{a[i].re} * b[i].im, Qel64s{a[i].im} * b[i].re, &im)) {
              im = INT64_MAX;
            }
            dst[i] = {boundBySign<Qel32s>(re), boundBySign<Qel32s>(im)};
          }
        },
        1.0),
    compareOnBits<Qel32sc>(
        "qelsMulC_32sc_Sfs, scale factor -32", 2048,
        [](auto* a, auto*, auto* dst, int len) {
          qelsMulC_32sc_Sfs(a, Qel32sc{opaque(3), opaque(-5)}, dst, len, -32);
        },
        [](auto* a, auto*, auto* dst, int len) {
          const Qel32sc val{opaque(3), opaque(-5)};
          for (int i = 0; i < len; ++i) {
            const Qel64s re = Qel64s{a[i].re} * val.re - Qel64s{a[i].im} * val.im;
            // With parts as small as 3 and -5 the sum stays within 2^34, so this loop needs no
            // overflow check, unlike the one for two arrays.
            const Qel64s im = Qel64s{a[i].re} * val.im + Qel64s{a[i].im} * val.re;
            dst[i] = {boundBySign<Qel32s>(re), boundBySign<Qel32s>(im)};
          }
        },
        1.2),
    compareOnBits<Qel64s>(
        "qelsMulC_64s_ISfs, scale factor -63", 2048,
        [](auto* a, auto*, auto*, int len) { qelsMulC_64s_ISfs(opaque(-3), a, len, -63); },
        [](auto* a, auto*, auto*, int len) {
          // After the first call a holds bounds and zeros. Later calls turn each bound into the
          // opposite one, and the amount of work stays the same.
          const bool negative = opaque(-3) < 0;
          for (int i = 0; i < len; ++i) {
            if (a[i] != 0) a[i] = (a[i] < 0) == negative ? INT64_MAX : INT64_MIN;
          }
        },
        1.35),
    compareOnBits<Qel64s>(
        "qelsMulC_64s_ISfs, -1, scale factor 0", 2048,
        [](auto* a, auto*, auto*, int len) { qelsMulC_64s_ISfs(opaque(-1), a, len, 0); },
        [](auto* a, auto*, auto*, int len) {
          // INT64_MIN has no positive counterpart, so its negation saturates; negating it directly
          // would overflow.
          for (int i = 0; i < len; ++i) a[i] = a[i] == INT64_MIN ? INT64_MAX : -a[i];
        },
        1.1),
    compareOnBits<Qel64s>(
        "qelsDivC_64s_ISfs, 0", 2048,
        [](auto* a, auto*, auto*, int len) { qelsDivC_64s_ISfs(opaque(0), a, len, 0); },
        [](auto* a, auto*, auto*, int len) {
          // Division by zero saturates by the sign of the numerator, and 0 / 0 gives 0. The
          // results are unchanged by another call, so repetitions after the first rewrite the same
          // values.
          for (int i = 0; i < len; ++i) a[i] = boundBySign<Qel64s>(a[i]);
        },
        1.15)};

}  // namespace
}  // namespace qels::bench
