// Thresholds on real elements.
#include "math/forms.hpp"

namespace qels::test {
namespace {

// An export and its in-place form.
template <class T, class... Arg>
struct Pair {
  Apart<T, T, Arg...> apart;
  InPlace<T, Arg...> inPlace;
};

template <class T>
std::vector<T> levels() {
  if constexpr (std::is_integral_v<T>) {
    return {-kMax<T> - 1, -1, 0, 1, 100, kMax<T>};
  } else {
    return {-kInf<T>, -1, -0.0F, 0, 1.5, kInf<T>, kNaN<T>};
  }
}

// Elements on both sides of the levels, and on them.
template <class T>
std::vector<T> elements() {
  auto src =
      std::is_integral_v<T> ? noise<T>(kSourceLen, 1, -200, 200) : noise<T>(kSourceLen, 1, -3, 3);
  int at = 0;
  for (const T level : levels<T>()) {
    src[at += 2] = level;
    src[at += 3] = level == std::numeric_limits<T>::lowest() ? level + 1 : -level;
  }
  return src;
}

template <class T>
void expectRule(const Forms<T>& forms, const std::type_identity_t<std::function<T(T)>>& rule) {
  forms.expect(elements<T>(), mapped<T>(rule, elements<T>()));
}

template <class T>
void expectFixed(Pair<T, T> lt, Pair<T, T> gt) {
  const auto raise = formsOf(lt.apart, lt.inPlace);
  const auto lower = formsOf(gt.apart, gt.inPlace);
  for (const T level : levels<T>()) {
    expectRule(raise(level), [=](T x) { return x > level ? x : level; });
    expectRule(lower(level), [=](T x) { return x < level ? x : level; });
  }
}

TEST(Threshold, KeepsOnlyWhatIsStrictlyOnItsSide) {
  expectFixed<Qel16s>({qelsThreshold_LT_16s, qelsThreshold_LT_16s_I},
                      {qelsThreshold_GT_16s, qelsThreshold_GT_16s_I});
  expectFixed<Qel32s>({qelsThreshold_LT_32s, qelsThreshold_LT_32s_I},
                      {qelsThreshold_GT_32s, qelsThreshold_GT_32s_I});
  expectFixed<Qel32f>({qelsThreshold_LT_32f, qelsThreshold_LT_32f_I},
                      {qelsThreshold_GT_32f, qelsThreshold_GT_32f_I});
  expectFixed<Qel64f>({qelsThreshold_LT_64f, qelsThreshold_LT_64f_I},
                      {qelsThreshold_GT_64f, qelsThreshold_GT_64f_I});
}

template <class T>
void expectByRelation(Apart<T, T, T, QelRelation> apart, InPlace<T, T, QelRelation> inPlace) {
  const auto threshold = formsOf(apart, inPlace);
  threshold(1, qelRelationLT).expect({{-5, 1}, {5, 5}});
  threshold(1, qelRelationGT).expect({{-5, -5}, {5, 1}});
  for (const int relation : {-1, 1, 2, 3, 5}) {
    threshold(1, QelRelation{relation}).expectStatus({0}, qelStatusBadArgument);
  }
  T x = 0;
  EXPECT_EQ(inPlace(&x, 0, 1, QelRelation{1}), qelStatusBadLength);
}

TEST(Threshold, TakesTwoRelations) {
  expectByRelation(qelsThreshold_16s, qelsThreshold_16s_I);
  expectByRelation(qelsThreshold_32f, qelsThreshold_32f_I);
  expectByRelation(qelsThreshold_64f, qelsThreshold_64f_I);
}

template <class T>
void expectValues(Pair<T, T, T> lt, Pair<T, T, T> gt) {
  const auto below = formsOf(lt.apart, lt.inPlace);
  const auto above = formsOf(gt.apart, gt.inPlace);
  for (const T level : levels<T>()) {
    expectRule(below(level, 77), [=](T x) { return level <= x ? x : 77; });
    expectRule(above(level, 77), [=](T x) { return level < x ? 77 : x; });
  }
}

TEST(Threshold, LTValReplacesANaNAndGTValKeepsIt) {
  expectValues<Qel16s>({qelsThreshold_LTVal_16s, qelsThreshold_LTVal_16s_I},
                       {qelsThreshold_GTVal_16s, qelsThreshold_GTVal_16s_I});
  expectValues<Qel32f>({qelsThreshold_LTVal_32f, qelsThreshold_LTVal_32f_I},
                       {qelsThreshold_GTVal_32f, qelsThreshold_GTVal_32f_I});
  expectValues<Qel64f>({qelsThreshold_LTVal_64f, qelsThreshold_LTVal_64f_I},
                       {qelsThreshold_GTVal_64f, qelsThreshold_GTVal_64f_I});
}

template <class T>
void expectTwoLevels(Apart<T, T, T, T, T, T> apart, InPlace<T, T, T, T, T> inPlace) {
  const auto threshold = formsOf(apart, inPlace);
  for (const T low : levels<T>()) {
    for (const T high : levels<T>()) {
      if (low > high) {
        threshold(low, 77, high, -9).expectStatus({0}, qelStatusLevelsCrossed);
      } else {
        expectRule(threshold(low, 77, high, -9), [=](T x) {
          return !(low <= x) ? 77 : high < x ? -9 : x;
        });
      }
    }
  }
}

TEST(Threshold, LTValGTValTriesTheLowerRuleFirst) {
  expectTwoLevels(qelsThreshold_LTValGTVal_16s, qelsThreshold_LTValGTVal_16s_I);
  expectTwoLevels(qelsThreshold_LTValGTVal_32s, qelsThreshold_LTValGTVal_32s_I);
  expectTwoLevels(qelsThreshold_LTValGTVal_32f, qelsThreshold_LTValGTVal_32f_I);
  expectTwoLevels(qelsThreshold_LTValGTVal_64f, qelsThreshold_LTValGTVal_64f_I);
}

template <class T>
T pushedOut(T x, T level) {
  const double size = std::abs(static_cast<double>(x));
  return static_cast<T>(std::copysign(size > level ? size : level, x));
}

template <class T>
void expectAbsolute(Pair<T, T> lt, Pair<T, T> gt, Pair<T, T, T> ltVal) {
  const auto pushOut = formsOf(lt.apart, lt.inPlace);
  const auto clamp = formsOf(gt.apart, gt.inPlace);
  const auto replace = formsOf(ltVal.apart, ltVal.inPlace);
  for (const T level : levels<T>()) {
    expectRule(replace(level, 77), [=](T x) { return x < level && -Real(x) < level ? 77 : x; });
    if (level < 0) {
      pushOut(level).expectStatus({0}, qelStatusNegativeLevel);
      clamp(level).expectStatus({0}, qelStatusNegativeLevel);
      continue;
    }
    expectRule(pushOut(level), [=](T x) { return pushedOut(x, level); });
    expectRule(clamp(level), [=](T x) {
      const T capped = x < level ? x : level;
      return capped > -level ? capped : static_cast<T>(level == 0 ? 0 : -level);
    });
  }
}

TEST(Threshold, OnAbsoluteValues) {
  expectAbsolute<Qel16s>({qelsThreshold_LTAbs_16s, qelsThreshold_LTAbs_16s_I},
                         {qelsThreshold_GTAbs_16s, qelsThreshold_GTAbs_16s_I},
                         {qelsThreshold_LTAbsVal_16s, qelsThreshold_LTAbsVal_16s_I});
  expectAbsolute<Qel32s>({qelsThreshold_LTAbs_32s, qelsThreshold_LTAbs_32s_I},
                         {qelsThreshold_GTAbs_32s, qelsThreshold_GTAbs_32s_I},
                         {qelsThreshold_LTAbsVal_32s, qelsThreshold_LTAbsVal_32s_I});
  expectAbsolute<Qel32f>({qelsThreshold_LTAbs_32f, qelsThreshold_LTAbs_32f_I},
                         {qelsThreshold_GTAbs_32f, qelsThreshold_GTAbs_32f_I},
                         {qelsThreshold_LTAbsVal_32f, qelsThreshold_LTAbsVal_32f_I});
  expectAbsolute<Qel64f>({qelsThreshold_LTAbs_64f, qelsThreshold_LTAbs_64f_I},
                         {qelsThreshold_GTAbs_64f, qelsThreshold_GTAbs_64f_I},
                         {qelsThreshold_LTAbsVal_64f, qelsThreshold_LTAbsVal_64f_I});
}

template <class T>
void expectInverses(Apart<T, T, T> apart, InPlace<T, T> inPlace) {
  const auto invert = formsOf(apart, inPlace);
  for (const T level : levels<T>()) {
    if (level < 0) {
      invert(level).expectStatus({1}, qelStatusNegativeLevel);
      continue;
    }
    const auto rule = [=](T x) { return 1 / (level == 0 ? x : pushedOut(x, level)); };
    const auto trapping = invert(level).under(kDenormalsAreZero);
    expectRule(trapping, rule);
    invert(level).expect(ofEverySize<T>(), mapped<T>(rule, ofEverySize<T>()));
    invert(level).expectStatus({1, -0.0F, 2}, level == 0 ? qelStatusInfiniteInverse : qelStatusOk);
    invert(level).expectStatus({kTiny<T>, kInf<T>, kNaN<T>}, qelStatusOk);
  }
}

TEST(Threshold, LTInvDividesAnySizeAndNeverTraps) {
  expectInverses(qelsThreshold_LTInv_32f, qelsThreshold_LTInv_32f_I);
  expectInverses(qelsThreshold_LTInv_64f, qelsThreshold_LTInv_64f_I);
}

// Single precision gives every caller its own word back, flags and all. Double precision does so
// whenever the call changed more than the inexact flag, which alone it leaves raised.
TEST(Threshold, LTInvGivesTheCallerItsWordBack) {
  constexpr unsigned kInvalid = 0x1, kZeroDivide = 0x4, kInexact = 0x20;
  constexpr unsigned kInvalidUnmasked = 0x1F00, kAllMasks = 0x1F80;
  const Guarded<float> singles(std::vector<float>{-1, 3, 0, 0.5F});
  const Guarded<double> doubles(std::vector<double>{-1, 3, 0, 0.5});
  const Guarded<double> exactDoubles(std::vector<double>{2, 4, 8, -0.5});
  const Guarded<float> singlesOut(4);
  const Guarded<double> doublesOut(4);
  for (const unsigned rounding : kEveryRounding) {
    for (const unsigned word : {kDefaultModes | rounding, kDefaultModes | rounding | kInexact,
                                kDefaultModes | rounding | kInvalid | kZeroDivide,
                                kInvalidUnmasked | rounding | kInexact}) {
      SCOPED_TRACE(testing::Message() << std::hex << "caller at 0x" << word);
      for (const float level : {0.0F, 2.0F}) {
        EXPECT_EQ(wordAfter(word, [&] { qelsThreshold_LTInv_32f(singles, singlesOut, 4, level); }),
                  word);
      }
      const bool zeroDivideKept = (word & kZeroDivide) != 0 && (word & kAllMasks) == kAllMasks;
      EXPECT_EQ(wordAfter(word, [&] { qelsThreshold_LTInv_64f(doubles, doublesOut, 4, 0); }),
                word | (zeroDivideKept ? kInexact : 0));
      EXPECT_EQ(wordAfter(word, [&] { qelsThreshold_LTInv_64f(exactDoubles, doublesOut, 4, 0); }),
                word);
      EXPECT_EQ(wordAfter(word, [&] { qelsThreshold_LTInv_64f(doubles, doublesOut, 4, 2); }),
                (word & kAllMasks) == kAllMasks ? word | kInexact : word);
    }
  }
}

}  // namespace
}  // namespace qels::test
