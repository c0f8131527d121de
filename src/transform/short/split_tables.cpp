#include "transform/short/entry_points.hpp"

template struct qels::ShortKernels<qels::Split<Qel32f>>;
template struct qels::ShortKernels<qels::Split<Qel64f>>;
