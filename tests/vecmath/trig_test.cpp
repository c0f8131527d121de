/*
 * Checks sine, cosine and combined routines in single and double precision, and the scalar
 * argument reduction. The expected values come from an oracle that keeps the angle as a 128-bit
 * fraction of a turn, so whole turns drop out by unsigned overflow and even the largest double is
 * reduced without loss of accuracy. Combined routines are split into a sine half and a cosine half
 * and then pass through the same checks as the single ones. Further tests pin known bits, special
 * values and the points where accuracy changes.
 */
#include "vecmath/harness.hpp"
#include "vecmath/trig_scalar.hpp"

namespace qels::test {
namespace {

// Not every C library reduces a large long double exactly, and emulators compute these in double
// precision. So the oracle is its own: whole turns by integer arithmetic, then Taylor's series.
class Turns {
 public:
  // Expects x to hold a float or double value, since only 53 bits of the significand are kept. The
  // sign is dropped, and callers put it back.
  explicit Turns(Real x) {
    int exponent = 0;
    // |x| is significand times 2^(exponent - 53). For x = 1, frexp gives 0.5 and exponent 1, so
    // significand is 2^52 and place is -52.
    const auto significand =
        static_cast<Qel64u>(std::ldexp(std::frexp(std::abs(x), &exponent), 53));
    const int place = exponent - 53;
    // The carry from the 64 digits below those used in the next line; without it, the significand
    // would multiply the error of the cut-off digits into the fraction.
    const Wide low = (Wide{significand} * digitsUpTo(place + 192)) >> 64;
    // This is x / (2 pi) times 2^128, modulo 2^128. The product is meant to overflow: the bits
    // lost are whole turns.
    fraction_ = significand * (Wide{digitsUpTo(place + 64)} << 64 | digitsUpTo(place + 128)) + low;
  }

  // The sine, so many quarter turns further on.
  Real sine(int quarters) const {
    // A full turn is 2^128, so a quarter is 2^126, and the sum wraps round at a full turn.
    const Wide angle = fraction_ + (Wide(quarters) << 126);
    // The shift drops the half-turn bit. Exact has to be signed for this, so that the rest is the
    // distance from the nearest half turn, from -1/4 to 1/4 of a turn, and r below stays within pi
    // / 2.
    const auto fromHalfTurn = static_cast<Exact>(angle << 1);
    // True when the nearest half turn is an odd one, where the sine changes sign. For the cosine
    // of 0, angle is 2^126, r is -pi / 2 and its sine -1, and the odd half turn makes the result
    // 1.
    const bool odd = (angle + (Wide{1} << 126)) >> 127 != 0;
    const Real y =
        taylor(std::ldexp(static_cast<Real>(fromHalfTurn), -128) * std::numbers::pi_v<Real>);
    return odd ? -y : y;
  }

  static Real taylor(Real r) {
    Real sum = 1;
    // Works from the innermost term outwards, ending with r^3 / 6. The first term left out, r^29 /
    // 29!, is below 1e-25 for r up to pi / 2.
    for (int n = 26; n > 0; n -= 2) sum = 1 - sum * r * r / (n * (n + 1));
    return sum * r;
  }

 private:
  __extension__ using Wide = unsigned __int128;

  // floor(2^place / (2 pi)) mod 2^64.
  static Qel64u digitsUpTo(int place) {
    static constexpr Qel64u kWords[] = {0,
                                        0x28BE60DB9391054A,
                                        0x7F09D5F47D4D3770,
                                        0x36D8A5664F10E410,
                                        0x7F9458EAF7AEF158,
                                        0x6DC91B8E909374B8,
                                        0x01924BBA82746487,
                                        0x3F877AC72C4A69CF,
                                        0xBA208D7D4BAED121,
                                        0x3A671C09AD17DF90,
                                        0x4E64758E60D4CE7D,
                                        0x272117E2EF7E4A0E,
                                        0xC7FE25FFF7816603,
                                        0xFBCBC462D6829B47,
                                        0xDB4D9FB3C9F2C26D,
                                        0xD3D18FD9A797FA8B,
                                        0x5D49EEB1FAF97C5E,
                                        0xCF41CE7DE294A4BA,
                                        0x9AFED7EC47E35742,
                                        0x1580CC11BF1EDAEA,
                                        0xFC33EF0826BD0D87};
    // 2^place / (2 pi) is below 1 here, so its floor is 0; the table would also be indexed below
    // its start.
    if (place < 0) return 0;
    // Joins two words and shifts by 1 to 64 bits, so a multiple of 64 yields one word whole. The
    // largest double asks for place 971 + 192 = 1163, which reads words 18 and 19.
    return static_cast<Qel64u>((Wide{kWords[place / 64]} << 64 | kWords[place / 64 + 1]) >>
                               (64 - place % 64));
  }

  Wide fraction_;
};

// Below 1 the series takes x directly, because a fraction with a fixed 128 bits would lose the
// relative accuracy of a tiny x. Above, a negative x becomes half a turn more, as sin(-x) = sin(x
// + pi).
Real sine(Real x) { return std::abs(x) < 1 ? Turns::taylor(x) : Turns(x).sine(x < 0 ? 2 : 0); }
// Cosine is even, so the dropped sign does not matter; it is the sine a quarter turn on.
Real cosine(Real x) { return Turns(x).sine(1); }

const auto& kSin32 = kDescriptors.sin32.entry;
const auto& kCos32 = kDescriptors.cos32.entry;
const auto& kBoth32 = kDescriptors.sinCos32.entry;
const auto& kSin64 = kDescriptors.sin64.entry;
const auto& kCos64 = kDescriptors.cos64.entry;
const auto& kBoth64 = kDescriptors.sinCos64.entry;

// The bounds of the three variants alone, then of the three that give both.
template <class T>
void expectTrig(const std::vector<T>& x, Unary<T>* const* sines, Unary<T>* const* cosines,
                ToTwo<T>* const* both, const std::array<Bound, 6>& bounds) {
  // Sine and cosine share the six bounds, so each bound must cover the worse of the two.
  for (const bool isSine : {true, false}) {
    const auto alone = isSine ? sines : cosines;
    const auto half = isSine ? sineOf<T> : cosineOf<T>;
    expectAccuracy<T>(isSine ? sine : cosine, x,
                      {{alone[0], bounds[0]},
                       {alone[1], bounds[1]},
                       {alone[2], bounds[2]},
                       {half(both[0]), bounds[3]},
                       {half(both[1]), bounds[4]},
                       {half(both[2]), bounds[5]}});
  }
}

TEST(Trig, SinglesKeepTheirAccuracyOverTheWholeRange) {
  const Bound low = absolute(1.7e-4);
  // Up to 10000 the low variants have an absolute bound, since their relative error may grow near
  // a zero of the function.
  expectTrig(eitherSign(1e-6F, 10000.0F), kSin32, kCos32, kBoth32,
             {2.6, 0.62, low, 2.9, 0.62, low});
  // Beyond 10000 all six routines, the low ones included, are held to one tight bound.
  expectTrig(eitherSign(10000.001F, kMax<Qel32f>), kSin32, kCos32, kBoth32,
             {0.61, 0.61, 0.61, 0.61, 0.61, 0.61});
}

TEST(Trig, DoublesKeepTheirAccuracyOverTheWholeRange) {
  const Bound low = absolute(7e-9);
  const std::array<Bound, 6> bounds{0.51, 0.51, low, 4.3, 0.51, low};
  // The worst sine and cosine known of the default routine that gives both.
  expectTrig<Qel64f>({0x1.8d4116b92bc95p22, -0x1.0b94baf88a8bep22}, kSin64, kCos64, kBoth64,
                     bounds);
  expectTrig(eitherSign(1e-6, 65536.0), kSin64, kCos64, kBoth64, bounds);
  expectTrig(eitherSign(65536.0, 0x1p31), kSin64, kCos64, kBoth64, bounds);
  // Overlaps the range before it from 2^25 to 2^31, with tighter bounds for the low variants and
  // for the default routine that gives both.
  expectTrig(eitherSign(0x1p25, kMax<Qel64f>), kSin64, kCos64, kBoth64,
             {0.51, 0.51, 3.3, 0.51, 0.51, 1.6});
}

TEST(Trig, SinglesGiveTheirKnownBits) {
  using T = Qel32f;
  expectCases<T>({ownsVecSin_32f}, {{1, 0x1.aed548p-1F},
                                    {10, -0x1.1689eep-1F},
                                    {1000, 0x1.a75ccp-1F},
                                    {1e4, -0x1.38f2fap-2F},
                                    {1e-20, 1e-20}});
  expectCases<T>({ownsVecSin_32f_S1},
                 {{1, 0x1.aed548p-1F}, {10, -0x1.1689fp-1F}, {1000, 0x1.a75cc2p-1F}});
  expectCases<T>({kSin32[2]}, {{1, 0x1.aede74p-1F},
                               {10, -0x1.168e2ep-1F},
                               {1000, 0x1.a766d8p-1F},
                               {1e4, -0x1.38eefp-2F},
                               {1e-20, 0x1.79bef8p-67F}});
  // At 2^-24 the default cosine is one step below 1, where the S1 routine gives exactly 1.
  expectCases<T>({kCos32[0]}, {{0x1p-24, 0x1.fffffep-1F},
                               {1, 0x1.14a28p-1F},
                               {0x1.921fb6p0F, -0x1.777a5cp-25F},
                               {1e4, -0x1.e780e8p-1F}});
  expectCases<T>({ownsVecCos_32f_S1}, {{0x1p-24, 1},
                                       {1, 0x1.14a282p-1F},
                                       {0x1.921fb6p0F, -0x1.777a5cp-25F},
                                       {1e4, -0x1.e780e8p-1F}});
  // The first two inputs are neighbouring floats on either side of a jump: 2^-24 gives a value
  // just under 1, the float below it 1 itself.
  expectCases<T>({kCos32[2]}, {{0x1p-24, 0x1.ffffa6p-1F},
                               {0x1.fffffep-25F, 1},
                               {1, 0x1.14a698p-1F},
                               {0x1.921fb6p0F, -0x1.776f56p-25F},
                               {1e4, -0x1.e776bp-1F}});

  // The float nearest pi lies slightly above pi, so its sine is a small negative number and not 0.
  expectCases<T>({sineOf(ownsVecSinCos_32f), sineOf(kBoth32[1])},
                 {{0x1.921fb6p1F, -0x1.777a5cp-24F}, {100, -0.50636566}, {1e4, -0.30561438}});
  expectCases<T>({cosineOf(ownsVecSinCos_32f), cosineOf(kBoth32[1])},
                 {{0x1.921fb6p1F, -1}, {100, 0.8623189}, {1e4, -0.95215535}});
  expectCases<T>({cosineOf(ownsVecSinCos_32f)}, {{1e-30, 0.99999994}});
  expectCases<T>({sineOf(ownsVecSinCos_32f_S2)},
                 {{1e-30, 9.998854e-31}, {100, -0.50638676}, {1e4, -0.30559897}});
  expectCases<T>({cosineOf(ownsVecSinCos_32f_S2)},
                 {{1e-30, 0.9999982}, {100, 0.8623751}, {1e4, -0.95207787}});

  // From 10000.001, the float after 10000, every variant must return the same bits, alone or as
  // half of a pair. Zeros keep their sign under the sine.
  for (int slot = 0; slot < kVariants; ++slot) {
    expectCases<T>({kSin32[slot], sineOf(kBoth32[slot])}, {{0, 0},
                                                           {-0.0, -0.0},
                                                           {kTiny<T>, kTiny<T>},
                                                           {10000.001, -0.3065441},
                                                           {1e10, -0.48750603},
                                                           {-1e22, 0.73408157},
                                                           {kMax<T>, -0x1.0b3366p-1F},
                                                           {-kInf, kInvalid, qelStatusDomainSeen},
                                                           {kNaN, kNaN}});
    expectCases<T>({kCos32[slot], cosineOf(kBoth32[slot])}, {{-0.0, 1},
                                                             {10000.001, -0x1.e759bap-1F},
                                                             {-1e5, -0x1.ffac38p-1F},
                                                             {kMax<T>, 0x1.b4bf2cp-1F},
                                                             {kInf, kInvalid, qelStatusDomainSeen},
                                                             {kNaN, kNaN}});
  }
}

TEST(Trig, DoublesGiveTheirKnownBits) {
  using T = Qel64f;
  constexpr T kHalfPi = std::numbers::pi / 2;
  // This and the next constant are neighbouring doubles, 2^-36 apart; the tables below ask the
  // same three routines for both.
  constexpr T kTableLimit = 65536.00349206588;
  constexpr T kAboveIt = 65536.0034920659;
  expectCases<T>({ownsVecSin_64f, ownsVecSin_64f_S1, sineOf(ownsVecSinCos_64f_S1)},
                 {{-1, -0.8414709848078965},
                  {kHalfPi, 1},
                  {100, -0.5063656411097588},
                  {kTableLimit, 0.6895405447410413},
                  {kAboveIt, 0.6895405447305021},
                  {1e300, -0.8178819121159085}});
  expectCases<T>({ownsVecCos_64f, ownsVecCos_64f_S1, cosineOf(ownsVecSinCos_64f_S1)},
                 {{1, 0.5403023058681398},
                  {kTiny<T>, 1},
                  {kHalfPi, 6.123233995736766e-17},
                  {-kTableLimit, -0.724247082947683},
                  {kAboveIt, -0.7242470829577171},
                  {1e22, 0.523214785395139}});
  // 16777216.000000004 is the double right after 2^24, so these two cases pin the results on both
  // sides of that point.
  expectCases<T>({kSin64[2]}, {{1, 0.8414709796697977},
                               {kHalfPi, 0.9999999999999982},
                               {0x1p24, -0.7795636681736432},
                               {16777216.000000004, -0.7795636708845428},
                               {kMax<T>, 0.004961954789184062}});
  expectCases<T>({ownsVecCos_64f_S2}, {{1, 0.5403023086701383},
                                       {kTiny<T>, 1},
                                       {kHalfPi, 6.123233995736757e-17},
                                       {1e22, 0.5232147853951389},
                                       {1e300, -0.575386111957549},
                                       {kMax<T>, -0.9999876894265599}});
  expectCases<T>({cosineOf(ownsVecSinCos_64f)}, {{1e-300, 0.9999999999999999}});
  expectCases<T>({cosineOf(ownsVecSinCos_64f_S2)}, {{1e-300, 0.9999999999999982}});

  constexpr auto kSignalling = std::bit_cast<T>(0x7FF0000000000001);
  // The NaN with its quiet bit set and its payload of 1 kept, as arithmetic on the signalling one
  // returns it.
  constexpr auto kQuieted = std::bit_cast<T>(0x7FF8000000000001);
  for (int slot = 0; slot < kVariants; ++slot) {
    expectCases<T>({kSin64[slot], sineOf(kBoth64[slot])}, {{0, 0},
                                                           {-0.0, -0.0},
                                                           {kTiny<T>, kTiny<T>},
                                                           {-1e22, 0.8522008497671888},
                                                           {kInf, kInvalid, qelStatusDomainSeen},
                                                           {kSignalling, kQuieted}});
    expectCases<T>({kCos64[slot], cosineOf(kBoth64[slot])},
                   {{-0.0, 1}, {-kInf, kInvalid, qelStatusDomainSeen}, {kSignalling, kQuieted}});
    // Kept to the halves of pairs, because ownsVecCos_64f_S2 above has a different last digit at
    // 1e22 and 1e300.
    expectCases<T>(
        {cosineOf(kBoth64[slot])},
        {{1e10, 0.873119622676856}, {1e22, 0.523214785395139}, {1e300, -0.5753861119575491}});
  }
}

TEST(Trig, TheScalarReductionGivesQuadrantAndRest) {
  // x is quadrant * pi / 2 plus the rest, with the quadrant modulo 4 and the rest within pi / 4 of
  // zero. Negating x negates both, so 3 for 1e22 becomes -3, which is 1, for -1e22.
  const struct {
    Qel64f x;
    int quadrant;
    Qel64f head;
  } cases[] = {{8388610, 3, -0.017780760134995084},
               {1073741823.9999999, 0, -0.6653398221256148},
               {0x1p30, 0, -0.6653397029163253},
               {1e22, 3, 0.5506189342358097},
               {-1e22, 1, -0.5506189342358097}};
  Sum<Qel64f> rest{};
  for (const auto& [x, quadrant, head] : cases) {
    EXPECT_EQ(ownsSinCosReduce_64f(x, &rest), quadrant) << x;
    EXPECT_EQ(rest.head, head);
  }
  // rest still holds the last case, so -1e22 has to stay at the end of the table. The tail is the
  // part of the rest too small for head to hold.
  EXPECT_EQ(rest.tail, 7.98562148592163e-18);
}

}  // namespace
}  // namespace qels::test
