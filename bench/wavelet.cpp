/*
 * Measures two-band wavelet transforms with 4096 samples a band: the filter banks against liquid's
 * decimators and interpolators, the Haar steps against plain loops. Each Side is a closure that
 * first builds its arrays and any filter state, then hands repeat only the transform. Forward runs
 * read signal and fill low and high; inverse runs go the other way.
 */
#include <liquid/liquid.h>

#include "support/comparison.hpp"

namespace qels::bench {
namespace {

constexpr int kBandLen = 4096;
constexpr int kSignalLen = 2 * kBandLen;

template <class T>
struct Arrays {
  static constexpr double kPeak = std::is_integral_v<T> ? 32767 : 1;
  Buffer<T> signal{noise<T>(kSignalLen, 1, -kPeak, kPeak)};
  Buffer<T> low{noise<T>(kBandLen, 2, -kPeak, kPeak)};
  Buffer<T> high{noise<T>(kBandLen, 3, -kPeak, kPeak)};
};

struct Bank : Arrays<Qel32f> {
  explicit Bank(int len) : lowTaps(noise<Qel32f>(len, 4)), highTaps(noise<Qel32f>(len, 5)) {}
  Buffer<Qel32f> lowTaps, highTaps;
};

Side ourForward(int len) {
  return [len](State& state) {
    const Bank bank(len);
    int size = 0;
    // The order matters: the size first, then memory of that size, then Init with the same lengths
    // and offsets. record points into memory, which therefore has to outlive the repeated calls.
    qelsWTFwdGetSize(qelKind32f, len, -1, len, -1, &size);
    const Buffer<Qel8u> memory(size);
    auto* record = memory.as<QelsWTFwdContext_32f>();
    qelsWTFwdInit_32f(record, bank.lowTaps, len, -1, bank.highTaps, len, -1);
    repeat(state, [&] { qelsWTFwd_32f(bank.signal, bank.low, bank.high, kBandLen, record); });
  };
}

Side liquidForward(int len) {
  return [len](State& state) {
    const Bank bank(len);
    const auto low = firdecim_rrrf_create(2, bank.lowTaps, len);
    const auto high = firdecim_rrrf_create(2, bank.highTaps, len);
    repeat(state, [&] {
      // liquid counts outputs here: 4096 results at a decimation of 2 consume all 8192 samples of
      // signal.
      firdecim_rrrf_execute_block(low, bank.signal, kBandLen, bank.low);
      firdecim_rrrf_execute_block(high, bank.signal, kBandLen, bank.high);
    });
    firdecim_rrrf_destroy(low);
    firdecim_rrrf_destroy(high);
  };
}

Side ourInverse(int len, int offset = 0) {
  return [=](State& state) {
    const Bank bank(len);
    int size = 0;
    qelsWTInvGetSize(qelKind32f, len, offset, len, offset, &size);
    const Buffer<Qel8u> memory(size);
    auto* record = memory.as<QelsWTInvContext_32f>();
    qelsWTInvInit_32f(record, bank.lowTaps, len, offset, bank.highTaps, len, offset);
    repeat(state, [&] { qelsWTInv_32f(bank.low, bank.high, kBandLen, bank.signal, record); });
  };
}

// The peer is spared the adding of the two bands.
Side liquidInverse(int len) {
  return [len](State& state) {
    const Bank bank(len);
    const auto low = firinterp_rrrf_create(2, bank.lowTaps, len);
    const auto high = firinterp_rrrf_create(2, bank.highTaps, len);
    repeat(state, [&] {
      // Here liquid counts inputs: 4096 band samples become 8192 outputs, so each call fills
      // signal and the second overwrites the first.
      firinterp_rrrf_execute_block(low, bank.low, kBandLen, bank.signal);
      firinterp_rrrf_execute_block(high, bank.high, kBandLen, bank.signal);
    });
    firinterp_rrrf_destroy(low);
    firinterp_rrrf_destroy(high);
  };
}

// The row with offset 1 is set against the same 8-tap peer as the one with offset 0, since
// liquidInverse takes no offset.
const Comparison kBanks[] = {
    {"qelsWTFwd_32f, 4096 a band, 8 taps", ourForward(8), "liquid firdecim", liquidForward(8), 4},
    {"qelsWTFwd_32f, 4096 a band, 32 taps", ourForward(32), "liquid firdecim", liquidForward(32),
     4},
    {"qelsWTInv_32f, 4096 a band, 8 taps", ourInverse(8), "liquid firinterp", liquidInverse(8), 4},
    {"qelsWTInv_32f, 4096 a band, 32 taps", ourInverse(32), "liquid firinterp", liquidInverse(32),
     4},
    {"qelsWTInv_32f, 4096 a band, 8 taps, offset 1", ourInverse(8, 1), "liquid firinterp",
     liquidInverse(8), 4}};

template <class T, class Work>
Side onArrays(Work work) {
  return [work](State& state) {
    const Arrays<T> arrays;
    repeat(state, [&] {
      work(arrays.signal.data(), opaque(kSignalLen), arrays.low.data(), arrays.high.data());
    });
  };
}

// low gets the mean of each pair and high half its difference: 3 and 7 give half = 2, low = 5 and
// high = 2.
void plainHaar(const Qel32f* src, int len, Qel32f* low, Qel32f* high) {
  for (int n = 0; n < len / 2; ++n) {
    const Qel32f first = src[2 * n];
    const Qel32f half = (src[2 * n + 1] - first) * 0.5F;
    low[n] = first + half;
    high[n] = half;
  }
}

// For a scale factor from 0 to 15.
void plainHaarScaled(const Qel16s* src, int len, Qel16s* low, Qel16s* high, int scaleFactor) {
  const int shift = scaleFactor + 1;
  const auto scaled = [shift](int x) {
    // Divides by 2^shift, rounding to nearest with ties to even: the last term is the parity of
    // the floored quotient. With shift 1, x = 3 gives (3 + 0 + 1) >> 1 = 2, and x = 5 gives (5 + 0
    // + 0) >> 1 = 2.
    const int rounded = (x + (1 << (shift - 1)) - 1 + (x >> shift & 1)) >> shift;
    // Only the top needs a cap: 32767 - (-32768) = 65535 at shift 1 rounds to 32768, while the
    // lowest sum, -65536, gives exactly -32768.
    return static_cast<Qel16s>(std::min(rounded, 32767));
  };
  for (int n = 0; n < len / 2; ++n) {
    const int x0 = src[2 * n];
    const int x1 = src[2 * n + 1];
    low[n] = scaled(x0 + x1);
    high[n] = scaled(x1 - x0);
  }
}

template <class Haar>
Side atScale(Haar haar, int scaleFactor) {
  // The pack is what onArrays supplies, src, len, low and high; the scale factor goes last, as
  // both Haar signatures expect.
  return onArrays<Qel16s>([=](auto... arguments) { haar(arguments..., opaque(scaleFactor)); });
}

const Comparison kHaar[] = {
    {"qelsWTHaarFwd_32f, 8192", onArrays<Qel32f>(qelsWTHaarFwd_32f), "plain loop",
     onArrays<Qel32f>(plainHaar), 0.95},
    {"qelsWTHaarFwd_16s_Sfs, 8192, scale 0", atScale(qelsWTHaarFwd_16s_Sfs, 0), "plain loop",
     atScale(plainHaarScaled, 0), 1.0},
    {"qelsWTHaarFwd_16s_Sfs, 8192, scale 2", atScale(qelsWTHaarFwd_16s_Sfs, 2), "plain loop",
     atScale(plainHaarScaled, 2), 1.0}};

}  // namespace
}  // namespace qels::bench
