// The one place where a variant of a function is bound to a routine.
#pragma once

#include "vecmath/routines.hpp"

namespace qels::vecmath {

// The routines of one function, one for each variant. They share the signature Routine, so a
// routine of another shape does not compile here.
template <class Routine>
struct QelsVecFuncDesc {
  // Indexed by variant: 0 is the default, 1 the high accuracy, 2 the low. A routine may fill
  // several places.
  Routine* entry[kVariants];
  Qel32f figure[kVariants];  // never read: it rises with a variant's accuracy
};

// Many members have the same type, so the compiler would not notice if, say, the routines of exp32
// and ln32 changed places.
struct Descriptors {
  QelsVecFuncDesc<Unary<Qel32f>> atan32;
  // High accuracy shares the default routine.
  QelsVecFuncDesc<Unary<Qel64f>> atan64;
  QelsVecFuncDesc<Unary<Qel32f>> cbrt32;
  QelsVecFuncDesc<ToTwo<Qel32f>> sinCos32;
  QelsVecFuncDesc<Unary<Qel32f>> exp32;
  QelsVecFuncDesc<Unary<Qel64f>> exp64;
  QelsVecFuncDesc<WithExponent> pow64;
  QelsVecFuncDesc<Unary<Qel64f>> sqrt64;
  // One routine serves all three variants.
  QelsVecFuncDesc<Unary<Qel64f>> ln64;
  QelsVecFuncDesc<ToTwo<Qel64f>> sinCos64;
  // Here it is the low variant that shares the default routine.
  QelsVecFuncDesc<Unary<Qel64f>> sinh64;
  QelsVecFuncDesc<Unary<Qel64f>> cosh64;
  QelsVecFuncDesc<Unary<Qel32f>> ln32;
  // Takes a single source array, like the other Unary members and unlike phase32. One routine
  // serves all variants.
  QelsVecFuncDesc<Unary<Qel64f>> hypot64;
  // The sources are y first, then x. Variant0, 1 and 2 in the routines' names are default, high
  // and low.
  QelsVecFuncDesc<FromTwo<Qel32f>> phase32;  // the two-argument arctangent
  // High accuracy shares the default routine, here and in sin64, while cos32 and sin32 have three
  // routines each.
  QelsVecFuncDesc<Unary<Qel64f>> cos64;
  QelsVecFuncDesc<Unary<Qel32f>> sin32;
  QelsVecFuncDesc<Unary<Qel64f>> sin64;
  QelsVecFuncDesc<Unary<Qel32f>> cos32;
};

// The initialisers must follow the order of the members above, as C++ requires of designated ones.
// A member left out would still compile, with null entries, so a new function needs both a member
// and an initialiser. Everything is a constant expression, so the table is ready before any
// dynamic initialisation runs.
inline constexpr Descriptors kDescriptors{
    .atan32 = {{ownsAtan_32f_Default, ownsAtan_32f_High, ownsAtan_32f_Low},
               {9.393F, 22.53F, 6.823F}},
    .atan64 = {{ownsAtan_64f_Default, ownsAtan_64f_Default, ownsAtan_64f_Low},
               {43.834F, 43.834F, 18.255F}},
    .cbrt32 = {{ownsCbrt_32f_Default, ownsCbrt_32f_High, ownsCbrt_32f_Low},
               {14.752F, 16.716F, 14.696F}},
    .sinCos32 = {{ownsSinCos_32f_Default, ownsSinCos_32f_High, ownsSinCos_32f_Low},
                 {18.84F, 28.23F, 17.48F}},
    .exp32 = {{ownsExp_32f_Default, ownsExp_32f_High, ownsExp_32f_Low}, {6.351F, 10.015F, 5.077F}},
    .exp64 = {{ownsExp_64f_Default, ownsExp_64f_High, ownsExp_64f_Low}, {13.837F, 15.601F, 9.77F}},
    .pow64 = {{ownsPow_64f_Default, ownsPow_64f_High, ownsPow_64f_Low}, {43.101F, 96.42F, 39.08F}},
    .sqrt64 = {{ownsSqrt_64f_Default, ownsSqrt_64f_High, ownsSqrt_64f_Low},
               {19.82F, 20.387F, 16.142F}},
    .ln64 = {{ownsLn_64f_Default, ownsLn_64f_Default, ownsLn_64f_Default},
             {18.963F, 18.963F, 18.963F}},
    .sinCos64 = {{ownsSinCos_64f_Default, ownsSinCos_64f_High, ownsSinCos_64f_Low},
                 {51.73F, 57.11F, 35.56F}},
    .sinh64 = {{ownsSinh_64f_Default, ownsSinh_64f_High, ownsSinh_64f_Default},
               {18.696F, 28.768F, 18.696F}},
    .cosh64 = {{ownsCosh_64f_Default, ownsCosh_64f_Default, ownsCosh_64f_Default},
               {20.68F, 20.68F, 20.68F}},
    .ln32 = {{ownsLn_32f_Default, ownsLn_32f_High, ownsLn_32f_Low}, {7.067F, 8.288F, 5.754F}},
    .hypot64 = {{ownsHypot_64f_Default, ownsHypot_64f_Default, ownsHypot_64f_Default},
                {25.853F, 25.853F, 25.853F}},
    .phase32 = {{ownsVecAtan2Variant0_32f, ownsVecAtan2Variant1_32f, ownsVecAtan2Variant2_32f},
                {28.78F, 64.02F, 23.75F}},
    .cos64 = {{ownsVecCosVariant0_64f, ownsVecCosVariant0_64f, ownsVecCosVariant2_64f},
              {40.3F, 40.3F, 30.26F}},
    .sin32 = {{ownsVecSinVariant0_32f, ownsVecSinVariant1_32f, ownsVecSinVariant2_32f},
              {11.95F, 15.63F, 9.04F}},
    .sin64 = {{ownsVecSinVariant0_64f, ownsVecSinVariant0_64f, ownsVecSinVariant2_64f},
              {40.32F, 40.32F, 30.35F}},
    .cos32 = {{ownsVecCosVariant0_32f, ownsVecCosVariant1_32f, ownsVecCosVariant2_32f},
              {13.21F, 16.99F, 11.84F}},
};

}  // namespace qels::vecmath
