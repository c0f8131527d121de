// IIR design by the bilinear transform in state space. The poles of an analogue prototype become
// the state matrix of a chain of sections; that is moved to the cut-off and mapped to the z-plane,
// and its characteristic polynomial is the denominator.
// The numerator is (1 + 1/z)^n or (1 - 1/z)^n.
#include <algorithm>
#include <cmath>

#include "frame/memory/fill.hpp"
#include "generate/phase.hpp"
#include "generate/state_space.hpp"
#include "qels/design.h"
#include "scalar/correctly_rounded.hpp"
#include "support/checks.hpp"
#include "support/layout.hpp"
#include "vecmath/vecmath.hpp"

namespace qels {
namespace {

constexpr int kHighestOrder = 12;
constexpr Qel64f kLargestRipple = 29;
constexpr Qel64f kSamplingRate = 2;
constexpr int kBufferSize = 16800;
constexpr int kBufferAlignment = 16;

enum class Pass { kLow, kHigh };

using Root = Split<Qel64f>;

struct Workspace {
  using Elements = Qel64f[kHighestOrder * kHighestOrder];

  Root poles[kHighestOrder];
  Elements state, sum, difference, inverse, elimination;
  Qel64f re[kHighestOrder], im[kHighestOrder];
  Root numerator[kHighestOrder + 1], denominator[kHighestOrder + 1];
};
static_assert(sizeof(Workspace) + kBufferAlignment - 1 <= kBufferSize);

bool isOrder(int order) { return order >= 1 && order <= kHighestOrder; }

Qel64f valueOf(QelStatusCode (*function)(const Qel64f*, Qel64f*, int), Qel64f x) {
  function(&x, &x, 1);
  return x;
}

// The prototypes, with their cut-off at 1 rad/s.

Qel64f poleAngle(int j, int n) { return (2 * j + 1) * kHalfTurn / (2 * n) + kHalfTurn / 2; }

void placeButterworthPoles(int n, Root* poles) {
  for (int j = 0; j < n / 2; ++j) {
    const scalar::SineCosine point = scalar::sinCos(poleAngle(j, n));
    const Root pole{point.cosine, point.sine};
    poles[2 * j] = pole;
    poles[2 * j + 1] = {pole.re, -pole.im};
  }
  if (n % 2 != 0) poles[n - 1] = {-1, 0};
}

// epsilon^2 = 10^(ripple / 10) - 1, without the cancellation.
Qel64f squaredEpsilon(Qel64f ripple) { return scalar::expm1(0.1 * ripple * std::numbers::ln10); }

// For x > 0. Long before the square overflows, adding 1 to it has ceased to matter.
Qel64f inverseSinh(Qel64f x) {
  constexpr Qel64f kHuge = 0x1p500;
  const Qel64f root = x < kHuge ? valueOf(ownsVecSqrt_64f_S1, x * x + 1) : x;
  return valueOf(ownsVecLn_64f_S1, x + root);
}

void placeChebyshevPoles(int n, Qel64f ripple, Workspace& work) {
  const Qel64f mu = inverseSinh(1 / valueOf(ownsVecSqrt_64f_S1, squaredEpsilon(ripple))) / n;
  const Qel64f width = valueOf(ownsVecSinh_64f_S1, mu);
  const Qel64f height = valueOf(ownsVecCosh_64f_S1, mu);
  for (int j = 0; j < n; ++j) work.re[j] = poleAngle(j, n);
  ownsVecSinCos_64f_S1(work.re, work.im, work.re, n);
  for (int j = 0; j < n; ++j) work.poles[j] = {width * work.re[j], height * work.im[j]};
}

// Conjugate pairs by ascending real part, each with its negative imaginary part first; then the one
// real pole of an odd order, whose imaginary part is at most a rounding residue.
void putInPairOrder(Root* poles, int n) {
  if (n % 2 != 0) {
    const auto nearerToAxis = [](Root a, Root b) { return std::abs(a.im) < std::abs(b.im); };
    for (Root* real = std::min_element(poles, poles + n, nearerToAxis); real < poles + n - 1;
         ++real) {
      std::swap(real[0], real[1]);
    }
    poles[n - 1].im = 0;
  }
  const int paired = n - n % 2;
  for (int i = 1; i < paired; ++i) {
    for (int j = i; j > 0 && poles[j - 1].re > poles[j].re; --j) std::swap(poles[j - 1], poles[j]);
  }
  for (int i = 0; i < paired; i += 2) {
    if (poles[i].im > poles[i + 1].im) std::swap(poles[i], poles[i + 1]);
  }
}

}  // namespace

// The matrix is lower block-bidiagonal.
void ownsIIRGenPolesToStateSpace_64f(Root* poles, Square a) {
  putInPairOrder(poles, a.n);
  zeroElements(a.elements, a.n * a.n);
  const int firstPaired = a.n % 2;
  if (firstPaired != 0) a[0][0] = poles[a.n - 1].re;
  Qel64f outputGain = 1;
  for (int s = firstPaired; s < a.n; s += 2, poles += 2) {
    // (x - u)(x - v) = x^2 + linear x + product. Rounded up or down, -linear is not Re u + Re v.
    const Qel64f linear = (-poles[0].re) - poles[1].re;
    const Qel64f product = (poles[0] * poles[1]).re;
    const Qel64f radius = product != 0 ? std::sqrt(std::abs(product)) : 1;
    if (s > 0) a[s][s - 1] = outputGain;
    outputGain = 1 / radius;
    a[s][s] = -linear;
    a[s][s + 1] = -(outputGain * product);
    a[s + 1][s] = radius;
  }
}

namespace {

// Into work.inverse. All poles lie in the left half-plane, so neither A nor I - h A is singular,
// but the determinant of the latter can overflow.
bool invert(Square a, Workspace& work) {
  constexpr int kStride = sizeof(Qel64f);
  return ownsIIRGenSolve_64f(a.elements, a.n * kStride, kStride, work.elimination, work.inverse,
                             a.n * kStride, kStride, a.n) == qelStatusOk;
}

// The cut-off is prewarped, so that the bilinear transform brings it to `frequency`.
bool moveToCutOff(Square a, Pass pass, Qel64f frequency, Workspace& work) {
  const Qel64f cutOff = 2 * kSamplingRate * scalar::tan(kTurn * frequency * 0.5);
  if (pass == Pass::kHigh && !invert(a, work)) return false;
  const Qel64f* unit = pass == Pass::kLow ? a.elements : work.inverse;
  for (int i = 0; i < a.n * a.n; ++i) a.elements[i] = cutOff * unit[i];
  return true;
}

// A becomes (I - h A)^-1 (I + h A), where h is half the sampling period.
bool ownsIIRGenBilinear_64f(Square a, Qel64f samplingRate, Workspace& work) {
  const Qel64f h = 0.5 * (1 / samplingRate);
  const Square sum{work.sum, a.n};
  const Square difference{work.difference, a.n};
  for (int i = 0; i < a.n; ++i) {
    for (int j = 0; j < a.n; ++j) {
      const Qel64f identity = i == j ? 1 : 0;
      sum[i][j] = identity + h * a[i][j];
      difference[i][j] = identity - h * a[i][j];
    }
  }
  if (!invert(difference, work)) return false;
  const Square inverse{work.inverse, a.n};
  for (int i = 0; i < a.n; ++i) {
    for (int j = 0; j < a.n; ++j) {
      a[i][j] = 0;
      for (int k = 0; k < a.n; ++k) a[i][j] += inverse[i][k] * sum[k][j];
    }
  }
  return true;
}

// The n + 1 coefficients of the product of (1 - rootAt(i) / z), taken from the last root down.
template <class RootAt>
void expand(int n, RootAt rootAt, Root* coefficients) {
  zeroElements(coefficients, n + 1);
  coefficients[0].re = 1;
  for (int taken = 0; taken < n; ++taken) {
    const Root root = rootAt(n - 1 - taken);
    for (int k = taken; k >= 0; --k) {
      coefficients[k + 1] = coefficients[k + 1] - root * coefficients[k];
    }
  }
}

// For z = 1 or -1.
Qel64f polynomialAt(Qel64f z, const Root* coefficients, int n) {
  Qel64f sum = 0;
  for (int k = 0; k <= n; ++k) sum += (k % 2 == 0 ? 1 : z) * coefficients[k].re;
  return sum;
}

// From the z-plane poles in work.re and work.im, with `gain` at the far end of the pass band.
void writeTaps(Pass pass, Qel64f gain, int n, Workspace& work, Qel64f* taps) {
  const Qel64f passed = pass == Pass::kLow ? 1 : -1;
  const auto zeroAt = [passed](int) { return Root{-passed, 0}; };
  const auto poleAt = [&work](int i) { return Root{work.re[i], work.im[i]}; };
  expand(n, zeroAt, work.numerator);
  expand(n, poleAt, work.denominator);
  const Qel64f wanted = gain * polynomialAt(passed, work.denominator, n);
  const Qel64f unscaled = polynomialAt(passed, work.numerator, n);
  for (int k = 0; k <= n; ++k) {
    storeOne(taps + k, work.numerator[k].re * wanted / unscaled);
    storeOne(taps + n + 1 + k, work.denominator[k].re);
  }
}

QelStatusCode designIir(Pass pass, Qel64f frequency, Qel64f ripple, int order, Qel64f* taps,
                        QelIIRDesign type, Qel8u* buffer) {
  const bool isChebyshev = type == qelIIRDesignChebyshev1;
  if (anyNull(taps, buffer)) return qelStatusNullPointer;
  if (!(frequency > 0 && frequency < 0.5)) return qelStatusBadDesignFreq;
  if (!isOrder(order)) return qelStatusBadDesignOrder;
  if (isChebyshev && !(ripple <= kLargestRipple && squaredEpsilon(ripple) > 0)) {
    return qelStatusBadPassbandDecibels;
  }
  if (!isChebyshev && type != qelIIRDesignButterworth) return qelStatusBadArgument;

  Workspace& work = *alignUp<Workspace>(buffer, kBufferAlignment);
  if (isChebyshev) {
    placeChebyshevPoles(order, ripple, work);
  } else {
    placeButterworthPoles(order, work.poles);
  }
  const Square state{work.state, order};
  ownsIIRGenPolesToStateSpace_64f(work.poles, state);
  if (!moveToCutOff(state, pass, frequency, work) ||
      !ownsIIRGenBilinear_64f(state, kSamplingRate, work) ||
      ownsIIRGenEigen_64f(work.state, order, work.re, work.im) != qelStatusOk) {
    return qelStatusBadArgument;
  }

  // The ripple of an even order starts at its lowest.
  const Qel64f gain = isChebyshev && order % 2 == 0 ? scalar::pow(10.0, -ripple / 20) : 1;
  writeTaps(pass, gain, order, work, taps);
  return qelStatusOk;
}

QelStatusCode getBufferSize(int order, int* size) {
  if (anyNull(size)) return qelStatusNullPointer;
  if (!isOrder(order)) return qelStatusBadDesignOrder;
  storeOne(size, kBufferSize);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsIIRGenGetBufferSize(int order, int* pBufferSize) {
  return getBufferSize(order, pBufferSize);
}

QelStatusCode qelsIIRGenLowpass_64f(Qel64f rFreq, Qel64f ripple, int order, Qel64f* pTaps,
                                    QelIIRDesign designType, Qel8u* pBuffer) {
  return designIir(Pass::kLow, rFreq, ripple, order, pTaps, designType, pBuffer);
}

QelStatusCode qelsIIRGenHighpass_64f(Qel64f rFreq, Qel64f ripple, int order, Qel64f* pTaps,
                                     QelIIRDesign designType, Qel8u* pBuffer) {
  return designIir(Pass::kHigh, rFreq, ripple, order, pTaps, designType, pBuffer);
}
