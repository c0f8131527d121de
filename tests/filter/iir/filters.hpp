// Every combination of state and data type behind one interface, and the filter to hold them
// against. Signals and taps are complex long doubles here, whatever the library sees.
#pragma once

#include <array>
#include <span>

#include "support/elementwise.hpp"

namespace qels::test {

using Signal = std::vector<ComplexReal>;

inline Signal times(Signal values, Real factor) {
  for (ComplexReal& value : values) value *= factor;
  return values;
}

struct Element {
  int bytes;
  bool complex, integer;
  Real highest;
  std::vector<Qel8u> (*encode)(const Signal&);
  Signal (*decode)(const std::vector<Qel8u>&);

  bool single() const { return !integer && bytes == (complex ? 8 : 4); }
  Signal rounded(const Signal& values) const { return decode(encode(values)); }
  Signal noise(int len, Qel64u seed = 1) const;  // integers fill an eighth of their range
};

enum Form { kArbitrary, kBiQuad, kDF1 };

struct FormFunctions {
  Element delay;
  QelStatusCode (*size)(int, int*);
  QelStatusCode (*init)(QelsIIRState**, const void*, int, const void*, Qel8u*);
  QelStatusCode (*get)(const QelsIIRState*, void*);
  QelStatusCode (*set)(QelsIIRState*, const void*);
};

// Functions without a scale factor ignore their last argument.
struct Types {
  const char* name;
  Element state, data;
  std::vector<FormFunctions> forms;  // by Form
  QelStatusCode (*filter)(const void*, void*, int, QelsIIRState*, int);
  QelStatusCode (*filterInPlace)(void*, int, QelsIIRState*, int);
};

std::span<const Types> allTypes();
std::span<const Types> zeroPhaseTypes();
const Types& typesNamed(std::string_view name);

struct Kind {
  const Types& types;
  Form form;

  const FormFunctions& functions() const { return types.forms[form]; }
  int delayLen(int n) const { return n * (form == kArbitrary ? 1 : form == kBiQuad ? 2 : 4); }
  std::string name() const;
};

std::vector<Kind> allKinds();

// Taps with sum |a_k / a_0| <= 0.8 and an a_0 other than 1, exact in the state's type.
Signal stableTaps(Kind kind, int n, Qel64u seed = 1);

// Taps of order 1, or of one section, that only multiply by `gain`.
Signal gainTaps(Form form, ComplexReal gain, ComplexReal a0 = 1);

// A filter of the library, with its state and all arrays guarded and at odd addresses.
class Filter {
 public:
  Filter(Kind kind, const Signal& taps, const Signal& delay = {});

  QelStatusCode status() const { return status_; }
  QelsIIRState* state() const { return state_; }
  Signal run(const Signal& x, int scaleFactor = 0) const;
  Signal runInPlace(const Signal& x, int scaleFactor = 0) const;
  Signal delay() const;
  void setDelay(const Signal& values) const;  // none stand for a null pointer

 private:
  Kind kind_;
  int n_;
  Guarded<Qel8u> block_;
  QelsIIRState* state_ = nullptr;
  QelStatusCode status_;
};

// The defining recursion in long double, with the delay line of the same form.
class Reference {
 public:
  Reference(Form form, const Signal& taps, const Signal& delay = {});

  Signal run(Signal x);
  const Signal& delay() const { return delay_; }

 private:
  Form form_;
  int order_;
  Signal taps_, delay_;
};

// Long doubles have padding, so these compare values.
testing::AssertionResult near(const Signal& actual, const Signal& expected, Real bound);
inline testing::AssertionResult equal(const Signal& a, const Signal& b) { return near(a, b, 0); }

}  // namespace qels::test
