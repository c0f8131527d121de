#include "transform/short/entry_points.hpp"

template struct qels::ShortKernels<Qel32f>;
template struct qels::ShortKernels<Qel64f>;
