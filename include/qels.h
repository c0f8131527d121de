/** @file
 * qels: signal-processing primitives for x86-64 with SSE3. This is the one header to include.
 *
 * A name joins `qels`, the operation, the element types (source first) and the modifiers:
 * `_I` works in place, `Sfs` takes an integer scale factor, `_L` takes 64-bit lengths.
 *
 * Unless a function says otherwise:
 * - arrays belong to the caller and may lie at any byte address;
 * - lengths count elements and must be at least 1;
 * - a null pointer gives ::qelStatusNullPointer, then a bad length ::qelStatusBadLength, and
 *   nothing is written on an error;
 * - a scaled integer result is the exact result times 2^-scaleFactor, rounded to nearest with ties
 *   to even and saturated;
 * - the call allocates nothing, takes no lock and leaves the floating-point modes as they were.
 */
#ifndef QELS_H
#define QELS_H

#include "qels/add.h"
#include "qels/convert.h"
#include "qels/convolve.h"
#include "qels/dct.h"
#include "qels/design.h"
#include "qels/dft.h"
#include "qels/divide.h"
#include "qels/elementary.h"
#include "qels/extrema.h"
#include "qels/fft.h"
#include "qels/fir.h"
#include "qels/generate.h"
#include "qels/goertzel.h"
#include "qels/hilbert.h"
#include "qels/iir.h"
#include "qels/logic.h"
#include "qels/memory.h"
#include "qels/multiply.h"
#include "qels/polar.h"
#include "qels/rearrange.h"
#include "qels/resample.h"
#include "qels/sliding.h"
#include "qels/sort.h"
#include "qels/spectrum.h"
#include "qels/statistics.h"
#include "qels/status.h"
#include "qels/subtract.h"
#include "qels/threshold.h"
#include "qels/types.h"
#include "qels/version.h"
#include "qels/wavelet.h"
#include "qels/window.h"

#endif
