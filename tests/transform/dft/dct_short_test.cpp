// The straight-line DCTs of 2, 4 and 8 points against a literal model of their formulas: in every
// rounding mode, and with two NaNs at every pair of places, whose first operand's NaN comes out
// (where the processor shows which one).
#include "support/modes.hpp"
#include "support/nans.hpp"
#include "transform/dft/plans.hpp"

namespace qels::test {
namespace {

// Values of precision T whose operations pick their NaN as SSE does.
template <class T>
struct Model {
  T v;
  friend Model operator+(Model a, Model b) { return {sumInOrder(a.v, b.v)}; }
  friend Model operator*(Model a, Model b) { return {productInOrder(a.v, b.v)}; }
  friend Model operator-(Model a, Model b) {
    // A value differs from itself only when it is a NaN, so the first operand's NaN wins, then the
    // second's, and the subtraction itself sees two numbers.
    return {a.v != a.v ? quieted(a.v) : b.v != b.v ? quieted(b.v) : a.v - b.v};
  }
};

template <class T>
Model<T> constant(Qel64f value) {
  return {static_cast<T>(value)};
}

// Out of line, so that the caller's rounding mode is in force for every operation.
template <class T>
[[gnu::noinline]] std::vector<T> modelOf(const std::vector<T>& in, bool forward) {
  using M = Model<T>;
  const int len = static_cast<int>(in.size());
  std::vector<M> x(len);
  for (int n = 0; n < len; ++n) x[n] = {in[n]};
  const M r2 = constant<T>(0.7071067811865476), a4 = constant<T>(0.6532814824381883),
          b4 = constant<T>(0.2705980500730985), r8 = constant<T>(0.3535533905932738),
          c8 = constant<T>(0.46193976625564337), s8 = constant<T>(0.1913417161825449),
          q = constant<T>(1.4142135623730951), d1 = constant<T>(0.3467599613305369),
          e1 = constant<T>(0.06897484482073576), d3 = constant<T>(0.2939689006048397),
          e3 = constant<T>(0.1964237395967756), half = constant<T>(0.5);
  std::vector<M> y(len);
  // The lengths modelled are 2, 4 and 8. A longer input would fall through to the eight-point
  // formulas, which make eight outputs whatever the length.
  if (len == 2) {
    // Two points are their own inverse, so the direction is not asked here. Each input is scaled
    // before the sum: {1, 0} gives 0.7071 twice.
    const M a = r2 * x[0], b = r2 * x[1];
    y = {a + b, a - b};
  } else if (len == 4 && forward) {
    // Constant input shows the scale: four ones make s = t = 2, so y[0] = 0.5 * 4 = 2 and the
    // other three outputs are 0.
    const M s = x[0] + x[3], t = x[1] + x[2];
    y = {half * (s + t), a4 * (x[0] - x[3]) + b4 * (x[1] - x[2]), half * (s - t),
         b4 * (x[0] - x[3]) - a4 * (x[1] - x[2])};
  } else if (len == 4) {
    // The spectrum {2, 0, 0, 0} leads back to four ones: p and r are 0, even and odd are both 1.
    const M p = a4 * x[1] + b4 * x[3], r = b4 * x[1] - a4 * x[3];
    const M even = half * (x[0] + x[2]), odd = half * (x[0] - x[2]);
    y = {even + p, odd + r, odd - r, even - p};
  } else if (forward) {
    // The brackets belong to the model: the same sum in another grouping can round to other bits.
    const M s1 = (x[0] + x[7]) + (x[3] + x[4]), s2 = (x[0] + x[7]) - (x[3] + x[4]);
    const M t1 = (x[1] + x[6]) + (x[2] + x[5]), t2 = (x[1] + x[6]) - (x[2] + x[5]);
    // Operand order counts too. The left of e is x[2] - x[5] and the left of f is x[1] - x[6],
    // which decides whose NaN comes out when both differences hold one.
    const M e = (x[2] - x[5]) + (x[1] - x[6]), f = (x[1] - x[6]) - (x[2] - x[5]);
    const M g = q * (x[3] - x[4]), h = q * (x[0] - x[7]);
    const M p = e + h, qq = f + g, r = g - f, u = h - e;
    y = {r8 * (s1 + t1), d1 * p + e1 * qq, c8 * s2 + s8 * t2, d3 * u - e3 * r,
         r8 * (s1 - t1), e3 * u + d3 * r,  s8 * s2 - c8 * t2, e1 * p - d1 * qq};
  } else {
    const M p1 = d1 * x[1] + e1 * x[7], p2 = e1 * x[1] - d1 * x[7];
    const M q1 = e3 * x[5] + d3 * x[3], q2 = d3 * x[5] - e3 * x[3];
    const M a1 = p1 - q1, a2 = p2 - q2, b1 = q * (p1 + q1), b2 = q * (p2 + q2);
    const M e0 = r8 * (x[0] + x[4]), f0 = r8 * (x[0] - x[4]);
    const M c1 = a1 + a2, c2 = a1 - a2;
    const M f1 = c8 * x[2] + s8 * x[6], f2 = s8 * x[2] - c8 * x[6];
    const M g0 = e0 + f1, g1 = e0 - f1, g2 = f0 + f2, g3 = f0 - f2;
    // Outputs n and 7 - n are the sum and the difference of the same two values, one from the even
    // inputs (g0 to g3) and one from the odd inputs (b1, c1, c2, b2).
    y = {g0 + b1, g2 + c1, g3 + c2, g1 + b2, g1 - b2, g3 - c2, g2 - c1, g0 - b1};
  }
  std::vector<T> out(len);
  for (int n = 0; n < len; ++n) out[n] = y[n].v;
  return out;
}

// The exports of one direction and precision. `forward` must agree with them, since it alone picks
// the formulas that modelOf applies.
template <class T, class Plan>
struct ShortDct {
  QelStatusCode (*getSize)(int, QelAccuracyHint, int*, int*, int*);
  QelStatusCode (*init)(Plan**, int, QelAccuracyHint, Qel8u*, Qel8u*);
  QelStatusCode (*transform)(const T*, T*, const Plan*, Qel8u*);
  bool forward;

  using Bits = std::conditional_t<sizeof(T) == 4, Qel32u, Qel64u>;

  void expectModel(int len) const {
    int planSize = 0, initSize = 0, workSize = 0;
    ASSERT_EQ(getSize(len, qelPreferDefault, &planSize, &initSize, &workSize), qelStatusOk);
    // The plan is built inside `block`, so the block has to live as long as the plan is used.
    const Block block(planSize), initBuf(initSize), work(workSize);
    Plan* plan = nullptr;
    ASSERT_EQ(init(&plan, len, qelPreferDefault, block.data(), initBuf.data()), qelStatusOk);
    std::vector<std::vector<T>> signals;
    // Seeding with the length gives every run the same signals, so a failure can be repeated.
    Random random(static_cast<Qel64u>(len));
    for (int trial = 0; trial < 200; ++trial) {
      std::vector<T> x(len);
      for (T& value : x) value = static_cast<T>(random.uniform(-1, 1));
      signals.push_back(x);
    }
    // Each ordered pair of places gets a signal, 56 of them for eight points, because swapping the
    // two NaNs can change which one comes out.
    for (int i = 0; i < len && keepsFirstNaN(); ++i) {
      for (int j = 0; j < len; ++j) {
        if (i == j) continue;
        std::vector<T> x(len, T{1});
        // The payloads differ, so the bits of an output tell which NaN it carries. The remaining
        // inputs are 1.
        x[i] = nanOf<T>(false, true, 0x101);
        x[j] = nanOf<T>(true, true, 0x202);
        signals.push_back(x);
      }
    }
    for (const unsigned rounding : kEveryRounding) {
      for (const auto& x : signals) {
        const Guarded<T> src(x, 4), dst(len, 8);
        // Kernel and model run under the same modes, and the comparison waits until both are done.
        const auto expected = underModes(rounding, [&] {
          EXPECT_EQ(transform(src, dst, plan, work.data()), qelStatusOk);
          return modelOf(x, forward);
        });
        // Bits are compared because == would reject equal NaNs and accept -0 for +0. The message
        // can read element 1, as the shortest length is 2.
        ASSERT_TRUE(sameBits(dst.values(), expected))
            << "length " << len << (forward ? " forward" : " inverse") << ", rounding 0x"
            << std::hex << rounding << ", x[0] = " << std::bit_cast<Bits>(x[0]) << ", got "
            << std::bit_cast<Bits>(dst.values()[0]) << " and "
            << std::bit_cast<Bits>(dst.values()[1]) << ", not " << std::bit_cast<Bits>(expected[0])
            << " and " << std::bit_cast<Bits>(expected[1]);
      }
    }
  }
};

TEST(Dct, ShortKernelsFollowTheirFormulasInEveryRoundingMode) {
  const ShortDct<Qel32f, QelsDCTFwdPlan_32f> forward32{qelsDCTFwdGetSize_32f, qelsDCTFwdInit_32f,
                                                       qelsDCTFwd_32f, true};
  const ShortDct<Qel32f, QelsDCTInvPlan_32f> inverse32{qelsDCTInvGetSize_32f, qelsDCTInvInit_32f,
                                                       qelsDCTInv_32f, false};
  const ShortDct<Qel64f, QelsDCTFwdPlan_64f> forward64{qelsDCTFwdGetSize_64f, qelsDCTFwdInit_64f,
                                                       qelsDCTFwd_64f, true};
  const ShortDct<Qel64f, QelsDCTInvPlan_64f> inverse64{qelsDCTInvGetSize_64f, qelsDCTInvInit_64f,
                                                       qelsDCTInv_64f, false};
  for (const int len : {2, 4, 8}) {
    forward32.expectModel(len);
    inverse32.expectModel(len);
    forward64.expectModel(len);
    inverse64.expectModel(len);
  }
}

}  // namespace
}  // namespace qels::test
