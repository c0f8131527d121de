// Thresholds on the magnitude of complex elements.
#include "math/forms.hpp"

namespace qels::test {
namespace {

// The forms with the relation in their name, and those that take it, as one set for each relation.
template <class Z>
struct ByMagnitude {
  using T = Part<Z>;

  // Packs the six functions into three callables and then, in the body, has them refuse bad
  // arguments, so building the object already runs expectations. The LT and GT parameters share
  // their types, so swapping them still compiles and shows up only as failures.
  ByMagnitude(Apart<Z, Z, T, QelRelation> any, InPlace<Z, T, QelRelation> anyInPlace,
              Apart<Z, Z, T> lt, InPlace<Z, T> ltInPlace, Apart<Z, Z, T> gt,
              InPlace<Z, T> gtInPlace)
      : any_(formsOf(any, anyInPlace)), lt_(formsOf(lt, ltInPlace)), gt_(formsOf(gt, gtInPlace)) {
    // Both arguments are bad here, and the status must be the one for the relation: it is judged
    // before the sign of the level. any_ is called directly because operator() takes any relation
    // but LT for GT.
    any_(-1, QelRelation{2}).expectStatus({Z{}}, qelStatusBadArgument);
    (*this)(qelRelationLT, -1).expectStatus({Z{}}, qelStatusNegativeLevel);
    (*this)(qelRelationGT, -1).expectStatus({Z{}}, qelStatusNegativeLevel);
  }

  // Joins the calls that have the relation fixed with those that are passed it, so one expectation
  // on the result runs against both kinds.
  Forms<Z> operator()(QelRelation relation, T level) const {
    Forms<Z> forms = (relation == qelRelationLT ? lt_ : gt_)(level);
    for (const auto& call : any_(level, relation).calls) forms.calls.push_back(call);
    return forms;
  }

 private:
  std::function<Forms<Z>(T, QelRelation)> any_;
  std::function<Forms<Z>(T)> lt_, gt_;
};

// |part| * level / |z| in whole numbers: its floor under GT, its ceiling under LT.
Qel16sc heldTo(Qel16sc z, Qel64s level, QelRelation relation) {
  // The cast widens the sum as well as the first product: for {-32768, -32768} both products are
  // 2^30 and fit an int, but their sum, 2^31, does not.
  const Qel64s m = Qel64s{z.re} * z.re + z.im * z.im;
  // Equality keeps the element under both relations: {3, 4} at level 5 has m = 25 and comes back
  // as it is.
  if (relation == qelRelationGT ? m <= level * level : m >= level * level) return z;
  // Reached only under LT with a level above zero. A zero has no direction to keep, so it goes to
  // the level on the real axis, and the lambda below never divides by zero.
  if (m == 0) return {static_cast<Qel16s>(level), 0};
  // Stays in whole numbers up to the root. As v * v <= m, the quotient is at most level * level,
  // and target stays below 2^60. For {-6, 8} at 32767 under LT, m is 100: the roots floor to 19660
  // and 26213, whose squares times 100 fall short of target, so the result is {-19661, 26214}.
  const auto part = [=](Qel64s v) {
    const Qel64s target = v * v * level * level;
    auto size = static_cast<Qel64s>(std::sqrt(target / m));
    if (relation == qelRelationLT && size * size * m < target) ++size;
    return static_cast<Qel16s>(v < 0 ? -size : size);
  };
  return {part(z.re), part(z.im)};
}

TEST(ThresholdComplex, IntegersRoundToTheRightSideOfTheLevel) {
  const ByMagnitude<Qel16sc> threshold(qelsThreshold_16sc, qelsThreshold_16sc_I,
                                       qelsThreshold_LT_16sc, qelsThreshold_LT_16sc_I,
                                       qelsThreshold_GT_16sc, qelsThreshold_GT_16sc_I);
  auto src = edgyIntegers<Qel16sc>(kSourceLen);
  src.insert(src.end(), {{-32768, -32768}, {0, 0}, {-6, 8}, {3, 4}, {0, -49}, {21, 28}});
  for (const QelRelation relation : {qelRelationLT, qelRelationGT}) {
    for (const Qel16s level : {0, 1, 5, 1000, 32767}) {
      const auto oracle = [=](Qel16sc z) { return heldTo(z, level, relation); };
      threshold(relation, level).expect(src, mapped<Qel16sc>(oracle, src));
    }
  }
}

// Ordinary levels, and ones whose squares leave the range.
template <class T>
std::vector<T> levelsOfEverySize() {
  const T small = std::sqrt(std::numeric_limits<T>::min());
  // The square of 3 * small is 9 times the least normal number, and that of 0.3F / small is still
  // finite. The square of small / 1e9F vanishes and that of 1e9F / small overflows, though both
  // levels fit T.
  return {2, 1e-10F, 3 * small, small / 1e9F, 0.3F / small, 1e9F / small};
}

template <class Z>
void expectHeldToLevel(const ByMagnitude<Z>& threshold) {
  using T = Part<Z>;
  auto src = ofEverySize<Z>();
  // The first has a magnitude of sqrt(2) times the largest T, which T itself cannot hold.
  src.insert(src.end(), {{kMax<T>, -kMax<T>}, {0, kTiny<T>}, {0, 0}});
  for (const QelRelation relation : {qelRelationLT, qelRelationGT}) {
    for (const T level : levelsOfEverySize<T>()) {
      SCOPED_TRACE(testing::Message() << "relation " << relation << ", level " << level);
      const auto isKept = [=](Z z) {
        // An element exactly on the level counts as kept under LT but not under GT, where the
        // oracle scales it by 1, so its bits are not demanded there.
        return (std::abs(exact(z)) < level) == (relation == qelRelationGT);
      };
      const auto oracle = [=](Z z) {
        if (isKept(z)) return exact(z);
        return exact(z) == Real{0} ? level : exact(z) * (level / std::abs(exact(z)));
      };
      threshold(relation, level).expectNear(src, oracle, byPrecision<T>(1e-6, 2e-15));
      // The tolerance above would pass a kept element that came back slightly off. Here a result
      // that was not kept stands as its own expectation, so the comparison can fail only on kept
      // elements.
      const auto results = threshold(relation, level)(src);
      const auto unlessKept = [=](Z z, Z result) { return isKept(z) ? z : result; };
      EXPECT_TRUE(sameBits(results, mapped<Z>(unlessKept, src, results)));
    }
  }
  threshold(qelRelationLT, 5).under(kNothingMasked).expectStatus(amongSilence<Z>(), qelStatusOk);
  const Z nan{1, kNaN<T>};
  const Z nans{kNaN<T>, kNaN<T>};
  // An infinite part takes the whole direction: the 5 beside it becomes 0, and the other part gets
  // the level with its sign.
  threshold(qelRelationGT, 2).expect({{nan, nan}, {{5, -kInf<T>}, {0, -2}}});
  threshold(qelRelationLT, 2).expect({{nan, nans}, {{5, kInf<T>}, {5, kInf<T>}}, {{0, 0}, {2, 0}}});
  // Minus zero is not refused as negative. At this level GT turns even a NaN into {0, 0}, while at
  // level 2 it keeps it.
  threshold(qelRelationGT, -0.0F).expect({{nan, {0, 0}}, {{-1, -1}, {0, 0}}});
  threshold(qelRelationLT, 0).expect({{nan, nan}, {{-0.0F, 0}, {-0.0F, 0}}});
  threshold(qelRelationGT, kNaN<T>).expect({{{3, 4}, {3, 4}}, {{0, 0}, {0, 0}}});
  threshold(qelRelationLT, kNaN<T>).expect({{{3, 4}, nans}, {{0, 0}, nans}});
  // The zero part has to stay zero, although zero times infinity is NaN.
  threshold(qelRelationLT, kInf<T>).expect({{{0, -4}, {0, -kInf<T>}}});
}

TEST(ThresholdComplex, FloatsOfAnySizeKeepTheirDirectionOrTheirBits) {
  expectHeldToLevel<Qel32fc>({qelsThreshold_32fc, qelsThreshold_32fc_I, qelsThreshold_LT_32fc,
                              qelsThreshold_LT_32fc_I, qelsThreshold_GT_32fc,
                              qelsThreshold_GT_32fc_I});
  expectHeldToLevel<Qel64fc>({qelsThreshold_64fc, qelsThreshold_64fc_I, qelsThreshold_LT_64fc,
                              qelsThreshold_LT_64fc_I, qelsThreshold_GT_64fc,
                              qelsThreshold_GT_64fc_I});
}

// Where denormals are zeros, an element that a threshold leaves alone keeps its bits, subnormal
// parts and all, also where the squares of a level beyond the range make the rule run again one
// element at a time; and one that it selects reads a subnormal part as zero, as the element with
// that part zero gives where denormals are kept.
TEST(ThresholdComplex, FloatsKeepOrReadSubnormalPartsAsDenormalsAreZerosSays) {
  const auto singles = [](QelRelation relation, float level) {
    return formsOf(qelsThreshold_32fc, qelsThreshold_32fc_I)(level, relation);
  };
  const auto doubles = [](QelRelation relation, double level) {
    return formsOf(qelsThreshold_64fc, qelsThreshold_64fc_I)(level, relation);
  };
  const std::vector<Qel32fc> tinySingle{{1e-30F, 1e-40F}, {-1e-30F, -1e-40F}, {1e-40F, 1e-30F}};
  const std::vector<Qel64fc> tinyDouble{{1e-300, 1e-310}, {-1e-300, -1e-310}, {1e-310, 1e-300}};
  // If kept, the source is its own expectation. Otherwise the same function, run in the default
  // modes on elements whose subnormal parts were zeroed first, supplies it.
  const auto expectRule = []<class Z>(const Forms<Z>& forms, const std::vector<Z>& src, bool kept) {
    const auto zeroed = [](Z z) { return Z{asCompared(z.re, true), asCompared(z.im, true)}; };
    const auto expected = kept ? src : forms.under(kDefaultModes)(mapped<Z>(zeroed, src));
    for (const unsigned denormals : {kDenormalsAreZero, kDenormalsAreZero | kFlushToZero}) {
      forms.under(kDefaultModes | denormals).expect(cycled(src), cycled(expected));
    }
  };
  // Levels whose squares underflow, and some in range.
  expectRule(singles(qelRelationGT, 1e-25F), tinySingle, true);
  expectRule(singles(qelRelationLT, 1e-35F), tinySingle, true);
  // {1e-30F, 1e-40F} counts as {1e-30F, 0} and goes to {1e-20F, 0}; had the subnormal part been
  // read, it would come out near 1e-30.
  expectRule(singles(qelRelationLT, 1e-20F), tinySingle, false);
  expectRule(singles(qelRelationGT, 1e-36F), tinySingle, false);
  expectRule(doubles(qelRelationGT, 1e-160), tinyDouble, true);
  expectRule(doubles(qelRelationLT, 1e-305), tinyDouble, true);
  expectRule(doubles(qelRelationLT, 1e-200), tinyDouble, false);
  expectRule(doubles(qelRelationGT, 1e-305), tinyDouble, false);
}

template <class Z, class T>
void expectValues(Apart<Z, Z, T, Z> lt, InPlace<Z, T, Z> ltInPlace, Apart<Z, Z, T, Z> gt,
                  InPlace<Z, T, Z> gtInPlace) {
  const auto below = formsOf(lt, ltInPlace);
  const auto above = formsOf(gt, gtInPlace);
  // The magnitudes are about 4.24, exactly 5 and about 46341, so at level 5 there is one element
  // on each side and one that neither rule touches.
  const Z value{7, -9}, small{3, -3}, on{-3, 4}, huge{-32768, -32768};
  below(5, value).expect({{small, value}, {on, on}, {huge, huge}});
  above(5, value).expect({{small, small}, {on, on}, {huge, value}});
  below(-1, value).expectStatus({on}, qelStatusNegativeLevel);
  above(-1, value).expectStatus({on}, qelStatusNegativeLevel);
  if constexpr (std::is_floating_point_v<T>) {
    const Z nan{1, kNaN<T>};
    // No comparison with a NaN holds, so the two rules are not mirror images: one replaces what is
    // below the level, the other what is not known to be within it.
    below(5, value).expect({{nan, nan}, {small, value}});
    above(5, value).expect({{nan, value}, {small, small}});
  }
}

TEST(ThresholdComplex, LTValKeepsANaNAndGTValReplacesIt) {
  expectValues(qelsThreshold_LTVal_16sc, qelsThreshold_LTVal_16sc_I, qelsThreshold_GTVal_16sc,
               qelsThreshold_GTVal_16sc_I);
  expectValues(qelsThreshold_LTVal_32fc, qelsThreshold_LTVal_32fc_I, qelsThreshold_GTVal_32fc,
               qelsThreshold_GTVal_32fc_I);
  expectValues(qelsThreshold_LTVal_64fc, qelsThreshold_LTVal_64fc_I, qelsThreshold_GTVal_64fc,
               qelsThreshold_GTVal_64fc_I);
}

template <class Z, class T>
void expectInverses(Apart<Z, Z, T> apart, InPlace<Z, T> inPlace) {
  const auto invert = formsOf(apart, inPlace);
  auto src = ofEverySize<Z>();
  src.insert(src.end(), {{kMax<T>, -kMax<T>}, {1e-11F, 0}});
  // Drops elements whose inverse would exceed half the largest T, and with them zeros, by which
  // the oracle would divide at level 0.
  std::erase_if(src, [](Z z) { return std::abs(exact(z)) * kMax<T> < 2; });
  auto levels = levelsOfEverySize<T>();
  levels.push_back(0);
  for (const T level : levels) {
    SCOPED_TRACE(level);
    const auto oracle = [=](Z z) {
      const Real size = std::abs(exact(z));
      // The result has the direction of the conjugate and the magnitude 1 / max(size, level). {3,
      // 4} gives {0.12, -0.16} at level 0 and, divided by 5 * 10, {0.06, -0.08} at level 10.
      return std::conj(exact(z)) / (size * std::max<Real>(size, level));
    };
    invert(level).expectNear(src, oracle, byPrecision<T>(1e-6, 2e-15), kTiny<T>);
    invert(level).expectStatus({{1, 1}, {0, kTiny<T>}, {1, 1}}, qelStatusOk);
    invert(level).expectStatus({{1, 1}, {0, 0}},
                               level == 0 ? qelStatusInfiniteInverse : qelStatusOk);
  }
  const Z nans{kNaN<T>, kNaN<T>};
  invert(-0.0F).expect({{{0, 0}, {kInf<T>, 0}}, {{-0.0F, 0}, {-kInf<T>, 0}}, {{2, 0}, {0.5, 0}}});
  // The precisions differ on a minus zero below the level: single carries its sign into the
  // result, double does not.
  invert(4).expect({{{-0.0F, 0}, {sizeof(T) == 4 ? -0.25F : 0.25F, 0}},
                    {{1, kNaN<T>}, nans},
                    {{kInf<T>, -1}, {0, 0}}});
  invert(4).under(kNothingMasked).expectStatus(amongSilence<Z>(), qelStatusOk);
  invert(kNaN<T>).expect({{{1, 1}, nans}});
  invert(-1).expectStatus({{1, 1}}, qelStatusNegativeLevel);
}

TEST(ThresholdComplex, LTInvInvertsAnySizeAndWarnsOfTrueZerosOnly) {
  expectInverses(qelsThreshold_LTInv_32fc, qelsThreshold_LTInv_32fc_I);
  expectInverses(qelsThreshold_LTInv_64fc, qelsThreshold_LTInv_64fc_I);
}

}  // namespace
}  // namespace qels::test
