// Conversions, rearrangement and logic.
#include <volk/volk.h>

#include "support/comparison.hpp"

namespace qels::bench {
namespace {

// Samples as a converter meets them: bytes of any value, or a loud 16-bit signal.
template <class From, class To, class Work>
Side onSamples(Work work) {
  if constexpr (sizeof(From) == 1) return onNoise<From, To>(0, 255, work);
  return onNoise<From, To>(-30000, 30000, work);
}

const Comparison kWiden{"qelsConvert_16s32f, 4096", onSamples<Qel16s, Qel32f>(qelsConvert_16s32f),
                        "VOLK", onSamples<Qel16s, Qel32f>([](auto* src, auto* dst, int len) {
                          volk_16i_s32f_convert_32f_manual(dst, src, 1, len, "u_sse");
                        }),
                        1.25};

const Comparison kNarrow{"qelsConvert_32f16s_Sfs, nearest, 4096",
                         onSamples<Qel32f, Qel16s>([](auto* src, auto* dst, int len) {
                           qelsConvert_32f16s_Sfs(src, dst, len, qelRoundNearestEven, 1);
                         }),
                         "VOLK", onSamples<Qel32f, Qel16s>([](auto* src, auto* dst, int len) {
                           volk_32f_s32f_convert_16i_manual(dst, src, 0.5F, len, "u_sse2");
                         }),
                         0.8};

const Comparison kSplit{"qelsCplxToReal_32fc, 4096",
                        onSamples<Qel32fc, Qel32f>([](auto* src, auto* dst, int len) {
                          qelsCplxToReal_32fc(src, dst, dst + len, len);
                        }),
                        "VOLK", onSamples<Qel32fc, Qel32f>([](auto* src, auto* dst, int len) {
                          volk_32fc_deinterleave_32f_x2_manual(
                              dst, dst + len, reinterpret_cast<lv_32fc_t*>(src), len, "a_sse");
                        }),
                        0.95};

#ifdef __FLT16_MAX__
const Comparison kToHalf{"qelsConvert_32f16f, nearest, 4096",
                         onSamples<Qel32f, Qel16f>([](auto* src, auto* dst, int len) {
                           qelsConvert_32f16f(src, dst, len, qelRoundNearestEven);
                         }),
                         "_Float16 loop",
                         onSamples<Qel32f, _Float16>([](auto* src, auto* dst, int len) {
                           for (int i = 0; i < len; ++i) dst[i] = static_cast<_Float16>(src[i]);
                         }),
                         7};
#endif

const Comparison kFlip{"qelsFlip_32f, 4096", onSamples<Qel32f, Qel32f>(qelsFlip_32f),
                       "std::reverse_copy",
                       onSamples<Qel32f, Qel32f>([](auto* src, auto* dst, int len) {
                         std::reverse_copy(src, src + len, dst);
                       }),
                       0.95};

const Comparison kXor{"qelsXor_8u, 4096",
                      onSamples<Qel8u, Qel8u>([](auto* src, auto* dst, int len) {
                        qelsXor_8u(src, src + len, dst, len);
                      }),
                      "plain loop", onSamples<Qel8u, Qel8u>([](auto* src, auto* dst, int len) {
                        for (int i = 0; i < len; ++i) dst[i] = src[i] ^ src[len + i];
                      }),
                      1.0};

}  // namespace
}  // namespace qels::bench
