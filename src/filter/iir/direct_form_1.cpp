/*
 * Runs biquad cascades that remember each section's last two inputs and outputs. In single
 * precision the whole signal goes through one group of sections after another, computed from that
 * history itself. In double precision the history is a second form of the state:
 * deriveTransposedDelay must first turn it into the transposed delay line, and oneWithHistory then
 * updates both.
 */
#include "filter/iir/direct_form_1.hpp"

#include <algorithm>

namespace qels::iir {
namespace {

// Sections in one loop fill each other's waits, and each still sees the same samples. More than
// three do not fit the registers, and one alone is no faster than two.
constexpr int sectionsAtOnce(int left) { return left == 4 ? 2 : std::min(left, 3); }

// The new value is built in full before it is assigned, so inputs {1, 2} and input 3 give {2, 3}.
template <class T>
QELS_INLINE void remember(SectionHistory<T>& history, T input, T output) {
  history = {{history.inputs.newer, input}, {history.outputs.newer, output}};
}

QELS_INLINE Qel32f advance(const SectionTaps<Qel32f>& t, SectionHistory<Qel32f>& h, Qel32f x) {
  const Qel32f fed = (t.b0 * x + t.b1 * h.inputs.newer) + t.b2 * h.inputs.older;
  const Qel32f y = (fed - t.a1 * h.outputs.newer) - t.a2 * h.outputs.older;
  // Must follow the sum for y, which needs the history as it was before x.
  remember(h, x, y);
  return y;
}

template <int Sections>
void ownsIIRBiQuadDF1_32f(const Qel32f* src, Qel32f* dst, Count len,
                          const SectionTaps<Qel32f>* taps, SectionHistory<Qel32f>* delay) {
  // Worked on as a local copy, so that stores to dst cannot force the history to be reloaded.
  SectionHistory<Qel32f> history[Sections];
  QELS_UNROLL
  for (int s = 0; s < Sections; ++s) history[s] = delay[s];
  for (Count i = 0; i < len; ++i) {
    Qel32f value = loadOne(src + i);
    QELS_UNROLL
    for (int s = 0; s < Sections; ++s) value = advance(taps[s], history[s], value);
    storeOne(dst + i, value);
  }
  QELS_UNROLL
  for (int s = 0; s < Sections; ++s) delay[s] = history[s];
}

}  // namespace

void filterSingleDF1(const Record<Qel32f>& record, const Qel32f* src, Qel32f* dst, Count len) {
  auto* delay = reinterpret_cast<SectionHistory<Qel32f>*>(record.pDlyLine);
  // Seven sections go as 3, 2 and 2, and a group of one occurs only in a cascade of one. Later
  // groups read what the first left in dst.
  for (int s = 0; s < record.numBq; src = dst) {
    const int sections = sectionsAtOnce(record.numBq - s);
    const auto kernel = sections == 1   ? ownsIIRBiQuadDF1_32f<1>
                        : sections == 2 ? ownsIIRBiQuadDF1_32f<2>
                                        : ownsIIRBiQuadDF1_32f<3>;
    kernel(src, dst, len, record.sectionTaps() + s, delay + s);
    s += sections;
  }
}

void deriveTransposedDelay(const Record<Qel64f>& record) {
  for (int s = 0; s < record.numBq; ++s) {
    const SectionTaps<Qel64f>& t = record.sectionTaps()[s];
    const auto [x, y] = record.sectionHistory()[s];
    Qel64f* d = record.sectionDelay(s);
    d[0] = t.b1 * x.newer + t.b2 * x.older - t.a1 * y.newer - t.a2 * y.older;
    d[1] = t.b2 * x.newer - t.a2 * y.newer;
  }
}

Vec<Qel64f> oneWithHistory(const Record<Qel64f>& record, Vec<Qel64f> x) {
  Qel64f u = lane<0>(x);
  for (int s = 0; s < record.numBq; ++s) {
    const SectionTaps<Qel64f>& t = record.sectionTaps()[s];
    Qel64f* d = record.sectionDelay(s);
    const Qel64f y = t.b0 * u + d[0];
    // The order matters: y needs the old d[0], and d[0] needs the old d[1].
    d[0] = t.b1 * u + d[1] - t.a1 * y;
    d[1] = t.b2 * u - t.a2 * y;
    remember(record.sectionHistory()[s], u, y);
    u = y;
  }
  return splat(u);
}

}  // namespace qels::iir
