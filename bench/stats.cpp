/*
 * Times the library's reductions, dot products, peak searches, sorts and top-k selection against
 * Eigen, VOLK, the standard library and hand-written loops. Helpers turn a small piece of work
 * into a Side, which allocates and fills its arrays when it runs and then times the work in a
 * loop. Constructing a Comparison registers both sides, so the constants matter for their
 * construction, and a Side that several of them share has to be defined above them.
 */
#include <volk/volk.h>

#include <emmintrin.h>

#include <Eigen/Core>
#include <numeric>

#include "support/comparison.hpp"

namespace qels::bench {
namespace {

// Reductions.

template <class T, class Work>
Side onTwoArrays(int len, double range, Work work) {
  // Captures by value, because the Side runs long after this call has returned. Filling the arrays
  // comes before the timed loop, and the fixed seeds 1 and 2 give both sides of a pair the same
  // two arrays.
  return [=](State& state) {
    const Buffer<T> a(noise<T>(len, 1, -range, range));
    const Buffer<T> b(noise<T>(len, 2, -range, range));
    repeat(state, [&] { return work(a.data(), b.data(), opaque(len)); });
  };
}

template <class Work>
Side onFloats(Work work) {
  return onTwoArrays<Qel32f>(2048, 1, work);
}

// What a function writes through its result pointer.
template <class Result, class Call>
Result resultOf(Call call) {
  // Starts uninitialised, so the call has to write it; a status that the library function returns
  // is dropped.
  Result result;
  call(&result);
  return result;
}

// Aligned16 is a promise to Eigen that data sits on a 16-byte boundary. The page-aligned start of
// a Buffer keeps it; a pointer into the middle of one might not.
auto mapOf(const float* data, int len) {
  return Eigen::Map<const Eigen::VectorXf, Eigen::Aligned16>(data, len);
}

const Comparison kDot{
    "qelsDotProd_32f, 2048", onFloats([](auto* a, auto* b, int len) {
      return resultOf<float>([=](float* dot) { qelsDotProd_32f(a, b, len, dot); });
    }),
    "Eigen", onFloats([](auto* a, auto* b, int len) { return mapOf(a, len).dot(mapOf(b, len)); }),
    0.95};

const Comparison kSum{
    "qelsSum_32f, fast, 2048", onFloats([](auto* a, auto*, int len) {
      return resultOf<float>([=](float* sum) { qelsSum_32f(a, len, sum, qelPreferSpeed); });
    }),
    "Eigen", onFloats([](auto* a, auto*, int len) { return mapOf(a, len).sum(); }), 0.95};

const Comparison kNorm{
    "qelsNorm_L2_32f, 2048", onFloats([](auto* a, auto*, int len) {
      return resultOf<float>([=](float* norm) { qelsNorm_L2_32f(a, len, norm); });
    }),
    "Eigen", onFloats([](auto* a, auto*, int len) { return mapOf(a, len).norm(); }), 0.95};

// The L1 norm of single-precision pairs could take each magnitude from the reciprocal-square-root
// estimate y of x = re^2 + im^2, as (0.5 r)(3 - y r) with r = x y, in four partial sums folded in
// double precision, where every x of a pass of four is a normal number. This peer does so, without
// the exact roots of the other passes; the exact root is at least as fast here.
double steppedNormL1(const Qel32fc* src, int len) {
  __m128 sums = _mm_setzero_ps();
  for (int i = 0; i + 4 <= len; i += 4) {
    const __m128 low = _mm_loadu_ps(&src[i].re);
    const __m128 high = _mm_loadu_ps(&src[i + 2].re);
    const __m128 re = _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 im = _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 x = _mm_add_ps(_mm_mul_ps(re, re), _mm_mul_ps(im, im));
    // Zero would give an infinite estimate and then NaN from 0 times infinity, so each x must lie
    // between the least and the greatest normal number. A NaN fails the comparisons too.
    const __m128 normal = _mm_and_ps(_mm_cmpge_ps(x, _mm_set1_ps(0x1p-126F)),
                                     _mm_cmple_ps(x, _mm_set1_ps(0x1.fffffep127F)));
    if (_mm_movemask_ps(normal) != 0xF) return 0;
    const __m128 y = _mm_rsqrt_ps(x);
    const __m128 r = _mm_mul_ps(x, y);
    // One Newton step. With x = 4 and an estimate y = 0.5001 in place of 0.5, r is 2.0004, and
    // 1.0002 * (3 - 1.00040004) gives about 1.9999999, so an error of 4e-4 shrinks to about
    // 1.2e-7.
    const __m128 magnitude =
        _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5F), r), _mm_sub_ps(_mm_set1_ps(3), _mm_mul_ps(y, r)));
    sums = _mm_add_ps(sums, magnitude);
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, sums);
  return (double{lanes[0]} + lanes[1]) + (double{lanes[2]} + lanes[3]);
}

const Comparison kSteppedNorm{
    "qelsNorm_L1_32fc64f, 2048",
    onTwoArrays<Qel32fc>(2048, 1,
                         [](auto* a, auto*, int len) {
                           return resultOf<Qel64f>(
                               [=](Qel64f* norm) { qelsNorm_L1_32fc64f(a, len, norm); });
                         }),
    "magnitudes from the estimate",
    onTwoArrays<Qel32fc>(2048, 1, [](auto* a, auto*, int len) { return steppedNormL1(a, len); }),
    1};

// The initial value Qel64s{0} sets the type that std::inner_product sums in. One product can reach
// 32767 * 32767 = 1,073,676,289, which fits an int, but three of them already pass 2^31, so an int
// start could overflow.
const Comparison kExactDot{
    "qelsDotProd_16s64s, 4096",
    onTwoArrays<Qel16s>(4096, 32767,
                        [](auto* a, auto* b, int len) {
                          return resultOf<Qel64s>(
                              [=](Qel64s* dot) { qelsDotProd_16s64s(a, b, len, dot); });
                        }),
    "plain loop",
    onTwoArrays<Qel16s>(
        4096, 32767,
        [](auto* a, auto* b, int len) { return std::inner_product(a, a + len, b, Qel64s{0}); }),
    2.5};

// Complex dot products, at the lengths of a short frame, a block in the first cache levels, and one
// that leaves them. The plain loops keep one running sum, in element order.
constexpr std::array kComplexLengths = {256, 4096, 65536};

// Part is the component type of the sum, not of the inputs, so single-precision inputs with a
// double-precision sum are widened before they are multiplied. For (1 + 2i)(3 + 4i) the complex
// branch adds 3 - 8 = -5 and 4 + 6 = 10.
template <class Sum, class A, class B>
Sum plainDotProduct(const A* a, const B* b, int len) {
  using Part = decltype(Sum{}.re);
  Sum sum{0, 0};
  for (int i = 0; i < len; ++i) {
    const B y = b[i];
    if constexpr (requires { a[i].re; }) {
      const Part xr = a[i].re, xi = a[i].im;
      sum = {sum.re + (xr * Part{y.re} - xi * Part{y.im}),
             sum.im + (xr * Part{y.im} + xi * Part{y.re})};
    } else {
      const Part x = a[i];
      sum = {sum.re + x * Part{y.re}, sum.im + x * Part{y.im}};
    }
  }
  return sum;
}

template <class Sum, class A, class B>
using ComplexDot = QelStatusCode (*)(const A*, const B*, int, Sum*);

template <class Sum, class A, class B, class Peer>
Comparison complexDot(const std::string& name, ComplexDot<Sum, A, B> ours, int len,
                      const std::string& peerName, Peer peer) {
  const auto on = [len](auto work) {
    return [=](State& state) {
      const Buffer<A> a(noise<A>(len, 1));
      const Buffer<B> b(noise<B>(len, 2));
      repeat(state, [&] { return work(a.data(), b.data(), opaque(len)); });
    };
  };
  return {name + ", " + std::to_string(len), on([=](const A* a, const B* b, int n) {
            return resultOf<Sum>([=](Sum* dot) { ours(a, b, n, dot); });
          }),
          peerName, on(peer), 1.1};
}

template <class Sum, class A, class B>
Comparison againstPlainDot(const std::string& name, ComplexDot<Sum, A, B> ours, int len) {
  return complexDot(name, ours, len, "plain loop", plainDotProduct<Sum, A, B>);
}

// The exact complex integer dot products, against loops that keep 64-bit sums.
Qel64sc plainIntegerDot(const Qel16sc* a, const Qel16sc* b, int len) {
  Qel64s re = 0, im = 0;
  for (int i = 0; i < len; ++i) {
    // A single product fits 32 bits, but a pair may not: with all parts at -32768 the imaginary
    // pair is 2^30 + 2^30 = 2^31. Widening the second product makes the addition 64-bit.
    re += Qel32s{a[i].re} * b[i].re - Qel64s{Qel32s{a[i].im} * b[i].im};
    im += Qel32s{a[i].re} * b[i].im + Qel64s{Qel32s{a[i].im} * b[i].re};
  }
  return {re, im};
}

Qel64sc plainIntegerDot(const Qel16s* a, const Qel16sc* b, int len) {
  Qel64s re = 0, im = 0;
  for (int i = 0; i < len; ++i) {
    re += Qel32s{a[i]} * b[i].re;
    im += Qel32s{a[i]} * b[i].im;
  }
  return {re, im};
}

template <class A>
Comparison integerDot(const std::string& name, ComplexDot<Qel64sc, A, Qel16sc> ours, int len) {
  // plainIntegerDot is overloaded, so its bare name could not be deduced as Peer; the lambda picks
  // the overload from A.
  return complexDot(name, ours, len, "plain loop",
                    [](const A* a, const Qel16sc* b, int n) { return plainIntegerDot(a, b, n); });
}

std::vector<Comparison> complexDotsOf(int len) {
  // The list copies its elements into the vector. Only the constructors that take names and sides
  // register, so the copies add no rows.
  return {complexDot("qelsDotProd_32fc", qelsDotProd_32fc, len, "VOLK 32fc_x2_dot_prod_32fc",
                     [](const Qel32fc* a, const Qel32fc* b, int n) {
                       lv_32fc_t dot;
                       volk_32fc_x2_dot_prod_32fc_manual(
                           &dot, reinterpret_cast<const lv_32fc_t*>(a),
                           reinterpret_cast<const lv_32fc_t*>(b), n, "u_sse3");
                       return dot;
                     }),
          againstPlainDot("qelsDotProd_64fc", qelsDotProd_64fc, len),
          againstPlainDot("qelsDotProd_32fc64fc", qelsDotProd_32fc64fc, len),
          againstPlainDot("qelsDotProd_32f32fc", qelsDotProd_32f32fc, len),
          againstPlainDot("qelsDotProd_32f32fc64fc", qelsDotProd_32f32fc64fc, len),
          againstPlainDot("qelsDotProd_64f64fc", qelsDotProd_64f64fc, len),
          integerDot("qelsDotProd_16sc64sc", qelsDotProd_16sc64sc, len),
          integerDot("qelsDotProd_16s16sc64sc", qelsDotProd_16s16sc64sc, len)};
}

// Eight rows for each length. The entries are written out one by one, so a new length in
// kComplexLengths needs a new entry here.
const std::vector<Comparison> kComplexDots[] = {complexDotsOf(kComplexLengths[0]),
                                                complexDotsOf(kComplexLengths[1]),
                                                complexDotsOf(kComplexLengths[2])};

// Frames of the lengths that have a path of their own.
Comparison squaresOf(int len) {
  return {"qelsNorm_L2Sqr_16s64s_Sfs, " + std::to_string(len),
          onTwoArrays<Qel16s>(len, 32767,
                              [](auto* a, auto*, int n) {
                                return resultOf<Qel64s>([=](Qel64s* norm) {
                                  qelsNorm_L2Sqr_16s64s_Sfs(a, n, norm, 0);
                                });
                              }),
          "plain loop",
          onTwoArrays<Qel16s>(len, 32767,
                              [](auto* a, auto*, int n) {
                                Qel64s sum = 0;
                                for (int i = 0; i < n; ++i) sum += a[i] * a[i];
                                return sum;
                              }),
          1};
}

const Comparison kSquares[] = {squaresOf(40), squaresOf(60), squaresOf(80)};

// The short dot product as the method has it: blocks of 16, one of 8 and one of 4, each pair sum
// less one widened to 64 bits, then the last single products.
Qel64s shortDotProduct(const Qel16s* a, const Qel16s* b, int len) {
  const __m128i one = _mm_set1_epi32(1);
  __m128i low = _mm_setzero_si128(), high = _mm_setzero_si128();
  Qel64s biased = 0;
  const auto add = [&](__m128i x, __m128i y) {
    // A pair sum of four factors of -32768 is 2^31, which madd wraps to -2^31. Taking one off
    // wraps it back to 2^31 - 1, the right value less one. The least pair sum, -2,147,418,112, has
    // room for the step too.
    const __m128i pairs = _mm_sub_epi32(_mm_madd_epi16(x, y), one);
    // The sign word is all ones for a negative lane and zero otherwise; interleaved above the
    // value, it completes the 64-bit extension.
    const __m128i sign = _mm_srai_epi32(pairs, 31);
    low = _mm_add_epi64(low, _mm_unpacklo_epi32(pairs, sign));
    high = _mm_add_epi64(high, _mm_unpackhi_epi32(pairs, sign));
    // Gives back the one taken from each of the four lanes.
    biased += 4;
  };
  const auto at = [](const Qel16s* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  };
  int i = 0;
  // Length 19 takes one block of 16 and three single products; length 100 takes six blocks, then
  // one of 4; length 256 takes sixteen blocks.
  for (; len - i >= 16; i += 16) {
    add(at(a + i), at(b + i));
    add(at(a + i + 8), at(b + i + 8));
  }
  if (len - i >= 8) {
    add(at(a + i), at(b + i));
    i += 8;
  }
  if (len - i >= 4) {
    // The upper halves load as zeros, so two lanes hold just the -1, and the count of four lanes
    // in `biased` still holds.
    add(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + i)),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + i)));
    i += 4;
  }
  Qel64s total = biased;
  for (; i < len; ++i) total += a[i] * b[i];
  alignas(16) Qel64s lanes[2];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), _mm_add_epi64(low, high));
  return total + lanes[0] + lanes[1];
}

Comparison shortDotOf(int len, double floor) {
  return {"qelsDotProd_16s32s_Sfs, " + std::to_string(len),
          onTwoArrays<Qel16s>(len, 32767,
                              [](auto* a, auto* b, int n) {
                                return resultOf<Qel32s>(
                                    [=](Qel32s* dot) { qelsDotProd_16s32s_Sfs(a, b, n, dot, 20); });
                              }),
          "the short kernel as written",
          onTwoArrays<Qel16s>(
              len, 32767,
              [](auto* a, auto* b, int n) {
                // To nearest, ties to even, by the method's own formula.
                const int shift = std::min(opaque(20), 31);
                const Qel64s total = shortDotProduct(a, b, n);
                // Adds half less one, plus one more when the quotient is odd. With shift 1, a
                // total of 3 (1.5) gives (3 + 1 + 1 - 1) >> 1 = 2, and 5 (2.5) gives (5 + 0 + 1 -
                // 1) >> 1 = 2. The shift must be at least 1.
                const Qel64s rounded =
                    (total + ((total >> shift) & 1) + (Qel64s{1} << (shift - 1)) - 1) >> shift;
                return static_cast<Qel32s>(std::clamp<Qel64s>(rounded, INT32_MIN, INT32_MAX));
              }),
          floor};
}

// Short products pay mostly for the call, the checks and the rounding, which the peer inlines.
const Comparison kShortDots[] = {shortDotOf(19, 0.6), shortDotOf(100, 0.8), shortDotOf(256, 1)};

// The time of the search depends on where the maximum lies, so the worst place is taken.
template <class Work>
Side onPeakAtTheEnd(Work work) {
  return onFloats([work](float* a, auto*, int len) {
    // The noise lies between -1 and 1, so 2 is the one maximum. The searches leave the array
    // alone, so turns after the first pay for just the test, on both sides.
    if (a[len - 1] != 2) a[len - 1] = 2;
    return work(a, len);
  });
}

// Used by the two comparisons below, so it has to be constructed before them. The capture is by
// reference because the function writes the maximum as well as the index.
const Side kOurMaxIndex = onPeakAtTheEnd([](const float* a, int len) {
  float max;
  return resultOf<int>([&](int* index) { qelsMaxIndx_32f(a, len, &max, index); });
});

const Comparison kMaxIndexVolk{"qelsMaxIndx_32f, 2048", kOurMaxIndex, "VOLK",
                               onPeakAtTheEnd([](const float* a, int len) {
                                 return resultOf<Qel32u>([=](Qel32u* index) {
                                   volk_32f_index_max_32u_manual(index, a, len, "u_sse");
                                 });
                               }),
                               1.5};

const Comparison kMaxIndexStd{
    "qelsMaxIndx_32f, 2048", kOurMaxIndex, "std::max_element",
    onPeakAtTheEnd([](const float* a, int len) { return std::max_element(a, a + len); }), 2};

// Sorts. Both sides pay for a fresh copy of the data.

constexpr int kSortLen = 100'000;
constexpr int kRadixLen = 1 << 18;

using Pattern = std::vector<float> (*)(int len);

std::vector<float> randomValues(int len) { return noise<float>(len); }

// valueAt is a template argument, not a parameter, so that shaped<rising> is a plain function that
// fits the Pattern pointer.
template <int (*valueAt)(int i, int len)>
std::vector<float> shaped(int len) {
  std::vector<float> values(len);
  for (int i = 0; i < len; ++i) values[i] = static_cast<float>(valueAt(i, len));
  return values;
}

int rising(int i, int /*len*/) { return i; }
int falling(int i, int len) { return len - i; }
int constant(int /*i*/, int /*len*/) { return 1; }
// Up and then down: a length of 6 gives 0, 1, 2, 3, 2, 1.
int organPipe(int i, int len) { return std::min(i, len - i); }

template <class Sort>
Side sorting(Pattern pattern, int len, Sort sort) {
  return [=](State& state) {
    const std::vector<float> values = pattern(len);
    const Buffer<float> data(len);
    // Allocated for every sort and sized for the radix sort; the wrappers of the other sorts
    // ignore it.
    const Buffer<Qel8u> buffer(
        resultOf<int>([=](int* size) { qelsSortRadixGetBufferSize(len, qelKind32f, size); }));
    repeat(state, [&] {
      // The sorts work in place, so without this copy each turn after the first would be given
      // sorted data.
      std::copy(values.begin(), values.end(), data.data());
      sort(data.data(), len, buffer.data());
    });
  };
}

Side stdSort(Pattern pattern, int len) {
  return sorting(pattern, len, [](float* data, int n, auto*) { std::sort(data, data + n); });
}

Comparison quicksortOf(const std::string& name, Pattern pattern, double floor) {
  return {
      "qelsSortAscend_32f_I, 100000 " + name,
      sorting(pattern, kSortLen, [](float* data, int n, auto*) { qelsSortAscend_32f_I(data, n); }),
      "std::sort", stdSort(pattern, kSortLen), floor};
}

const Comparison kQuicksorts[] = {
    quicksortOf("random", randomValues, 0.9), quicksortOf("sorted", shaped<rising>, 0.6),
    quicksortOf("reversed", shaped<falling>, 0.6), quicksortOf("constant", shaped<constant>, 0.6),
    quicksortOf("organ pipe", shaped<organPipe>, 0.6)};

const Comparison kRadix{"qelsSortRadixAscend_32f_I, 2^18",
                        sorting(randomValues, kRadixLen, qelsSortRadixAscend_32f_I), "std::sort",
                        stdSort(randomValues, kRadixLen), 7};

// Selection.

constexpr int kStreamLen = 65536;
constexpr int kBest = 16;

void ourTopK(State& state) {
  const Buffer<float> stream(randomValues(kStreamLen));
  const Buffer<float> values(kBest);
  const Buffer<Qel64s> indices(kBest);
  const Buffer<Qel8u> buffer(static_cast<int>(resultOf<Qel64s>([](Qel64s* size) {
    qelsTopKGetBufferSize(kStreamLen, kBest, qelKind32f, qelPreferSpeed, size);
  })));
  repeat(state, [&] {
    // Set up afresh inside the timing, so our side pays for it in each turn.
    qelsTopKInit_32f(values, indices, kBest);
    qelsTopK_32f(stream, 0, sizeof(float), kStreamLen, values, indices, kBest, qelPreferSpeed,
                 buffer);
  });
}

void stdTopK(State& state) {
  const Buffer<float> stream(randomValues(kStreamLen));
  const Buffer<float> values(kBest);
  repeat(state, [&] {
    // The stream is only read, so no copy is needed between turns. std::greater makes it keep the
    // 16 largest values, in descending order, without their indices.
    std::partial_sort_copy(stream.data(), stream + kStreamLen, values.data(), values + kBest,
                           std::greater{});
  });
}

const Comparison kTopK{"qelsTopK_32f, scan, 16 of 65536", ourTopK, "std::partial_sort_copy",
                       stdTopK, 0.85};

}  // namespace
}  // namespace qels::bench
