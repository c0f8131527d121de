/*
 * Turns the caller's IIR taps into the tables of a Record: normalised taps, numerator factors,
 * look-ahead rows and per-sample weights. The taps are divided by a0 first, and the other tables
 * are derived from the normalised copies in the record. One path handles a single filter of
 * arbitrary order, another a cascade of second-order sections, and a third stores section taps
 * without further tables. Nothing is allocated here, so the record's arrays and its order or
 * section count must be set beforehand. A zero a0 ends the build with an error status.
 */
#include "filter/iir/build_tables.hpp"

#include <algorithm>

#include "filter/iir/tap_checks.hpp"
#include "support/scalar_scaling.hpp"

namespace qels::iir {
namespace {

// A section as the caller gives it.
template <class T>
struct GivenSection {
  // The field order is the caller's memory layout, since the tap array is read as an array of this
  // struct. Section s starts at taps + 6 * s.
  T b0, b1, b2, a0, a1, a2;
};

template <class T>
GivenSection<T> givenSection(const T* taps, int s) {
  return loadOne(reinterpret_cast<const GivenSection<T>*>(taps) + s);
}

template <class To, class T>
To withPrecision(T x) {
  if constexpr (Complex<T>) {
    return {static_cast<PartOf<To>>(x.re), static_cast<PartOf<To>>(x.im)};
  } else {
    return x;
  }
}

// For single precision the squares are exact in double and cannot overflow. For double precision
// they can, which the complex reciprocal handles by scaling.
template <FloatComplex T>
Qel64f squaredMagnitude(T z) {
  return Qel64f{z.re} * z.re + Qel64f{z.im} * z.im;
}

template <std::floating_point T>
T reciprocal(T x) {
  return 1 / x;
}

// conj(z) / |z|^2. Where |z|^2 leaves the normal range, z is brought near 1 by a power of two.
template <FloatComplex T>
T reciprocal(T z) {
  using Part = PartOf<T>;
  using Limits = std::numeric_limits<Part>;
  // This is 96 for single and 768 for double precision. For z = 1e-30 in single precision, |z|^2
  // vanishes. Scaling by 2^96 makes z about 0.079 and the norm about 0.0063, and the result comes
  // out near 1e30.
  constexpr int kShift = Limits::max_exponent * 3 / 4;
  auto norm = static_cast<Part>(squaredMagnitude(z));
  // Under directed rounding an overflow stops at the largest number.
  if (norm >= Limits::min() && norm < Limits::max()) return {z.re / norm, -z.im / norm};
  const Part scale = powerOfTwo<Part>(norm < 1 ? kShift : -kShift);
  z = {z.re * scale, z.im * scale};
  norm = static_cast<Part>(squaredMagnitude(z));
  // The scale is multiplied in again, because 1 / (z * scale) * scale = 1 / z.
  return {z.re / norm * scale, -z.im / norm * scale};
}

// Complex single-precision taps of arbitrary order are normalised in double precision.
template <class T>
auto arbitraryReciprocal(T a0) {
  // The squares of any finite single-precision parts fit in double, so no scaling is needed. The
  // products with the taps are also formed in double and rounded to single only when stored.
  if constexpr (std::same_as<T, Qel32fc>) {
    const Qel64f inverseNorm = 1 / squaredMagnitude(a0);
    return Qel64fc{a0.re * inverseNorm, -a0.im * inverseNorm};
  } else {
    return reciprocal(a0);
  }
}

template <class T>
SectionTaps<T> normalised(const GivenSection<T>& given) {
  // All five taps are multiplied by one rounded inverse, which can differ in the last bit from
  // dividing each of them.
  const T inverse = reciprocal(given.a0);
  return {given.b0 * inverse, given.b1 * inverse, given.b2 * inverse, given.a1 * inverse,
          given.a2 * inverse};
}

template <class T>
void buildNumPairs(const T* b, int order, Factor<T>* pairs) {
  for (int k = 0; k <= order; ++k) pairs[k] = Factor<T>::of(splat(b[k]));
}

// The row of y[n-j], from a[1] ... a[order]. The order of the operations fixes its rounding.
template <class T>
Row<T> historyRow(const T* a, int order, int j) {
  // c(k) is the feedback weight of y[n-k], zero beyond the order. It must not be asked for k = 0:
  // in the arbitrary filter a[0] is the same element as b[order].
  const auto c = [=](int k) { return k <= order ? -a[k] : T{}; };
  const auto plus = [=](T sum, int k) { return k <= order ? sum + c(k) : sum; };
  // Each entry weights y[n-j] in one of the outputs y[n] ... y[n+3], found by putting the earlier
  // outputs into the recursion. For order 1 and c(1) = 0.5 the row is 0.5, 0.25, 0.125, 0.0625.
  const T second = plus(c(1) * c(j), j + 1);
  const T third = plus(second * c(1) + c(j) * c(2), j + 2);
  const T fourth = plus(third * c(1) + second * c(2) + c(j) * c(3), j + 3);
  return Row<T>::of(c(j), second, third, fourth);
}

// A real section has its own order of operations.
template <std::floating_point T>
void buildSectionRows(T c1, T c2, Row<T>* rows) {
  // Algebraically these are the rows of historyRow for order 2, but rounded differently. For c1 =
  // c2 = 1 they are 1, 2, 3, 5 and 1, 1, 2, 3.
  const T p = c1 * c1 + c2;
  const T q = (p + c2) * c1;
  const T r = c1 * c2;
  const T s = c2 * c2 + c1 * r;
  rows[0] = Row<T>::of(c1, p, q, p * c2 + c1 * q);
  rows[1] = Row<T>::of(c2, r, s, c2 * r + s * c1);
}

// The impulse response continues as the row of the newest output does.
template <class T>
void buildImpulseRows(Row<T>* rows, int order) {
  // Reads row 0, so the history rows must be built first. For the row 1, 2, 3, 5 the impulse
  // response starts 1, 1, 2, 3, and each further impulse row is that one shifted by a place.
  const auto h = [rows](int m) { return rows[0][m - 1]; };
  T one{};
  *partsOf(&one) = 1;
  const Row<T> impulse[] = {Row<T>::of(one, h(1), h(2), h(3)), Row<T>::of({}, one, h(1), h(2)),
                            Row<T>::of({}, {}, one, h(1))};
  std::copy_n(impulse, kImpulseRows<T>, rows + order);
}

template <class T>
void buildLookAhead(const T* a, int order, Row<T>* rows) {
  for (int j = 1; j <= order; ++j) rows[j - 1] = historyRow(a, order, j);
  buildImpulseRows(rows, order);
}

template <class T, class... More>
Weights<T> weights(T first, More... more) {
  // Lanes without a value become zero.
  const T values[kLanes<T>] = {first, more...};
  return Weights<T>::of(load(values));
}

template <class T>
SampleSection<T> sampleSection(const SectionTaps<T>& taps) {
  const auto [b0, b1, b2, a1, a2] = taps;
  if constexpr (std::same_as<T, Qel32f>) {
    return {weights(b0, b1, b2), weights(-a1, -a2)};
  } else if constexpr (std::same_as<T, Qel64f>) {
    return {weights(b0, b0), weights(b1, b2), weights(-a1, -a2)};
  } else if constexpr (std::same_as<T, Qel32fc>) {
    // The first pair is b0 and the second is i * b0, so x.re times the first plus x.im times the
    // second is x * b0.
    return {_mm_setr_ps(b0.re, b0.im, -b0.im, b0.re), weights(b1, b2), weights(-a1, -a2)};
  } else {
    return {weights(b0), weights(b1), weights(b2), weights(-a1), weights(-a2)};
  }
}

template <FloatComplex T>
void buildSampleTable(const T* b, const T* a, int order, SampleTable<T>& table) {
  if constexpr (std::same_as<T, Qel32fc>) {
    // Here the real part fills the first pair: x times that pair, plus x with its parts swapped
    // times the second, is x * b[0].
    table.b0 = _mm_setr_ps(b[0].re, b[0].re, -b[0].im, b[0].im);
  } else {
    table.b0 = weights(b[0]);
  }
  auto* group = table.groups();
  for (int k = 1; k <= order; k += kLanes<T>) {
    // With two lanes and order 3, taps 1 and 2 form a group and tap 3 is loaded alone. A full load
    // there would take in a[1], which lies right behind b[order].
    const bool whole = k + kLanes<T> - 1 <= order;
    const auto from = [=](const T* taps) { return whole ? load(taps + k) : loadLow<1>(taps + k); };
    *group++ = {Factor<T>::of(from(b)), Weights<T>::of(-from(a))};
  }
}

template <class T>
void buildSection(const Record<T>& record, int s) {
  const SectionTaps<T>& taps = record.sectionTaps()[s];
  const T b[] = {taps.b0, taps.b1, taps.b2};
  buildNumPairs(b, kSectionOrder, record.sectionPairs(s));
  Row<T>* rows = record.sectionLookAhead(s);
  if constexpr (Complex<T>) {
    // The leading 1 only keeps the indices in step, as historyRow reads from a[1] on.
    const T a[] = {{1, 0}, taps.a1, taps.a2};
    buildLookAhead(a, kSectionOrder, rows);
  } else {
    buildSectionRows(-taps.a1, -taps.a2, rows);
    buildImpulseRows(rows, kSectionOrder);
  }
  record.sampleSections()[s] = sampleSection(taps);
}

}  // namespace

template <class T>
QelStatusCode buildArbitrary(const Record<T>& record, const T* taps) {
  const int order = record.order;
  // The caller's array holds b[0 ... order] and then a[0 ... order].
  const T* givenA = taps + order + 1;
  const T a0 = loadOne(givenA);
  if (isZeroTap(a0)) return qelStatusZeroDivisor;

  auto inverse = arbitraryReciprocal(a0);
  const auto normalise = [inverse](const T* tap) {
    return withPrecision<T>(withPrecision<decltype(inverse)>(loadOne(tap)) * inverse);
  };
  T* b = record.pTaps;
  T* a = b + order;  // from a[1] on
  for (int k = 0; k <= order; ++k) b[k] = normalise(taps + k);
  // Starts at 1 because a[0] is b[order], which has just been written.
  for (int k = 1; k <= order; ++k) a[k] = normalise(givenA + k);

  buildNumPairs(b, order, record.pNumPairs);
  buildLookAhead(a, order, record.pLookAhead);
  if constexpr (Complex<T>) {
    buildSampleTable(b, a, order, *static_cast<SampleTable<T>*>(record.pPerSample));
  }
  return qelStatusOk;
}

template <class T>
QelStatusCode buildBiQuad(const Record<T>& record, const T* taps) {
  for (int s = 0; s < record.numBq; ++s) {
    const GivenSection<T> given = givenSection(taps, s);
    // A zero b0 is refused as well, unlike in buildSingleDF1. Sections before the refused one have
    // already been stored, so a record whose build failed must not be used.
    if (isZeroTap(given.a0) || isZeroTap(given.b0)) return qelStatusZeroDivisor;
    record.sectionTaps()[s] = normalised(given);
  }
  // A separate loop, so that no derived table is built until every section has passed.
  for (int s = 0; s < record.numBq; ++s) buildSection(record, s);
  return qelStatusOk;
}

QelStatusCode buildSingleDF1(const Record<Qel32f>& record, const Qel32f* taps) {
  for (int s = 0; s < record.numBq; ++s) {
    const GivenSection<Qel32f> given = givenSection(taps, s);
    if (isZeroTap(given.a0)) return qelStatusZeroDivisor;
    const SectionTaps<Qel32f> asGiven = {given.b0, given.b1, given.b2, given.a1, given.a2};
    // With a0 equal to 1 the taps are kept bit for bit.
    record.sectionTaps()[s] = given.a0 == 1 ? asGiven : normalised(given);
  }
  return qelStatusOk;
}

template QelStatusCode buildArbitrary(const Record<Qel32f>&, const Qel32f*);
template QelStatusCode buildArbitrary(const Record<Qel32fc>&, const Qel32fc*);
template QelStatusCode buildArbitrary(const Record<Qel64f>&, const Qel64f*);
template QelStatusCode buildArbitrary(const Record<Qel64fc>&, const Qel64fc*);
template QelStatusCode buildBiQuad(const Record<Qel32f>&, const Qel32f*);
template QelStatusCode buildBiQuad(const Record<Qel32fc>&, const Qel32fc*);
template QelStatusCode buildBiQuad(const Record<Qel64f>&, const Qel64f*);
template QelStatusCode buildBiQuad(const Record<Qel64fc>&, const Qel64fc*);

}  // namespace qels::iir
