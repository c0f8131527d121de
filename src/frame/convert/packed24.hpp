// An array of three-byte integers as an operand of a walk. No access leaves its step's bytes.
#pragma once

#include "simd/memory.hpp"

namespace qels {

// The elements come and go in lanes of Lane, Qel32s or Qel32u. Byte is const for a source.
template <class Lane, class Byte>
struct Packed24 {
  using Element = Lane;
  static constexpr int lanes = 4;
  static constexpr int kBytes = 3;

  Byte* data;

  template <int N>
  QELS_INLINE Vec<Lane, N> load(Count i) const {
    return unpacked(data + kBytes * i);
  }
  template <int N>
  QELS_INLINE Vec<Lane, N> loadPartial(Count i, Count n) const {
    const Vec<Qel8u> bytes = loadBytes(data + kBytes * i, kBytes * n);
    return unpacked(reinterpret_cast<const Qel8u*>(&bytes));
  }
  QELS_INLINE void store(Count i, Vec<Lane> x) const { storePartial(i, x, lanes); }
  QELS_INLINE void storePartial(Count i, Vec<Lane> x, Count n) const {
    storeBytes(data + kBytes * i, packed(x), kBytes * n);
  }
  QELS_INLINE Count leadIn() const { return 0; }

 private:
  // Each element is the top of the word that ends with it. The first has no byte before it.
  QELS_INLINE static Vec<Lane> unpacked(const Qel8u* p) {
    const auto word = [p](int offset) { return _mm_cvtsi32_si128(loadAs<Qel32s>(p + offset)); };
    const __m128i low = _mm_unpacklo_epi32(_mm_slli_epi32(word(0), 8), word(2));
    return Vec<Lane>{_mm_unpacklo_epi64(low, _mm_unpacklo_epi32(word(5), word(8)))} >> 8;
  }

  // Closes the gap within each pair of lanes, then the gap between the two pairs.
  QELS_INLINE static Vec<Qel8u> packed(Vec<Lane> x) {
    constexpr Qel64u kFirst = 0xFFFFFF;
    const Vec<Qel64u> gapped = bitCast<Qel64u>(x);
    const Vec<Qel64u> pairs = (gapped & splat(kFirst)) | (gapped >> 8 & splat(kFirst << 24));
    return _mm_or_si128(_mm_move_epi64(pairs), _mm_slli_si128(_mm_srli_si128(pairs, 8), 6));
  }
};

}  // namespace qels
