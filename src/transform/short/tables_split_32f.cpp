// One source a kind of data, so that they compile side by side.
#include "transform/short/entry_points.hpp"

template struct qels::ShortKernels<qels::Split<Qel32f>>;
