// The block method for a cascade of biquad sections.
//
// One section's recursion leaves the processor waiting for most of each step, so sections go
// through a block in pairs, the second fed by the first. Each does the operations that it
// would do alone, in the same order.
#pragma once

#include "filter/iir/numerator.hpp"
#include "filter/iir/output.hpp"
#include "filter/iir/recursion.hpp"

namespace qels::iir {

template <class T, class D>
QELS_INLINE Two<T> twoAt(const D* p) {
  return {valueAt<T>(p), valueAt<T>(p + 1)};
}

// A section of a record, with the work at the two ends of a block.
template <class T>
class Section {
 public:
  Section(const Record<T>& record, int s) : record_(record), s_(s) {}

  const Factor<T>* numPairs() const { return record_.sectionPairs(s_); }
  const Row<T>* lookAhead() const { return record_.sectionLookAhead(s_); }

  // Puts the first two outputs, the only ones that depend on the delay line.
  template <class Output>
  void open(Two<T> u, Output out) const {
    const SectionTaps<T>& t = record_.sectionTaps()[s_];
    const T* d = record_.sectionDelay(s_);
    const T first = t.b0 * u.older + d[0];
    const T second = ((d[1] - t.a1 * first) + t.b0 * u.newer) + t.b1 * u.older;
    out.putOne(0, splat(first));
    out.putOne(1, splat(second));
  }

  // Rebuilds the delay line from the last two inputs and outputs.
  void close(Two<T> u, Two<T> y) const {
    const SectionTaps<T>& t = record_.sectionTaps()[s_];
    T* d = record_.sectionDelay(s_);
    if constexpr (Complex<T>) {
      const T fed0 = t.b2 * u.older + t.b1 * u.newer;
      const T fed1 = t.b2 * u.newer;
      d[0] = (fed0 - t.a2 * y.older) - t.a1 * y.newer;
      d[1] = fed1 - t.a2 * y.newer;
    } else {
      // ck = -ak as the per-sample table holds them: -(a2 y) rounds otherwise than (-a2) y for a
      // caller who rounds up or down.
      const auto c = record_.sampleSections()[s_].c.values;
      const T c1 = lane<0>(c);
      const T c2 = lane<1>(c);
      const T fed0 = addInOrder(mulInOrder(t.b2, u.older), mulInOrder(t.b1, u.newer));
      const T fed1 = mulInOrder(t.b2, u.newer);
      d[0] = addInOrder(addInOrder(mulInOrder(c2, y.older), mulInOrder(c1, y.newer)), fed0);
      d[1] = addInOrder(mulInOrder(c2, y.newer), fed1);
    }
    if (record_.id == qelRecIIR64f_BiQuad_DF1_32s) record_.sectionHistory()[s_] = {u, y};
  }

  template <class D>
  void ownsIIRBiQuadNum(const D* u, T* w, Count len) const {
    ownsIIRBlockNum(u, w, len, numPairs(), kSectionOrder);
  }

  template <class Output>
  void ownsIIRBiQuadRec(const T* w, Output out, Count len) const {
    ownsIIRBlockRec(w, out, len, lookAhead(), kSectionOrder);
  }

 private:
  const Record<T>& record_;
  int s_;
};

// Here and below, u may be out.y or out.dst, and w is the numerator buffer.
template <class T, class D, class Output>
void filterSection(Section<T> section, const D* u, T* w, Output out, Count len) {
  const Count rest = len - kSectionOrder;
  const Two<T> lastInputs = twoAt<T>(u + rest);
  section.ownsIIRBiQuadNum(u, w, rest);
  section.open(twoAt<T>(u), out);
  section.ownsIIRBiQuadRec(w, out, rest);
  section.close(lastInputs, twoAt<T>(out.y + rest));
}

// A section's numerator sums for the inputs `now`, which follow those in `before`.
template <class T>
QELS_INLINE Step<T> sectionSums(const Factor<T>* b, Step<T> before, Step<T> now) {
  const auto sum = [b](Vec<T> u2, Vec<T> u1, Vec<T> u0) {
    return (b[2] * u2 + b[1] * u1) + b[0] * u0;
  };
  return perRegister(sum, slide<kStep<T> - 2>(before, now), slide<kStep<T> - 1>(before, now), now);
}

// Whole steps through two sections. The first one's outputs never leave the registers: `between`
// brings in the two before the steps, and takes away the last two.
template <class T, class Output>
void pairSteps(Section<T> first, Section<T> second, const T* w, T* between, Output out, Count len) {
  ShortRecursion<T, kSectionOrder> ofFirst(first.lookAhead(), between);
  ShortRecursion<T, kSectionOrder> ofSecond(second.lookAhead(), out.y);
  const Factor<T>* b = second.numPairs();
  for (Count i = 0; i < len; i += kStep<T>) {
    const Step<T> before = ofFirst.last();
    const Step<T> now = ofFirst.next(load<kStep<T>>(w + i));
    out.put(kSectionOrder + i, ofSecond.next(sectionSums(b, before, now)));
  }
  T last[kStep<T>];
  store(last, ofFirst.last());
  std::copy_n(last + kStep<T> - kSectionOrder, kSectionOrder, between);
}

template <class T, class D, class Output>
void filterPair(Section<T> first, Section<T> second, const D* u, T* w, Output out, Count len) {
  const Count rest = len - kSectionOrder;
  const Count left = rest % kStep<T>;
  const Count whole = rest - left;
  const Two<T> lastInputs = twoAt<T>(u + rest);
  T between[kSectionOrder + kStep<T>];
  first.ownsIIRBiQuadNum(u, w, rest);
  first.open(twoAt<T>(u), PlainOutput<T>{between});
  second.open(twoAt<T>(between), out);
  pairSteps(first, second, w, between, out, whole);

  recursionTail(w + whole, PlainOutput<T>{between}, 0, left, first.lookAhead(), kSectionOrder);
  second.ownsIIRBiQuadNum(between, w + whole, left);
  recursionTail(w, out, whole, rest, second.lookAhead(), kSectionOrder);
  first.close(lastInputs, twoAt<T>(between + left));
  second.close(twoAt<T>(between + left), twoAt<T>(out.y + rest));
}

// len > 4 * numBq. Only the last section's outputs go through `out`; the others stay in out.y.
template <class T, class D, class Output>
void filterCascadeBlock(const Record<T>& record, const D* x, Output out, Count len) {
  T* w = record.pNumBuf;
  const auto last = [&](int s, const auto* u) {
    if (s + 2 == record.numBq) return filterPair<T>({record, s}, {record, s + 1}, u, w, out, len);
    filterSection<T>({record, s}, u, w, out, len);
  };
  if (record.numBq <= 2) return last(0, x);
  const PlainOutput<T> inner{out.y};
  filterPair<T>({record, 0}, {record, 1}, x, w, inner, len);
  int s = 2;
  for (; s + 2 < record.numBq; s += 2) {
    filterPair<T>({record, s}, {record, s + 1}, out.y, w, inner, len);
  }
  last(s, out.y);
}

}  // namespace qels::iir
