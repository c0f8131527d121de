// The one place where a variant of a function is bound to a routine.
#pragma once

#include "vecmath/routines.hpp"

namespace qels::vecmath {

enum QelVecVariant { qelVecVariantDefault, qelVecVariantHigh, qelVecVariantLow };

inline constexpr int kVariants = 3;

template <class Routine>
struct QelsVecFuncDesc {
  Routine* entry[kVariants];
  Qel32f figure[kVariants];  // never read: it rises with a variant's accuracy
};

struct Descriptors {
  QelsVecFuncDesc<ToTwo<Qel32f>> sinCos32;
  QelsVecFuncDesc<ToTwo<Qel64f>> sinCos64;
  QelsVecFuncDesc<Unary<Qel64f>> cos64;
  QelsVecFuncDesc<Unary<Qel32f>> sin32;
  QelsVecFuncDesc<Unary<Qel64f>> sin64;
  QelsVecFuncDesc<Unary<Qel32f>> cos32;
};

inline constexpr Descriptors kDescriptors{
    .sinCos32 = {{ownsSinCos_32f_Default, ownsSinCos_32f_High, ownsSinCos_32f_Low},
                 {18.84F, 28.23F, 17.48F}},
    .sinCos64 = {{ownsSinCos_64f_Default, ownsSinCos_64f_High, ownsSinCos_64f_Low},
                 {51.73F, 57.11F, 35.56F}},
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
