// The orders that are one straight-line kernel. Lengths up to 16 are the DFT's own functions.
#include "transform/fft/complex.hpp"
#include "transform/short/entry_points.hpp"

namespace qels::fft {
namespace {

// The lengths are successive powers of two, so a row's index is its order: the kernel for 8 points
// is row 3. The number of rows has to fit kEntries for the same Data.
template <Direction dir, class Data>
constexpr auto rowsByOrder() {
  if constexpr (std::same_as<Data, Qel32f>) {
    return kernelRows<dir, Data, 1, 2, 4, 8, 16>();
  } else {
    return kernelRows<dir, Data, 1, 2, 4, 8, 16, 32>();
  }
}

}  // namespace

// constinit has the table computed at compile time, so it is ready before any dynamic initializer
// runs.
template <class Data>
constinit const KernelRows<Data, StraightKernels<Data>::kEntries> StraightKernels<Data>::forward =
    rowsByOrder<Direction::kForward, Data>();

template <class Data>
constinit const KernelRows<Data, StraightKernels<Data>::kEntries> StraightKernels<Data>::inverse =
    rowsByOrder<Direction::kInverse, Data>();

template struct StraightKernels<Qel32fc>;
template struct StraightKernels<Qel64fc>;
template struct StraightKernels<Split<Qel32f>>;
template struct StraightKernels<Split<Qel64f>>;
template struct StraightKernels<Qel32f>;
template struct StraightKernels<Qel64f>;

}  // namespace qels::fft
