// The record of an IIR filter, and what its regions hold.
//
// With the taps divided by a0, c_k = -a_k and w[n] the numerator's sum, a section of order N is
//   w[n] = b_0 x[n] + ... + b_N x[n-N],   y[n] = w[n] + c_1 y[n-1] + ... + c_N y[n-N].
// Its delay element k holds what the samples so far add to the output k + 1 steps ahead.
#pragma once

#include "filter/iir/coefficients.hpp"
#include "filter/iir/kinds.hpp"

namespace qels::iir {

// A call is filtered in blocks of at most this many samples, the length of the work areas.
inline constexpr int kBlockLen = 1024;

inline constexpr int kSectionOrder = 2;

// The normalised taps of a section.
template <class T>
struct SectionTaps {
  T b0, b1, b2, a1, a2;
};

// Two consecutive samples.
template <class T>
struct Two {
  T older, newer;
};

// The delay line of a direct-form-I section.
template <class T>
struct SectionHistory {
  Two<T> inputs, outputs;
};

// A look-ahead table has a row for each past output, newest first, and then these rows for the
// numerator sums of a step: (1, h1, h2, h3), (0, 1, h1, h2), (0, 0, 1, h1), where h is the impulse
// response of the recursion. The complex kernels find the rest in the rows that they have.
template <class T>
inline constexpr int kImpulseRows = !Complex<T>                ? 3
                                    : std::same_as<T, Qel32fc> ? 1
                                                               : 0;

// A section's entry in the per-sample table.
template <class T>
struct SampleSection;

template <>
struct SampleSection<Qel32f> {
  Weights<Qel32f> b, c;  // (b0, b1, b2, 0) and (c1, c2, 0, 0)
};

template <>
struct SampleSection<Qel64f> {
  Weights<Qel64f> b0, b, c;  // (b0, b0), (b1, b2) and (c1, c2)
};

template <>
struct SampleSection<Qel32fc> {
  Vec<Qel32fc> b0;        // (b0, i b0)
  Weights<Qel32fc> b, c;  // (b1, b2) and (c1, c2)
};

template <>
struct SampleSection<Qel64fc> {
  Weights<Qel64fc> b0, b1, b2, c1, c2;
};

// The per-sample table of a complex filter of arbitrary order: b0, and behind it a group for each
// register of the delay line.
template <FloatComplex T>
struct SampleTable {
  struct Group {
    Factor<T> b;
    Weights<T> c;
  };

  // In single precision (re, re, -im, im).
  std::conditional_t<std::same_as<T, Qel32fc>, Vec<T>, Weights<T>> b0;

  Group* groups() { return reinterpret_cast<Group*>(this + 1); }
};

// The words come first and the pointers after them, so that there is no hole for the stack's bytes
// to reach the caller's block through.
template <class T>
struct Record {
  QelRecordId id;
  int order;         // the length of the delay line
  int numBq;         // 0 for arbitrary order
  Qel32u zeroPhase;  // 1 in a ZeroPhaseRecord
  T* pTaps;          // b_0 ... b_N, a_1 ... a_N; in a cascade, SectionTaps
  T* pDlyLine;       // of arbitrary order: followed by a zero, the successor of its last element
  Factor<T>* pNumPairs;  // b_0 ... b_N, each in every lane
  Row<T>* pLookAhead;
  void* pPerSample;  // a SampleTable, or a SampleSection for each section
  T* pNumBuf;        // the numerator sums of a block
  T* pOutBuf;        // the samples of a block as T, where the data are of another type
  T* pExtra;         // zero phase: the initial conditions; double direct form I: the SectionHistory

  SectionTaps<T>* sectionTaps() const { return reinterpret_cast<SectionTaps<T>*>(pTaps); }
  T* sectionDelay(int s) const { return pDlyLine + kSectionOrder * s; }
  Factor<T>* sectionPairs(int s) const { return pNumPairs + (kSectionOrder + 1) * s; }
  Row<T>* sectionLookAhead(int s) const {
    return pLookAhead + s * (kSectionOrder + kImpulseRows<T>);
  }
  SampleSection<T>* sampleSections() const { return static_cast<SampleSection<T>*>(pPerSample); }
  SectionHistory<T>* sectionHistory() const { return reinterpret_cast<SectionHistory<T>*>(pExtra); }
};

// For a state whose kind has been checked. Filters change the regions, never the record itself.
template <class T>
const Record<T>& recordOf(const QelsIIRState* state) {
  return *reinterpret_cast<const Record<T>*>(state);
}

}  // namespace qels::iir
