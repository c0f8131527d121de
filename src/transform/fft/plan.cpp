// Size queries and Inits of the six kinds of plan in single and double precision.
#include "transform/fft/plan.hpp"

#include <cmath>

#include "frame/memory/fill.hpp"
#include "qels/fft.h"
#include "support/checks.hpp"
#include "transform/fft/table_builders.hpp"

namespace qels::fft {
namespace {

// The order of the complex transform that does the work.
template <class Data>
constexpr int complexOrder(int order) {
  // A real transform of 2^order samples runs as a complex one of half as many points, so a real
  // plan of order 10 uses complex tables of order 9.
  return RealData<Data> ? order - 1 : order;
}

// Real plans reach one order further, since their complex transform is one order shorter.
template <class Data>
constexpr int kHighestOrder = Orders<PartOf<Data>>::highest + (RealData<Data> ? 1 : 0);

template <class Data>
constexpr bool hasComplexTables(int order) {
  return complexOrder<Data>(order) > Orders<PartOf<Data>>::lastStraight;
}

// Real and complex tables have separate thresholds, so layOut, sizesOf and init test the two
// conditions independently.
template <class Data>
constexpr bool hasRealTables(int order) {
  return RealData<Data> && order > Orders<PartOf<Data>>::lastStraightReal;
}

// One thing at a time: a leaf row, a tile of columns, or two tiles to reorder.
template <class T>
constexpr Count workBytes(int order) {
  // The steps take turns in one buffer, so the largest need counts, not the sum. The loop follows
  // the same chain of row orders as ownsFFTRows.
  Count points = order >= Orders<T>::firstTiled ? 2 * kTileLength : 0;
  for (; order > Orders<T>::lastInCache; order = matrixOf<T>(order).rowOrder) {
    points = std::max(points, matrixOf<T>(order).tileLength());
  }
  // By now `order` is that of the leaf row, so this is a leaf's length and not the whole
  // transform's.
  return bytesOf<ComplexOf<T>>(std::max(points, lengthOf(order)));
}

// Places the tables of the plan's order behind its header, and returns the size of all together.
template <class Data, class T>
constexpr Count layOut(FftPlan<T>& plan, Layout layout) {
  // everyPlanFits calls this on an empty Layout to measure, and init on the real block to set the
  // pointers. The order of the takes decides where each table lies.
  const int order = plan.order;
  const auto factors = [&](Count count) {
    return layout.take<Planar<T>>(count / kLanes<T>, kFftAlignment);
  };
  layout.take<FftPlan<T>>(1);
  if (hasComplexTables<Data>(order)) {
    const int top = complexOrder<Data>(order);
    plan.workSize = static_cast<Qel32s>(workBytes<T>(top));
    plan.bitRev = layout.take<Qel32s>(top >= Orders<T>::firstTiled ? blockedTableLength(top)
                                                                   : bitRevTableLength(top));
    plan.twiddles = factors(lengthOf(leafOrder<T>(top)));
    if (top > Orders<T>::lastInCache) {
      const int row = matrixOf<T>(top).rowOrder;
      // Only two levels get a table, so the rows of level 1 must fit the cache even at the highest
      // order.
      if (row > Orders<T>::lastInCache) plan.levelTwiddles[1] = factors(lengthOf(row) / 2);
      // For each tile columnPasses uses up half the tile's points less its width. With 256 points
      // and width 16, the radix-4 pass from span 16 takes 3 * 16 = 48 and the last column pass 64,
      // so 112, which is 128 - 16. Over all tiles that stays below half the transform's length.
      plan.levelTwiddles[0] = factors(lengthOf(top) / 2);
    }
  }
  if (hasRealTables<Data>(order)) {
    plan.realForward = factors(realTableLength<T>(order));
    plan.realInverse = factors(realTableLength<T>(order));
  }
  return layout.size();
}

// Other families add to the sizes, so they are fixed formulas, a little above the layout.

struct Sizes {
  Count plan, init, work;
};

constexpr Count kPlanWithoutTables = 208;
constexpr Count kPlanBeforeTables = 256;
constexpr Count kSwapTableRoom = 4160;

constexpr Count aligned(Count bytes) { return roundUp(bytes, kFftAlignment); }

template <class T>
constexpr Count complexTableBytes(int order) {
  // The reordering table depends on the whole transform's order, so it is counted before the loop
  // lowers `order` to the leaf row's.
  Count bytes = order >= Orders<T>::firstTiled
                    ? bytesOf<Qel32s>(lengthOf(order) / kTileLength) + kSwapTableRoom
                    : aligned(bytesOf<Qel32s>(bitRevTableLength(order)));
  for (; order > Orders<T>::lastInCache; order = matrixOf<T>(order).rowOrder) {
    bytes += bytesOf<ComplexOf<T>>(lengthOf(order) / 2);
  }
  return bytes + aligned(bytesOf<ComplexOf<T>>(lengthOf(order) + 1));
}

template <class Data, class T = PartOf<Data>>
constexpr Sizes sizesOf(int order) {
  // Plans without tables need neither an init buffer nor a work buffer, so both are reported as 0.
  if (!hasComplexTables<Data>(order) && !hasRealTables<Data>(order)) {
    return {kPlanWithoutTables, 0, 0};
  }
  Sizes sizes{kPlanBeforeTables, 0, 0};
  if (hasComplexTables<Data>(order)) {
    sizes.plan += complexTableBytes<T>(complexOrder<Data>(order));
    // The plan's own workSize holds the bare need. The reported size adds room for alignment.
    sizes.work = workBytes<T>(complexOrder<Data>(order)) + kFftAlignment;
  }
  if (hasRealTables<Data>(order)) {
    sizes.plan += 2 * aligned(bytesOf<ComplexOf<T>>(realTableLength<T>(order)));
  }
  // The same test as buildsSines in init, which aligns the buffer itself and so needs the extra
  // kFftAlignment. The two must change together.
  if (order > kStaticSineOrder) {
    sizes.init = aligned(bytesOf<T>(sineTableLength(order))) + kFftAlignment;
  }
  return sizes;
}

// Tries each order at compile time, so a change to layOut that outgrows the formulas stops the
// build at getSize's assertion.
template <class Data>
constexpr bool everyPlanFits() {
  for (int order = 0; order <= kHighestOrder<Data>; ++order) {
    FftPlan<PartOf<Data>> plan{};
    plan.order = order;
    // init may skip up to kFftAlignment - 1 bytes to align the header, so the worst start is
    // counted.
    const Count needed = layOut<Data>(plan, Layout()) + kFftAlignment - 1;
    const Count reported = sizesOf<Data>(order).plan;
    if (needed > reported || !fitsInt(reported)) return false;
  }
  return true;
}

template <class Data>
QelStatusCode getSize(int order, QelScaleFlag flag, int* pPlanSize, int* pInitBufSize,
                      int* pBufSize) {
  static_assert(everyPlanFits<Data>());
  // The cast turns a negative order into a huge value, so -1 fails here too. An order too high for
  // this kind alone is refused only after the pointers and the flag. Nothing is stored until all
  // the checks have passed.
  if (static_cast<unsigned>(order) > kHighestOrderOfAnyKind) return qelStatusBadOrder;
  if (anyNull(pPlanSize, pInitBufSize, pBufSize)) return qelStatusNullPointer;
  if (!isScaleFlag(flag)) return qelStatusBadScaleFlag;
  if (order > kHighestOrder<Data>) return qelStatusBadOrder;
  const Sizes sizes = sizesOf<Data>(order);
  storeInt(pPlanSize, sizes.plan);
  storeInt(pInitBufSize, sizes.init);
  storeInt(pBufSize, sizes.work);
  return qelStatusOk;
}

template <class T>
void setScale(FftPlan<T>& plan, QelScaleFlag flag) {
  // The length is the plan's own, not the halved complex one. For order 10 a one-way flag gives
  // 1/1024, and the square-root flag gives 1/32 in both directions, which multiply to 1/1024.
  const auto len = static_cast<Qel64f>(lengthOf(plan.order));
  plan.forwardScaled = flag == qelScaleFwd || flag == qelScaleSqrt;
  plan.inverseScaled = flag == qelScaleInv || flag == qelScaleSqrt;
  if (flag != qelScaleNone) {
    plan.scale = static_cast<T>(1 / (flag == qelScaleSqrt ? std::sqrt(len) : len));
  }
}

template <class T>
void buildComplexTables(const FftPlan<T>& plan, int order, QuarterWave<T> wave) {
  // This choice must match layOut's, which sized bitRev by the same test. Points are reordered
  // once for the whole transform, so the table is for the full order.
  if (order >= Orders<T>::firstTiled) {
    ownsFFTBitRevTableBlocked(order, plan.bitRev);
  } else {
    ownsFFTBitRevTable(order, plan.bitRev);
  }
  // Level 0 is the full length and level 1 its rows, as ownsFFTRows counts them. The loop leaves
  // `order` at the leaf row's, which the twiddle table needs.
  for (int level = 0; order > Orders<T>::lastInCache; ++level) {
    ownsFFTLevelTable(order, wave, plan.levelTwiddles[level]);
    order = matrixOf<T>(order).rowOrder;
  }
  ownsFFTTwiddleTable(order, wave, plan.twiddles);
}

// The kind word comes last, so that no transform accepts a block whose Init has failed.
template <class Data, class Plan>
QelStatusCode init(Plan** ppPlan, int order, QelScaleFlag flag, QelAccuracyHint hint,
                   Qel8u* pPlanMem, Qel8u* pInitBuf) {
  using T = PartOf<Data>;
  if (ppPlan == nullptr) return qelStatusNullPointer;
  if (order < 0 || order > kHighestOrder<Data>) return qelStatusBadOrder;
  if (pPlanMem == nullptr) return qelStatusNullPointer;

  // The header may start past pPlanMem, so callers must use the pointer stored in ppPlan. The plan
  // holds its tables by address, so a byte copy elsewhere would still refer to this block.
  FftPlan<T>& plan = *alignUp<FftPlan<T>>(pPlanMem, kFftAlignment);
  // Wipes the kind word of an earlier plan, and leaves null the pointers to tables this order
  // lacks. The returns above leave the block untouched.
  zeroElements(&plan, 1);
  plan.order = order;
  plan.hint = hint;
  if (!isScaleFlag(flag)) return qelStatusBadScaleFlag;
  setScale(plan, flag);

  const bool buildsSines = order > kStaticSineOrder;
  // Smaller orders accept a null init buffer, in step with the 0 bytes reported for them.
  if (buildsSines && pInitBuf == nullptr) return qelStatusNullPointer;
  const QuarterWave<T> wave = buildsSines
                                  ? ownsFFTSineTable(order, alignUp<T>(pInitBuf, kFftAlignment))
                                  : staticSineTable<T>();
  // Sets the pointers the builders below write through, so it must come before them.
  layOut<Data>(plan, Layout(&plan));
  if (hasComplexTables<Data>(order)) buildComplexTables(plan, complexOrder<Data>(order), wave);
  if (hasRealTables<Data>(order)) {
    ownsFFTRealTables(order, wave, plan.realForward, plan.realInverse);
  }

  plan.id = kFftKind<Data>;
  storeOne(ppPlan, reinterpret_cast<Plan*>(&plan));
  return qelStatusOk;
}

}  // namespace
}  // namespace qels::fft

using namespace qels;

// The hint does not affect the sizes. Init only stores it in the plan.
QelStatusCode qelsFFTGetSize_C_32fc(int order, QelScaleFlag flag, QelAccuracyHint /*hint*/,
                                    int* pPlanSize, int* pInitBufSize, int* pBufSize) {
  return fft::getSize<Qel32fc>(order, flag, pPlanSize, pInitBufSize, pBufSize);
}
QelStatusCode qelsFFTGetSize_C_64fc(int order, QelScaleFlag flag, QelAccuracyHint /*hint*/,
                                    int* pPlanSize, int* pInitBufSize, int* pBufSize) {
  return fft::getSize<Qel64fc>(order, flag, pPlanSize, pInitBufSize, pBufSize);
}
QelStatusCode qelsFFTGetSize_C_32f(int order, QelScaleFlag flag, QelAccuracyHint /*hint*/,
                                   int* pPlanSize, int* pInitBufSize, int* pBufSize) {
  return fft::getSize<Split<Qel32f>>(order, flag, pPlanSize, pInitBufSize, pBufSize);
}
QelStatusCode qelsFFTGetSize_C_64f(int order, QelScaleFlag flag, QelAccuracyHint /*hint*/,
                                   int* pPlanSize, int* pInitBufSize, int* pBufSize) {
  return fft::getSize<Split<Qel64f>>(order, flag, pPlanSize, pInitBufSize, pBufSize);
}
QelStatusCode qelsFFTGetSize_R_32f(int order, QelScaleFlag flag, QelAccuracyHint /*hint*/,
                                   int* pPlanSize, int* pInitBufSize, int* pBufSize) {
  return fft::getSize<Qel32f>(order, flag, pPlanSize, pInitBufSize, pBufSize);
}
QelStatusCode qelsFFTGetSize_R_64f(int order, QelScaleFlag flag, QelAccuracyHint /*hint*/,
                                   int* pPlanSize, int* pInitBufSize, int* pBufSize) {
  return fft::getSize<Qel64f>(order, flag, pPlanSize, pInitBufSize, pBufSize);
}

QelStatusCode qelsFFTInit_C_32fc(QelsFFTPlan_C_32fc** ppPlan, int order, QelScaleFlag flag,
                                 QelAccuracyHint hint, Qel8u* pPlanMem, Qel8u* pInitBuf) {
  return fft::init<Qel32fc>(ppPlan, order, flag, hint, pPlanMem, pInitBuf);
}
QelStatusCode qelsFFTInit_C_64fc(QelsFFTPlan_C_64fc** ppPlan, int order, QelScaleFlag flag,
                                 QelAccuracyHint hint, Qel8u* pPlanMem, Qel8u* pInitBuf) {
  return fft::init<Qel64fc>(ppPlan, order, flag, hint, pPlanMem, pInitBuf);
}
QelStatusCode qelsFFTInit_C_32f(QelsFFTPlan_C_32f** ppPlan, int order, QelScaleFlag flag,
                                QelAccuracyHint hint, Qel8u* pPlanMem, Qel8u* pInitBuf) {
  return fft::init<Split<Qel32f>>(ppPlan, order, flag, hint, pPlanMem, pInitBuf);
}
QelStatusCode qelsFFTInit_C_64f(QelsFFTPlan_C_64f** ppPlan, int order, QelScaleFlag flag,
                                QelAccuracyHint hint, Qel8u* pPlanMem, Qel8u* pInitBuf) {
  return fft::init<Split<Qel64f>>(ppPlan, order, flag, hint, pPlanMem, pInitBuf);
}
// For real plans `order` counts real samples.
QelStatusCode qelsFFTInit_R_32f(QelsFFTPlan_R_32f** ppPlan, int order, QelScaleFlag flag,
                                QelAccuracyHint hint, Qel8u* pPlanMem, Qel8u* pInitBuf) {
  return fft::init<Qel32f>(ppPlan, order, flag, hint, pPlanMem, pInitBuf);
}
QelStatusCode qelsFFTInit_R_64f(QelsFFTPlan_R_64f** ppPlan, int order, QelScaleFlag flag,
                                QelAccuracyHint hint, Qel8u* pPlanMem, Qel8u* pInitBuf) {
  return fft::init<Qel64f>(ppPlan, order, flag, hint, pPlanMem, pInitBuf);
}
