/** @file
 * The status that every operation returns.
 */
#ifndef QELS_STATUS_H
#define QELS_STATUS_H

#include "types.h"

/**
 * Zero is success. A positive value is a warning: the result was written, and a special case was
 * met on the way. A negative value is an error: no result was computed.
 */
typedef enum QelStatusCode QELS_ENUM_BASE {
  qelStatusOk = 0, /**< Success. */

  qelStatusZeroDivisorSeen = 2,   /**< An element was divided by zero. */
  qelStatusNegativeSqrtInput = 3, /**< The root of a negative element was asked for. */
  qelStatusInfiniteInverse = 4,   /**< A zero was inverted. */
  qelStatusEvenMaskReduced = 5,   /**< An even median mask was reduced by one. */
  qelStatusLogOfZero = 7,         /**< The logarithm of zero was asked for. */
  qelStatusLogOfNegative = 8,     /**< The logarithm of a negative was asked for. */
  qelStatusMaxNotFinite = 9,      /**< The data hold an infinity or a NaN. */
  qelStatusOverflowSeen = 12,     /**< A result overflowed. */
  qelStatusUnderflowSeen = 17,    /**< A result underflowed. */
  qelStatusSingularitySeen = 18,  /**< An argument lay on a pole. */
  qelStatusDomainSeen = 19,       /**< An argument lay outside the domain. */

  qelStatusBufferTooLarge = -4,         /**< The buffer's size does not fit its type. */
  qelStatusBadArgument = -5,            /**< An argument is out of its range. */
  qelStatusBadLength = -6,              /**< A length is too small or too large. */
  qelStatusBadCrossingKind = -7,        /**< Unknown kind of zero-crossing measure. */
  qelStatusNullPointer = -8,            /**< A pointer that is needed is null. */
  qelStatusIndexOverflow = -9,          /**< An index does not fit its type. */
  qelStatusZeroDivisor = -10,           /**< A constant or coefficient divides by zero. */
  qelStatusWrongRecord = -13,           /**< The record is not of this function's kind. */
  qelStatusRoundModeOutOfRange = -14,   /**< Unknown rounding mode. */
  qelStatusBadStep = -16,               /**< A stride is too small. */
  qelStatusBadOrder = -17,              /**< The FFT order is out of range. */
  qelStatusBadScaleFlag = -18,          /**< Not a ::QelScaleFlag. */
  qelStatusLevelsCrossed = -19,         /**< The lower level lies above the upper. */
  qelStatusNegativeLevel = -20,         /**< The level must not be negative. */
  qelStatusBadFilterOrder = -25,        /**< The IIR order is out of range. */
  qelStatusBadTapsLength = -26,         /**< The number of taps is out of range. */
  qelStatusBadRelFreq = -27,            /**< The relative frequency is out of range. */
  qelStatusBadMRPhase = -28,            /**< A multi-rate phase is out of range. */
  qelStatusBadMRFactor = -29,           /**< A multi-rate factor is out of range. */
  qelStatusBadSamplePhase = -30,        /**< The sampling phase is out of range. */
  qelStatusBadSampleFactor = -31,       /**< The sampling factor is out of range. */
  qelStatusNegativeShift = -32,         /**< The shift count is negative. */
  qelStatusBadMaskSize = -33,           /**< The mask size is out of range. */
  qelStatusBadWTOffset = -35,           /**< A wavelet filter's offset is out of range. */
  qelStatusNegativeMagnitude = -38,     /**< The magnitude must not be negative. */
  qelStatusKaiserAlphaTooLarge = -39,   /**< The Kaiser window would overflow. */
  qelStatusBadAsymmetry = -40,          /**< The triangle's asymmetry is out of range. */
  qelStatusBadTrianglePhase = -41,      /**< The triangle's phase is out of range. */
  qelStatusBadTriangleFreq = -42,       /**< The triangle's frequency is out of range. */
  qelStatusBadTriangleMagnitude = -43,  /**< The triangle's magnitude is out of range. */
  qelStatusBadTonePhase = -44,          /**< The tone's phase is out of range. */
  qelStatusBadToneFreq = -45,           /**< The tone's frequency is out of range. */
  qelStatusBadToneMagnitude = -46,      /**< The tone's magnitude is out of range. */
  qelStatusBadScaledChannelCount = -47, /**< Too few channels, in a scaled form. */
  qelStatusBadChannelCount = -53,       /**< Too few channels. */
  qelStatusBadDataKind = -59,           /**< The query does not serve this data kind. */
  qelStatusBadTapPositions = -194,      /**< Sparse tap positions are out of order. */
  qelStatusBadDesignOrder = -206,       /**< The order to design is out of range. */
  qelStatusBadDesignFreq = -208,        /**< The cut-off frequency is out of range. */
  qelStatusBadPassbandDecibels = -209,  /**< The pass-band ripple is out of range. */
  qelStatusBadRoundMode = -213,         /**< The function lacks this rounding mode. */
  qelStatusBadMethod = -228,            /**< Unknown method or scaling. */
  qelStatusPlanTooLarge = -232,         /**< The record's size does not fit its type. */
  qelStatusSignalTooShort = -234        /**< The signal is too short for the filter. */
} QelStatusCode;

#endif
