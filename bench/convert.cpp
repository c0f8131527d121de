// Conversions, rearrangement and logic.
#include <emmintrin.h>
#include <volk/volk.h>

#include <array>
#include <cmath>

#include "support/comparison.hpp"

namespace qels::bench {
namespace {

// Samples as a converter meets them: bytes of any value, or a loud 16-bit signal.
template <class From, class To, class Work>
Side onSamples(Work work) {
  // Byte sources get the whole range 0 to 255. Wider sources, complex ones included, get plus or
  // minus 30000, which stays short of the 16-bit limit of 32767. The source type alone picks the
  // range, so a widening and a narrowing row may run on different signals.
  if constexpr (sizeof(From) == 1) return onNoise<From, To>(0, 255, work);
  return onNoise<From, To>(-30000, 30000, work);
}

const Comparison kWiden{"qelsConvert_16s32f, 4096", onSamples<Qel16s, Qel32f>(qelsConvert_16s32f),
                        "VOLK", onSamples<Qel16s, Qel32f>([](auto* src, auto* dst, int len) {
                          // VOLK divides by this scalar, so 1 leaves the values as they are and
                          // both sides do a bare widening.
                          volk_16i_s32f_convert_32f_manual(dst, src, 1, len, "u_sse");
                        }),
                        1.25};

const Comparison kNarrow{"qelsConvert_32f16s_Sfs, nearest, 4096",
                         onSamples<Qel32f, Qel16s>([](auto* src, auto* dst, int len) {
                           // Scale factor 1 halves each value, as the scalar 0.5 does for the
                           // peer: 30000 becomes 15000, so nothing in this signal saturates.
                           qelsConvert_32f16s_Sfs(src, dst, len, qelRoundNearestEven, 1);
                         }),
                         "VOLK", onSamples<Qel32f, Qel16s>([](auto* src, auto* dst, int len) {
                           volk_32f_s32f_convert_16i_manual(dst, src, 0.5F, len, "u_sse2");
                         }),
                         0.8};

// The narrowing conversions at three lengths, on signals in [-1, 1] scaled to the destination's
// range, against VOLK's kernel of the same width. Singles to 8u and 16u have none of their own and
// meet those to 8s and 16s, which do the same work.
template <class From, class To, class Work>
Side onUnitSignal(Work work, int len) {
  return onNoise<From, To>(-1, 1, work, len);
}

// These overloads pick the conversion from the destination pointer's type, so singlesTo is written
// once for five integer types. They fix the rounding to nearest even and pass the scale factor on.
// A new destination type needs its overload declared here, above singlesTo, before that template
// can be used with it.
void toIntegers(const Qel32f* src, Qel8s* dst, int len, int sf) {
  qelsConvert_32f8s_Sfs(src, dst, len, qelRoundNearestEven, sf);
}
void toIntegers(const Qel32f* src, Qel8u* dst, int len, int sf) {
  qelsConvert_32f8u_Sfs(src, dst, len, qelRoundNearestEven, sf);
}
void toIntegers(const Qel32f* src, Qel16s* dst, int len, int sf) {
  qelsConvert_32f16s_Sfs(src, dst, len, qelRoundNearestEven, sf);
}
void toIntegers(const Qel32f* src, Qel16u* dst, int len, int sf) {
  qelsConvert_32f16u_Sfs(src, dst, len, qelRoundNearestEven, sf);
}
void toIntegers(const Qel32f* src, Qel32s* dst, int len, int sf) {
  qelsConvert_32f32s_Sfs(src, dst, len, qelRoundNearestEven, sf);
}

// To and PeerTo differ in the unsigned rows, where each side writes a destination of its own type.
// The peer is called in VOLK's order, destination first, while the conversions under test take the
// source first.
template <class To, class PeerTo, class Peer>
std::array<Comparison, 3> singlesTo(const std::string& type, int scaleFactor,
                                    const std::string& peerName, Peer peer) {
  // The closures copy what they use. They end up in Comparison objects at namespace scope, which
  // outlive this call, so a capture by reference would dangle.
  const auto row = [=](int len) {
    return Comparison{
        "qelsConvert_32f" + type + "_Sfs, nearest, scale " + std::to_string(scaleFactor) + ", " +
            std::to_string(len),
        onUnitSignal<Qel32f, To>(
            [=](const Qel32f* src, To* dst, int n) { toIntegers(src, dst, n, scaleFactor); }, len),
        peerName,
        onUnitSignal<Qel32f, PeerTo>(
            [=](const Qel32f* src, PeerTo* dst, int n) {
              // A scale factor sf stands for multiplication by 2^-sf, and ldexp turns it into the
              // scalar that VOLK multiplies by: -15 gives 32768, -7 gives 128 and -24 gives
              // 16777216.
              peer(dst, src, std::ldexp(1.0F, -scaleFactor), static_cast<unsigned>(n));
            },
            len),
        1.1};
  };
  return {row(256), row(4096), row(65536)};
}

// VOLK's manual dispatchers take the kernel's name as a string. These lambdas hide that behind the
// one signature singlesTo calls. The u_ prefix selects a kernel that accepts unaligned pointers,
// and naming sse2 holds the peer to that instruction set even on processors with wider vectors.
const auto kVolk16 = [](Qel16s* dst, const Qel32f* src, float scalar, unsigned len) {
  volk_32f_s32f_convert_16i_manual(dst, src, scalar, len, "u_sse2");
};
const auto kVolk8 = [](Qel8s* dst, const Qel32f* src, float scalar, unsigned len) {
  volk_32f_s32f_convert_8i_manual(dst, src, scalar, len, "u_sse2");
};
const auto kVolk32 = [](Qel32s* dst, const Qel32f* src, float scalar, unsigned len) {
  volk_32f_s32f_convert_32i_manual(dst, src, scalar, len, "u_sse2");
};

// At these factors 1.0 lands one past the top of the signed 16-bit and 8-bit types, 32768 against
// 32767 and 128 against 127, so only the very end of the signal saturates. For the unsigned types
// the negative half of the signal lies below the range. In the 32s row 1.0 becomes 16777216, far
// inside the range.
const std::array<Comparison, 3> kSinglesToIntegers[] = {
    singlesTo<Qel16s, Qel16s>("16s", -15, "VOLK", kVolk16),
    singlesTo<Qel16u, Qel16s>("16u", -15, "VOLK, to 16s", kVolk16),
    singlesTo<Qel8s, Qel8s>("8s", -7, "VOLK", kVolk8),
    singlesTo<Qel8u, Qel8s>("8u", -7, "VOLK, to 8s", kVolk8),
    singlesTo<Qel32s, Qel32s>("32s", -24, "VOLK", kVolk32)};

// Values within plus or minus 1000 are far inside a float's range, so the work is rounding to 24
// significant bits, without overflow to infinity.
Comparison toSingles(int len) {
  return {"qelsConvert_64f32f, " + std::to_string(len),
          onNoise<Qel64f, Qel32f>(-1e3, 1e3, qelsConvert_64f32f, len), "VOLK",
          onNoise<Qel64f, Qel32f>(
              -1e3, 1e3,
              [](const Qel64f* src, Qel32f* dst, int n) {
                volk_64f_convert_32f_manual(dst, src, n, "u_sse2");
              },
              len),
          1.1};
}

const Comparison kToSingles[] = {toSingles(256), toSingles(4096), toSingles(65536)};

// Doubles to integers have no VOLK kernel: a plain loop rounds each value by the caller's mode,
// which is to nearest here, after the clamp.
template <class To, class Length,
          QelStatusCode (*convert)(const Qel64f*, To*, Length, QelRounding, int)>
std::array<Comparison, 3> doublesTo(const std::string& type, int scaleFactor) {
  // The conversion is a template argument, so the closure calls it without capturing a pointer.
  // Length is a parameter of its own because the 64s conversion takes its count as Qel32u and the
  // others take int.
  const auto row = [=](int len) {
    // Computed once while the row is built and captured by value, so the timed loop only
    // multiplies by it.
    const double scale = std::ldexp(1.0, -scaleFactor);
    return Comparison{"qelsConvert_64f" + type + "_Sfs, nearest, scale " +
                          std::to_string(scaleFactor) + ", " + std::to_string(len),
                      onNoise<Qel64f, To>(
                          -1, 1,
                          [=](const Qel64f* src, To* dst, int n) {
                            convert(src, dst, n, qelRoundNearestEven, scaleFactor);
                          },
                          len),
                      "plain loop",
                      onNoise<Qel64f, To>(
                          -1, 1,
                          [=](const Qel64f* src, To* dst, int n) {
                            // The clamp has to precede the conversion: cvtsd_si32 returns
                            // 0x80000000 for anything outside int, which would turn a large
                            // positive value negative. For 8u at scale -7, -0.5 becomes -64 and is
                            // raised to 0, while 0.5 becomes 64 and passes through.
                            const double low = std::numeric_limits<To>::min();
                            const double high = std::numeric_limits<To>::max();
                            for (int i = 0; i < n; ++i) {
                              // Without branches, which the signal's sign would mislead.
                              const __m128d y = _mm_max_sd(
                                  _mm_min_sd(_mm_set_sd(src[i] * scale), _mm_set_sd(high)),
                                  _mm_set_sd(low));
                              // The narrower types, 16u with its 65535 included, fit in int once
                              // clamped, so the cast below loses nothing. Both intrinsics round by
                              // the mode in MXCSR, which by default is to nearest with ties to
                              // even: 2.5 gives 2 and 3.5 gives 4.
                              if constexpr (sizeof(To) == 8) {
                                dst[i] = _mm_cvtsd_si64(y);
                              } else {
                                dst[i] = static_cast<To>(_mm_cvtsd_si32(y));
                              }
                            }
                          },
                          len),
                      1.1};
  };
  return {row(256), row(4096), row(65536)};
}

const std::array<Comparison, 3> kDoublesToIntegers[] = {
    doublesTo<Qel16s, int, qelsConvert_64f16s_Sfs>("16s", -15),
    doublesTo<Qel32s, int, qelsConvert_64f32s_Sfs>("32s", -24),
    doublesTo<Qel8s, int, qelsConvert_64f8s_Sfs>("8s", -7),
    doublesTo<Qel8u, int, qelsConvert_64f8u_Sfs>("8u", -7),
    doublesTo<Qel16u, int, qelsConvert_64f16u_Sfs>("16u", -15),
    doublesTo<Qel64s, Qel32u, qelsConvert_64f64s_Sfs>("64s", -52)};

// Singles to packed three-byte integers, which round to nearest always, against a plain loop that
// clamps, rounds in the caller's mode and stores three bytes.
template <bool isSigned>
std::array<Comparison, 3> singlesTo24(const std::string& type,
                                      QelStatusCode (*convert)(const Qel32f*, Qel8u*, int, int)) {
  const auto row = [=](int len) {
    // Being constexpr, this can be used in the closures without a capture. The row's name spells
    // out -23 as text, so the two have to change together.
    constexpr int kScaleFactor = -23;
    const auto ours = [=](const Qel32f* src, Qel8u* dst, int n) {
      convert(src, dst, n, kScaleFactor);
    };
    const auto loop = [](const Qel32f* src, Qel8u* dst, int n) {
      const float scale = std::ldexp(1.0F, -kScaleFactor);
      // A float holds both bounds exactly: low + 16777215 is 8388607 when signed and 16777215 when
      // not. The sample 1.0 scales to 8388608, which the signed form lowers to 8388607 and the
      // unsigned form keeps.
      const float low = isSigned ? -8388608.0F : 0.0F, high = low + 16777215.0F;
      for (int i = 0; i < n; ++i) {
        // The operand order matters for a NaN: min returns its second operand then, so a NaN
        // sample would be stored as high.
        const int r = _mm_cvtss_si32(
            _mm_max_ss(_mm_min_ss(_mm_set_ss(src[i] * scale), _mm_set_ss(high)), _mm_set_ss(low)));
        // The low byte goes first, and each cast keeps eight bits. 0.5 scales to 4194304, or
        // 0x400000, and is stored as 00 00 40; -1 scales to -8388608 and is stored as 00 00 80.
        dst[3 * i] = static_cast<Qel8u>(r);
        dst[3 * i + 1] = static_cast<Qel8u>(r >> 8);
        dst[3 * i + 2] = static_cast<Qel8u>(r >> 16);
      }
    };
    // Three bytes an element.
    const auto side = [=](auto work) -> Side {
      // The work is given the count of elements, while dst is sized in bytes. Both buffers are
      // made before repeat, which keeps allocation and noise out of the repeated work.
      return [=](State& state) {
        const Buffer<Qel32f> src(noise<Qel32f>(len, 1, isSigned ? -1 : 0, 1));
        const Buffer<Qel8u> dst(3 * len);
        repeat(state, [&] { work(src.data(), dst.data(), opaque(len)); });
      };
    };
    return Comparison{"qelsConvert_32f" + type + "_Sfs, scale -23, " + std::to_string(len),
                      side(ours), "plain loop", side(loop), 1.1};
  };
  return {row(256), row(4096), row(65536)};
}

const std::array<Comparison, 3> kSinglesTo24[] = {
    singlesTo24<true>("24s", qelsConvert_32f24s_Sfs),
    singlesTo24<false>("24u", qelsConvert_32f24u_Sfs)};

const Comparison kSplit{"qelsCplxToReal_32fc, 4096",
                        onSamples<Qel32fc, Qel32f>([](auto* src, auto* dst, int len) {
                          // The real parts fill the first len floats of dst and the imaginary
                          // parts the next len, so the destination has to hold 2 * len floats.
                          qelsCplxToReal_32fc(src, dst, dst + len, len);
                        }),
                        "VOLK", onSamples<Qel32fc, Qel32f>([](auto* src, auto* dst, int len) {
                          // An a_ kernel requires aligned pointers, here to 16 bytes. dst + len is
                          // as aligned as dst because 4096 floats take 16384 bytes; a length that
                          // is not a multiple of 4 would break this.
                          volk_32fc_deinterleave_32f_x2_manual(
                              dst, dst + len, reinterpret_cast<lv_32fc_t*>(src), len, "a_sse");
                        }),
                        0.95};

#ifdef __FLT16_MAX__
// The range stays below 65504, the largest finite half, so no value becomes infinite. Rounding
// still matters: from 16384 to 32768 halves are 16 apart, so 20007 becomes 20000.
Comparison toHalves(int len) {
  return {
      "qelsConvert_32f16f, nearest, " + std::to_string(len),
      onNoise<Qel32f, Qel16f>(
          -30000, 30000,
          [](auto* src, auto* dst, int n) { qelsConvert_32f16f(src, dst, n, qelRoundNearestEven); },
          len),
      "_Float16 loop",
      onNoise<Qel32f, _Float16>(
          -30000, 30000,
          [](auto* src, auto* dst, int n) {
            for (int i = 0; i < n; ++i) dst[i] = static_cast<_Float16>(src[i]);
          },
          len),
      7};
}

const Comparison kToHalves[] = {toHalves(256), toHalves(4096), toHalves(65536)};

// Halves to 16s: a plain loop widens each half, scales it and rounds it after the clamp.
Comparison fromHalves(int len) {
  // Scale factor -4 multiplies by 16, which the peer's loop writes as 16.0F. Sources up to 1000
  // reach 16000, so the clamp is paid for but does not change a value.
  constexpr int kScaleFactor = -4;
  return {"qelsConvert_16f16s_Sfs, nearest, scale -4, " + std::to_string(len),
          onNoise<_Float16, Qel16s>(
              -1000, 1000,
              [](const _Float16* src, Qel16s* dst, int n) {
                // Both sides draw their noise as _Float16; the cast hands the same 16 bits to the
                // library under its own type for halves.
                qelsConvert_16f16s_Sfs(reinterpret_cast<const Qel16f*>(src), dst, n,
                                       qelRoundNearestEven, kScaleFactor);
              },
              len),
          "_Float16 loop",
          onNoise<_Float16, Qel16s>(
              -1000, 1000,
              [](const _Float16* src, Qel16s* dst, int n) {
                for (int i = 0; i < n; ++i) {
                  // Widening comes before scaling. In half precision a source of 4096 times 16
                  // would already overflow, while a float holds the product of any finite half and
                  // 16 exactly.
                  const __m128 y = _mm_set_ss(static_cast<float>(src[i]) * 16.0F);
                  dst[i] = static_cast<Qel16s>(_mm_cvtss_si32(
                      _mm_max_ss(_mm_min_ss(y, _mm_set_ss(32767.0F)), _mm_set_ss(-32768.0F))));
                }
              },
              len),
          1.1};
}

const Comparison kFromHalves[] = {fromHalves(256), fromHalves(4096), fromHalves(65536)};
#endif

const Comparison kFlip{"qelsFlip_32f, 4096", onSamples<Qel32f, Qel32f>(qelsFlip_32f),
                       "std::reverse_copy",
                       onSamples<Qel32f, Qel32f>([](auto* src, auto* dst, int len) {
                         std::reverse_copy(src, src + len, dst);
                       }),
                       0.95};

const Comparison kXor{"qelsXor_8u, 4096",
                      onSamples<Qel8u, Qel8u>([](auto* src, auto* dst, int len) {
                        // Both operands lie in src, the second starting at src + len, so the
                        // source has to hold 2 * len bytes.
                        qelsXor_8u(src, src + len, dst, len);
                      }),
                      "plain loop", onSamples<Qel8u, Qel8u>([](auto* src, auto* dst, int len) {
                        for (int i = 0; i < len; ++i) dst[i] = src[i] ^ src[len + i];
                      }),
                      1.0};

}  // namespace
}  // namespace qels::bench
