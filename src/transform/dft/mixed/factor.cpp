#include "transform/dft/mixed/factor.hpp"

#include <algorithm>
#include <utility>

#include "transform/dft/mixed/twiddle_layout.hpp"

namespace qels {
namespace {

// A lone 2 takes the first 3 and becomes a 6. In single precision a 2 that has a 4 beside it waits
// for that instead: only a first pass of 4, 8 or 16 fills blocks of four.
template <class T>
void appendOdd(Radices& radices, int prime) {
  const bool waitsForFour = kLanes<T> == 4 && radices[1] == 4;
  if (prime == 3 && radices[0] == 2 && !waitsForFour) {
    radices[0] = 6;
  } else {
    radices.append(prime);
  }
}

// A 2, the 4s, then the odd primes in ascending order.
template <class T>
std::optional<Radices> factorise(int len) {
  constexpr int kMaxPrime = DftLimits<T>::maxPrime;
  Radices radices;
  int rest = len;
  for (; rest % 4 == 0; rest /= 4) radices.append(4);
  if (rest % 2 == 0) {
    radices.append(4);
    radices[0] = 2;
    rest /= 2;
  }
  for (int divisor = 3; divisor * divisor <= rest;) {
    if (rest % divisor == 0) {
      appendOdd<T>(radices, divisor);
      rest /= divisor;
    } else {
      divisor += 2;
      if (divisor > kMaxPrime) return std::nullopt;
    }
  }
  const int maxLeftover = isBlocked<T>(len) ? kMaxLeftoverPrime : kMaxPrime;
  if (radices.count == 0 || rest > maxLeftover) return std::nullopt;
  appendOdd<T>(radices, rest);
  return radices;
}

// The first pass has no twiddle factors to load, so it gets the largest even radix there is.
void moveEvenRadixToFirstPass(Radices& radices) {
  if (radices[1] == 4 && radices[0] != 6) {
    radices[0] *= 4;
    std::copy(&radices[2], &radices[radices.count], &radices[1]);
    --radices.count;
  }
  if (radices[0] % 2 == 0) std::swap(radices[0], radices[radices.count - 1]);
}

}  // namespace

template <class T>
std::optional<Radices> chooseRadices(int len) {
  auto radices = factorise<T>(len);
  if (radices) moveEvenRadixToFirstPass(*radices);
  return radices;
}

template std::optional<Radices> chooseRadices<Qel32f>(int);
template std::optional<Radices> chooseRadices<Qel64f>(int);

}  // namespace qels
