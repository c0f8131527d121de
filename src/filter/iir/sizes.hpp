// The size that is reported for a record, and the layout that Init fits into it.
// n is the order or the number of sections.
#pragma once

#include "filter/iir/state.hpp"
#include "support/checks.hpp"

namespace qels::iir {

inline constexpr Count kRecordAlignment = 32;

template <class T, Form form>
inline constexpr Count kHeaderBytes = kIsDoubleDF1<T, form>      ? 96
                                      : std::same_as<T, Qel32f>  ? 512
                                      : std::same_as<T, Qel64fc> ? 1648
                                                                 : 896;

// The taps and the delay line each fill a multiple of this.
template <class T>
inline constexpr Count kRegionAlignment = std::same_as<T, Qel32fc> ? 32 : kRegisterBytes;

template <class T, class D>
inline constexpr Count kWorkAreas = std::same_as<T, D> ? 1 : 2;

constexpr Count tapsLen(Form form, Count n) { return form == Form::kArbitrary ? 2 * n + 1 : 5 * n; }

// Callers may have these figures built in, so they stay as they are, unused room included.
template <class T, class D, Form form>
constexpr Count reportedSize(Count n) {
  const auto region = [](Count len) { return roundUp(bytesOf<T>(len), kRegionAlignment<T>); };
  const Count front = kHeaderBytes<T, form> + region(tapsLen(form, n));
  const Count work = bytesOf<T>(kWorkAreas<T, D> * kBlockLen);
  if constexpr (form == Form::kArbitrary) {
    const Count common = front + region(n + 1) + work;
    if constexpr (std::same_as<T, Qel32f>) return common + 32 * n + 168;
    if constexpr (std::same_as<T, Qel32fc>) return common + 128 * n + 432;
    if constexpr (std::same_as<T, Qel64f>) return common + 48 * n + 176;
    return common + 224 * n + bytesOf<T>(n * kWorkAreas<T, D>) + 224;
  } else if constexpr (form == Form::kBiQuad) {
    const Count common = front + region(2 * n) + work;
    if constexpr (std::same_as<T, Qel32f>) return common + 160 * n + 104;
    if constexpr (std::same_as<T, Qel32fc>) return common + 1184 * n + 128;
    if constexpr (std::same_as<T, Qel64f>) return common + 256 * n + 64;
    return common + 1024 * n + 64;
  } else {
    return kIsSingleDF1<T, form> ? front + 16 * n + 64 : front + work + 304 * n + 64;
  }
}

// The checks of a size query and of its Init, behind those of their pointers.
constexpr QelStatusCode checkSize(int n, Count size) {
  if (n < 1) return qelStatusBadFilterOrder;
  return fitsInt(size) ? qelStatusOk : qelStatusPlanTooLarge;
}

inline QelStatusCode reportSize(int n, Count size, int* pBufferSize) {
  if (anyNull(pBufferSize)) return qelStatusNullPointer;
  if (const auto status = checkSize(n, size)) return status;
  storeInt(pBufferSize, size);
  return qelStatusOk;
}

template <class T>
constexpr void layOutArbitraryTables(Record<T>& record, Layout& layout, Count n) {
  record.pNumPairs = layout.take<Factor<T>>(n + 1, kRegionAlignment<T>);
  record.pLookAhead = layout.take<Row<T>>(n + kImpulseRows<T>);
  if constexpr (Complex<T>) {
    record.pPerSample = layout.take<SampleTable<T>>(1);
    layout.take<typename SampleTable<T>::Group>(roundUp(n, kLanes<T>) / kLanes<T>);
  }
}

template <class T>
constexpr void layOutSectionTables(Record<T>& record, Layout& layout, Count n) {
  record.pNumPairs = layout.take<Factor<T>>((kSectionOrder + 1) * n, kRegionAlignment<T>);
  record.pLookAhead = layout.take<Row<T>>(n * (kSectionOrder + kImpulseRows<T>));
  record.pPerSample = layout.take<SampleSection<T>>(n);
}

template <class T, class D, Form form>
constexpr Record<T> layOut(Layout& layout, int n) {
  static_assert(sizeof(Record<T>) <= kHeaderBytes<T, form>);
  static_assert(std::has_unique_object_representations_v<Record<T>>);
  constexpr bool kArbitrary = form == Form::kArbitrary;
  Record<T> record{};
  record.id = kIds<T, D>.of(form);
  record.order = kArbitrary ? n : kIsSingleDF1<T, form> ? 4 * n : 2 * n;
  record.numBq = kArbitrary ? 0 : n;

  layout.take<Qel8u>(kHeaderBytes<T, form>);
  record.pTaps = layout.take<T>(tapsLen(form, n));
  record.pDlyLine = layout.take<T>(record.order + (kArbitrary ? 1 : 0), kRegionAlignment<T>);
  if constexpr (kIsSingleDF1<T, form>) return record;
  if constexpr (kIsDoubleDF1<T, form>) record.pExtra = layout.take<T>(2 * record.order);

  if constexpr (kArbitrary) {
    layOutArbitraryTables(record, layout, n);
  } else {
    layOutSectionTables(record, layout, n);
  }
  record.pNumBuf = layout.take<T>(kBlockLen, kRegisterBytes);
  if constexpr (kWorkAreas<T, D> == 2) record.pOutBuf = layout.take<T>(kBlockLen);
  return record;
}

// Both sides repeat their pattern of rounding every four steps of n, so a few cases prove all.
template <class T, class D, Form form>
constexpr bool layoutFits() {
  for (const int n : {1, 2, 3, 4, 1'000'000}) {
    Layout layout;
    layOut<T, D, form>(layout, n);
    if (layout.size() + kRecordAlignment - 1 > reportedSize<T, D, form>(n)) return false;
  }
  return true;
}

}  // namespace qels::iir
