// The tables of a multi-rate filter, and the kernels that read them.
//
// Input m stands at m up + upPhase on a dense axis and output k at k down + downPhase, so each
// output meets only every up-th tap: its row. Outputs k and k + 4 up have the same row, on inputs
// 4 down apart. The tables describe one such cycle, as `up` groups of four outputs. They index the
// stream, which is the delay line followed by the input.
#pragma once

#include "support/element.hpp"

namespace qels {

inline constexpr int kGroupOutputs = 4;

// As wide as a Count, so that the shape has no hole for the stack's bytes to reach a record
// through.
enum class PolyphaseLayout : Qel64s {
  kLongRows = 1,    // real taps that span a group's inputs: its four rows share one window
  kDecimating = 2,  // other real filters with up = 1
  kGeneral = 3,     // all other real filters: each row has a window of its own
  kComplexData = 4  // windows as in the general layout
};

struct PolyphaseShape {
  PolyphaseLayout layout;
  Count up, down;
  Count delayLen;    // the most inputs that reach one output
  Count rowLen;      // rows are padded with zeros to this, and reach at most one input too far
  Count headIters;   // whole cycles that cover every output that needs the delay line
  Count stagingLen;  // the inputs that fit behind the delay line; more than those cycles read
};

template <class Tap, class Sample>
struct Polyphase : PolyphaseShape {
  Tap* coefs;       // group after group
  Qel32s* windows;  // the stream index of a row's first slot; one a group where rows share it

  constexpr bool sharesWindows() const { return layout == PolyphaseLayout::kLongRows; }
  constexpr Count numWindows() const { return sharesWindows() ? up : kGroupOutputs * up; }

  // A kernel that has an output in each lane wants a group's rows interleaved, slot by slot.
  constexpr bool interleaves() const { return sharesWindows() || Complex<Sample> != Complex<Tap>; }
  constexpr Count slotStep() const { return interleaves() ? kGroupOutputs : 1; }
  constexpr Tap* row(Count k) const {
    const Count inGroup = k % kGroupOutputs;
    return coefs + (k - inGroup) * rowLen + inGroup * (interleaves() ? 1 : rowLen);
  }

  // The outputs of whole cycles. The padding may read the sample behind the last cycle's inputs.
  void filterCycles(const Sample* stream, Sample* dst, Count cycles) const;

  // `count` outputs from output `from` on, a multiple of four. Each is one running sum, and nothing
  // beyond `streamLen` samples is read.
  void filterBounded(const Sample* stream, Count streamLen, Sample* dst, Count from,
                     Count count) const;
};

}  // namespace qels
