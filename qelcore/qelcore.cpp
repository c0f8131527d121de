/*
 * Hands out aligned heap blocks, rounds pointers up and switches the calling thread's SSE control
 * register; it keeps no state of its own.
 */
#include "qelcore.h"

#include <pmmintrin.h>

#include <cstdlib>

namespace {

constexpr std::size_t kBlockAlignment = 64;
constexpr uint64_t kFeaturesInUse = 0xF;

}  // namespace

void* qelMalloc(int bytes) { return bytes > 0 ? qelMalloc_L(bytes) : nullptr; }

void* qelMalloc_L(uint64_t bytes) {
  // A larger count could wrap when the allocator pads it for alignment.
  if (bytes == 0 || bytes > INT64_MAX) return nullptr;
  return _mm_malloc(bytes, kBlockAlignment);
}

void qelFree(void* block) { _mm_free(block); }

void* qelAlignPtr(void* pointer, int alignment) {
  // Negation modulo the alignment gives the bytes still missing: 0x1008 at 64 lacks 56 and moves
  // to 0x1040, while an aligned pointer lacks 0 and stays put.
  const uintptr_t missing = -reinterpret_cast<uintptr_t>(pointer) & (alignment - 1U);
  return static_cast<char*>(pointer) + missing;
}

int qelSetFlushToZero(int on, unsigned* pUnderflowMask) {
  const unsigned word = _mm_getcsr();
  if (pUnderflowMask != nullptr) *pUnderflowMask = word & _MM_MASK_UNDERFLOW;
  // Switching off clears flush-to-zero but leaves underflow masked; a caller that wants the former
  // mask back has to restore it.
  _mm_setcsr(on != 0 ? word | _MM_FLUSH_ZERO_ON | _MM_MASK_UNDERFLOW : word & ~_MM_FLUSH_ZERO_ON);
  return 0;
}

int qelSetDenormAreZeros(int on) {
  const unsigned word = _mm_getcsr();
  _mm_setcsr(on != 0 ? word | _MM_DENORMALS_ZERO_ON : word & ~_MM_DENORMALS_ZERO_ON);
  return 0;
}

int ownGetFeature(uint64_t features) { return (features & ~kFeaturesInUse) == 0 ? 1 : 0; }
