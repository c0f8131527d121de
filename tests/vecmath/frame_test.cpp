/*
 * Checks what the vector routines share whatever function they compute: argument checks, statuses,
 * array bounds, floating-point modes and the warning hook. everyRoutine() wraps them as functions
 * of one array, and forEvery() applies one check to each. The hook defined at the end passes its
 * arguments to the global listener, which a test sets before a call and clears afterwards. Tests
 * that change control words put them back before they compare anything.
 */
#include <set>

#include "support/modes.hpp"
#include "vecmath/harness.hpp"
#include "vecmath/hook.hpp"

namespace qels::test {
namespace {

struct Report {
  QelStatusCode code;
  Qel32u index;
  const void *srcA, *srcB;
  void *dstA, *dstB;
  const void* tag;
};

// While this is empty, warnings are dropped.
std::function<void(const Report&)> listener;

template <class Call>
std::vector<Report> reportsOf(Call call) {
  std::vector<Report> reports;
  // The lambda refers to the local reports, so the listener must be cleared before the function
  // returns.
  listener = [&](const Report& report) { reports.push_back(report); };
  call();
  listener = nullptr;
  return reports;
}

// Every routine, as a function of one array of its type.
template <class T>
std::vector<Routine<T>> everyRoutine() {
  const Descriptors& d = kDescriptors;
  std::vector<Routine<T>> all;
  for (int slot = 0; slot < kVariants; ++slot) {
    // The descriptors of the two precisions have different types, so the branch for the other size
    // must not be compiled.
    if constexpr (sizeof(T) == 4) {
      for (const auto& f : {d.atan32, d.cbrt32, d.exp32, d.ln32, d.sin32, d.cos32}) {
        all.emplace_back(f.entry[slot]);
      }
      all.insert(all.end(), {sineOf(d.sinCos32.entry[slot]), cosineOf(d.sinCos32.entry[slot])});
      // One array serves as both y and x, so ordinary elements all give the same angle, while
      // zeros, infinities and NaNs still take special paths.
      all.emplace_back([slot](const T* src, T* dst, int len) {
        return kDescriptors.phase32.entry[slot](src, src, dst, len);
      });
    } else {
      for (const auto& f :
           {d.atan64, d.exp64, d.sqrt64, d.ln64, d.sinh64, d.cosh64, d.sin64, d.cos64}) {
        all.emplace_back(f.entry[slot]);
      }
      all.insert(all.end(), {sineOf(d.sinCos64.entry[slot]), cosineOf(d.sinCos64.entry[slot])});
      // The exponent is bound into the function, so each of these values counts as a routine of
      // its own.
      for (const T val :
           {0.0, 1.0, 2.0, -1.0, -3.0, -0.5, 1.5, 1.0 / 3, -1.0 / 3, 2.0 / 3, 2.7, 5000.5}) {
        all.push_back(withExponent(d.pow64.entry[slot], val));
      }
    }
  }
  return all;
}

// A long run of ordinary arguments, then a mixture with every kind of special one.
template <class T>
std::vector<T> mixture() {
  std::vector<T> x = noise<T>(99, 1, 0.1, 5);
  const T specials[] = {0, -1, kTiny<T>, kInf, 1e10, -100, kNaN, kMax<T>, -720, -kInf};
  // The specials stand at 34, 37 and so on up to 61, with ordinary elements between and after
  // them.
  for (int k = 0; k < std::ssize(specials); ++k) x[34 + 3 * k] = specials[k];
  return x;
}

template <class T>
void expectOneElementAtATime(const Routine<T>& routine) {
  const std::vector<T> all = mixture<T>();
  std::vector<T> alone(all.size());
  QelStatusCode status = qelStatusOk;
  for (int len = 1; len <= std::ssize(all); ++len) {
    // The expected values grow by one element per pass, and the last nonzero code stays as the
    // expected status. This must come before the skip below, or later lengths would lack elements.
    if (const auto code = routine(&all[len - 1], &alone[len - 1], 1)) status = code;
    // Lengths 1 to 9 all run; after that those one past a multiple of 8, such as 17 and 25, the
    // multiples of 16, and the full 99.
    if (len > 9 && len % 8 != 1 && len % 16 != 0 && len != std::ssize(all)) continue;
    const std::vector<T> expected(alone.begin(), alone.begin() + len);
    const Guarded<T> src({all.begin(), all.begin() + len}, len % 16);
    const Guarded<T> dst(len, len % 7);
    ASSERT_EQ(routine(src, dst, len), status) << len;
    ASSERT_TRUE(sameValues(dst.values(), expected));
    // The run in place comes last because it overwrites the source.
    ASSERT_EQ(routine(src, src, len), status) << len;
    ASSERT_TRUE(sameValues(src.values(), expected)) << "in place";
  }
}

template <class T>
void expectLengthBeforePointers(const Routine<T>& routine) {
  const Guarded<T> array(2);
  // Both the length and the pointers are bad here, so the status tells which was checked first.
  EXPECT_EQ(routine(nullptr, nullptr, 0), qelStatusBadLength);
  EXPECT_EQ(routine(array, array, -1), qelStatusBadLength);
  EXPECT_EQ(routine(nullptr, array, 1), qelStatusNullPointer);
  EXPECT_EQ(routine(array, nullptr, 1), qelStatusNullPointer);
  EXPECT_TRUE(array.untouched());
}

template <class T>
void expectIndifferenceToModes(const Routine<T>& routine) {
  // No mask bit is set, so all SSE exceptions would trap. A routine that worked under the caller's
  // word would stop at the special elements of the mixture.
  constexpr unsigned kAllUnmasked = kRoundUp | kFlushToZero | kDenormalsAreZero;
  const std::vector<T> x = mixture<T>();
  std::vector<T> y(x.size());
  underControlWord(kAllUnmasked, [&] { return routine(x.data(), y.data(), std::ssize(x)); });
  EXPECT_TRUE(sameValues(y, resultsOf(routine, x)));
}

template <class T>
void forEvery(void (*check)(const Routine<T>&)) {
  int number = 0;
  for (const Routine<T>& routine : everyRoutine<T>()) {
    // The number is the position in everyRoutine(), which identifies the routine in a failure
    // message.
    SCOPED_TRACE("routine " + shown(number++) + " of size " + shown(sizeof(T)));
    check(routine);
  }
}

TEST(Frame, AResultDependsOnItsElementAloneAndTheLastWarningStands) {
  forEvery<Qel32f>(expectOneElementAtATime);
  forEvery<Qel64f>(expectOneElementAtATime);
}

TEST(Frame, ChecksTheLengthBeforeThePointers) {
  forEvery<Qel32f>(expectLengthBeforePointers);
  forEvery<Qel64f>(expectLengthBeforePointers);
  // Hypot reads two elements per result and so is not among the functions of one array.
  expectLengthBeforePointers<Qel64f>(ownsVecHypot_64f);
  Qel32f x = 1;
  EXPECT_EQ(ownsVecAtan2_32f(&x, nullptr, &x, 1), qelStatusNullPointer);
  EXPECT_EQ(ownsVecAtan2_32f(nullptr, &x, &x, 1), qelStatusNullPointer);
}

TEST(Frame, IgnoresAndRestoresTheCallersModes) {
  forEvery<Qel32f>(expectIndifferenceToModes);
  forEvery<Qel64f>(expectIndifferenceToModes);
}

TEST(Frame, PairsStayWithinTheirArrays) {
  const std::vector<Qel64f> all = mixture<Qel64f>();
  std::vector<Qel64f> alone;
  for (int len = 1; 2 * len <= std::ssize(all); ++len) {
    // Result len - 1 comes from elements 2 len - 2 and 2 len - 1, computed alone and appended as
    // the expected value.
    ownsVecHypot_64f(&all[2 * len - 2], &alone.emplace_back(), 1);
    const Guarded<Qel64f> src({all.begin(), all.begin() + 2 * len}, len % 16);
    const Guarded<Qel64f> dst(len, len % 7);
    EXPECT_EQ(ownsVecHypot_64f(src, dst, len), qelStatusOk);
    EXPECT_TRUE(sameValues(dst.values(), alone));
  }
}

TEST(Frame, LeavesNoFlagsOfItsOwn) {
  constexpr unsigned kOverflow = 0x08;
  constexpr unsigned kInexact = 0x20;
  const auto wordAfter = [](unsigned before, int len) {
    Qel32f x[] = {kInf, 1e-40F};
    _mm_setcsr(before);
    ownsVecExp_32f(x, x, len);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(kDefaultModes);
    return after;
  };
  // From the default modes a call clears the overflow flag and keeps the inexact one. A length of
  // 0 leaves the word alone, and under another rounding mode the caller's word comes back whole,
  // its overflow flag included.
  EXPECT_EQ(wordAfter(kDefaultModes | kOverflow | kInexact, 2), kDefaultModes | kInexact);
  EXPECT_EQ(wordAfter(kDefaultModes | kOverflow, 0), kDefaultModes | kOverflow);
  EXPECT_EQ(wordAfter(kDefaultModes | kRoundUp | kOverflow, 2),
            kDefaultModes | kRoundUp | kOverflow);
}

Qel16u x87ControlWord() {
  Qel16u word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

TEST(Frame, MasksTheX87ForTheCallAndClearsItsFlags) {
  constexpr Qel16u kAll = 0x3F;
  constexpr Qel16u kOverflow = 0x08;
  const Qel16u saved = x87ControlWord();
  // In the x87 control word a set bit masks an exception, so clearing this one unmasks overflow.
  const Qel16u unmasked = saved & ~kOverflow;
  Qel16u during = 0;
  listener = [&](const Report&) { during = x87ControlWord(); };
  // 1/0 leaves a flag pending.
  asm volatile("fnclex; fldcw %0; fldz; fld1; fdiv %%st(1), %%st; fstp %%st; fstp %%st"
               :
               : "m"(unmasked)
               : "st", "st(1)");
  // The logarithm of 0 raises a warning, which calls the hook while the routine's own control word
  // is in force.
  Qel64f x = 0;
  ownsVecLn_64f(&x, &x, 1);
  const Qel16u after = x87ControlWord();
  Qel16u flags = 0;
  // The flags are read before the saved word is loaded and before the comparisons run any other
  // code.
  asm volatile("fnstsw %0; fldcw %1" : "=m"(flags) : "m"(saved));
  listener = nullptr;
  EXPECT_EQ(during, saved | kAll);
  EXPECT_EQ(after, unmasked);
  EXPECT_EQ(flags & kAll, 0);
}

TEST(Hook, HearsOfEachWarningInOrder) {
  std::vector<Qel64f> x(19, 2);
  std::vector<Qel64f> y(19);
  // Elements 3, 5 and 18 are zeros, one of them negative, and must be reported in that order. The
  // NaN at 4 must stay silent.
  x[3] = x[18] = 0;
  x[4] = kNaN;
  x[5] = -0.0;
  std::set<const void*> tags;
  const Routine<Qel64f> routines[] = {
      ownsVecLn_64f, withExponent(ownsPow_64f_Default, -1), withExponent(ownsPow_64f_High, -1),
      withExponent(ownsPow_64f_Low, -1), withExponent(ownsPow_64f_High, -0.5)};
  for (const auto& routine : routines) {
    std::vector<Qel32u> indices;
    for (const Report& report : reportsOf([&] { routine(x.data(), y.data(), 19); })) {
      EXPECT_EQ(report.code, qelStatusSingularitySeen);
      EXPECT_TRUE(report.srcA == x.data() && report.srcB == x.data());
      EXPECT_TRUE(report.dstA == y.data() && report.dstB == y.data());
      indices.push_back(report.index);
      tags.insert(report.tag);
    }
    EXPECT_EQ(indices, (std::vector<Qel32u>{3, 5, 18}));
  }
  // There are as many tags as entries, although ownsPow_64f_High appears twice, so its exponents
  // -1 and -0.5 are told apart as well.
  EXPECT_EQ(tags.size(), std::size(routines));
}

TEST(Hook, FindsBothResultsInPlaceAndHasTheLastWord) {
  std::vector<Qel32f> sines(9, 0);
  std::vector<Qel32f> cosines(9);
  sines[2] = sines[8] = kInf;
  listener = [](const Report& report) {
    // The sine is written over the source, so the hook finds results in both arrays and no longer
    // the infinite argument. Its 5 and 7 must survive, which means that nothing is stored at these
    // places after the hook returns.
    Qel32f& sine = static_cast<Qel32f*>(report.dstA)[report.index];
    Qel32f& cosine = static_cast<Qel32f*>(report.dstB)[report.index];
    EXPECT_TRUE(std::isnan(sine) && std::isnan(cosine));
    sine = 5;
    cosine = 7;
  };
  EXPECT_EQ(ownsVecSinCos_32f(sines.data(), sines.data(), cosines.data(), 9), qelStatusDomainSeen);
  listener = nullptr;
  EXPECT_TRUE(sameBits<Qel32f>(sines, {0, 0, 5, 0, 0, 0, 0, 0, 5}));
  EXPECT_TRUE(sameBits<Qel32f>(cosines, {1, 1, 7, 1, 1, 1, 1, 1, 7}));
}

}  // namespace
}  // namespace qels::test

// Takes the place of the library's own hook in this program.
void qels::ownsVecMathErrorHook(QelStatusCode code, Qel32u index, const void* srcA,
                                const void* srcB, void* dstA, void* dstB, const void* tag) {
  // Calling an empty std::function would throw, hence the test first.
  if (test::listener) test::listener({code, index, srcA, srcB, dstA, dstB, tag});
}
