/** @file
 * Element types, and the enumerations that several families share.
 */
#ifndef QELS_TYPES_H
#define QELS_TYPES_H

#include <stdint.h>

/** @cond */
#ifdef __cplusplus
#define QELS_BEGIN_DECLS extern "C" {
#define QELS_END_DECLS }
/* Enumerations are 32 bits wide and hold any value, in C++ as they do in C. */
#define QELS_ENUM_BASE : int32_t
#else
#define QELS_BEGIN_DECLS
#define QELS_END_DECLS
#define QELS_ENUM_BASE
#endif
/** @endcond */

typedef uint8_t Qel8u;   /**< Unsigned 8-bit integer; also a byte of a bit string or a record. */
typedef int8_t Qel8s;    /**< Signed 8-bit integer. */
typedef uint16_t Qel16u; /**< Unsigned 16-bit integer. */
typedef int16_t Qel16s;  /**< Signed 16-bit integer. */
typedef uint32_t Qel32u; /**< Unsigned 32-bit integer. */
typedef int32_t Qel32s;  /**< Signed 32-bit integer. */
typedef uint64_t Qel64u; /**< Unsigned 64-bit integer. */
typedef int64_t Qel64s;  /**< Signed 64-bit integer. */
typedef uint16_t Qel16f; /**< The bits of an IEEE half-precision number. */
typedef float Qel32f;    /**< IEEE single precision. */
typedef double Qel64f;   /**< IEEE double precision. */

typedef int64_t QelSizeL; /**< A length or byte count of the `_L` functions. */

/* clang-format off */
typedef struct Qel8sc  { Qel8s  re, im; } Qel8sc;  /**< Complex, of signed 8-bit parts. */
typedef struct Qel16sc { Qel16s re, im; } Qel16sc; /**< Complex, of signed 16-bit parts. */
typedef struct Qel32sc { Qel32s re, im; } Qel32sc; /**< Complex, of signed 32-bit parts. */
typedef struct Qel64sc { Qel64s re, im; } Qel64sc; /**< Complex, of signed 64-bit parts. */
typedef struct Qel16fc { Qel16f re, im; } Qel16fc; /**< Complex, in half precision. */
typedef struct Qel32fc { Qel32f re, im; } Qel32fc; /**< Complex, in single precision. */
typedef struct Qel64fc { Qel64f re, im; } Qel64fc; /**< Complex, in double precision. */
/* clang-format on */

/** The element type, for size queries that serve several. Each accepts its own subset. */
typedef enum QelDataKind QELS_ENUM_BASE {
  qelKind8u = 1,
  qelKind16u = 5,
  qelKind16s = 7,
  qelKind32u = 9,
  qelKind32s = 11,
  qelKind32f = 13,
  qelKind32fc = 14,
  qelKind64u = 15,
  qelKind64s = 17,
  qelKind64f = 19,
  qelKind64fc = 20
} QelDataKind;

/** How a value is rounded to a narrower type. */
typedef enum QelRounding QELS_ENUM_BASE {
  qelRoundTowardZero = 0,  /**< The fraction is dropped. */
  qelRoundNearestEven = 1, /**< To the nearest; a tie goes to the even neighbour. */
  qelRoundHalfAway = 2     /**< A half of the value's sign is added, then the fraction dropped. */
} QelRounding;

/** The caller's wish, where a function has a faster and a more accurate method. */
typedef enum QelAccuracyHint QELS_ENUM_BASE {
  qelPreferDefault = 0,
  qelPreferSpeed = 1,
  qelPreferAccuracy = 2
} QelAccuracyHint;

/** The normalisation of an FFT or DFT of length N. */
typedef enum QelScaleFlag QELS_ENUM_BASE {
  qelScaleFwd = 1,  /**< The forward result is multiplied by 1/N. */
  qelScaleInv = 2,  /**< The inverse result is multiplied by 1/N. */
  qelScaleSqrt = 4, /**< Both are multiplied by 1/sqrt(N). */
  qelScaleNone = 8  /**< Neither is scaled. */
} QelScaleFlag;

/** The method of a convolution, correlation or single-rate FIR filter. */
typedef enum QelConvMethod QELS_ENUM_BASE {
  qelMethodAuto = 0,   /**< Chosen by the lengths. */
  qelMethodDirect = 1, /**< Sums of products. */
  qelMethodFFT = 2     /**< Products of spectra. */
} QelConvMethod;

/** The normalisation of a correlation; ORed with a ::QelConvMethod. */
typedef enum QelCorrScaling QELS_ENUM_BASE {
  qelCorrRaw = 0x000,     /**< The plain sums. */
  qelCorrBiased = 0x100,  /**< Every lag divided by the same length. */
  qelCorrUnbiased = 0x200 /**< Each lag divided by its own number of terms. */
} QelCorrScaling;

#endif
