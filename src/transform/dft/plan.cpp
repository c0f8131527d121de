// The size queries and Inits of the DFT. Both run layOut(), the query without memory.
#include "transform/dft/plan.hpp"

#include <bit>
#include <cmath>

#include "frame/memory/fill.hpp"
#include "qels/dft.h"
#include "transform/dft/bluestein.hpp"
#include "transform/dft/embedded_fft.hpp"
#include "transform/dft/real_split.hpp"
#include "transform/short/kernel_rows.hpp"

namespace qels {
namespace {

// The room that the reported sizes give the record.
template <class T>
constexpr Count kRecordBytes = std::same_as<T, Qel32f> ? 768 : 832;

static_assert(sizeof(DftPlan<Qel32f>) <= kRecordBytes<Qel32f>);
static_assert(sizeof(DftPlan<Qel64f>) <= kRecordBytes<Qel64f>);

constexpr Count padded(Count bytes) { return roundUp(bytes, kDftAlignment); }

// With room to align the caller's block, if there is one.
constexpr Count reported(Count bytes) { return bytes > 0 ? padded(bytes) + kDftAlignment : 0; }

constexpr bool isPowerOfTwo(int len) { return std::has_single_bit<unsigned>(len); }

// Whether the plan's tables come from a table of roots in the Init buffer.
constexpr bool hasOwnTables(int len) { return len > kLongestShortKernel && !isPowerOfTwo(len); }

template <class Data>
constexpr bool isHalved(int len) {
  return RealData<Data> && hasOwnTables(len) && len % 2 == 0;
}

template <class Data>
QelStatusCode layOutFft(DftPlan<PartOf<Data>>& plan, Layout& layout, DftSizes& sizes) {
  DftSizes fft;
  if (const auto status = measureFft<Data>(plan.len, fft)) return status;
  plan.method = DftMethod::kFft;
  plan.fftPlan = layout.take<Qel8u>(fft.plan, kDftAlignment);
  sizes.init = fft.init;
  sizes.work = fft.work;
  return qelStatusOk;
}

// The counts of the two buffers are more generous than the method needs.
template <class T>
QelStatusCode layOutBluestein(DftPlan<T>& plan, int len, Layout& layout, DftSizes& sizes) {
  using C = ComplexOf<T>;
  if (len > DftLimits<T>::maxBluestein) return qelStatusBadLength;
  const int convolutionLen = bluesteinLength(len);
  DftSizes inner;
  if (const auto status = measureDft<C>(convolutionLen, qelScaleNone, inner)) return status;
  plan.method = DftMethod::kBluestein;
  plan.bluestein = {len, convolutionLen, layout.take<C>(len, kDftAlignment),
                    layout.take<C>(convolutionLen, kDftAlignment)};
  plan.bluesteinPlan = reinterpret_cast<DftPlan<T>*>(layout.take<Qel8u>(inner.plan, kDftAlignment));
  const Count convolution = padded(inner.work + bytesOf<C>(convolutionLen) + kDftAlignment);
  sizes.init += padded(Count{2} * len) + inner.init + convolution;
  sizes.work = inner.work + convolution;
  return qelStatusOk;
}

template <class Data>
QelStatusCode layOutOwnTables(DftPlan<PartOf<Data>>& plan, Layout& layout, DftSizes& sizes) {
  using T = PartOf<Data>;
  using C = ComplexOf<T>;
  if (plan.len > DftLimits<T>::maxLen) return qelStatusBadLength;
  sizes.init = padded(bytesOf<C>(plan.len));
  int len = plan.len;
  if (isHalved<Data>(len)) {
    const Count entries = (len + 3) / 4 + (std::same_as<T, Qel64f> ? 1 : 0);
    plan.splitTable = layout.take<C>(entries, kDftAlignment);
    plan.mergeTable = layout.take<C>(entries, kDftAlignment);
    len /= 2;
    if (len <= kLongestShortKernel) return qelStatusOk;
  }
  if (const auto radices = chooseRadices<T>(len)) {
    plan.method = DftMethod::kMixed;
    sizes.work = ownsDFTGetSizeMixed(plan.mixed, *radices, len, layout);
    return qelStatusOk;
  }
  if (len > DftLimits<T>::maxPrime) return layOutBluestein(plan, len, layout, sizes);
  plan.method = DftMethod::kDirect;
  plan.directTable = takeDirectTable<C>(layout, len);
  sizes.work = bytesOf<Data>(plan.len);
  return qelStatusOk;
}

// Chooses the method of a cleared plan, and places its tables behind the record.
template <class Data>
QelStatusCode layOut(DftPlan<PartOf<Data>>& plan, int len, Layout layout, DftSizes& sizes) {
  layout.take<Qel8u>(kRecordBytes<PartOf<Data>>);
  plan.len = len;
  plan.method = DftMethod::kShort;
  DftSizes bare;
  if (len > kLongestShortKernel) {
    const auto status = isPowerOfTwo(len) ? layOutFft<Data>(plan, layout, bare)
                                          : layOutOwnTables<Data>(plan, layout, bare);
    if (status != qelStatusOk) return status;
  }
  const DftSizes whole{reported(layout.size()), reported(bare.init), reported(bare.work)};
  if (!whole.fit()) return qelStatusBadLength;
  plan.workSize = static_cast<int>(whole.work);
  sizes = whole;
  return qelStatusOk;
}

template <class T>
void setScaling(DftPlan<T>& plan, QelScaleFlag flag) {
  plan.fwdScaled = flag == qelScaleFwd || flag == qelScaleSqrt;
  plan.invScaled = flag == qelScaleInv || flag == qelScaleSqrt;
  plan.scale = flag == qelScaleSqrt ? static_cast<T>(1 / std::sqrt(static_cast<double>(plan.len)))
                                    : 1 / static_cast<T>(plan.len);
}

template <class Data>
void fillOwnTables(const DftPlan<PartOf<Data>>& plan, Qel8u* initBuf) {
  using T = PartOf<Data>;
  const bool halved = isHalved<Data>(plan.len);
  auto* const table = alignUp<ComplexOf<T>>(initBuf, kDftAlignment);
  if (halved || plan.method != DftMethod::kBluestein) ownsDFTRootTable(plan.len, table);
  const int len = halved ? plan.len / 2 : plan.len;
  if (halved) {
    const auto root = [table](Count k) { return Qel64fc{table[k].re, table[k].im}; };
    ownsDFTRealSplitTable(len, root, plan.splitTable);
    ownsDFTRealMergeTable(len, root, plan.mergeTable);
  }
  const Roots<T> roots{table, plan.len / len};
  if (plan.method == DftMethod::kMixed) {
    ownsDFTPlanMixed(plan.mixed, roots, RealData<Data> && !halved);
  } else if (plan.method == DftMethod::kDirect) {
    ownsDFTDirectTable(len, roots, plan.directTable);
  } else if (plan.method == DftMethod::kBluestein && halved) {
    // The chirp is picked from the table of the whole length, behind which the Init buffer is free.
    ownsDFTInitBluestein(plan, table, reinterpret_cast<Qel8u*>(table + plan.len));
  } else if (plan.method == DftMethod::kBluestein) {
    ownsDFTInitBluestein(plan, nullptr, initBuf);
  }
}

template <class Data>
QelStatusCode getSize(int len, QelScaleFlag flag, int* pPlanSize, int* pInitSize, int* pWorkSize) {
  if (const auto status = checkArrays(len, pPlanSize, pInitSize, pWorkSize)) return status;
  DftSizes sizes;
  const auto status = measureDft<Data>(len, flag, sizes);
  sizes.report(pPlanSize, pInitSize, pWorkSize);
  return status;
}

}  // namespace

template <class Data>
QelStatusCode measureDft(int len, QelScaleFlag flag, DftSizes& sizes) {
  sizes = {.plan = reported(kRecordBytes<PartOf<Data>>)};
  if (!isScaleFlag(flag)) return qelStatusBadScaleFlag;
  DftPlan<PartOf<Data>> scratch{};
  return layOut<Data>(scratch, len, Layout{}, sizes);
}

// The kind word is cleared first and written last, so that no transform accepts half a plan.
template <class Data>
QelStatusCode initDft(int len, QelScaleFlag flag, QelAccuracyHint hint, void* planMem,
                      Qel8u* initBuf) {
  using T = PartOf<Data>;
  if (planMem == nullptr) return qelStatusNullPointer;
  DftPlan<T>& plan = *alignUp<DftPlan<T>>(planMem, kDftAlignment);
  plan.id = 0;
  if (len < 1) return qelStatusBadLength;
  zeroElements(&plan, 1);  // holes and all
  if (!isScaleFlag(flag)) return qelStatusBadScaleFlag;
  if (hasOwnTables(len) && len <= DftLimits<T>::maxLen && initBuf == nullptr) {
    return qelStatusNullPointer;
  }
  DftSizes sizes;
  if (const auto status = layOut<Data>(plan, len, Layout(&plan), sizes)) return status;
  setScaling(plan, flag);
  if (plan.method == DftMethod::kFft) {
    if (const auto status = initFft<Data>(len, flag, hint, plan.fftPlan, initBuf)) return status;
  } else if (hasOwnTables(len)) {
    fillOwnTables<Data>(plan, initBuf);
  }
  plan.id = dftRecordId<Data>();
  return qelStatusOk;
}

template QelStatusCode measureDft<Qel32fc>(int, QelScaleFlag, DftSizes&);
template QelStatusCode measureDft<Qel64fc>(int, QelScaleFlag, DftSizes&);
template QelStatusCode measureDft<Qel32f>(int, QelScaleFlag, DftSizes&);
template QelStatusCode measureDft<Qel64f>(int, QelScaleFlag, DftSizes&);
template QelStatusCode initDft<Qel32fc>(int, QelScaleFlag, QelAccuracyHint, void*, Qel8u*);
template QelStatusCode initDft<Qel64fc>(int, QelScaleFlag, QelAccuracyHint, void*, Qel8u*);
template QelStatusCode initDft<Qel32f>(int, QelScaleFlag, QelAccuracyHint, void*, Qel8u*);
template QelStatusCode initDft<Qel64f>(int, QelScaleFlag, QelAccuracyHint, void*, Qel8u*);

}  // namespace qels

using namespace qels;

QelStatusCode qelsDFTGetSize_C_32fc(int len, QelScaleFlag flag, QelAccuracyHint /*hint*/,
                                    int* pPlanSize, int* pInitSize, int* pWorkSize) {
  return getSize<Qel32fc>(len, flag, pPlanSize, pInitSize, pWorkSize);
}
QelStatusCode qelsDFTGetSize_C_32f(int len, QelScaleFlag flag, QelAccuracyHint /*hint*/,
                                   int* pPlanSize, int* pInitSize, int* pWorkSize) {
  return getSize<Split<Qel32f>>(len, flag, pPlanSize, pInitSize, pWorkSize);
}
QelStatusCode qelsDFTGetSize_R_32f(int len, QelScaleFlag flag, QelAccuracyHint /*hint*/,
                                   int* pPlanSize, int* pInitSize, int* pWorkSize) {
  return getSize<Qel32f>(len, flag, pPlanSize, pInitSize, pWorkSize);
}
QelStatusCode qelsDFTGetSize_C_64fc(int len, QelScaleFlag flag, QelAccuracyHint /*hint*/,
                                    int* pPlanSize, int* pInitSize, int* pWorkSize) {
  return getSize<Qel64fc>(len, flag, pPlanSize, pInitSize, pWorkSize);
}
QelStatusCode qelsDFTGetSize_C_64f(int len, QelScaleFlag flag, QelAccuracyHint /*hint*/,
                                   int* pPlanSize, int* pInitSize, int* pWorkSize) {
  return getSize<Split<Qel64f>>(len, flag, pPlanSize, pInitSize, pWorkSize);
}
QelStatusCode qelsDFTGetSize_R_64f(int len, QelScaleFlag flag, QelAccuracyHint /*hint*/,
                                   int* pPlanSize, int* pInitSize, int* pWorkSize) {
  return getSize<Qel64f>(len, flag, pPlanSize, pInitSize, pWorkSize);
}

QelStatusCode qelsDFTInit_C_32fc(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                 QelsDFTPlan_C_32fc* pPlan, Qel8u* pInitBuf) {
  return initDft<Qel32fc>(len, flag, hint, pPlan, pInitBuf);
}
QelStatusCode qelsDFTInit_C_32f(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                QelsDFTPlan_C_32f* pPlan, Qel8u* pInitBuf) {
  return initDft<Split<Qel32f>>(len, flag, hint, pPlan, pInitBuf);
}
QelStatusCode qelsDFTInit_R_32f(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                QelsDFTPlan_R_32f* pPlan, Qel8u* pInitBuf) {
  return initDft<Qel32f>(len, flag, hint, pPlan, pInitBuf);
}
QelStatusCode qelsDFTInit_C_64fc(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                 QelsDFTPlan_C_64fc* pPlan, Qel8u* pInitBuf) {
  return initDft<Qel64fc>(len, flag, hint, pPlan, pInitBuf);
}
QelStatusCode qelsDFTInit_C_64f(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                QelsDFTPlan_C_64f* pPlan, Qel8u* pInitBuf) {
  return initDft<Split<Qel64f>>(len, flag, hint, pPlan, pInitBuf);
}
QelStatusCode qelsDFTInit_R_64f(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                QelsDFTPlan_R_64f* pPlan, Qel8u* pInitBuf) {
  return initDft<Qel64f>(len, flag, hint, pPlan, pInitBuf);
}
