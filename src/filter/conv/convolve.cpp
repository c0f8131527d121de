// Linear convolution: all of it, by either method, or a stretch of it directly.
#include "qels/convolve.h"

#include "filter/conv/algorithm_word.hpp"
#include "filter/conv/fft_convolve.hpp"
#include "filter/conv/outputs.hpp"
#include "filter/conv/sliding_dot.hpp"
#include "filter/fir/products.hpp"

namespace qels {
namespace {

// The automatic choice takes the FFT from these lengths on, when both are reached.
constexpr Count kFftFromOutputs = 512;
constexpr Count kFftFromTaps = 64;

struct Lengths {
  Count taps, signal;  // the shorter and the longer

  constexpr Lengths(Count a, Count b) : taps(std::min(a, b)), signal(std::max(a, b)) {}

  constexpr Count outputs() const { return taps + signal - 1; }

  constexpr bool usesFft(AlgorithmWord word) const {
    return word.choosesFft(outputs() >= kFftFromOutputs && taps >= kFftFromTaps);
  }
};

// An order that the FFT refuses is told before a result that is too long.
template <class T>
QelStatusCode checkLimits(Lengths lengths, const FftWorkspace<T>& fft) {
  if (const auto status = fft.status()) return status;
  return fitsInt(lengths.outputs()) ? qelStatusOk : qelStatusBadLength;
}

template <class T>
QelStatusCode getBufferSize(Lengths lengths, AlgorithmWord word, int* pBufferSize) {
  if (lengths.usesFft(word)) {
    const auto fft = pairWorkspace<T>(lengths.taps, lengths.signal);
    if (const auto status = checkLimits(lengths, fft)) return status;
    return fft.reportSize(pBufferSize);
  }
  if (!fitsInt(lengths.outputs())) return qelStatusBadLength;
  storeOne(pBufferSize, kTokenBufferSize);
  return qelStatusOk;
}

// dst[i] = sample first + i of the full convolution, which has all `count` of them.
template <class T>
void ownsConvolveStretch(const T* a, Count aLen, const T* b, Count bLen, Count first, T* dst,
                         Count count) {
  if (aLen > bLen) {
    std::swap(a, b);
    std::swap(aLen, bLen);
  }
  SlidingDot<Sliding::kConvolution, T>(a, aLen, b, bLen).write(first - (aLen - 1), dst, count);
}

// The full convolution of `signal` with the shorter `taps`: y[n] is one running sum from +0 that
// adds the products signal[n - j] * taps[j] of the taps that meet the signal there, in increasing
// j, `Group` at a time. A group is the taps from a multiple of `Group` up to the next; its products
// are summed first and then added, in one step, and those of a whole group of four pairwise.
//
// Outputs lie across the lanes. A block takes the whole groups that all its outputs have in
// registers, and before and after them, output by output, the groups that it does not share.
template <class T, int Group>
class TapsInOrder {
 public:
  TapsInOrder(const T* taps, Count tapsLen, const T* signal, Count signalLen)
      : taps_(taps), tapsLen_(tapsLen), signal_(signal), signalLen_(signalLen) {}

  // dst[n] = y[n] for n from `first` to the end.
  void write(T* dst, Count first = 0) const {
    const Count count = signalLen_ + tapsLen_ - 1;
    Count n = writeBlocks<kBlock>(dst, first, count);
    n = writeBlocks<kLanes<T>>(dst, n, count);
    for (; n < count; ++n) storeOne(dst + n, addGroups(n, T{0}, firstTap(n), endOfTaps(n)));
  }

 private:
  static constexpr int kBlock = 8 * kLanes<T>;

  Count firstTap(Count n) const { return std::max<Count>(0, n - (signalLen_ - 1)); }
  Count endOfTaps(Count n) const { return std::min(tapsLen_, n + 1); }

  T product(Count n, Count j) const { return loadOne(signal_ + (n - j)) * loadOne(taps_ + j); }

  // sum + each group of the taps from `begin` to `end`, which end groups or the output's taps.
  T addGroups(Count n, T sum, Count begin, Count end) const {
    for (Count j = begin; j < end;) {
      const Count groupEnd = std::min(j - j % Group + Group, end);
      T group = product(n, j);
      if (Group == 4 && groupEnd - j == 4) {
        group = (group + product(n, j + 1)) + (product(n, j + 2) + product(n, j + 3));
      } else {
        for (Count k = j + 1; k < groupEnd; ++k) group = group + product(n, k);
      }
      sum = sum + group;
      j = groupEnd;
    }
    return sum;
  }

  template <int Taps>
  QELS_INLINE std::array<Vec<T>, Taps> tapsFrom(Count j) const {
    return splatEach<Taps, kLanes<T>>(taps_ + j);
  }

  // A group that the taps end short, and so all the block's outputs alike.
  template <int N, int Taps = Group - 1>
  QELS_INLINE void addShortGroup(Vec<T, N>& sums, const T* x, Count j, Count taps) const {
    if constexpr (Taps > 0) {
      if (taps == Taps) return addTurn<-1>(sums, x, tapsFrom<Taps>(j));
      addShortGroup<N, Taps - 1>(sums, x, j, taps);
    }
  }

  template <int N>
  Count writeBlocks(T* dst, Count n, Count count) const {
    for (; n <= count - N; n += N) {
      // The groups that all N outputs have alike: whole ones, and a short last one where the taps
      // end before the first output's do.
      const Count first = firstTap(n + N - 1);
      const Count begin = first == 0 ? 0 : roundUp(first, Count{Group});
      const bool hasAllTaps = endOfTaps(n) == tapsLen_;
      const Count end = hasAllTaps ? tapsLen_ : endOfTaps(n) - endOfTaps(n) % Group;
      if (begin >= end) {
        for (Count at = n; at < n + N; ++at) {
          storeOne(dst + at, addGroups(at, T{0}, firstTap(at), endOfTaps(at)));
        }
        continue;
      }
      Vec<T, N> sums{};
      if (firstTap(n) < begin) {
        for (Count at = n; at < n + N; ++at) {
          storeOne(dst + at, addGroups(at, T{0}, firstTap(at), begin));
        }
        sums = load<N>(dst + n);
      }
      const T* x = signal_ + n - begin;
      Count j = begin;
      for (; j <= end - Group; j += Group, x -= Group) {
        // The next group loads most of these samples again. A compiler that sees it keeps them
        // all, and spills the sums.
        asm("" : "+r"(x));
        addTurn<-1>(sums, x, tapsFrom<Group>(j));
      }
      addShortGroup<N>(sums, x, j, end - j);
      store(dst + n, sums);
      if (!hasAllTaps && endOfTaps(n + N - 1) > end) {
        for (Count at = n; at < n + N; ++at) {
          storeOne(dst + at, addGroups(at, loadOne(dst + at), end, endOfTaps(at)));
        }
      }
    }
    return n;
  }

  const T* taps_;
  Count tapsLen_;
  const T* signal_;
  Count signalLen_;
};

// The automatic method walks a long signal in chunks of this many samples.
constexpr Count kChunk = 4096;
// Below this many samples of the longer signal, or a chunk of it, the taps go one at a time.
constexpr Count kGroupsFrom = 8;

// Groups of four taps where the signal is long enough and the destination aligned to its
// elements, else one tap at a time. How chunks share an output is free, but the last outputs
// come from the last chunk alone, and from a short one tap by tap.
template <class T>
void ownsConvolveDirect(const T* signal, Count signalLen, const T* taps, Count tapsLen, T* dst,
                        bool inChunks) {
  const bool isAligned = reinterpret_cast<std::uintptr_t>(dst) % sizeof(T) == 0;
  if (signalLen < kGroupsFrom || !isAligned) {
    return TapsInOrder<T, 1>(taps, tapsLen, signal, signalLen).write(dst);
  }
  TapsInOrder<T, 4>(taps, tapsLen, signal, signalLen).write(dst);
  const Count lastChunk = signalLen % kChunk;
  if (inChunks && lastChunk > 0 && lastChunk < kGroupsFrom) {
    TapsInOrder<T, 1>(taps, tapsLen, signal, signalLen)
        .write(dst, signalLen + tapsLen - 1 - lastChunk);
  }
}

template <class T>
QelStatusCode convolve(const T* pSrc1, int src1Len, const T* pSrc2, int src2Len, T* pDst,
                       int algType, Qel8u* pBuffer) {
  const AlgorithmWord word(algType);
  const Lengths lengths(src1Len, src2Len);
  if (const auto status = word.check(lengths.taps, pSrc1, pSrc2, pDst, pBuffer)) return status;
  const T* taps = src1Len < src2Len ? pSrc1 : pSrc2;
  const T* signal = src1Len < src2Len ? pSrc2 : pSrc1;

  if (lengths.usesFft(word)) {
    auto fft = pairWorkspace<T>(lengths.taps, lengths.signal);
    if (const auto status = checkLimits(lengths, fft)) return status;
    if (const auto status = fft.build(pBuffer)) return status;
    convolveByFft(taps, lengths.taps, signal, lengths.signal, pDst, fft);
    return qelStatusOk;
  }
  if (!fitsInt(lengths.outputs())) return qelStatusBadLength;
  ownsConvolveDirect(signal, lengths.signal, taps, lengths.taps, pDst,
                     word.method() == qelMethodAuto && lengths.signal >= kChunk);
  return qelStatusOk;
}

// Biased convolution.

struct BiasedShape {
  int src1Len, src2Len, dstLen, bias;
  bool operator==(const BiasedShape&) const = default;
};

void convolveBiased(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, BiasedShape shape) {
  const OutputWindow window(shape.bias, shape.dstLen, Count{shape.src1Len} + shape.src2Len - 1);
  Qel32f* dst = window.zeroOutside(pDst);
  if (window.count == 0) return;
  ownsConvolveStretch(pSrc1, shape.src1Len, pSrc2 - Count{shape.bias}, shape.src2Len, window.first,
                      dst, window.count);
}

// Equal lengths without a bias, a multiple of four up to this, go four outputs at a time.
constexpr int kLongestEqual = 160;

constexpr bool isEqualInBlocks(BiasedShape shape) {
  return shape.src1Len == shape.src2Len && shape.dstLen == shape.src1Len && shape.bias == 0 &&
         shape.src1Len % 4 == 0 && shape.src1Len <= kLongestEqual;
}

// Copy j of the second signal, shifted by j: a group of four taps meets four outputs in one aligned
// load of each.
using ShiftedCopies = Qel32f[kLanes<Qel32f>][kLongestEqual];

QELS_INLINE Vec<Qel32f> groupOfFour(const Vec<Qel32f>* taps, const ShiftedCopies& shifted, int at) {
  return (taps[0] * loadAligned(shifted[0] + at) + taps[1] * loadAligned(shifted[1] + at)) +
         (taps[2] * loadAligned(shifted[2] + at) + taps[3] * loadAligned(shifted[3] + at));
}

// pDst[n] = the sum of pSrc1[k] * pSrc2[n - k] over k <= n, for n < len, a multiple of 4 up to
// 160. Each tap stands four times over, and a block of four outputs takes its own group of four
// taps against the first four values, then each earlier group, into two running sums.
void ownsConvBiasedEq_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, int len) {
  constexpr int kN = kLanes<Qel32f>;
  alignas(kRegisterBytes) std::array<Vec<Qel32f>, kLongestEqual> taps;
  alignas(kRegisterBytes) ShiftedCopies shifted;
  for (int k = 0; k < len; ++k) taps[k] = splat(loadOne(pSrc1 + k));
  for (int j = 0; j < kN; ++j) {
    std::fill_n(shifted[j], j, Qel32f{0});
    copyElements(pSrc2, shifted[j] + j, len - j);
  }
  // In its own group, tap j meets no value in the outputs below j.
  const Vec<Qel32f> below1 = firstLanes<Qel32f>(1);
  const Vec<Qel32f> below2 = firstLanes<Qel32f>(2);
  const Vec<Qel32f> below3 = firstLanes<Qel32f>(3);
  for (int q = 0; q < len; q += kN) {
    const Vec<Qel32f>* own = &taps[q];
    const Vec<Qel32f> ownSum =
        (own[0] * loadAligned(shifted[0]) + without(own[1] * loadAligned(shifted[1]), below1)) +
        (without(own[2] * loadAligned(shifted[2]), below2) +
         without(own[3] * loadAligned(shifted[3]), below3));
    Vec<Qel32f> even = Vec<Qel32f>{} + ownSum;
    Vec<Qel32f> odd{};
    int p = q - kN;
    for (; p >= kN; p -= 2 * kN) {
      odd += groupOfFour(&taps[p], shifted, q - p);
      even += groupOfFour(&taps[p - kN], shifted, q - p + kN);
    }
    if (p >= 0) odd += groupOfFour(&taps[p], shifted, q - p);
    store(pDst + q, even + odd);
  }
}

void convolveBiasedOrEqual(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst,
                           BiasedShape shape) {
  if (isEqualInBlocks(shape)) return ownsConvBiasedEq_32f(pSrc1, pSrc2, pDst, shape.dstLen);
  convolveBiased(pSrc1, pSrc2, pDst, shape);
}

// The same with every loop bound known.
template <BiasedShape shape>
[[gnu::flatten, gnu::noinline]] void convolveKnown(const Qel32f* pSrc1, const Qel32f* pSrc2,
                                                   Qel32f* pDst) {
  convolveBiased(pSrc1, pSrc2, pDst, shape);
}

template <BiasedShape... known>
void convolveAmong(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, BiasedShape shape) {
  const bool done = ((shape == known && (convolveKnown<known>(pSrc1, pSrc2, pDst), true)) || ...);
  if (!done) convolveBiasedOrEqual(pSrc1, pSrc2, pDst, shape);
}

// Short filters over frames of 40 to 80 samples, where finding the bounds rivals the arithmetic.
constexpr auto& convolveAnyShape =
    convolveAmong<BiasedShape{4, 45, 41, 4}, BiasedShape{11, 50, 40, 10},
                  BiasedShape{16, 56, 40, 16}, BiasedShape{31, 70, 40, 30},
                  BiasedShape{31, 110, 80, 30}, BiasedShape{40, 40, 40, 0},
                  BiasedShape{60, 60, 60, 0}>;

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsConvolveGetBufferSize(int src1Len, int src2Len, QelDataKind dataType, int algType,
                                        int* pBufferSize) {
  const AlgorithmWord word(algType);
  const Lengths lengths(src1Len, src2Len);
  if (const auto status = word.check(lengths.taps, pBufferSize)) return status;
  storeOne(pBufferSize, 0);
  if (dataType == qelKind32f) return getBufferSize<Qel32f>(lengths, word, pBufferSize);
  if (dataType == qelKind64f) return getBufferSize<Qel64f>(lengths, word, pBufferSize);
  return qelStatusBadDataKind;
}

QelStatusCode qelsConvolve_32f(const Qel32f* pSrc1, int src1Len, const Qel32f* pSrc2, int src2Len,
                               Qel32f* pDst, int algType, Qel8u* pBuffer) {
  return convolve(pSrc1, src1Len, pSrc2, src2Len, pDst, algType, pBuffer);
}
QelStatusCode qelsConvolve_64f(const Qel64f* pSrc1, int src1Len, const Qel64f* pSrc2, int src2Len,
                               Qel64f* pDst, int algType, Qel8u* pBuffer) {
  return convolve(pSrc1, src1Len, pSrc2, src2Len, pDst, algType, pBuffer);
}

QelStatusCode qelsConvBiased_32f(const Qel32f* pSrc1, int src1Len, const Qel32f* pSrc2, int src2Len,
                                 Qel32f* pDst, int dstLen, int bias) {
  const int shortest = std::min({src1Len, src2Len, dstLen});
  if (const auto status = checkArrays(shortest, pSrc1, pSrc2, pDst)) return status;
  convolveAnyShape(pSrc1, pSrc2, pDst, {src1Len, src2Len, dstLen, bias});
  return qelStatusOk;
}
