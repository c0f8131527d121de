/*
 * Hands out typed arrays for each element type through two templates that turn an element count
 * into a byte count and pass it to the core allocator. The int entry points go through allocate
 * and the _L ones through allocateLong, which differ in the width of the size they hand on. Both
 * give nullptr for a count below 1 or a size out of range, so a caller has one failure to test
 * for.
 */
#include "qelcore.h"
#include "qels/memory.h"
#include "support/checks.hpp"

namespace qels {
namespace {

template <class T>
T* allocate(int len) {
  const Count bytes = bytesOf<T>(len);
  // The size is tested before the cast below narrows it to int. With 16-byte elements 134,217,727
  // of them take 2,147,483,632 bytes and pass, while one more takes 2^31 and gets nullptr.
  if (len < 1 || !fitsInt(bytes)) return nullptr;
  return static_cast<T*>(qelMalloc(static_cast<int>(bytes)));
}

template <class T>
T* allocateLong(QelSizeL len) {
  // Dividing the limit keeps the test itself from wrapping: 2^60 elements of 16 bytes would
  // multiply to 0. A negative length must be refused first, as the cast would make it a huge
  // count.
  if (len < 1 || static_cast<Qel64u>(len) > UINT64_MAX / sizeof(T)) return nullptr;
  return static_cast<T*>(qelMalloc_L(static_cast<Qel64u>(len) * sizeof(T)));
}

}  // namespace
}  // namespace qels

using namespace qels;

Qel8u* qelsMalloc_8u(int len) { return allocate<Qel8u>(len); }
Qel8s* qelsMalloc_8s(int len) { return allocate<Qel8s>(len); }
Qel8sc* qelsMalloc_8sc(int len) { return allocate<Qel8sc>(len); }
Qel16u* qelsMalloc_16u(int len) { return allocate<Qel16u>(len); }
Qel16s* qelsMalloc_16s(int len) { return allocate<Qel16s>(len); }
Qel16sc* qelsMalloc_16sc(int len) { return allocate<Qel16sc>(len); }
Qel32u* qelsMalloc_32u(int len) { return allocate<Qel32u>(len); }
Qel32s* qelsMalloc_32s(int len) { return allocate<Qel32s>(len); }
Qel32sc* qelsMalloc_32sc(int len) { return allocate<Qel32sc>(len); }
Qel32f* qelsMalloc_32f(int len) { return allocate<Qel32f>(len); }
Qel32fc* qelsMalloc_32fc(int len) { return allocate<Qel32fc>(len); }
Qel64s* qelsMalloc_64s(int len) { return allocate<Qel64s>(len); }
Qel64sc* qelsMalloc_64sc(int len) { return allocate<Qel64sc>(len); }
Qel64f* qelsMalloc_64f(int len) { return allocate<Qel64f>(len); }
Qel64fc* qelsMalloc_64fc(int len) { return allocate<Qel64fc>(len); }

Qel8u* qelsMalloc_8u_L(QelSizeL len) { return allocateLong<Qel8u>(len); }
Qel8s* qelsMalloc_8s_L(QelSizeL len) { return allocateLong<Qel8s>(len); }
Qel8sc* qelsMalloc_8sc_L(QelSizeL len) { return allocateLong<Qel8sc>(len); }
Qel16u* qelsMalloc_16u_L(QelSizeL len) { return allocateLong<Qel16u>(len); }
Qel16s* qelsMalloc_16s_L(QelSizeL len) { return allocateLong<Qel16s>(len); }
Qel16sc* qelsMalloc_16sc_L(QelSizeL len) { return allocateLong<Qel16sc>(len); }
Qel32u* qelsMalloc_32u_L(QelSizeL len) { return allocateLong<Qel32u>(len); }
Qel32s* qelsMalloc_32s_L(QelSizeL len) { return allocateLong<Qel32s>(len); }
Qel32sc* qelsMalloc_32sc_L(QelSizeL len) { return allocateLong<Qel32sc>(len); }
Qel32f* qelsMalloc_32f_L(QelSizeL len) { return allocateLong<Qel32f>(len); }
Qel32fc* qelsMalloc_32fc_L(QelSizeL len) { return allocateLong<Qel32fc>(len); }
Qel64s* qelsMalloc_64s_L(QelSizeL len) { return allocateLong<Qel64s>(len); }
Qel64sc* qelsMalloc_64sc_L(QelSizeL len) { return allocateLong<Qel64sc>(len); }
Qel64f* qelsMalloc_64f_L(QelSizeL len) { return allocateLong<Qel64f>(len); }
Qel64fc* qelsMalloc_64fc_L(QelSizeL len) { return allocateLong<Qel64fc>(len); }

// Takes arrays from both families, whatever their element type.
void qelsFree(void* ptr) { qelFree(ptr); }
