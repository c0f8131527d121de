// What the compiler is told about inlining and unrolling.
#pragma once

#define QELS_INLINE [[gnu::always_inline]] inline
#define QELS_COLD [[gnu::cold, gnu::noinline]]

// For a function whose loop is a few long chains of dependent operations a step: GCC orders its
// instructions before it allocates registers, which on x86 it does only when asked, so that the
// next step's loads and early sums issue beside the chains of this one. It moves only when
// independent instructions issue, and a function takes it only where every result, NaNs included,
// stays the same to the bit.
#if defined(__GNUC__) && !defined(__clang__)
#define QELS_SCHEDULED gnu::optimize("schedule-insns", "sched-pressure")
#else
#define QELS_SCHEDULED
#endif

// Before a loop of constant length: the loop vanishes, and its index is a constant in every copy.
// Instrumented code keeps its loops, whose copies would take minutes to compile.
// A loop that stays a loop names its factor in a `#pragma GCC unroll` of its own.
#ifdef QELS_SANITIZED
#define QELS_UNROLL
#else
#define QELS_UNROLL _Pragma("GCC unroll 32")
#endif
