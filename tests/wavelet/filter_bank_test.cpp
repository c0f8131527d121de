/*
 * Checks the two-band forward and inverse filter calls against plain formulas, some of them down
 * to the last bit. The stream tests use small whole numbers, whose float sums are exact in any
 * order, so blocks can be compared with one run of the formula. The noise tests go through
 * forwardToTheBit and inverseToTheBit, which repeat the order of additions that follows from an
 * output's index and destination address. A Bank carries its past from call to call, so blocks
 * have to pass through it in stream order.
 */
#include "filter_bank.hpp"

#include <numeric>

namespace qels::test {
namespace {

constexpr int kTapsLens[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 18, 35};
constexpr int kBlockLens[] = {1, 2, 47, 3, 1, 70, 8};
// The block lengths add up to 132 values a band, so the signal side of a stream has 264 samples.
constexpr int kStreamLen = std::accumulate(std::begin(kBlockLens), std::end(kBlockLens), 0);

// Each length at each offset, beside a band of another length and offset.
std::vector<std::pair<Band, Band>> wholeNumberBanks() {
  // Eleven lengths, seven offsets and two orders give 154 banks. A band's sum stays far below
  // 2^24, up to which floats hold whole numbers exactly: 35 taps of 19 on samples of 99 make
  // 65835.
  std::vector<std::pair<Band, Band>> banks;
  for (const int len : kTapsLens) {
    for (const int offset : {-1, 0, 1, 2, 5, 40, 111}) {
      const Band band{wholeNumbers(len, len, 1, 19), offset};
      const Band other{{1, -2, 4, 3}, 3};
      banks.insert(banks.end(), {{band, other}, {other, band}});
    }
  }
  return banks;
}

// The `len` samples in front of `end`, with zeros before the stream's start.
Floats pastOf(const Floats& stream, int end, int len) {
  Floats past(len);
  // With end 2 and len 5 only two samples are known, and the result is 0, 0, 0, stream[0],
  // stream[1].
  const int known = std::min(end, len);
  std::copy_n(stream.begin() + end - known, known, past.end() - known);
  return past;
}

// In both stream tests one bank runs through. Another is spoilt and given the past before every
// block, and writes to addresses of every kind.

TEST(WaveletForward, BlocksContinueOneStream) {
  const Floats x = wholeNumbers(2 * kStreamLen, 7, -99, 99);
  for (const auto& [low, high] : wholeNumberBanks()) {
    SCOPED_TRACE(testing::Message() << low << " and " << high);
    const BandValues y{forwardFormula(low, x), forwardFormula(high, x)};
    const Bank bank(kForward32f, low, high), resumed(kForward32f, low, high, 57);
    int at = 0;
    for (const int len : kBlockLens) {
      // The NaNs go in before setPast, so a delay line value that setPast failed to replace would
      // show up in the next outputs. The past is taken from bank before bank itself moves on to
      // this block.
      resumed.forward(Floats(2, NAN));
      resumed.setPast(bank.past());
      for (const Bank* each : {&bank, &resumed}) {
        // The block lengths modulo 16 put the output of resumed at +1, +2, +15, +3, +1, +6 and +8,
        // so some addresses are not even multiples of a float's size.
        const BandValues block =
            each->forward(slice(x, 2 * at, 2 * len), each == &bank ? 4 : len % 16);
        ASSERT_EQ(block.low, slice(y.low, at, len)) << "from " << at;
        ASSERT_EQ(block.high, slice(y.high, at, len)) << "from " << at;
      }
      at += len;
      // A forward block of len outputs uses up 2 * len samples. After the first block just two
      // samples are known, and a longer past still starts with zeros.
      ASSERT_EQ(bank.past().low, pastOf(x, 2 * at, kForward32f.pastLen(low)));
    }
  }
}

TEST(WaveletInverse, BlocksContinueOneStream) {
  const BandValues x{wholeNumbers(kStreamLen, 7, -99, 99), wholeNumbers(kStreamLen, 8, -99, 99)};
  for (const auto& [low, high] : wholeNumberBanks()) {
    SCOPED_TRACE(testing::Message() << low << " and " << high);
    const Floats y = inverseFormula(low, high, x);
    const Bank bank(kInverse32f, low, high), resumed(kInverse32f, low, high, 57);
    int at = 0;
    for (const int len : kBlockLens) {
      resumed.inverse({NAN}, {NAN});
      // As in the forward test, this has to come after the NaNs and before bank takes the block.
      resumed.setPast(bank.past());
      for (const Bank* each : {&bank, &resumed}) {
        const Floats block = each->inverse(slice(x.low, at, len), slice(x.high, at, len),
                                           each == &bank ? 4 : len % 16);
        ASSERT_EQ(block, slice(y, 2 * at, 2 * len)) << "from " << at;
      }
      at += len;
      // The inverse keeps band samples rather than signal samples, so its past ends at `at` and
      // not at 2 * at.
      ASSERT_EQ(bank.past().low, pastOf(x.low, at, kInverse32f.pastLen(low)));
    }
  }
}

// The sum of an output that reaches into the past.
Qel32f historySum(const Floats& products) {
  // Whole groups of eight products go into four interleaved partial sums, and the rest is added
  // one by one. Of 18 products, 16 are grouped and two follow. The additions are in double, with
  // one rounding to float at the end, so a float running total would give other bits.
  const int grouped = static_cast<int>(products.size() / 8 * 8);
  const auto part = [&](int j) { return sumOf<double>(firstOf(products, grouped), j, 4); };
  const double groups = (part(0) + part(2)) + (part(1) + part(3));
  return static_cast<Qel32f>(std::accumulate(products.begin() + grouped, products.end(), groups));
}

// A first call's outputs, each summed in the order that its place and address give it.
Floats forwardToTheBit(const Band& band, const Floats& x, int dstAddress) {
  const int len = band.len();
  const int count = static_cast<int>(x.size() / 2);
  // Output m reaches back to sample 2 * m - offset - (len - 1), which is negative for exactly
  // these outputs. With 9 taps at offset -1 there are four: output 3 starts at sample -1, output 4
  // at sample 1.
  const int fromHistory = (len + band.offset) / 2;
  // Counts on to the next 16-byte boundary of the destination. At address 4 with fromHistory 4,
  // the next output is float 5 of the line, -5 & 3 is 3, and aligned becomes 7, which is float 8.
  const int aligned = fromHistory + (-(dstAddress / 4 + fromHistory) & 3);
  // For even lengths above 4 the aligned outputs go in twos, and an odd one left over is summed
  // plainly. With 18 taps at offset -1 and address 0, aligned is 8, so 81 outputs leave 73 and the
  // last is alone, while 80 leave none.
  const bool lastIsAlone = len % 2 != 0 || (len > 4 && (count - aligned) % 2 != 0);
  Floats y(count);
  for (int m = 0; m < count; ++m) {
    const Floats products = forwardProducts(band, x, m);
    if (m < fromHistory) {
      y[m] = historySum(products);
    } else if (m < aligned || (m == count - 1 && lastIsAlone)) {
      y[m] = sumOf<Qel32f>(products);
    } else {
      // The products with even and odd indices have separate float sums that are added last, which
      // rounds differently from one running sum.
      y[m] = sumOf<Qel32f>(products, 0, 2) + sumOf<Qel32f>(products, 1, 2);
    }
  }
  return y;
}

Floats inverseToTheBit(const Band& band, const Floats& x, int dstAddress) {
  const int len = band.len();
  // The parity of len + offset takes one output off this stretch: 9 taps give 8 outputs at offset
  // 0 and 9 at offset 1.
  const int fromHistory = len - (len + band.offset) % 2;
  const int toBoundary = -(dstAddress / 4 + fromHistory) & 3;
  // For example, 8 taps at offset 1 and address 0 have fromHistory 7 and toBoundary 1, so outputs
  // 9, 11, 13 and so on take the changed order.
  const bool newestFirst = len >= 6 && len % 2 == 0 && toBoundary % 2 != 0;
  Floats y(2 * x.size());
  for (int n = 0; n < std::ssize(y); ++n) {
    Floats products = inverseProducts(band, x, n);
    const int inBlock = n - fromHistory;
    if (newestFirst && inBlock > toBoundary && inBlock % 2 == 0) {
      // Moves the last product to the front: p0 p1 p2 p3 is summed as p3 p0 p1 p2.
      std::rotate(products.begin(), products.end() - 1, products.end());
    }
    y[n] = inBlock < 0 ? historySum(products) : sumOf<Qel32f>(products);
  }
  return y;
}

// Noise with one infinite sample, which must spoil only the outputs that depend on it.
Floats noiseWithInfinity(int len, int at) {
  Floats x = noise<Qel32f>(len, at);
  x[at] = INFINITY;
  return x;
}

TEST(WaveletForward, SumsInAFixedOrderAndOnlyWithinTheWindow) {
  for (const int len : kTapsLens) {
    const Band low{noise<Qel32f>(len, 1), -1}, high{noise<Qel32f>(len, 2), 0};
    for (const int address : {0, 4, 8, 12}) {
      for (const int count : {80, 81}) {
        SCOPED_TRACE(testing::Message() << len << " taps, " << count << " outputs at +" << address);
        // The infinite sample moves with count and address, so it falls on even and odd positions.
        // At sample 80, a band of 3 taps at offset -1 meets it in output 40 alone.
        const Floats x = noiseWithInfinity(2 * count, count + address);
        const BandValues y = Bank(kForward32f, low, high).forward(x, address);
        ASSERT_TRUE(sameValues(y.low, forwardToTheBit(low, x, address)));
        ASSERT_TRUE(sameValues(y.high, forwardToTheBit(high, x, address)));
      }
    }
  }
}

TEST(WaveletInverse, SumsInAFixedOrderAndOnlyWithinTheWindow) {
  const BandValues x{noiseWithInfinity(83, 40), noiseWithInfinity(83, 45)};
  for (const int len : kTapsLens) {
    for (const int address : {0, 4, 8, 12}) {
      for (const int offset : {0, 1}) {
        // Taps between 0 and 1 keep infinite products positive. Where both bands reach their
        // infinity the outputs add up to infinity, not to the NaN of opposite signs.
        const Band low{noise<Qel32f>(len, 1, 0, 1), offset};
        const Band high{noise<Qel32f>(len, 2, 0, 1), offset};
        // Each band's output is rounded to float before the two are added, so one sum over the
        // products of both bands would not match to the bit.
        const Floats expected = mapped<Qel32f>(std::plus{}, inverseToTheBit(low, x.low, address),
                                               inverseToTheBit(high, x.high, address));
        const Floats y = Bank(kInverse32f, low, high).inverse(x.low, x.high, address);
        ASSERT_TRUE(sameValues(y, expected)) << low << ", at +" << address;
      }
    }
  }
}

TEST(WaveletBanks, AnOrthogonalWaveletGivesTheSignalBack) {
  // Daubechies' wavelet with four vanishing moments.
  const Floats scaling{0.2303778133088965F,  0.7148465705529157F,  0.6308807679298589F,
                       -0.0279837694168599F, -0.1870348117190931F, 0.0308413818355608F,
                       0.0328830116668852F,  -0.0105974017850690F};
  const auto reversed = [](const Floats& taps) { return Floats(taps.rbegin(), taps.rend()); };
  Floats wavelet = reversed(scaling);
  // Reversing the scaling taps and negating every second one makes the wavelet orthogonal to them.
  for (std::size_t k = 1; k < wavelet.size(); k += 2) wavelet[k] = -wavelet[k];

  const Floats x = noise<Qel32f>(2000);
  const BandValues bands =
      Bank(kForward32f, {reversed(scaling), -1}, {reversed(wavelet), -1}).forward(x);
  const Floats y = Bank(kInverse32f, {scaling, 0}, {wavelet, 0}).inverse(bands.low, bands.high);
  // The forward filters look one sample ahead and the eight taps span seven steps back, so the
  // signal returns 8 - 2 = 6 samples late: six zeros, then x[0] to x[1993].
  EXPECT_TRUE(within(y, pastOf(x, 2000 - 6, 2000), 2e-6));
}

// The integer forms work as the float form does on blocks of 512 values a band.
constexpr int kConvertedLens[] = {512, 513, 1100};

// Lengths 512, 513 and 1100 give one full block, a block with a single value after it, and 512 +
// 512 + 76. The float bank is fed the same pieces in turn and carries its past across them.
template <class T>
void expectIntegerSource(const Form& form) {
  const Band low{noise<Qel32f>(9, 1), 3}, high{noise<Qel32f>(6, 2), -1};
  const Bank bank(form, low, high), floatBank(kForward32f, low, high);
  for (const int len : kConvertedLens) {
    const auto x = randomBits<T>(2 * len, len);
    const BandValues y = bank.forward(x, 4);
    for (int at = 0; at < len; at += 512) {
      const int n = std::min(512, len - at);
      // The order of additions depends on the destination address, so the float bank also writes
      // at +4. A block of 512 floats is 2048 bytes, a multiple of 16, so later blocks start at the
      // same place within a line.
      const BandValues block =
          floatBank.forward(slice(Floats(x.begin(), x.end()), 2 * at, 2 * n), 4);
      ASSERT_TRUE(sameBits(slice(y.low, at, n), block.low)) << len << " from " << at;
      ASSERT_TRUE(sameBits(slice(y.high, at, n), block.high)) << len << " from " << at;
    }
  }
}

TEST(WaveletForward, IntegerSourcesAreConvertedInBlocks) {
  expectIntegerSource<Qel8u>(kForward8u);
  expectIntegerSource<Qel16u>(kForward16u);
  expectIntegerSource<Qel16s>(kForward16s);
}

// Taps of a half make many ties, and the values run beyond both ends of the type.
template <class T>
void expectIntegerDestination(const Form& form) {
  const Band low{{0.5F, 1, -0.5F, 0.5F, 1, 0.5F}, 5}, high{{0.5F, -1, 0.5F}, 0};
  const double peak = std::numeric_limits<T>::max();
  // The outputs are multiples of a half, so 2 * y is a whole number and scaled does the rounding
  // and saturating: 2.5 goes in as 5 with a shift of 1. NaN is sorted out first because converting
  // it to int is undefined.
  const auto rounded = [](Qel32f y) {
    return std::isnan(y) ? T{0} : scaled<T>(static_cast<int>(2 * y), 1);
  };
  for (const int len : kConvertedLens) {
    BandValues x{wholeNumbers(len, 1, -peak, peak), wholeNumbers(len, 2, -peak, peak)};
    // The three high taps at offset 0 carry this NaN into outputs 200, 201 and 202, which are
    // expected to be 0.
    x.high[100] = NAN;
    EXPECT_TRUE(sameBits(Bank(form, low, high).inverse<T>(x.low, x.high, 1),
                         mapped<T>(rounded, inverseFormula(low, high, x))))
        << len;
  }
}

TEST(WaveletInverse, IntegerDestinationsAreRoundedAndSaturated) {
  expectIntegerDestination<Qel8u>(kInverse8u);
  expectIntegerDestination<Qel16u>(kInverse16u);
  expectIntegerDestination<Qel16s>(kInverse16s);
}

}  // namespace
}  // namespace qels::test
