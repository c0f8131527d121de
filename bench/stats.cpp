#include <volk/volk.h>

#include <Eigen/Core>
#include <numeric>

#include "support/comparison.hpp"

namespace qels::bench {
namespace {

// Reductions.

template <class T, class Work>
Side onTwoArrays(int len, double range, Work work) {
  return [=](State& state) {
    const Buffer<T> a(noise<T>(len, 1, -range, range));
    const Buffer<T> b(noise<T>(len, 2, -range, range));
    repeat(state, [&] { return work(a.data(), b.data(), opaque(len)); });
  };
}

template <class Work>
Side onFloats(Work work) {
  return onTwoArrays<Qel32f>(2048, 1, work);
}

// What a function writes through its result pointer.
template <class Result, class Call>
Result resultOf(Call call) {
  Result result;
  call(&result);
  return result;
}

auto mapOf(const float* data, int len) {
  return Eigen::Map<const Eigen::VectorXf, Eigen::Aligned16>(data, len);
}

const Comparison kDot{
    "qelsDotProd_32f, 2048", onFloats([](auto* a, auto* b, int len) {
      return resultOf<float>([=](float* dot) { qelsDotProd_32f(a, b, len, dot); });
    }),
    "Eigen", onFloats([](auto* a, auto* b, int len) { return mapOf(a, len).dot(mapOf(b, len)); }),
    0.95};

const Comparison kSum{
    "qelsSum_32f, fast, 2048", onFloats([](auto* a, auto*, int len) {
      return resultOf<float>([=](float* sum) { qelsSum_32f(a, len, sum, qelPreferSpeed); });
    }),
    "Eigen", onFloats([](auto* a, auto*, int len) { return mapOf(a, len).sum(); }), 0.95};

const Comparison kNorm{
    "qelsNorm_L2_32f, 2048", onFloats([](auto* a, auto*, int len) {
      return resultOf<float>([=](float* norm) { qelsNorm_L2_32f(a, len, norm); });
    }),
    "Eigen", onFloats([](auto* a, auto*, int len) { return mapOf(a, len).norm(); }), 0.95};

const Comparison kExactDot{
    "qelsDotProd_16s64s, 4096",
    onTwoArrays<Qel16s>(4096, 32767,
                        [](auto* a, auto* b, int len) {
                          return resultOf<Qel64s>(
                              [=](Qel64s* dot) { qelsDotProd_16s64s(a, b, len, dot); });
                        }),
    "plain loop",
    onTwoArrays<Qel16s>(
        4096, 32767,
        [](auto* a, auto* b, int len) { return std::inner_product(a, a + len, b, Qel64s{0}); }),
    2.5};

// The time of the search depends on where the maximum lies, so the worst place is taken.
template <class Work>
Side onPeakAtTheEnd(Work work) {
  return onFloats([work](float* a, auto*, int len) {
    if (a[len - 1] != 2) a[len - 1] = 2;
    return work(a, len);
  });
}

const Side kOurMaxIndex = onPeakAtTheEnd([](const float* a, int len) {
  float max;
  return resultOf<int>([&](int* index) { qelsMaxIndx_32f(a, len, &max, index); });
});

const Comparison kMaxIndexVolk{"qelsMaxIndx_32f, 2048", kOurMaxIndex, "VOLK",
                               onPeakAtTheEnd([](const float* a, int len) {
                                 return resultOf<Qel32u>([=](Qel32u* index) {
                                   volk_32f_index_max_32u_manual(index, a, len, "u_sse");
                                 });
                               }),
                               1.5};

const Comparison kMaxIndexStd{
    "qelsMaxIndx_32f, 2048", kOurMaxIndex, "std::max_element",
    onPeakAtTheEnd([](const float* a, int len) { return std::max_element(a, a + len); }), 2};

// Sorts. Both sides pay for a fresh copy of the data.

constexpr int kSortLen = 100'000;
constexpr int kRadixLen = 1 << 18;

using Pattern = std::vector<float> (*)(int len);

std::vector<float> randomValues(int len) { return noise<float>(len); }

template <int (*valueAt)(int i, int len)>
std::vector<float> shaped(int len) {
  std::vector<float> values(len);
  for (int i = 0; i < len; ++i) values[i] = static_cast<float>(valueAt(i, len));
  return values;
}

int rising(int i, int /*len*/) { return i; }
int falling(int i, int len) { return len - i; }
int constant(int /*i*/, int /*len*/) { return 1; }
int organPipe(int i, int len) { return std::min(i, len - i); }

template <class Sort>
Side sorting(Pattern pattern, int len, Sort sort) {
  return [=](State& state) {
    const std::vector<float> values = pattern(len);
    const Buffer<float> data(len);
    const Buffer<Qel8u> buffer(
        resultOf<int>([=](int* size) { qelsSortRadixGetBufferSize(len, qelKind32f, size); }));
    repeat(state, [&] {
      std::copy(values.begin(), values.end(), data.data());
      sort(data.data(), len, buffer.data());
    });
  };
}

Side stdSort(Pattern pattern, int len) {
  return sorting(pattern, len, [](float* data, int n, auto*) { std::sort(data, data + n); });
}

Comparison quicksortOf(const std::string& name, Pattern pattern, double floor) {
  return {
      "qelsSortAscend_32f_I, 100000 " + name,
      sorting(pattern, kSortLen, [](float* data, int n, auto*) { qelsSortAscend_32f_I(data, n); }),
      "std::sort", stdSort(pattern, kSortLen), floor};
}

const Comparison kQuicksorts[] = {
    quicksortOf("random", randomValues, 0.9), quicksortOf("sorted", shaped<rising>, 0.6),
    quicksortOf("reversed", shaped<falling>, 0.6), quicksortOf("constant", shaped<constant>, 0.6),
    quicksortOf("organ pipe", shaped<organPipe>, 0.6)};

const Comparison kRadix{"qelsSortRadixAscend_32f_I, 2^18",
                        sorting(randomValues, kRadixLen, qelsSortRadixAscend_32f_I), "std::sort",
                        stdSort(randomValues, kRadixLen), 7};

// Selection.

constexpr int kStreamLen = 65536;
constexpr int kBest = 16;

void ourTopK(State& state) {
  const Buffer<float> stream(randomValues(kStreamLen));
  const Buffer<float> values(kBest);
  const Buffer<Qel64s> indices(kBest);
  const Buffer<Qel8u> buffer(static_cast<int>(resultOf<Qel64s>([](Qel64s* size) {
    qelsTopKGetBufferSize(kStreamLen, kBest, qelKind32f, qelPreferSpeed, size);
  })));
  repeat(state, [&] {
    qelsTopKInit_32f(values, indices, kBest);
    qelsTopK_32f(stream, 0, sizeof(float), kStreamLen, values, indices, kBest, qelPreferSpeed,
                 buffer);
  });
}

void stdTopK(State& state) {
  const Buffer<float> stream(randomValues(kStreamLen));
  const Buffer<float> values(kBest);
  repeat(state, [&] {
    std::partial_sort_copy(stream.data(), stream + kStreamLen, values.data(), values + kBest,
                           std::greater{});
  });
}

const Comparison kTopK{"qelsTopK_32f, scan, 16 of 65536", ourTopK, "std::partial_sort_copy",
                       stdTopK, 0.85};

}  // namespace
}  // namespace qels::bench
