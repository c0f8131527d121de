// Phases, which lie in [0, 2 pi) between calls.
#pragma once

#include <numbers>

#include "support/element.hpp"

namespace qels {

inline constexpr Qel64f kHalfTurn = std::numbers::pi;
inline constexpr Qel64f kTurn = 2 * kHalfTurn;

// False for a NaN.
constexpr bool isPhase(Qel64f angle) { return angle >= 0 && angle < kTurn; }

// An angle that is not negative, less its whole turns. What rounds to 2 pi or below 0 is 0.
template <class Real>
Real reducedPhase(Qel64f angle) {
  constexpr Qel64f kTurnsPerRadian = 1 / kTurn;
  const auto turns = static_cast<Qel64f>(static_cast<Count>(angle * kTurnsPerRadian));
  const auto phase = static_cast<Real>(angle - turns * kTurn);
  return isPhase(phase) ? phase : 0;
}

}  // namespace qels
