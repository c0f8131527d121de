// The fixture of this folder's tests, and a check of its reference.
#include "filter/iir/filters.hpp"

namespace qels::test {
namespace {

// Stores each value as a T, copied bytewise because the byte vector promises no alignment. A real
// T drops the imaginary part. Integers are cut toward zero, 2.7 to 2, and must lie within T's
// range, since converting a larger floating value is undefined.
template <class T>
std::vector<Qel8u> encode(const Signal& values) {
  std::vector<Qel8u> bytes(values.size() * sizeof(T));
  for (std::size_t i = 0; i < values.size(); ++i) {
    T value;
    if constexpr (HasParts<T>) {
      value.re = values[i].real();
      value.im = values[i].imag();
    } else {
      value = values[i].real();
    }
    std::memcpy(&bytes[i * sizeof(T)], &value, sizeof(T));
  }
  return bytes;
}

// The inverse of encode. Passing values through both leaves what T can represent, which is how
// Element::rounded works.
template <class T>
Signal decode(const std::vector<Qel8u>& bytes) {
  Signal values(bytes.size() / sizeof(T));
  for (std::size_t i = 0; i < values.size(); ++i) {
    T value;
    std::memcpy(&value, &bytes[i * sizeof(T)], sizeof(T));
    values[i] = exact(value);
  }
  return values;
}

// Gathers the properties of T. The lambda gets a value only to deduce the type of one part: for
// Qel16sc, integer and highest come from its 16-bit part, while bytes is the size of the whole
// pair.
template <class T>
Element element() {
  const auto describe = []<class Part>(Part) {
    return Element{sizeof(T),
                   HasParts<T>,
                   std::is_integral_v<Part>,
                   static_cast<Real>(std::numeric_limits<Part>::max()),
                   encode<T>,
                   decode<T>};
  };
  if constexpr (HasParts<T>) {
    return describe(T{}.re);
  } else {
    return describe(T{});
  }
}

// Converts to whatever pointer the function takes.
struct Any {
  const void* pointer;

  template <class T>
  operator T*() const {
    return static_cast<T*>(const_cast<void*>(pointer));
  }
};

// Wraps typed library functions in the untyped signatures of FormFunctions. They are template
// arguments rather than parameters, so the lambdas capture nothing and convert to plain function
// pointers. The size function has the same signature for every type and goes in as it is.
template <class Delay, auto size, auto init, auto get, auto set>
FormFunctions form() {
  return {element<Delay>(), size,
          [](QelsIIRState** state, const void* taps, int n, const void* delay, Qel8u* block) {
            return init(state, Any{taps}, n, Any{delay}, block);
          },
          [](const QelsIIRState* state, void* delay) { return get(state, Any{delay}); },
          [](QelsIIRState* state, const void* delay) { return set(state, Any{delay}); }};
}

// Tries the call without the scale factor first. Since Any converts to any object pointer, it is
// in effect the number of parameters that decides: qelsIIR_32f takes four arguments and loses the
// factor, qelsIIR32f_16s_Sfs takes five and gets it last.
template <auto function, class... Arg>
QelStatusCode callScaled(int scaleFactor, Arg... args) {
  if constexpr (std::is_invocable_v<decltype(function), Arg...>) {
    return function(args...);
  } else {
    return function(args..., scaleFactor);
  }
}

// The forms must be given in the order of the enum Form, because Kind::functions() indexes them by
// it and allKinds() turns the index back into a Form.
template <class T, class D, auto filter, auto inPlace>
Types types(const char* name, std::vector<FormFunctions> forms) {
  return {name,
          element<T>(),
          element<D>(),
          std::move(forms),
          [](const void* src, void* dst, int len, QelsIIRState* state, int scaleFactor) {
            return callScaled<filter>(scaleFactor, Any{src}, Any{dst}, len, state);
          },
          [](void* srcDst, int len, QelsIIRState* state, int scaleFactor) {
            return callScaled<inPlace>(scaleFactor, Any{srcDst}, len, state);
          }};
}

Signal complexNoise(int len, Qel64u seed, bool complex) {
  Signal values;
  // Both parts are drawn even for real signals, so one seed gives real and complex types the same
  // real parts before scaling and rounding.
  for (const Qel64fc z : noise<Qel64fc>(len, seed)) values.emplace_back(z.re, complex ? z.im : 0);
  return values;
}

// An arbitrary filter of order n has n + 1 taps b followed by n + 1 taps a, so 8 taps mean order
// 3. A cascade has 6 taps for each section, so 12 taps mean two sections.
int orderOrSections(Form form, const Signal& taps) {
  return static_cast<int>(form == kArbitrary ? taps.size() / 2 - 1 : taps.size() / 6);
}

int blockSize(Kind kind, int n) {
  int size = 0;
  // EXPECT rather than ASSERT, because googletest's fatal assertions need a function that returns
  // void.
  EXPECT_EQ(kind.functions().size(n, &size), qelStatusOk);
  return size;
}

}  // namespace

// The table is built once and lives to the end of the program, so Kind can hold a reference into
// it and tests can tell types apart by address. Only 32f and 64f_32s list a third form, the direct
// form I. In 64f_32s that form keeps its delay line as Qel32s and has its own functions to get and
// set it.
std::span<const Types> allTypes() {
  static const Types kTypes[] = {
      types<Qel32f, Qel32f, qelsIIR_32f, qelsIIR_32f_I>(
          "32f", {form<Qel32f, qelsIIRGetStateSize_32f, qelsIIRInit_32f, qelsIIRGetDlyLine_32f,
                       qelsIIRSetDlyLine_32f>(),
                  form<Qel32f, qelsIIRGetStateSize_BiQuad_32f, qelsIIRInit_BiQuad_32f,
                       qelsIIRGetDlyLine_32f, qelsIIRSetDlyLine_32f>(),
                  form<Qel32f, qelsIIRGetStateSize_BiQuad_DF1_32f, qelsIIRInit_BiQuad_DF1_32f,
                       qelsIIRGetDlyLine_32f, qelsIIRSetDlyLine_32f>()}),
      types<Qel32fc, Qel32fc, qelsIIR_32fc, qelsIIR_32fc_I>(
          "32fc", {form<Qel32fc, qelsIIRGetStateSize_32fc, qelsIIRInit_32fc, qelsIIRGetDlyLine_32fc,
                        qelsIIRSetDlyLine_32fc>(),
                   form<Qel32fc, qelsIIRGetStateSize_BiQuad_32fc, qelsIIRInit_BiQuad_32fc,
                        qelsIIRGetDlyLine_32fc, qelsIIRSetDlyLine_32fc>()}),
      types<Qel64f, Qel64f, qelsIIR_64f, qelsIIR_64f_I>(
          "64f", {form<Qel64f, qelsIIRGetStateSize_64f, qelsIIRInit_64f, qelsIIRGetDlyLine_64f,
                       qelsIIRSetDlyLine_64f>(),
                  form<Qel64f, qelsIIRGetStateSize_BiQuad_64f, qelsIIRInit_BiQuad_64f,
                       qelsIIRGetDlyLine_64f, qelsIIRSetDlyLine_64f>()}),
      types<Qel64fc, Qel64fc, qelsIIR_64fc, qelsIIR_64fc_I>(
          "64fc", {form<Qel64fc, qelsIIRGetStateSize_64fc, qelsIIRInit_64fc, qelsIIRGetDlyLine_64fc,
                        qelsIIRSetDlyLine_64fc>(),
                   form<Qel64fc, qelsIIRGetStateSize_BiQuad_64fc, qelsIIRInit_BiQuad_64fc,
                        qelsIIRGetDlyLine_64fc, qelsIIRSetDlyLine_64fc>()}),
      types<Qel32f, Qel16s, qelsIIR32f_16s_Sfs, qelsIIR32f_16s_ISfs>(
          "32f_16s", {form<Qel32f, qelsIIRGetStateSize32f_16s, qelsIIRInit32f_16s,
                           qelsIIRGetDlyLine32f_16s, qelsIIRSetDlyLine32f_16s>(),
                      form<Qel32f, qelsIIRGetStateSize32f_BiQuad_16s, qelsIIRInit32f_BiQuad_16s,
                           qelsIIRGetDlyLine32f_16s, qelsIIRSetDlyLine32f_16s>()}),
      types<Qel32fc, Qel16sc, qelsIIR32fc_16sc_Sfs, qelsIIR32fc_16sc_ISfs>(
          "32fc_16sc",
          {form<Qel32fc, qelsIIRGetStateSize32fc_16sc, qelsIIRInit32fc_16sc,
                qelsIIRGetDlyLine32fc_16sc, qelsIIRSetDlyLine32fc_16sc>(),
           form<Qel32fc, qelsIIRGetStateSize32fc_BiQuad_16sc, qelsIIRInit32fc_BiQuad_16sc,
                qelsIIRGetDlyLine32fc_16sc, qelsIIRSetDlyLine32fc_16sc>()}),
      types<Qel64f, Qel32f, qelsIIR64f_32f, qelsIIR64f_32f_I>(
          "64f_32f", {form<Qel64f, qelsIIRGetStateSize64f_32f, qelsIIRInit64f_32f,
                           qelsIIRGetDlyLine64f_32f, qelsIIRSetDlyLine64f_32f>(),
                      form<Qel64f, qelsIIRGetStateSize64f_BiQuad_32f, qelsIIRInit64f_BiQuad_32f,
                           qelsIIRGetDlyLine64f_32f, qelsIIRSetDlyLine64f_32f>()}),
      types<Qel64f, Qel32s, qelsIIR64f_32s_Sfs, qelsIIR64f_32s_ISfs>(
          "64f_32s",
          {form<Qel64f, qelsIIRGetStateSize64f_32s, qelsIIRInit64f_32s, qelsIIRGetDlyLine64f_32s,
                qelsIIRSetDlyLine64f_32s>(),
           form<Qel64f, qelsIIRGetStateSize64f_BiQuad_32s, qelsIIRInit64f_BiQuad_32s,
                qelsIIRGetDlyLine64f_32s, qelsIIRSetDlyLine64f_32s>(),
           form<Qel32s, qelsIIRGetStateSize64f_BiQuad_DF1_32s, qelsIIRInit64f_BiQuad_DF1_32s,
                qelsIIRGetDlyLine64f_DF1_32s, qelsIIRSetDlyLine64f_DF1_32s>()}),
      types<Qel64f, Qel16s, qelsIIR64f_16s_Sfs, qelsIIR64f_16s_ISfs>(
          "64f_16s", {form<Qel64f, qelsIIRGetStateSize64f_16s, qelsIIRInit64f_16s,
                           qelsIIRGetDlyLine64f_16s, qelsIIRSetDlyLine64f_16s>(),
                      form<Qel64f, qelsIIRGetStateSize64f_BiQuad_16s, qelsIIRInit64f_BiQuad_16s,
                           qelsIIRGetDlyLine64f_16s, qelsIIRSetDlyLine64f_16s>()}),
      types<Qel64fc, Qel32fc, qelsIIR64fc_32fc, qelsIIR64fc_32fc_I>(
          "64fc_32fc",
          {form<Qel64fc, qelsIIRGetStateSize64fc_32fc, qelsIIRInit64fc_32fc,
                qelsIIRGetDlyLine64fc_32fc, qelsIIRSetDlyLine64fc_32fc>(),
           form<Qel64fc, qelsIIRGetStateSize64fc_BiQuad_32fc, qelsIIRInit64fc_BiQuad_32fc,
                qelsIIRGetDlyLine64fc_32fc, qelsIIRSetDlyLine64fc_32fc>()}),
      types<Qel64fc, Qel32sc, qelsIIR64fc_32sc_Sfs, qelsIIR64fc_32sc_ISfs>(
          "64fc_32sc",
          {form<Qel64fc, qelsIIRGetStateSize64fc_32sc, qelsIIRInit64fc_32sc,
                qelsIIRGetDlyLine64fc_32sc, qelsIIRSetDlyLine64fc_32sc>(),
           form<Qel64fc, qelsIIRGetStateSize64fc_BiQuad_32sc, qelsIIRInit64fc_BiQuad_32sc,
                qelsIIRGetDlyLine64fc_32sc, qelsIIRSetDlyLine64fc_32sc>()}),
      types<Qel64fc, Qel16sc, qelsIIR64fc_16sc_Sfs, qelsIIR64fc_16sc_ISfs>(
          "64fc_16sc",
          {form<Qel64fc, qelsIIRGetStateSize64fc_16sc, qelsIIRInit64fc_16sc,
                qelsIIRGetDlyLine64fc_16sc, qelsIIRSetDlyLine64fc_16sc>(),
           form<Qel64fc, qelsIIRGetStateSize64fc_BiQuad_16sc, qelsIIRInit64fc_BiQuad_16sc,
                qelsIIRGetDlyLine64fc_16sc, qelsIIRSetDlyLine64fc_16sc>()}),
  };
  return kTypes;
}

// These have the arbitrary form alone. Their names also occur in allTypes(), which is the one
// table typesNamed() searches, so they have to be reached through this span.
std::span<const Types> zeroPhaseTypes() {
  static const Types kTypes[] = {
      types<Qel32f, Qel32f, qelsIIRIIR_32f, qelsIIRIIR_32f_I>(
          "32f", {form<Qel32f, qelsIIRIIRGetStateSize_32f, qelsIIRIIRInit_32f,
                       qelsIIRIIRGetDlyLine_32f, qelsIIRIIRSetDlyLine_32f>()}),
      types<Qel64f, Qel64f, qelsIIRIIR_64f, qelsIIRIIR_64f_I>(
          "64f", {form<Qel64f, qelsIIRIIRGetStateSize_64f, qelsIIRIIRInit_64f,
                       qelsIIRIIRGetDlyLine_64f, qelsIIRIIRSetDlyLine_64f>()}),
      types<Qel64f, Qel32f, qelsIIRIIR64f_32f, qelsIIRIIR64f_32f_I>(
          "64f_32f", {form<Qel64f, qelsIIRIIRGetStateSize64f_32f, qelsIIRIIRInit64f_32f,
                           qelsIIRIIRGetDlyLine64f_32f, qelsIIRIIRSetDlyLine64f_32f>()}),
  };
  return kTypes;
}

// The name must be one of those in allTypes(). The reference points into the static table and
// outlives the local span.
const Types& typesNamed(std::string_view name) {
  const auto all = allTypes();
  return *std::find_if(all.begin(), all.end(), [&](const Types& t) { return t.name == name; });
}

std::vector<Kind> allKinds() {
  std::vector<Kind> kinds;
  for (const Types& types : allTypes()) {
    for (std::size_t form = 0; form < types.forms.size(); ++form) {
      kinds.push_back({types, static_cast<Form>(form)});
    }
  }
  return kinds;
}

std::string Kind::name() const {
  return types.name + std::string(form == kArbitrary ? "" : form == kBiQuad ? " biquad" : " DF1");
}

Signal Element::noise(int len, Qel64u seed) const {
  Signal values = complexNoise(len, seed, complex);
  // An eighth of the range leaves headroom for filters that amplify: for 16 bits the scale is
  // 32767 / 8, about 4096.
  for (ComplexReal& value : values) value *= integer ? highest / 8 : 1;
  return rounded(values);
}

// Draws random taps section by section, b before a, and rescales them for stability. The result is
// rounded to the state's type, so the library and a Reference start from the same numbers.
Signal stableTaps(Kind kind, int n, Qel64u seed) {
  const int order = kind.form == kArbitrary ? n : 2;
  const int sections = kind.form == kArbitrary ? 1 : n;
  Signal taps = complexNoise(2 * (order + 1) * sections, seed, kind.types.state.complex);
  for (auto b = taps.begin(); b != taps.end(); b += 2 * (order + 1)) {
    const auto a = b + order + 1;
    // Moves a_0 away from 0 and 1, so that the library's division by it is tested. It must come
    // before the scaling, which is relative to |a_0|.
    a[0] += 2.5L;
    const auto scaleTo = [&](auto first, auto last, Real total) {
      Real sum = 0;
      for (auto tap = first; tap != last; ++tap) sum += std::abs(*tap);
      for (auto tap = first; tap != last; ++tap) *tap *= total * std::abs(a[0]) / sum;
    };
    // The absolute values of b add up to |a_0|, so the numerator's gain is at most 1. With the
    // 0.79 below, a section amplifies by no more than about 1 / (1 - 0.79) = 4.8.
    scaleTo(b, a, 1);
    // A sum below |a_0| keeps all poles inside the unit circle. 0.79 instead of 0.8 leaves room
    // for the final rounding.
    scaleTo(a + 1, a + 1 + order, 0.79L);
  }
  return kind.types.state.rounded(taps);
}

Signal gainTaps(Form form, ComplexReal gain, ComplexReal a0) {
  // The layouts are {b0, b1, a0, a1} and {b0, b1, b2, a0, a1, a2}. The zeros remove all memory,
  // which leaves y = gain / a0 * x.
  return form == kArbitrary ? Signal{gain, 0, a0, 0} : Signal{gain, 0, 0, a0, 0, 0};
}

// The block's size depends on n_, so n_ must stay declared before block_. The buffers for taps and
// delay last only as long as the constructor, so later runs rely on the state holding what it
// needs.
Filter::Filter(Kind kind, const Signal& taps, const Signal& delay)
    : kind_(kind), n_(orderOrSections(kind.form, taps)), block_(blockSize(kind, n_), 1) {
  const Guarded<Qel8u> givenTaps(kind.types.state.encode(taps), 3);
  const Guarded<Qel8u> givenDelay(kind.functions().delay.encode(delay), 5);
  const Guarded<QelsIIRState*> result(1, 1);
  // An empty delay is passed as a null pointer, not as a pointer to no values.
  status_ = kind.functions().init(result, givenTaps.data(), n_,
                                  delay.empty() ? nullptr : givenDelay.data(), block_);
  state_ = result.values()[0];
  // The library puts the state inside the caller's block. The block is placed at an offset of 1,
  // and 31 bytes further make 32, so the state is expected at the next 32-byte boundary.
  EXPECT_EQ(static_cast<void*>(state_), block_ + 31);
}

// Const for the C++ object only: the library's state moves on, so a second call continues the
// signal where the first one ended. Source and destination get different odd offsets.
Signal Filter::run(const Signal& x, int scaleFactor) const {
  const Guarded<Qel8u> src(kind_.types.data.encode(x), 3);
  const Guarded<Qel8u> dst(src.size(), 5);
  EXPECT_EQ(kind_.types.filter(src.data(), dst.data(), x.size(), state_, scaleFactor), qelStatusOk);
  return kind_.types.data.decode(dst.values());
}

Signal Filter::runInPlace(const Signal& x, int scaleFactor) const {
  const Guarded<Qel8u> data(kind_.types.data.encode(x));
  EXPECT_EQ(kind_.types.filterInPlace(data.data(), x.size(), state_, scaleFactor), qelStatusOk);
  return kind_.types.data.decode(data.values());
}

Signal Filter::delay() const {
  const Element& element = kind_.functions().delay;
  const Guarded<Qel8u> values(kind_.delayLen(n_) * element.bytes, 7);
  EXPECT_EQ(kind_.functions().get(state_, values.data()), qelStatusOk);
  return element.decode(values.values());
}

void Filter::setDelay(const Signal& values) const {
  const Guarded<Qel8u> given(kind_.functions().delay.encode(values), 1);
  EXPECT_EQ(kind_.functions().set(state_, values.empty() ? nullptr : given.data()), qelStatusOk);
}

Reference::Reference(Form form, const Signal& taps, const Signal& delay)
    : form_(form),
      order_(form == kArbitrary ? orderOrSections(form, taps) : 2),
      taps_(taps),
      delay_(delay) {
  const std::size_t each = 2 * (order_ + 1);
  // Divides each tap by the a_0 of its own section: with 6 taps a section, tap 8 uses tap 8 - 2 +
  // 3 = 9. The divisor is read from the argument, because the copy's a_0 becomes 1 on the way.
  for (std::size_t i = 0; i < taps.size(); ++i) taps_[i] /= taps[i - i % each + order_ + 1];
  // Fills a missing delay line with zeros: 4 values for each section in direct form I, otherwise
  // as many as the order.
  delay_.resize(taps.size() / each * (form == kDF1 ? 4 : order_));
}

// Sends the whole signal through one section before the next. Sections only feed forward, so this
// equals going sample by sample, and the delay line is left ready for another call.
Signal Reference::run(Signal x) {
  auto d = delay_.begin();
  for (auto b = taps_.begin(); b != taps_.end(); b += 2 * (order_ + 1)) {
    const auto a = b + order_ + 1;
    for (ComplexReal& value : x) {
      // Kept because value is overwritten with the output while the delay line still needs the
      // input.
      const ComplexReal u = value;
      if (form_ == kDF1) {
        value = b[0] * u + b[1] * d[1] + b[2] * d[0] - a[1] * d[3] - a[2] * d[2];
        // The array is filled before the copy starts, so d can be shifted onto itself. It holds
        // the last two inputs and then the last two outputs, oldest first in each pair.
        std::copy_n(std::array{d[1], u, d[3], value}.begin(), 4, d);
        continue;
      }
      value = b[0] * u + d[0];
      for (int k = 1; k <= order_; ++k) {
        // Transposed direct form II. Each d[k - 1] takes over the old d[k], so k must ascend; the
        // last one has nothing to take over.
        d[k - 1] = b[k] * u - a[k] * value + (k < order_ ? d[k] : 0);
      }
    }
    d += form_ == kDF1 ? 4 : order_;
  }
  return x;
}

testing::AssertionResult near(const Signal& actual, const Signal& expected, Real bound) {
  if (actual.size() != expected.size()) return testing::AssertionFailure() << "lengths differ";
  for (std::size_t i = 0; i < actual.size(); ++i) {
    // With a bound of 0 only equal values pass, since no norm is below 0. Equal infinities pass
    // through the first comparison, where their difference would be NaN. A NaN fails both and is
    // reported.
    if (actual[i] != expected[i] && !(std::norm(actual[i] - expected[i]) < bound * bound)) {
      return testing::AssertionFailure()
             << "element " << i << " of " << actual.size() << " is " << actual[i] << ", not "
             << expected[i] << " within " << bound;
    }
  }
  return testing::AssertionSuccess();
}

TEST(IirReference, GivesAWorkedImpulseResponseInEveryForm) {
  for (const Form form : {kArbitrary, kBiQuad, kDF1}) {
    // Divided by a_0 = 2, b is {1, 0.5, 2} and a is {1, -0.5, 0.5}. The outputs are 1, then 0.5 +
    // 0.5 = 1, then 2 + 0.5 - 0.5 = 2, then 0.5 * 2 - 0.5 * 1 = 0.5, all exact in binary.
    Reference reference(form, {2, 1, 4, 2, -1, 1});
    EXPECT_TRUE(equal(reference.run({1, 0, 0, 0}), {1, 1, 2, 0.5}));
  }
}

}  // namespace qels::test
