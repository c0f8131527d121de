// The record of a two-band filter bank, in either direction: its size, Init, check and delay lines.
//
// The directions differ in their Stage, the filter of one band with its history. A Stage has
//   layOut(layout, band)    builds it, or only measures
//   offsetLineLen(offset)   the whole samples by which an offset holds back the band's source
//   isValid()
//   history                 the samples last fed to the filter
//   pastLen()               how many of those a later output can read
#pragma once

#include <algorithm>
#include <optional>

#include "support/checks.hpp"
#include "wavelet/delay_line.hpp"

namespace qels::wavelet {

inline constexpr QelRecordId qelRecWTFwd_32f = 45;
inline constexpr QelRecordId qelRecWTFwd_8u32f = 46;
inline constexpr QelRecordId qelRecWTFwd_16u32f = 48;
inline constexpr QelRecordId qelRecWTFwd_16s32f = 49;
inline constexpr QelRecordId qelRecWTInv_32f = 54;
inline constexpr QelRecordId qelRecWTInv_32f8u = 55;
inline constexpr QelRecordId qelRecWTInv_32f16u = 57;
inline constexpr QelRecordId qelRecWTInv_32f16s = 58;

// Integer samples pass through a buffer of floats in the record, a block at a time.
inline constexpr int kConversionLen = 1024;
inline constexpr Count kBandBlock = kConversionLen / 2;

// The header lies at the caller's own address. The parts start kHeaderRoom behind the next
// multiple of kRecordAlignment, each at a register boundary.
inline constexpr Count kRecordAlignment = 64;
inline constexpr Count kHeaderRoom = 48;
inline constexpr Count kBandRoom = 32;

// One band as the caller describes it. A size query has no taps.
struct BandFilter {
  const Qel32f* taps;
  Count len;
  int offset;
};

template <class Stage>
struct QelsWTBand {
  Stage* stage;
  QelsWTDelayLine* offsetLine;  // delays the source in front of the stage; null without a delay

  static QelsWTBand* layOut(Layout& layout, BandFilter filter) {
    static_assert(sizeof(QelsWTBand) <= kBandRoom);
    auto* band = reinterpret_cast<QelsWTBand*>(layout.take<Qel8u>(kBandRoom, kRegisterBytes));
    Stage* stage = Stage::layOut(layout, filter);
    const Count delay = Stage::offsetLineLen(filter.offset);
    QelsWTDelayLine* offsetLine = delay > 0 ? QelsWTDelayLine::layOut(layout, delay) : nullptr;
    if (band != nullptr) *band = {stage, offsetLine};
    return band;
  }

  bool isValid() const {
    return stage != nullptr && stage->isValid() && (offsetLine == nullptr || offsetLine->isValid());
  }

  // Passes `len` samples through the offset line without copying them: feed(samples, n) gets what
  // the line held, then the part of the source that does not stay behind in it.
  template <class Feed>
  void delayInto(const Qel32f* src, Count len, Feed feed) {
    if (offsetLine == nullptr) return feed(src, len);
    const Count delay = offsetLine->len();
    feed(offsetLine->newest(delay), std::min(delay, len));
    if (len > delay) feed(src, len - delay);
    offsetLine->append(src, len);
  }

  // The band's past in time order: the stage's history, then the offset line.
  void getPast(Qel32f* past) const {
    const Count fed = stage->pastLen();
    copyElements(stage->history->newest(fed), past, fed);
    if (offsetLine == nullptr) return;
    const Count delay = offsetLine->len();
    copyElements(offsetLine->newest(delay), past + fed, delay);
  }

  void setPast(const Qel32f* past) {
    const Count fed = stage->pastLen();
    stage->history->append(past, fed);
    if (offsetLine != nullptr) offsetLine->append(past + fed, offsetLine->len());
  }
};

// The header. It may be misaligned, so the operations work on a copy.
template <class Stage>
struct Context {
  QelRecordId id;
  Qel32u unused = 0;  // this and alsoUnused, so that every byte is a field's
  QelsWTBand<Stage>* low;
  QelsWTBand<Stage>* high;
  Qel32f* conversion;  // null in the records for floats
  int conversionLen;
  Qel32u alsoUnused = 0;

  static QelStatusCode getSize(QelDataKind kind, BandFilter low, BandFilter high, int* pSize) {
    if (pSize == nullptr) return qelStatusNullPointer;
    const bool converts = kind == qelKind8u || kind == qelKind16u || kind == qelKind16s;
    if (!converts && kind != qelKind32f) return qelStatusBadDataKind;
    const auto [status, size] = measure(low, high, converts);
    storeInt(pSize, size);
    return status;
  }

  // A refused Init leaves a header without bands, which no operation accepts.
  static QelStatusCode init(QelRecordId id, void* pState, BandFilter low, BandFilter high) {
    static_assert(sizeof(Context) <= kHeaderRoom);
    static_assert(std::has_unique_object_representations_v<Context>);
    if (anyNull(pState, low.taps, high.taps)) return qelStatusNullPointer;
    const bool converts = id != qelRecWTFwd_32f && id != qelRecWTInv_32f;
    const QelStatusCode status = measure(low, high, converts).status;
    Layout layout(alignUp<Qel8u>(pState, kRecordAlignment));
    Context context{};
    context.id = id;
    if (status == qelStatusOk) context.layOutBands(layout, low, high);
    if (converts) {
      context.conversion = layout.take<Qel32f>(kConversionLen, kRegisterBytes);
      context.conversionLen = kConversionLen;
    }
    storeAs<Context>(pState, context);
    return status;
  }

  // The header of a sound record of this kind. Of another kind only the kind word is read.
  static std::optional<Context> open(QelRecordId id, const void* pState) {
    if (loadAs<QelRecordId>(pState) != id) return std::nullopt;
    const auto context = loadAs<Context>(pState);
    if (!context.isValid()) return std::nullopt;
    return context;
  }

  static QelStatusCode getDlyLine(QelRecordId id, const void* pState, Qel32f* pLow, Qel32f* pHigh) {
    return withBands(id, pState, pLow, pHigh, [](auto* band, auto* past) { band->getPast(past); });
  }

  static QelStatusCode setDlyLine(QelRecordId id, void* pState, const Qel32f* pLow,
                                  const Qel32f* pHigh) {
    return withBands(id, pState, pLow, pHigh, [](auto* band, auto* past) { band->setPast(past); });
  }

 private:
  struct Measure {
    QelStatusCode status;
    Count size;  // without the bands if they are refused
  };

  static Measure measure(BandFilter low, BandFilter high, bool converts) {
    const Count bare = kRecordAlignment + (converts ? bytesOf<Qel32f>(kConversionLen) : 0);
    if (low.len < 1 || high.len < 1) return {qelStatusBadLength, bare};
    if (low.offset < -1 || high.offset < -1) return {qelStatusBadWTOffset, bare};
    Layout layout;
    Context{}.layOutBands(layout, low, high);
    const Count size = bare + roundUp(layout.size(), kRecordAlignment);
    return fitsInt(size) ? Measure{qelStatusOk, size} : Measure{qelStatusBadLength, bare};
  }

  void layOutBands(Layout& layout, BandFilter lowFilter, BandFilter highFilter) {
    layout.take<Qel8u>(kHeaderRoom);
    low = QelsWTBand<Stage>::layOut(layout, lowFilter);
    high = QelsWTBand<Stage>::layOut(layout, highFilter);
  }

  bool isValid() const {
    return !anyNull(low, high) && low->isValid() && high->isValid() && conversionLen >= 0 &&
           (conversion != nullptr) == (conversionLen > 0);
  }

  // Here the record is checked before the arrays, and an empty past still needs its array.
  template <class Sample, class Exchange>
  static QelStatusCode withBands(QelRecordId id, const void* pState, Sample* pLow, Sample* pHigh,
                                 Exchange exchange) {
    if (pState == nullptr) return qelStatusNullPointer;
    const auto context = open(id, pState);
    if (!context) return qelStatusWrongRecord;
    if (anyNull(pLow, pHigh)) return qelStatusNullPointer;
    exchange(context->low, pLow);
    exchange(context->high, pHigh);
    return qelStatusOk;
  }
};

}  // namespace qels::wavelet
