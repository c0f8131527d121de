// What the compiler is told about inlining and unrolling.
#pragma once

#define QELS_INLINE [[gnu::always_inline]] inline
#define QELS_COLD [[gnu::cold, gnu::noinline]]

// Before a loop of constant length: the loop vanishes, and its index is a constant in every copy.
// Instrumented code keeps its loops, whose copies would take minutes to compile.
// A loop that stays a loop names its factor in a `#pragma GCC unroll` of its own.
#ifdef QELS_SANITIZED
#define QELS_UNROLL
#else
#define QELS_UNROLL _Pragma("GCC unroll 32")
#endif
