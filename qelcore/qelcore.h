/** @file
 * The core library: the few services that qels takes from its surroundings.
 */
#ifndef QELCORE_H
#define QELCORE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/** A block of `bytes` bytes at a multiple of 64, or null if `bytes` < 1 or memory is short. */
void* qelMalloc(int bytes);

/** As qelMalloc(); a count of 0 or above 2^63 - 1 gives null. */
void* qelMalloc_L(uint64_t bytes);

/** Releases a block of qelMalloc() or qelMalloc_L(). Null is accepted. */
void qelFree(void* block);

/** The first multiple of `alignment`, a power of two, at or above `pointer`. */
void* qelAlignPtr(void* pointer, int alignment);

/**
 * Switches the calling thread's flush-to-zero mode on (`on` not 0) or off, and returns 0.
 * The mode only acts while underflow is masked, so switching it on also masks underflow.
 * `pUnderflowMask`, unless null, receives that mask bit (0x800) as it was.
 */
int qelSetFlushToZero(int on, unsigned* pUnderflowMask);

/** Switches the calling thread's denormals-are-zero mode on (`on` not 0) or off; returns 0. */
int qelSetDenormAreZeros(int on);

/**
 * 1 if this build uses every instruction set named in `features`, else 0. Bits 0 to 3 stand for
 * MMX, SSE, SSE2 and SSE3; all others for later extensions, which it never uses.
 */
int ownGetFeature(uint64_t features);

#ifdef __cplusplus
}
#endif

#endif
