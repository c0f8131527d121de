# Exports whose work is identical share one entry point behind their stubs: that of the group's
# first name. Every export is still written out in the sources; the linker drops the spare bodies.
macro(share first)
  foreach(other ${ARGN})
    set(body_of_${other} ${first})
  endforeach()
endmacro()

share(qelsCopy_16sc qelsCopy_32f)
share(qelsCopy_32fc qelsCopy_32sc qelsCopy_64f qelsCopy_64s)
share(qelsCopy_64fc qelsCopy_64sc)
foreach(operation qelsMove qelsZero)
  share(${operation}_16sc ${operation}_32f ${operation}_32s)
  share(${operation}_32fc ${operation}_32sc ${operation}_64f ${operation}_64s)
  share(${operation}_64fc ${operation}_64sc)
endforeach()

# Windows passes either pair in an integer register. The System V convention passes a pair of floats
# in an SSE register, which also moves the other arguments: no one body can serve both there.
if(SYSTEM STREQUAL "Windows")
  share(qelsSet_32fc qelsSet_32sc)
endif()

foreach(L "" _L)
  share(qelsMalloc_8s${L} qelsMalloc_8u${L})
  share(qelsMalloc_16s${L} qelsMalloc_16u${L} qelsMalloc_8sc${L})
  share(qelsMalloc_16sc${L} qelsMalloc_32f${L} qelsMalloc_32s${L} qelsMalloc_32u${L})
  share(qelsMalloc_32fc${L} qelsMalloc_32sc${L} qelsMalloc_64f${L} qelsMalloc_64s${L})
  share(qelsMalloc_64fc${L} qelsMalloc_64sc${L})
endforeach()

share(qelsRandGaussGetSize_8u qelsRandGaussGetSize_16s)
share(qelsRandGaussGetSize_64f qelsRandUniformGetSize_64f)
share(qelsRandUniformGetSize_8u qelsRandUniformGetSize_16s qelsRandUniformGetSize_32f)

share(qelsSampleUp_16sc qelsSampleUp_32f)
share(qelsSampleUp_32fc qelsSampleUp_64f)
