// The source of all random values: a linear congruential generator added to a lag-3
// subtract-with-borrow generator. Callers store seeds and expect their sequences back, so no
// constant here can ever change.
#pragma once

#include "support/element.hpp"

namespace qels {

template <class Word>
class RandomEngine {
 public:
  using Draw = std::make_signed_t<Word>;

  RandomEngine() = default;
  explicit RandomEngine(Qel32u seed)
      : congruential_(kFirstCongruential),
        s1_(seed),
        s2_(successor(s1_)),
        s3_(successor(s2_)),
        borrow_(~Word{0}) {}

  // Uniform over the whole range of Draw.
  QELS_INLINE Draw operator()() {
    const Word difference = s2_ - s3_ + borrow_;
    borrow_ = static_cast<Word>(static_cast<Draw>(difference) >> (kBitsOf<Word> - 1));
    s3_ = s2_;
    s2_ = s1_;
    s1_ = difference - (borrow_ & kBorrowStep);
    congruential_ = successor(congruential_);
    return static_cast<Draw>(s1_ + congruential_);
  }

 private:
  static constexpr bool kWide = sizeof(Word) == sizeof(Qel64u);
  static constexpr Word kMultiplier = kWide ? 6364136223846793005 : 69069;
  static constexpr Word kIncrement = kWide ? 1442695040888963407 : 1013904243;
  static constexpr Word kFirstCongruential = 1131199209;
  static constexpr Word kBorrowStep = 18;

  static constexpr Word successor(Word x) { return x * kMultiplier + kIncrement; }

  Word congruential_;
  Word s1_, s2_, s3_;  // the newest first
  Word borrow_;        // 0 or all ones
};

}  // namespace qels
