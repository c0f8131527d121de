// The per-sample kernels promise their last bit: each is held against its sums, written out.
#include "filter/iir/filters.hpp"

namespace qels::test {
namespace {

// Complex arithmetic with each operation written out, so the expected bits do not depend on how
// std::complex multiplies. Real filters use it too, with imaginary parts that stay zero.
template <class Part>
struct Z {
  Part re, im;

  Z(Part real = 0, Part imaginary = 0) : re(real), im(imaginary) {}
  explicit Z(ComplexReal z) : re(z.real()), im(z.imag()) {}
  Z operator+(Z q) const { return {re + q.re, im + q.im}; }
  Z operator-(Z q) const { return {re - q.re, im - q.im}; }
  Z operator*(Z q) const { return {re * q.re - im * q.im, im * q.re + re * q.im}; }

  // The two halves of a product.
  Z real() const { return {re, 0}; }
  Z imaginary() const { return {0, im}; }
};

// b, a and d are those of one section with a[0] = 1, in a filter of order or length n.
template <class V>
V oneSection(Kind kind, int n, const V* b, const V* a, V* d, V u) {
  const bool single = kind.types.state.single();
  const bool complex = kind.types.state.complex;
  if (kind.form == kDF1) {
    const V y = (((b[0] * u + b[1] * d[1]) + b[2] * d[0]) - a[1] * d[3]) - a[2] * d[2];
    // The temporary array takes all four values before the first is written, so {x[n-2], x[n-1],
    // y[n-2], y[n-1]} can shift within d.
    std::copy_n(std::array{d[1], u, d[3], y}.begin(), 4, d);
    return y;
  }
  // In halves, d[0] is added between the two partial products, which rounds differently from
  // adding it to the finished product. Single complex filters do this from order 4 in the
  // arbitrary form, but up to 4 sections in a cascade; double complex ones do it in cascades only.
  const bool inHalves = complex && (kind.form == kArbitrary ? single && n >= 4 : !single || n <= 4);
  const V y = inHalves && single ? (b[0].real() * u + d[0]) + b[0].imaginary() * u
              : inHalves         ? (b[0] * u.real() + d[0]) + b[0] * u.imaginary()
                                 : b[0] * u + d[0];
  if (kind.form == kArbitrary) {
    // Ascending k reads d[k] before the next round overwrites it.
    for (int k = 1; k <= n; ++k) d[k - 1] = (b[k] * u - a[k] * y) + (k < n ? d[k] : V{});
    return y;
  }
  // Needs the old d[1], so it must come before the line that replaces it. Only the real double
  // section subtracts a[1] * y from d[1] first.
  d[0] = inHalves && single    ? ((b[1].real() * u + d[1]) + b[1].imaginary() * u) - a[1] * y
         : !complex && !single ? b[1] * u + (d[1] - a[1] * y)
                               : (b[1] * u + d[1]) - a[1] * y;
  d[1] = b[2] * u - a[2] * y;
  return y;
}

template <class Part>
void expectAssociation(Kind kind, int n) {
  const std::size_t each = kind.form == kArbitrary ? 2 * n + 2 : 6;
  Signal given = times(stableTaps(kind, n), 0.25L);
  // With a_0 = 1 in each section, the sums can use the taps as given, with no division to round
  // them.
  for (std::size_t i = each / 2; i < given.size(); i += each) given[i] = 1;
  const Filter filter(kind, given);
  const std::vector<Z<Part>> taps(given.begin(), given.end());
  std::vector<Z<Part>> delay(kind.delayLen(n));
  for (int call = 0; call < 8; ++call) {
    const Signal x = kind.types.data.noise(4 * n, call);  // the longest that goes sample by sample
    Signal expected;
    for (const ComplexReal sample : x) {
      Z<Part> value(sample);
      for (std::size_t s = 0; s < taps.size() / each; ++s) {
        const Z<Part>* b = &taps[s * each];
        // Each section's output is the next one's input. The arbitrary form has a single section,
        // so s stays 0 there.
        value = oneSection(kind, n, b, b + each / 2, &delay[s * kind.delayLen(1)], value);
      }
      expected.push_back(exact(value));
    }
    ASSERT_TRUE(equal(filter.run(x), expected)) << kind.name() << ", n = " << n;
  }
}

TEST(IirPerSample, KeepsTheOrderOfItsSums) {
  for (const Kind kind : allKinds()) {
    if (kind.types.data.integer || kind.types.state.bytes != kind.types.data.bytes) continue;
    for (const int n : {1, 3, 4, 5, 9}) {
      (kind.types.state.single() ? expectAssociation<float> : expectAssociation<double>)(kind, n);
    }
  }
}

// The ends are ascending positions in the signal, not lengths: {1, 3, 50, 1100} gives pieces of 1,
// 2, 47 and 1050 samples, and the last is the whole length.
void expectSameBitsWhenCut(Kind kind, std::initializer_list<int> ends) {
  const Signal x = kind.types.data.noise(std::max(ends));
  const Filter inPieces(kind, stableTaps(kind, 6));
  Signal y;
  for (const int end : ends) {
    const Signal piece = inPieces.run({x.begin() + y.size(), x.begin() + end});
    y.insert(y.end(), piece.begin(), piece.end());
  }
  EXPECT_TRUE(equal(Filter(kind, stableTaps(kind, 6)).run(x), y)) << kind.name();
}

TEST(IirBlocks, Hold1024SamplesExceptInTheSingleDirectFormIWhereNoCutShows) {
  expectSameBitsWhenCut({typesNamed("32f"), kArbitrary}, {1024, 2048, 2060});
  expectSameBitsWhenCut({typesNamed("64fc"), kBiQuad}, {1024, 1100});
  expectSameBitsWhenCut({typesNamed("32f"), kDF1}, {1, 3, 50, 1100});
}

}  // namespace
}  // namespace qels::test
