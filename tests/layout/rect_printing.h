// Rectangles in failure messages as "{left,top,right,bottom}", so a wrong
// layout shows expected beside actual place by place.
#pragma once

#include "platform/platform.h"

#include <ostream>

namespace platform {
inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "{" << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << "}";
}
}  // namespace platform
