// The eight forms of the filter banks behind one face, and the formulas that they are held to.
#pragma once

#include "support/elementwise.hpp"

namespace qels::test {

using Floats = std::vector<Qel32f>;

struct Band {
  Floats taps;
  int offset;

  int len() const { return static_cast<int>(taps.size()); }
};

inline std::ostream& operator<<(std::ostream& out, const Band& band) {
  return out << band.len() << " taps at offset " << band.offset;
}

// Whole numbers, whose sums of products are exact in any order.
inline Floats wholeNumbers(int len, Qel64u seed, double low, double high) {
  // Drawn as integers and then converted. The exactness needs sums of products in single precision
  // to stay within 2^24.
  const auto values = noise<int>(len, seed, low, high);
  return {values.begin(), values.end()};
}

// The functions of one form.
struct Form {
  bool forward;
  QelDataKind kind;
  Qel32u kindWord;
  QelStatusCode (*getSize)(QelDataKind, int, int, int, int, int*);
  QelStatusCode (*init)(void*, const Qel32f*, int, int, const Qel32f*, int, int);
  QelStatusCode (*getPast)(const void*, Qel32f*, Qel32f*);
  QelStatusCode (*setPast)(void*, const Qel32f*, const Qel32f*);
  // One signature for both directions: signal is the source of a forward form and the destination
  // of an inverse one, and the bands the reverse. Its element type is lost in the void pointer, so
  // the caller must pass the type the form was made with.
  QelStatusCode (*run)(void* signal, Qel32f* low, Qel32f* high, int bandLen, void* record);

  int pastLen(const Band& band) const {
    // Forward, the first output reaches back len + offset - 1 samples, or none if the offset is
    // negative enough: 4 taps at offset -1 need 2. Inverse, every second position holds a band
    // sample, so the reach is halved: 5 taps at offset 2 need (5 + 2 - 1) / 2 = 3.
    return forward ? std::max(band.len() + band.offset - 1, 0)
                   : (band.len() + std::abs(band.offset) - 1) / 2;
  }
};

template <class Record, class T, auto init, auto getPast, auto setPast, auto run>
constexpr Form formOf(QelDataKind kind, Qel32u kindWord) {
  // Tells the direction from the order of run's arguments. An inverse takes the length third,
  // where a forward form takes a pointer, so the two differ even when T is Qel32f.
  constexpr bool kForward =
      std::is_invocable_v<decltype(run), const T*, Qel32f*, Qel32f*, int, Record*>;
  return {kForward,
          kind,
          kindWord,
          kForward ? qelsWTFwdGetSize : qelsWTInvGetSize,
          [](void* record, const Qel32f* low, int lenLow, int offsLow, const Qel32f* high,
             int lenHigh, int offsHigh) {
            return init(static_cast<Record*>(record), low, lenLow, offsLow, high, lenHigh,
                        offsHigh);
          },
          [](const void* record, Qel32f* low, Qel32f* high) {
            return getPast(static_cast<const Record*>(record), low, high);
          },
          [](void* record, const Qel32f* low, const Qel32f* high) {
            return setPast(static_cast<Record*>(record), low, high);
          },
          [](void* signal, Qel32f* low, Qel32f* high, int len, void* record) {
            // Only the call that matches run's signature is compiled; an ordinary if would have to
            // compile both and fail.
            if constexpr (kForward) {
              return run(static_cast<T*>(signal), low, high, len, static_cast<Record*>(record));
            } else {
              return run(low, high, len, static_cast<T*>(signal), static_cast<Record*>(record));
            }
          }};
}

inline constexpr Form kForward32f =
    formOf<QelsWTFwdContext_32f, Qel32f, qelsWTFwdInit_32f, qelsWTFwdGetDlyLine_32f,
           qelsWTFwdSetDlyLine_32f, qelsWTFwd_32f>(qelKind32f, 45);
inline constexpr Form kForward8u =
    formOf<QelsWTFwdContext_8u32f, Qel8u, qelsWTFwdInit_8u32f, qelsWTFwdGetDlyLine_8u32f,
           qelsWTFwdSetDlyLine_8u32f, qelsWTFwd_8u32f>(qelKind8u, 46);
inline constexpr Form kForward16u =
    formOf<QelsWTFwdContext_16u32f, Qel16u, qelsWTFwdInit_16u32f, qelsWTFwdGetDlyLine_16u32f,
           qelsWTFwdSetDlyLine_16u32f, qelsWTFwd_16u32f>(qelKind16u, 48);
inline constexpr Form kForward16s =
    formOf<QelsWTFwdContext_16s32f, Qel16s, qelsWTFwdInit_16s32f, qelsWTFwdGetDlyLine_16s32f,
           qelsWTFwdSetDlyLine_16s32f, qelsWTFwd_16s32f>(qelKind16s, 49);
inline constexpr Form kInverse32f =
    formOf<QelsWTInvContext_32f, Qel32f, qelsWTInvInit_32f, qelsWTInvGetDlyLine_32f,
           qelsWTInvSetDlyLine_32f, qelsWTInv_32f>(qelKind32f, 54);
inline constexpr Form kInverse8u =
    formOf<QelsWTInvContext_32f8u, Qel8u, qelsWTInvInit_32f8u, qelsWTInvGetDlyLine_32f8u,
           qelsWTInvSetDlyLine_32f8u, qelsWTInv_32f8u>(qelKind8u, 55);
inline constexpr Form kInverse16u =
    formOf<QelsWTInvContext_32f16u, Qel16u, qelsWTInvInit_32f16u, qelsWTInvGetDlyLine_32f16u,
           qelsWTInvSetDlyLine_32f16u, qelsWTInv_32f16u>(qelKind16u, 57);
inline constexpr Form kInverse16s =
    formOf<QelsWTInvContext_32f16s, Qel16s, qelsWTInvInit_32f16s, qelsWTInvGetDlyLine_32f16s,
           qelsWTInvSetDlyLine_32f16s, qelsWTInv_32f16s>(qelKind16s, 58);

// Forward forms first, then the inverse ones in the same order of element types.
inline constexpr Form kForms[] = {kForward32f, kForward8u, kForward16u, kForward16s,
                                  kInverse32f, kInverse8u, kInverse16u, kInverse16s};

// One set of values per band, used for outputs and for the past alike; with offsets or tap counts
// that differ, the two pasts differ in length.
struct BandValues {
  Floats low, high;
};

// A record of exactly the reported size, at an odd address.
class Bank {
 public:
  Bank(const Form& form, const Band& low, const Band& high, int address = 1)
      : form_(form), low_(low), high_(high), record_(size(), address) {
    // The taps are passed in temporary buffers that end with this statement, so the record must
    // not depend on them afterwards.
    EXPECT_EQ(form.init(record(), Guarded(low.taps, 1), low.len(), low.offset,
                        Guarded(high.taps, 2), high.len(), high.offset),
              qelStatusOk);
  }

  // Hands out a writable pointer from a const method, so forward, inverse and setPast are const
  // although they pass the record on to be changed. Calls on one Bank therefore depend on those
  // before.
  void* record() const { return record_.data(); }
  std::vector<Qel8u> bytes() const { return record_.values(); }

  template <class T>
  BandValues forward(const std::vector<T>& signal, int dstAddress = 0) const {
    // One output per band for every two samples, so the signal should have an even length. T must
    // be the element type of the form, and the form a forward one.
    const int len = static_cast<int>(signal.size() / 2);
    const Guarded<Qel32f> low(len, dstAddress), high(len, dstAddress);
    EXPECT_EQ(form_.run(Guarded(signal, 3).data(), low, high, len, record()), qelStatusOk);
    return {low.values(), high.values()};
  }

  template <class T = Qel32f>
  std::vector<T> inverse(const Floats& low, const Floats& high, int dstAddress = 0) const {
    // The length comes from low alone, so high must be at least as long. T must match an inverse
    // form, as nothing checks the cast.
    const int len = static_cast<int>(low.size());
    const Guarded<T> signal(2 * len, dstAddress);
    EXPECT_EQ(form_.run(signal.data(), Guarded(low, 3), Guarded(high), len, record()), qelStatusOk);
    return signal.values();
  }

  BandValues past() const {
    const Guarded<Qel32f> low(form_.pastLen(low_), 1), high(form_.pastLen(high_), 2);
    EXPECT_EQ(form_.getPast(record(), low, high), qelStatusOk);
    return {low.values(), high.values()};
  }

  void setPast(const BandValues& past) const {
    // Both vectors must have the lengths that pastLen gives for their bands, as past returns them;
    // no length is passed on.
    EXPECT_EQ(form_.setPast(record(), Guarded(past.low, 3), Guarded(past.high, 1)), qelStatusOk);
  }

 private:
  int size() const {
    int bytes = 0;
    EXPECT_EQ(form_.getSize(form_.kind, low_.len(), low_.offset, high_.len(), high_.offset, &bytes),
              qelStatusOk);
    return bytes;
  }

  // The constructor calls size() to build record_, and size() reads form_, low_ and high_, so
  // these must stay declared before record_.
  Form form_;
  Band low_, high_;
  Guarded<Qel8u> record_;
};

// The single-precision products of one output, oldest sample first. The past is zero.

inline Floats forwardProducts(const Band& band, const Floats& x, int m) {
  Floats products;
  for (int k = band.len() - 1; k >= 0; --k) {
    // k runs down, so at runs up. With 4 taps at offset 1 and m = 1, it goes -2, -1, 0, 1: two
    // products with the zero past, then taps[1] * x[0] and taps[0] * x[1]. The newest position, 2m
    // - offset, must lie inside x, so all outputs can be asked for only from an offset of -1 up.
    const int at = 2 * m - band.offset - k;
    products.push_back(band.taps[k] * (at < 0 ? 0 : x[at]));
  }
  return products;
}

inline Floats inverseProducts(const Band& band, const Floats& x, int n) {
  Floats products;
  for (int k = band.len() - 1; k >= 0; --k) {
    const int at = n - std::abs(band.offset) - k;
    // Band samples sit at even positions with zeros between them, and the odd ones are skipped, so
    // the number of products can vary with n. With 3 taps at offset 1 and n = 4, at is 1, 2, 3 and
    // only taps[1] * x[1] remains. An even position before 0 still adds a zero product.
    if (at % 2 == 0) products.push_back(band.taps[k] * (at < 0 ? 0 : x[at / 2]));
  }
  return products;
}

// Sum sets the precision of the additions. With first and step, part of the products can be summed
// alone: first 1 and step 4 take products 1, 5, 9 and so on. An empty range gives 0.
template <class Sum>
Sum sumOf(const Floats& products, std::size_t first = 0, std::size_t step = 1) {
  Sum sum = 0;
  for (std::size_t j = first; j < products.size(); j += step) sum += products[j];
  return sum;
}

inline Floats forwardFormula(const Band& band, const Floats& x) {
  Floats y(x.size() / 2);
  // The products are rounded to single precision, but their sum is kept in double and rounded once
  // more when stored.
  for (int m = 0; m < std::ssize(y); ++m) y[m] = sumOf<double>(forwardProducts(band, x, m));
  return y;
}

inline Floats inverseFormula(const Band& low, const Band& high, const BandValues& x) {
  Floats y(2 * x.low.size());
  for (int n = 0; n < std::ssize(y); ++n) {
    // The two bands are added in double before the one rounding to single precision. high must
    // hold as many samples as low, whose size sets the length.
    y[n] = sumOf<double>(inverseProducts(low, x.low, n)) +
           sumOf<double>(inverseProducts(high, x.high, n));
  }
  return y;
}

}  // namespace qels::test
