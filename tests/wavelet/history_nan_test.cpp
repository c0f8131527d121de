// Which NaN an output that reaches into the past keeps when the taps, the past and the signal are
// all NaNs. Each product is a sample times its tap, and the products go into the partial sums, the
// partial sums into one another and the rest onto that sum with the oldest first, so the oldest
// sample's NaN comes out.
#include "filter_bank.hpp"
#include "support/nans.hpp"

namespace qels::test {
namespace {

// From two taps on: a single tap's outputs away from the past are the tap times the sample.
constexpr int kTapsLens[] = {2, 3, 5, 7, 8, 9, 12, 18, 35};

// The past, then the signal: stream[pastLen + i] is x[i].
Floats streamOf(const BandValues& past, const Floats& x, bool low) {
  Floats stream = low ? past.low : past.high;
  stream.insert(stream.end(), x.begin(), x.end());
  return stream;
}

TEST(NaNOrder, WaveletHistoryKeepsTheOldestSamplesNaN) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  for (const int len : kTapsLens) {
    for (const int offset : {-1, 0, 1}) {
      const Band low{taggedNaNs<Qel32f>(33, len), offset}, high{taggedNaNs<Qel32f>(34, len), 0};
      const Bank bank(kForward32f, low, high);
      const BandValues past{taggedNaNs<Qel32f>(35, kForward32f.pastLen(low)),
                            taggedNaNs<Qel32f>(36, kForward32f.pastLen(high))};
      bank.setPast(past);
      const Floats x = taggedNaNs<Qel32f>(37, 60);
      const BandValues y = bank.forward(x, 4);
      for (const auto& [band, outputs, isLow] :
           {std::tuple{low, y.low, true}, {high, y.high, false}}) {
        const Floats stream = streamOf(past, x, isLow);
        const int pastLen = kForward32f.pastLen(band);
        for (int m = 0; m < (band.len() + band.offset) / 2; ++m) {
          const int oldest = 2 * m - band.offset - (band.len() - 1);
          ASSERT_TRUE(haveSameBits(outputs[m], quieted(stream[pastLen + oldest])))
              << band << ", output " << m;
        }
      }
    }
  }
}

// Away from the past the same holds for both forms of sum, at every destination address; a single
// tap's output is the tap times its sample.
TEST(NaNOrder, WaveletForwardKeepsTheOldestSamplesNaN) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  for (const int len : {1, 2, 3, 4, 5, 6, 9, 18, 35}) {
    for (const int offset : {0, 1, 6}) {
      for (const int address : {0, 4, 8, 12}) {
        const Band low{taggedNaNs<Qel32f>(51, len), offset}, high{taggedNaNs<Qel32f>(52, len), 0};
        const Bank bank(kForward32f, low, high);
        const Floats past = taggedNaNs<Qel32f>(53, kForward32f.pastLen(low));
        bank.setPast({past, Floats(kForward32f.pastLen(high))});
        const Floats x = taggedNaNs<Qel32f>(54, 62);
        const Floats y = bank.forward(x, address).low;
        const Floats stream = streamOf({past, {}}, x, true);
        for (int m = 0; m < std::ssize(y); ++m) {
          const int oldest = 2 * m - offset - (len - 1);
          const Qel32f expected = len == 1 ? low.taps[0] : stream[past.size() + oldest];
          ASSERT_TRUE(haveSameBits(y[m], quieted(expected)))
              << low << ", output " << m << " at +" << address;
        }
      }
    }
  }
}

// The high band's taps and samples are zeros, so its part of each output cannot hide the low's.
TEST(NaNOrder, WaveletInverseHistoryKeepsTheOldestSamplesNaN) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  for (const int len : kTapsLens) {
    for (const int offset : {0, 1, 5}) {
      const Band low{taggedNaNs<Qel32f>(43, len), offset}, high{Floats(len), offset};
      const Bank bank(kInverse32f, low, high);
      const BandValues past{taggedNaNs<Qel32f>(45, kInverse32f.pastLen(low)),
                            Floats(kInverse32f.pastLen(high))};
      bank.setPast(past);
      const BandValues x{taggedNaNs<Qel32f>(47, 30), Floats(30)};
      const Floats y = bank.inverse(x.low, x.high, 4);
      const Floats stream = streamOf(past, x.low, true);
      const int pastLen = kInverse32f.pastLen(low);
      for (int n = 0; n < len - (len + offset) % 2; ++n) {
        // The first tap from the last that meets a sample, as an even distance.
        int at = n - offset - (len - 1);
        if (at % 2 != 0) ++at;
        if (at > n - offset) continue;  // an output of no products
        ASSERT_TRUE(haveSameBits(y[n], quieted(stream[pastLen + at / 2])))
            << low << ", output " << n;
      }
    }
  }
}

// The high band's outputs are added to the low band's as destination + sum, so wherever the low
// band gives a NaN it comes out, whatever the high band gives: on the history path, in blocks and
// for the lone outputs of a single tap, at every destination address.
TEST(NaNOrder, WaveletInverseKeepsTheLowBandsNaNOverTheHigh) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  for (const int len : {1, 2, 3, 6, 7, 8, 9, 18}) {
    for (const int offset : {-1, 0, 1, 4}) {
      for (const int address : {0, 4, 8, 12}) {
        for (const int srcLen : {1, 2, 3, 29}) {
          const Band low{taggedNaNs<Qel32f>(55, len), offset};
          const Band silent{Floats(len), 0}, high{taggedNaNs<Qel32f>(56, len), 0};
          const Floats x = taggedNaNs<Qel32f>(57, srcLen);
          const Floats alone = Bank(kInverse32f, low, silent).inverse(x, Floats(srcLen), address);
          const Floats both =
              Bank(kInverse32f, low, high).inverse(x, taggedNaNs<Qel32f>(58, srcLen), address);
          for (int n = 0; n < 2 * srcLen; ++n) {
            if (!std::isnan(alone[n])) continue;
            ASSERT_TRUE(haveSameBits(both[n], alone[n]))
                << low << ", " << srcLen << " samples, output " << n << " at +" << address;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qels::test
