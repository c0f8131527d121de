/*
 * Times the library's IIR filters against other ways of doing the same work, and gathers the
 * pairings in two tables of comparisons. Each library side builds a filter record once through the
 * size and init functions it is given, then filters 4096 samples repeatedly. Its peer is either a
 * hand-written loop on the same taps or the numerator pass called directly on a record built the
 * same way. Filter state carries over from call to call, so the taps must describe a stable
 * filter.
 */
#include <xmmintrin.h>

#include "filter/iir/filter.hpp"
#include "filter/iir/numerator_pass.hpp"
#include "support/comparison.hpp"

namespace qels::bench {
namespace {

// The comparison names spell this length out as 4096, so a change here must be made in those
// strings too.
constexpr int kLen = 4096;

// Stable taps with a0 = 1, for Sections sections of this order.
template <class T, int Order, int Sections>
std::vector<T> stableTaps() {
  // The bound shrinks with the order so that the feedback taps cannot add up to 1: at order 8 each
  // lies within 0.0625, and eight of them sum to at most 0.5 in magnitude.
  auto taps = noise<T>(2 * (Order + 1) * Sections, 3, -0.5 / Order, 0.5 / Order);
  T one{};
  if constexpr (test::HasParts<T>) {
    one.re = 1;
  } else {
    one = 1;
  }
  for (int s = 0; s < Sections; ++s) {
    // Each section takes 2 * (Order + 1) values, the numerator first and then the denominator. For
    // a biquad that is six, so b0 sits at offset 0 and a0 at offset 3.
    taps[2 * (Order + 1) * s] = one;
    taps[2 * (Order + 1) * s + Order + 1] = one;
  }
  return taps;
}

template <class D>
std::vector<D> signal() {
  // Both arms are compiled for every D, since this is an ordinary conditional and not if
  // constexpr.
  return std::is_integral_v<D> ? noise<D>(kLen, 1, -8000, 8000) : noise<D>(kLen);
}

Qel32fc operator+(Qel32fc p, Qel32fc q) { return {p.re + q.re, p.im + q.im}; }
Qel32fc operator-(Qel32fc p, Qel32fc q) { return {p.re - q.re, p.im - q.im}; }
// With these three operators plainLoop serves real and complex taps alike. For example, (1 + 2i)(3
// + 4i) gives 3 - 8 = -5 and 4 + 6 = 10. They are declared ahead of the template so that ordinary
// lookup finds them from inside it.
Qel32fc operator*(Qel32fc p, Qel32fc q) {
  return {p.re * q.re - p.im * q.im, p.re * q.im + p.im * q.re};
}

// Transposed direct form II, all sections for each sample, with taps and state in locals.
template <class T, int Order, int Sections, class D>
[[gnu::noinline]] void plainLoop(const D* src, D* dst, int len, const T* taps, T* delay) {
  // The copy sizes come from these arrays, so the caller must supply 2 * (Order + 1) * Sections
  // taps and Order * Sections delays: 24 and 8 for four biquads.
  T t[Sections][2][Order + 1];
  T d[Sections][Order];
  std::memcpy(t, taps, sizeof t);
  std::memcpy(d, delay, sizeof d);
  for (int i = 0; i < len; ++i) {
    T x = src[i];
#pragma GCC unroll 8
    for (int s = 0; s < Sections; ++s) {
      const auto& [b, a] = t[s];
      // a[0] is never read, so the result is right only for taps already normalised to a0 = 1.
      const T y = b[0] * x + d[s][0];
#pragma GCC unroll 8
      // k must ascend, because each step reads d[s][k] before the next one overwrites it. At order
      // 1 this loop does nothing and the line after it sets the only delay.
      for (int k = 1; k < Order; ++k) d[s][k - 1] = (b[k] * x + d[s][k]) - a[k] * y;
      d[s][Order - 1] = b[Order] * x - a[Order] * y;
      // The output of one section is the input of the next.
      x = y;
    }
    // Clamping comes before the narrowing cast, which would otherwise wrap: 40000 becomes 32767,
    // not -25536. The bounds are floats, so integer data needs T to be float here.
    if constexpr (std::is_integral_v<D>) {
      // lrintf, as the one instruction that it is where errno does not matter.
      dst[i] = static_cast<D>(_mm_cvtss_si32(_mm_set_ss(std::clamp(x, -32768.0F, 32767.0F))));
    } else {
      dst[i] = x;
    }
  }
  // Writing the state back lets the next call continue the signal, which the short calls rely on.
  std::memcpy(delay, d, sizeof d);
}

// Times through(src, dst, record) on a record of Sections sections of this order.
template <int Order, int Sections, class T, class D, class Through>
void timeOnRecord(State& state, QelStatusCode (*size)(int, int*),
                  QelStatusCode (*init)(QelsIIRState**, const T*, int, const T*, Qel8u*),
                  Through through) {
  // Order 2 stands for the biquad functions, which take a number of sections; the others take the
  // order. Any order but 2 therefore needs Sections to be 1, or the record would describe fewer
  // sections than the taps.
  constexpr int kOrderOrSections = Order == 2 ? Sections : Order;
  int bytes = 0;
  size(kOrderOrSections, &bytes);
  const Buffer<Qel8u> block(bytes);
  QelsIIRState* record = nullptr;
  // The record is built in block, which must outlive the repeated calls. The vector of taps is a
  // temporary that ends with this statement.
  init(&record, stableTaps<T, Order, Sections>().data(), kOrderOrSections, nullptr, block);
  const Buffer<D> src(signal<D>());
  const Buffer<D> dst(kLen);
  repeat(state, [&] { through(src.data(), dst.data(), record); });
}

template <int Order, int Sections, class T, class D, class... ScaleFactor>
Comparison compare(const std::string& name, double floor, QelStatusCode (*size)(int, int*),
                   QelStatusCode (*init)(QelsIIRState**, const T*, int, const T*, Qel8u*),
                   QelStatusCode (*filter)(const D*, D*, int, QelsIIRState*, ScaleFactor...)) {
  const auto ours = [=](State& state) {
    timeOnRecord<Order, Sections, T, D>(state, size, init, [=](const D* src, D* dst, auto record) {
      // The pack is empty for filters without a scale factor and one int for the Sfs ones, which
      // then get 0, a factor of 1, to match the unscaled plain loop.
      filter(src, dst, kLen, record, ScaleFactor{}...);
    });
  };
  const auto peer = [](State& state) {
    const Buffer<T> taps(stableTaps<T, Order, Sections>());
    const Buffer<T> delay(Order * Sections);
    const Buffer<D> src(signal<D>());
    const Buffer<D> dst(kLen);
    repeat(state, [&] { plainLoop<T, Order, Sections, D>(src, dst, opaque(kLen), taps, delay); });
  };
  return {name + ", 4096", ours, "plain loop", peer, floor};
}

// Calls of a few samples each, which the library filters one sample at a time.
template <int Order, class T>
Comparison compareShortCalls(const std::string& name, double floor,
                             QelStatusCode (*size)(int, int*),
                             QelStatusCode (*init)(QelsIIRState**, const T*, int, const T*, Qel8u*),
                             QelStatusCode (*filter)(const T*, T*, int, QelsIIRState*)) {
  // kLen must be a multiple of this, or the last call would run past the buffers. Order 1 gives
  // 1024 calls of 4 samples; order 3 would give calls of 12, the last reaching sample 4104.
  constexpr int kCall = 4 * Order;
  const auto ours = [=](State& state) {
    timeOnRecord<Order, 1, T, T>(state, size, init, [=](const T* src, T* dst, auto record) {
      for (int i = 0; i < kLen; i += kCall) filter(src + i, dst + i, kCall, record);
    });
  };
  const auto peer = [](State& state) {
    const Buffer<T> taps(stableTaps<T, Order, 1>());
    const Buffer<T> delay(Order);
    const Buffer<T> src(signal<T>());
    const Buffer<T> dst(kLen);
    repeat(state, [&] {
      for (int i = 0; i < kLen; i += kCall) {
        plainLoop<T, Order, 1, T>(src + i, dst + i, opaque(kCall), taps, delay);
      }
    });
  };
  return {name + ", 4096 in calls of " + std::to_string(kCall), ours, "plain loop", peer, floor};
}

// Data of another type than the state's: converted once for each block, as the library does, or
// where the numerator pass reads them, once for each tap.
template <int Order, int Sections, class T, class D>
Comparison compareReading(const std::string& name, double floor, QelStatusCode (*size)(int, int*),
                          QelStatusCode (*init)(QelsIIRState**, const T*, int, const T*, Qel8u*),
                          QelStatusCode (*filter)(const D*, D*, int, QelsIIRState*, int)) {
  const auto ours = [=](State& state) {
    timeOnRecord<Order, Sections, T, D>(state, size, init, [=](const D* src, D* dst, auto record) {
      filter(src, dst, kLen, record, 0);
    });
  };
  const auto peer = [=](State& state) {
    // Both sides prepare their record through the same function, so they differ only in the
    // filtering call.
    timeOnRecord<Order, Sections, T, D>(state, size, init, [](const D* src, D* dst, auto record) {
      iir::ownsIIRFilter<false>(src, dst, kLen, iir::recordOf<T>(record), iir::formOf<T, D>(record),
                                0);
    });
  };
  return {name + ", 4096", ours, "conversion as the numerator pass reads", peer, floor};
}

const Comparison kReadings[] = {
    compareReading<8, 1>("qelsIIR64f_16s_Sfs, order 8", 1.3, qelsIIRGetStateSize64f_16s,
                         qelsIIRInit64f_16s, qelsIIR64f_16s_Sfs),
    compareReading<4, 1>("qelsIIR64f_32s_Sfs, order 4", 0.95, qelsIIRGetStateSize64f_32s,
                         qelsIIRInit64f_32s, qelsIIR64f_32s_Sfs),
    compareReading<2, 2>("qelsIIR32f_16s_Sfs, two biquads", 1.0, qelsIIRGetStateSize32f_BiQuad_16s,
                         qelsIIRInit32f_BiQuad_16s, qelsIIR32f_16s_Sfs),
    compareReading<8, 1>("qelsIIR32f_16s_Sfs, order 8", 1.1, qelsIIRGetStateSize32f_16s,
                         qelsIIRInit32f_16s, qelsIIR32f_16s_Sfs),
};

// Only the order and the number of sections are written out; T, D and any scale factor are deduced
// from the init and filter functions, so those two must belong to the same variant.
const Comparison kComparisons[] = {
    compare<2, 1>("qelsIIR_32f, one biquad", 1.7, qelsIIRGetStateSize_BiQuad_32f,
                  qelsIIRInit_BiQuad_32f, qelsIIR_32f),
    compare<8, 1>("qelsIIR_32f, order 8", 1.2, qelsIIRGetStateSize_32f, qelsIIRInit_32f,
                  qelsIIR_32f),
    compare<2, 4>("qelsIIR_32f, four biquads", 0.85, qelsIIRGetStateSize_BiQuad_32f,
                  qelsIIRInit_BiQuad_32f, qelsIIR_32f),
    compare<4, 1>("qelsIIR_64f, order 4", 1.05, qelsIIRGetStateSize_64f, qelsIIRInit_64f,
                  qelsIIR_64f),
    compareShortCalls<1>("qelsIIR_64f, order 1", 0.45, qelsIIRGetStateSize_64f, qelsIIRInit_64f,
                         qelsIIR_64f),
    compare<2, 4>("qelsIIR_64f, four biquads", 0.65, qelsIIRGetStateSize_BiQuad_64f,
                  qelsIIRInit_BiQuad_64f, qelsIIR_64f),
    compare<4, 1>("qelsIIR_32fc, order 4", 1.1, qelsIIRGetStateSize_32fc, qelsIIRInit_32fc,
                  qelsIIR_32fc),
    compare<2, 2>("qelsIIR32f_16s_Sfs, two biquads", 1.0, qelsIIRGetStateSize32f_BiQuad_16s,
                  qelsIIRInit32f_BiQuad_16s, qelsIIR32f_16s_Sfs),
};

}  // namespace
}  // namespace qels::bench
