#include "transform/short/entry_points.hpp"

template struct qels::ShortKernels<Qel32fc>;
template struct qels::ShortKernels<Qel64fc>;
