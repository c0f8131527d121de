// Drives an element-wise function through every path of a walk, and through its usual refusals.
#pragma once

#include <tuple>

#include "support/compare.hpp"
#include "support/guarded.hpp"
#include "support/modes.hpp"

namespace qels::test {

// A length, and the byte offsets of the destination and of the sources.
struct Shape {
  int len, dstOffset, srcOffset;
};

inline std::ostream& operator<<(std::ostream& out, Shape shape) {
  return out << "length " << shape.len << ", destination at +" << shape.dstOffset
             << ", sources at +" << shape.srcOffset;
}

// Tails of every step size, whole blocks, and lengths that earn a lead-in, aligned and not.
inline constexpr Shape kShapes[] = {
    {1, 0, 0},  {1, 3, 5},   {2, 8, 1},   {3, 4, 0},   {7, 1, 2},   {12, 2, 8},  {15, 0, 3},
    {64, 0, 0}, {77, 5, 12}, {257, 8, 0}, {270, 4, 7}, {291, 2, 4}, {303, 1, 8}, {333, 12, 12}};

// Sources of this many elements serve every shape.
inline constexpr int kSourceLen = 333;

template <class T>
std::vector<T> firstOf(const std::vector<T>& values, int len) {
  return {values.begin(), values.begin() + len};
}

namespace detail {

// `same` compares the results with what they should be: by value unless the test asks for bits.
template <class Dst, class Run, class Same>
void expectInEveryShape(const std::vector<Dst>& expected, Run run, Same same) {
  const int len = static_cast<int>(expected.size());
  ASSERT_TRUE(same(run(Shape{len, 0, 0}), expected));
  for (const Shape shape : kShapes) {
    if (shape.len > len) continue;
    ASSERT_TRUE(same(run(shape), firstOf(expected, shape.len))) << shape;
  }
}

template <class Dst, class Run>
void expectInEveryShape(const std::vector<Dst>& expected, Run run) {
  expectInEveryShape(expected, run, sameValues<Dst>);
}

template <class Dst, class Call, class... Src>
auto runsOf(Call call, const std::vector<Src>&... sources) {
  return [call, &sources...](Shape shape) {
    const Guarded<Dst> dst(shape.len, shape.dstOffset);
    EXPECT_GE(call(Guarded<Src>(firstOf(sources, shape.len), shape.srcOffset).data()..., dst.data(),
                   shape.len),
              qelStatusOk);
    return dst.values();
  };
}

}  // namespace detail

// oracle(sources[n]...) for every n.
template <class Dst, class Oracle, class... Src>
std::vector<Dst> mapped(Oracle oracle, const std::vector<Src>&... sources) {
  std::vector<Dst> results(std::min({sources.size()...}));
  for (std::size_t n = 0; n < results.size(); ++n) results[n] = oracle(sources[n]...);
  return results;
}

// call(sources..., dst, len) gives `expected`, over the whole length and in every shape. It may
// warn, but not fail.
template <class Dst, class Call, class... Src>
void expectElementwise(Call call, const std::vector<Dst>& expected,
                       const std::vector<Src>&... sources) {
  detail::expectInEveryShape(expected, detail::runsOf<Dst>(call, sources...));
}

// The same, bit for bit: NaNs too must be the very ones expected.
template <class Dst, class Call, class... Src>
void expectElementwiseBits(Call call, const std::vector<Dst>& expected,
                           const std::vector<Src>&... sources) {
  detail::expectInEveryShape(expected, detail::runsOf<Dst>(call, sources...), sameBits<Dst>);
}

namespace detail {

template <class Dst, class Call, class... Src>
auto runsInPlaceOf(Call call, const std::vector<Dst>& initial, const std::vector<Src>&... sources) {
  return [call, &initial, &sources...](Shape shape) {
    const Guarded<Dst> srcDst(firstOf(initial, shape.len), shape.dstOffset);
    EXPECT_GE(call(Guarded<Src>(firstOf(sources, shape.len), shape.srcOffset).data()...,
                   srcDst.data(), shape.len),
              qelStatusOk);
    return srcDst.values();
  };
}

}  // namespace detail

// The same for call(sources..., srcDst, len), with srcDst starting as `initial`.
template <class Dst, class Call, class... Src>
void expectInPlace(Call call, const std::vector<Dst>& expected, const std::vector<Dst>& initial,
                   const std::vector<Src>&... sources) {
  detail::expectInEveryShape(expected, detail::runsInPlaceOf(call, initial, sources...));
}

// And bit for bit.
template <class Dst, class Call, class... Src>
void expectInPlaceBits(Call call, const std::vector<Dst>& expected, const std::vector<Dst>& initial,
                       const std::vector<Src>&... sources) {
  detail::expectInEveryShape(expected, detail::runsInPlaceOf(call, initial, sources...),
                             sameBits<Dst>);
}

// For a function whose every pointer is needed and whose argument number `lenAt` (from 0) is its
// length: each null pointer is refused before the length is looked at, then a length below 1 is,
// and nothing is written. Other arguments are zero.
template <class... Arg>
void expectNullThenLength(QelStatusCode (*function)(Arg...), int lenAt) {
  const Guarded<Qel8u> memory(64);
  bool lenIsSigned = true;
  const auto call = [&](int nullAt, int len) {
    int position = 0;
    const auto next = [&]<class A>(std::type_identity<A>) -> A {
      const int at = position++;
      if constexpr (std::is_pointer_v<A>) {
        return at == nullAt ? nullptr : memory.as<std::remove_pointer_t<A>>();
      } else if constexpr (std::is_integral_v<A>) {
        if (at == lenAt) lenIsSigned = std::is_signed_v<A>;
        return static_cast<A>(at == lenAt ? len : 0);
      } else {
        return A{};
      }
    };
    return std::apply(function, std::tuple<Arg...>{next(std::type_identity<Arg>{})...});
  };
  constexpr bool kIsPointer[] = {std::is_pointer_v<Arg>...};
  for (int at = 0; at < static_cast<int>(sizeof...(Arg)); ++at) {
    if (!kIsPointer[at]) continue;
    EXPECT_EQ(call(at, 1), qelStatusNullPointer) << "argument " << at;
    EXPECT_EQ(call(at, 0), qelStatusNullPointer) << "argument " << at << ", with length 0";
  }
  EXPECT_EQ(call(-1, 0), qelStatusBadLength);
  if (lenIsSigned) {
    EXPECT_EQ(call(-1, INT32_MIN), qelStatusBadLength);
  }
  EXPECT_TRUE(memory.untouched());
}

}  // namespace qels::test
