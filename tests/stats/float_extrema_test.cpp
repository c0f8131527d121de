// Floating-point extrema against literal models of their fixed orders, on data where the order
// shows: NaNs of two payloads, zeros and subnormals of both signs, ties, at every address and
// length, with denormals read as zeros and without.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "calls.hpp"

namespace qels::test {
namespace {

// The elements as the library sees them, at whatever address.
template <class T>
T at(const T* p, int i) {
  // Offsets such as 1 and 3 leave the elements misaligned, where reading through p would be
  // undefined; memcpy works at any address.
  T x;
  std::memcpy(&x, reinterpret_cast<const char*>(p) + sizeof(T) * i, sizeof x);
  return x;
}

template <class T>
std::uintptr_t address(const T* p, int i = 0) {
  return reinterpret_cast<std::uintptr_t>(p) + sizeof(T) * i;
}

template <class T>
using BitsOf = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;

// The bits of -0.0 are the sign bit alone. Clearing just that bit leaves the payload of a NaN as
// it was.
template <class T>
T magnitudeOf(T x) {
  return std::bit_cast<T>(std::bit_cast<BitsOf<T>>(x) & ~std::bit_cast<BitsOf<T>>(T{-0.0}));
}

// r when r is beyond x, else x; and x when x is beyond r, else r. The comparisons are those of the
// caller's modes, the values chosen keep their bits.
struct Model {
  bool largest;
  bool denormalsAreZero = false;

  template <class T>
  bool beyond(T a, T b) const {
    // a and b are copies, so reading a subnormal as zero affects the comparison alone, and keep
    // still returns the original bits.
    a = asCompared(a, denormalsAreZero);
    b = asCompared(b, denormalsAreZero);
    return largest ? a > b : a < b;
  }
  template <class T>
  bool equal(T a, T b) const {
    return asCompared(a, denormalsAreZero) == asCompared(b, denormalsAreZero);
  }
  // Not symmetric: a tie or a NaN gives x. For a maximum, keep(NaN, 3) is 3 and keep(3, NaN) is
  // NaN, so a NaN lasts only until the next number in its lane. Swapping arguments or reordering
  // folds anywhere below therefore changes what the model expects.
  template <class T>
  T keep(T r, T x) const {
    return beyond(r, x) ? r : x;
  }
  template <class T, std::size_t N>
  std::array<T, N> keep(std::array<T, N> r, const T* p, int i) const {
    for (std::size_t k = 0; k < N; ++k) r[k] = keep(r[k], at(p, i + static_cast<int>(k)));
    return r;
  }
  template <class T, std::size_t N>
  std::array<T, N> keep(std::array<T, N> r, std::array<T, N> x) const {
    for (std::size_t k = 0; k < N; ++k) r[k] = keep(r[k], x[k]);
    return r;
  }
  // A NaN in lane 3 is the second argument both times and survives; one in lane 0 gives way to
  // lane 2 at once.
  template <class T>
  T fold(std::array<T, 4> v) const {
    return keep(keep(v[0], v[2]), keep(v[1], v[3]));
  }
  template <class T>
  T rest(T r, const T* p, int i, int len, bool ofMagnitudes = false) const {
    for (; i < len; ++i) r = keep(r, ofMagnitudes ? magnitudeOf(at(p, i)) : at(p, i));
    return r;
  }

  // The address decides the path. Starting 4 bytes past a 32-byte boundary with 40 elements, three
  // single steps reach a 16-byte boundary, one group of four reaches a 32-byte one, two passes of
  // sixteen go on to element 39, and that last one is taken alone. Elements that straddle 4-byte
  // boundaries can never reach alignment and go in plain groups of four.
  float extreme(const float* p, int len) const {
    std::array<float, 4> v;
    v.fill(at(p, 0));
    int i = 0;
    if (address(p) % 4 != 0) {
      for (; i + 4 <= len; i += 4) v = keep(v, p, i);
      return rest(fold(v), p, i, len);
    }
    for (; i < len && address(p, i) % 16 != 0; ++i) v[0] = keep(v[0], at(p, i));
    // Only lane 0 has followed the elements so far. A fold here would bring element 0 back from
    // the other lanes and could change which of two ties or NaNs wins.
    if (i == len) return v[0];
    if (address(p, i) % 32 != 0) {
      if (len - i < 4) return rest(v[0], p, i, len);
      v = keep(v, p, i);
      i += 4;
      if (i == len) return fold(v);
    }
    std::array<std::array<float, 4>, 4> acc{v, v, v, v};
    for (; i + 16 <= len; i += 16) {
      for (int k = 0; k < 4; ++k) acc[k] = keep(acc[k], p, i + 4 * k);
    }
    v = keep(keep(acc[0], acc[2]), keep(acc[1], acc[3]));
    for (; i + 4 <= len; i += 4) v = keep(v, p, i);
    return rest(fold(v), p, i, len);
  }

  double extreme(const double* p, int len) const {
    std::array<double, 2> v{at(p, 0), at(p, 0)};
    // Element 0 already fills every lane, so starting at 1 leaves nothing out.
    int i = (address(p) & 8) != 0 ? 1 : 0;
    std::array<std::array<double, 2>, 4> acc{v, v, v, v};
    for (; i + 8 <= len; i += 8) {
      for (int k = 0; k < 4; ++k) acc[k] = keep(acc[k], p, i + 2 * k);
    }
    v = keep(keep(acc[0], acc[1]), keep(acc[2], acc[3]));
    if (len - i >= 4) {
      v = keep(keep(v, p, i), p, i + 2);
      i += 4;
    }
    if (len - i >= 2) {
      v = keep(v, p, i);
      i += 2;
    }
    if (i < len) v[0] = keep(v[0], at(p, i));
    // Lane 0 comes second, so it wins ties and its NaN survives: {3, NaN} at a 16-byte boundary
    // puts the NaN in lane 1 and gives 3.
    return keep(v[1], v[0]);
  }

  float extremeMagnitude(const float* p, int len) const {
    float r = magnitudeOf(at(p, 0));
    const int a = static_cast<int>(address(p, 1) % 16);
    const int lead = a != 0 ? (16 - a) / 4 : 0;
    int i = 1;
    // lead counts the elements from 1 up to a 16-byte boundary: three when element 1 lies 4 bytes
    // past one. The lanes are used only if at least eight elements follow the lead; otherwise the
    // whole array is taken one by one.
    if (len - 1 >= 8 && a % 4 == 0 && len - 1 >= lead + 8) {
      r = rest(r, p, 1, 1 + lead, true);
      i = 1 + lead;
      std::array<float, 4> v;
      v.fill(r);
      for (; i + 8 <= len; i += 8) {
        // Both halves of a group of eight go into the same four lanes, one after the other.
        for (int k = 0; k < 8; ++k) v[k % 4] = keep(v[k % 4], magnitudeOf(at(p, i + k)));
      }
      r = fold(v);
    }
    return rest(r, p, i, len, true);
  }

  double extremeMagnitude(const double* p, int len) const {
    return rest(magnitudeOf(at(p, 0)), p, 1, len, true);
  }

  // The entering path of the index forms, lanes[k] holding element i + k of each pass.
  template <class T>
  std::pair<T, int> entering(const T* p, int len, int pass, bool ofMagnitudes) const {
    const auto key = [&](int i) { return ofMagnitudes ? magnitudeOf(at(p, i)) : at(p, i); };
    T r = key(0);
    int index = 0;
    // Only a key strictly beyond r enters, so ties keep the earlier index. A NaN never enters, and
    // a NaN in element 0 is never replaced.
    const auto enterFrom = [&](int from, int to) {
      for (int i = from; i < to; ++i) {
        if (beyond(key(i), r)) r = key(i), index = i;
      }
    };
    // The unsigned negation gives the distance up to the next 16-byte boundary: an address 4 past
    // one gives 12, and an address on one gives 0.
    const int bytes = static_cast<int>(-address(p, 1) % 16);
    const int lead = bytes / static_cast<int>(sizeof(T));
    int i = 1;
    if (len - 1 >= pass && bytes % sizeof(T) == 0 && len - 1 >= lead + pass) {
      enterFrom(1, 1 + lead);
      i = 1 + lead;
      constexpr int kLanes = 4;  // one register of floats, two of doubles
      std::array<T, kLanes> value;
      value.fill(r);
      std::array<int, kLanes> where;
      where.fill(index);
      for (; i + pass <= len; i += pass) {
        for (int k = 0; k < pass; ++k) {
          if (beyond(key(i + k), value[k % kLanes]))
            value[k % kLanes] = key(i + k), where[k % kLanes] = i + k;
        }
      }
      // Floats fold as (0, 2), (1, 3); doubles as the two registers, then their lanes: the same.
      const T m = fold(value);
      // If no lane has moved, the index found before the lanes stands. Otherwise the smallest
      // index among the lanes equal to the winner is taken, with len as a start above them all,
      // since lanes can tie: when the lanes begin at element 1, equal maxima at 9 in lane 0 and at
      // 6 in lane 1 give 6.
      bool moved = false;
      for (int k = 0; k < kLanes; ++k) moved = moved || where[k] != index;
      if (m == m && moved) {
        index = len;
        for (int k = 0; k < kLanes; ++k) {
          if (equal(value[k], m)) index = std::min(index, where[k]);
        }
      }
      r = m;
    }
    enterFrom(i, len);
    return {r, index};
  }

  // Compares bits, so a NaN can be found and the two zeros are told apart. value must come from
  // the elements between from and to, since the loop stops only on a match.
  template <class T>
  static int firstWithBits(const T* p, int from, int to, T value) {
    int i = from;
    while (std::bit_cast<BitsOf<T>>(at(p, i)) != std::bit_cast<BitsOf<T>>(value)) {
      ++i;
    }
    EXPECT_LT(i, to);
    return i;
  }

  std::pair<float, int> withIndex(const float* p, int len) const {
    if (len < 34) return entering(p, len, 8, false);
    float r = at(p, 0);
    int index = 0;
    // Up to the first 16-byte boundary, or past it where the elements straddle it.
    const int lead = std::min(static_cast<int>(-address(p) % 16 + 3) / 4, len);
    int i = 0;
    for (; i < lead; ++i) {
      if (beyond(at(p, i), r)) r = at(p, i), index = i;
    }
    if (i == len) return {r, index};
    const int end = i + (len - i) / 8 * 8;
    // Each chunk has at most 2048 elements and seeds its lanes from its own first eight, not from
    // r. Its result m enters only when strictly beyond r, and the position is then searched for in
    // that chunk alone. A chunk whose m is NaN adds nothing.
    while (i < end) {
      const int n = std::min(2048, end - i);
      std::array<float, 4> a, b;
      for (int k = 0; k < 4; ++k) a[k] = at(p, i + k), b[k] = at(p, i + 4 + k);
      for (int j = 8; j < n; j += 8) a = keep(a, p, i + j), b = keep(b, p, i + j + 4);
      const float m = fold(keep(a, b));
      if (beyond(m, r)) r = m, index = firstWithBits(p, i, i + n, m);
      i += n;
    }
    for (; i < len; ++i) {
      if (beyond(at(p, i), r)) r = at(p, i), index = i;
    }
    return {r, index};
  }

  std::pair<double, int> withIndex(const double* p, int len) const {
    if (address(p) % 8 != 0 || len < 32) return entering(p, len, 4, false);
    std::array<double, 2> acc0{at(p, 0), at(p, 0)}, acc1 = acc0;
    int i = (address(p) & 8) != 0 ? 1 : 0;
    for (; i + 4 <= len; i += 4) acc0 = keep(acc0, p, i), acc1 = keep(acc1, p, i + 2);
    for (; i < len; ++i) acc0[0] = keep(acc0[0], at(p, i));
    const auto both = keep(acc0, acc1);
    // Lane 1 comes second here, the reverse of extreme, so the two can settle on different zeros
    // or NaNs for the same data.
    const double value = keep(both[0], both[1]);
    return {value, firstWithBits(p, 0, len, value)};
  }

  // Runs a minimum and a maximum side by side over the same elements; the value of largest in the
  // model it is called on plays no part.
  template <class T>
  std::pair<T, T> span(const T* p, int len) const {
    const Model low{false, denormalsAreZero}, high{true, denormalsAreZero};
    constexpr int kLanes = 16 / sizeof(T);
    std::array<T, kLanes> lo, hi;
    lo.fill(at(p, 0));
    hi = lo;
    int i = 0;
    for (; i + 2 * kLanes <= len; i += 2 * kLanes) {
      for (int k = 0; k < 2 * kLanes; ++k) {
        hi[k % kLanes] = high.keep(hi[k % kLanes], at(p, i + k));
        lo[k % kLanes] = low.keep(lo[k % kLanes], at(p, i + k));
      }
    }
    for (; i < len; ++i) hi[0] = high.keep(hi[0], at(p, i)), lo[0] = low.keep(lo[0], at(p, i));
    const auto fold = [](const Model& m, const std::array<T, kLanes>& v) {
      // Lane 0 is the last argument, so a NaN left there by the leftover elements reaches the
      // result, as with {1, 2, NaN}.
      if constexpr (kLanes == 4) return m.keep(m.keep(v[3], v[1]), m.keep(v[2], v[0]));
      return m.keep(v[1], v[0]);
    };
    return {fold(low, lo), fold(high, hi)};
  }
};

// A first position found by ordered equality: none for a NaN.
template <class T>
int firstEqual(const Model& model, const std::vector<T>& x, T value) {
  const auto found =
      std::find_if(x.begin(), x.end(), [&](T some) { return model.equal(some, value); });
  // No match is reported as position 0, the same as a match in the first element.
  return found == x.end() ? 0 : static_cast<int>(found - x.begin());
}

template <class T>
std::vector<T> orderRevealing(int len, Qel64u seed) {
  const T kNaNs[] = {std::bit_cast<T>(std::numeric_limits<T>::quiet_NaN()),
                     -std::numeric_limits<T>::quiet_NaN()};
  constexpr T kTiny = std::numeric_limits<T>::denorm_min();
  constexpr T kSubnormal = std::numeric_limits<T>::min() / 4;
  const T kChoices[] = {1,     2, 2, -1, 0.0,   -0.0,   3,          -3,
                        -kInf, 1, 2, -2, kTiny, -kTiny, kSubnormal, -kSubnormal};
  Random random(seed);
  std::vector<T> x(len);
  // Few NaNs or many, so that both the NaN and the numbers can win.
  const Qel64u nanOdds = seed % 3 == 0 ? 3 : 40;
  for (T& value : x) {
    const Qel64u pick = random.bits();
    // The quotient picks the NaN, so its sign can vary although each such pick is a multiple of
    // nanOdds.
    value = pick % nanOdds == 0 ? kNaNs[pick / nanOdds % 2] : kChoices[pick / 7 % 16];
  }
  return x;
}

// The byte offsets that reach every rule of alignment: element straddling, 8, 16 and 32 bytes.
constexpr int kOffsets[] = {0, 1, 3, 4, 8, 12, 16, 20, 24, 28, 36, 44, 56};

// Flush-to-zero cannot touch a choice, and denormals-are-zero changes only its comparisons.
// check(p, len, x, modes, denormalsAreZero) calls the library with `modes` added to the default
// word.
template <class T, class Check>
void overRevealingData(Check check) {
  std::vector<int> lengths;
  for (int len = 1; len <= 80; ++len) lengths.push_back(len);
  // These lengths lie about the 2048-element chunks of withIndex: just short of one, one and a
  // group of eight, and beyond two.
  for (const int len : {2047, 2056, 2100, 4103, 5000}) lengths.push_back(len);
  Qel64u seed = 1;
  for (const int len : lengths) {
    for (const int offset : kOffsets) {
      const auto x = orderRevealing<T>(len, seed++);
      const Guarded<T> src(x, offset);
      for (const unsigned modes : kDenormalModes) {
        check(src.data(), len, x, modes, (modes & kDenormalsAreZero) != 0);
        // An assertion that fails inside check returns only from check, so the loops look for it
        // here and stop.
        if (testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

// The modes as a test failure names them.
std::string modesOf(unsigned modes) {
  return std::string((modes & kDenormalsAreZero) != 0 ? " DAZ" : "") +
         ((modes & kFlushToZero) != 0 ? " FTZ" : "");
}

template <class T>
void expectExtremaInOrder(QelStatusCode (*max)(const T*, int, T*),
                          QelStatusCode (*min)(const T*, int, T*),
                          QelStatusCode (*maxAbs)(const T*, int, T*),
                          QelStatusCode (*minAbs)(const T*, int, T*)) {
  overRevealingData<T>([&](const T* p, int len, const std::vector<T>&, unsigned modes, bool daz) {
    for (const bool largest : {true, false}) {
      const Model model{largest, daz};
      const auto plain = largest ? max : min;
      const auto ofMagnitudes = largest ? maxAbs : minAbs;
      // The library runs under the modes; the model runs outside them, with denormalsAreZero
      // imitating the processor's setting.
      const auto [value, magnitude] = underModes(modes, [&] {
        return std::pair{resultOf<T>([&](T* r) { return plain(p, len, r); }),
                         resultOf<T>([&](T* r) { return ofMagnitudes(p, len, r); })};
      });
      // Bits are compared because == would let -0.0 pass for 0.0 and would reject a NaN that
      // matches.
      ASSERT_TRUE(
          sameBits<T>({value, magnitude}, {model.extreme(p, len), model.extremeMagnitude(p, len)}))
          << (largest ? "largest" : "smallest") << ", length " << len << " at " << address(p) % 64
          << modesOf(modes);
    }
  });
}

TEST(FloatExtrema, MeetTheElementsInTheirFixedOrder) {
  expectExtremaInOrder(qelsMax_32f, qelsMin_32f, qelsMaxAbs_32f, qelsMinAbs_32f);
  expectExtremaInOrder(qelsMax_64f, qelsMin_64f, qelsMaxAbs_64f, qelsMinAbs_64f);
}

template <class T>
using Indexed = QelStatusCode (*)(const T*, int, T*, int*);

template <class T>
void expectIndicesInOrder(Indexed<T> max, Indexed<T> min, Indexed<T> maxAbs, Indexed<T> minAbs) {
  overRevealingData<T>([&](const T* p, int len, const std::vector<T>&, unsigned modes, bool daz) {
    for (const bool largest : {true, false}) {
      const Model model{largest, daz};
      for (const bool ofMagnitudes : {false, true}) {
        const auto form = ofMagnitudes ? (largest ? maxAbs : minAbs) : (largest ? max : min);
        // The magnitude forms use entering at every length, in passes of four; the others choose
        // their path in withIndex.
        const auto expected =
            ofMagnitudes ? model.entering(p, len, 4, true) : model.withIndex(p, len);
        const Guarded<T> value(1, 1);
        const Guarded<int> index(1, 3);
        ASSERT_EQ(underModes(modes, [&] { return form(p, len, value, index); }), qelStatusOk);
        ASSERT_TRUE(sameBits(value.values(), {expected.first}))
            << (largest ? "largest" : "smallest") << (ofMagnitudes ? " magnitude" : "")
            << ", length " << len << " at " << address(p) % 64 << modesOf(modes);
        ASSERT_EQ(index.values()[0], expected.second) << "length " << len << modesOf(modes);
      }
    }
  });
}

TEST(FloatExtrema, IndexFormsFollowTheirOwnPaths) {
  expectIndicesInOrder(qelsMaxIndx_32f, qelsMinIndx_32f, qelsMaxAbsIndx_32f, qelsMinAbsIndx_32f);
  expectIndicesInOrder(qelsMaxIndx_64f, qelsMinIndx_64f, qelsMaxAbsIndx_64f, qelsMinAbsIndx_64f);
}

template <class T>
void expectSpanInOrder(QelStatusCode (*plain)(const T*, int, T*, T*),
                       QelStatusCode (*indexed)(const T*, int, T*, int*, T*, int*)) {
  overRevealingData<T>([&](const T* p, int len, const std::vector<T>& x, unsigned modes, bool daz) {
    const Model model{true, daz};
    const auto [low, high] = model.span(p, len);
    const Guarded<T> values(4, 1);
    const Guarded<int> indices(2, 1);
    ASSERT_EQ(underModes(modes,
                         [&] {
                           EXPECT_EQ(plain(p, len, values, values + 1), qelStatusOk);
                           return indexed(p, len, values + 2, indices, values + 3, indices + 1);
                         }),
              qelStatusOk);
    ASSERT_TRUE(sameBits(values.values(), {low, high, low, high}))
        << "length " << len << " at " << address(p) % 64 << modesOf(modes);
    // Each index is that of the first element equal to the extreme, not of the element chosen, so
    // a result of 0.0 may point at an earlier -0.0.
    ASSERT_EQ(indices.values(),
              (std::vector{firstEqual(model, x, low), firstEqual(model, x, high)}))
        << modesOf(modes);
  });
}

TEST(FloatExtrema, MinMaxMeetsTheElementsInItsOrder) {
  expectSpanInOrder(qelsMinMax_32f, qelsMinMaxIndx_32f);
  expectSpanInOrder(qelsMinMax_64f, qelsMinMaxIndx_64f);
}

// Worked cases, at the address each names.
TEST(FloatExtrema, WorkedCases) {
  const auto one = [](auto function, const auto& x, int offset) {
    using T = std::decay_t<decltype(x[0])>;
    return resultOf<T>(
        [&](T* r) { return function(Guarded(x, offset), static_cast<int>(x.size()), r); });
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto isNaN = [](auto x) { return x != x; };
  // 64f at a 16-byte boundary, and with bit 3 set.
  EXPECT_EQ(one(qelsMax_64f, std::vector<double>{3, nan}, 0), 3);
  EXPECT_TRUE(isNaN(one(qelsMax_64f, std::vector<double>{nan, 3}, 0)));
  EXPECT_TRUE(isNaN(one(qelsMax_64f, std::vector<double>{1, 2, nan}, 0)));
  // At offset 8 the pairs start with element 1, which puts the NaN in lane 0, the winner of the
  // last keep. At offset 0 it falls in lane 1, and the 2 in lane 0 wins.
  EXPECT_TRUE(isNaN(one(qelsMax_64f, std::vector<double>{1, nan, 2}, 8)));
  EXPECT_EQ(one(qelsMax_64f, std::vector<double>{1, nan, 2}, 0), 2);
  EXPECT_TRUE(std::signbit(one(qelsMax_64f, std::vector<double>{-0.0, 0.0}, 0)));
  EXPECT_FALSE(std::signbit(one(qelsMax_64f, std::vector<double>{0.0, -0.0}, 0)));
  // 32f at a 32-byte boundary: the opposite.
  EXPECT_TRUE(isNaN(one(qelsMax_32f, std::vector<float>{3, kNaN}, 0)));
  EXPECT_EQ(one(qelsMax_32f, std::vector<float>{kNaN, 3}, 0), 3);
  EXPECT_FALSE(std::signbit(one(qelsMax_32f, std::vector<float>{-0.0F, 0.0F}, 0)));
  // Magnitudes one by one.
  EXPECT_EQ(one(qelsMaxAbs_64f, std::vector<double>{5, nan, 2}, 0), 2);
  EXPECT_TRUE(isNaN(one(qelsMaxAbs_64f, std::vector<double>{5, 2, nan}, 0)));
  EXPECT_EQ(one(qelsMaxAbs_32f, std::vector<float>{5, kNaN, 2}, 0), 2);
  EXPECT_FALSE(std::signbit(one(qelsMaxAbs_32f, std::vector<float>{-0.0F}, 0)));

  float low = 0, high = 0;
  EXPECT_EQ(qelsMinMax_32f(Guarded<float>({1, 2, kNaN}), 3, &low, &high), qelStatusOk);
  EXPECT_TRUE(isNaN(low) && isNaN(high));
  EXPECT_EQ(qelsMinMax_32f(Guarded<float>({kNaN, 1, 2}), 3, &low, &high), qelStatusOk);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 2);

  // A NaN resets the chunk lane that held the maximum.
  for (const int nanAt : {13, 9}) {
    std::vector<float> x(40, 1);
    x[5] = 2;
    x[nanAt] = kNaN;
    for (const int len : {40, 30}) {
      int index = -1;
      const float value =
          resultOf<float>([&](float* r) { return qelsMaxIndx_32f(Guarded(x, 0), len, r, &index); });
      // With 40 elements, 5 and 13 share a lane: the NaN at 13 replaces the 2, the 1 at 21
      // replaces the NaN, and the chunk's maximum of 1 is not beyond element 0. A NaN at 9 falls
      // in another lane. With 30 elements entering is used, where NaNs change nothing.
      const bool reset = len == 40 && nanAt == 13;
      EXPECT_EQ(value, reset ? 1 : 2) << nanAt << ", " << len;
      EXPECT_EQ(index, reset ? 0 : 5) << nanAt << ", " << len;
    }
  }
  int index = -1;
  // The index form passes over the NaN and keeps the 3; the plain form above, given {5, NaN, 2},
  // lost its 5 to the NaN.
  EXPECT_EQ(of(qelsMaxAbsIndx_32f, {1, kNaN, 3}, 0, &index), 3);
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(isNaN(of(qelsMaxAbsIndx_32f, {kNaN, 5}, 0, &index)));
  EXPECT_EQ(index, 0);
}

}  // namespace
}  // namespace qels::test
