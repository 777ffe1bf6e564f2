#include "app/window_layout.h"

#include <algorithm>

namespace orvane {

QRect PlaceControl(const QRect& r, const Follow& f, QSize extra) {
  const double dw = std::max(0, extra.width());
  const double dh = std::max(0, extra.height());
  const auto part = [](double fraction, double pixels) { return static_cast<int>(fraction * pixels); };
  return r.adjusted(part(f.moveX, dw), part(f.moveY, dh), part(f.moveX + f.growX, dw),
                    part(f.moveY + f.growY, dh));
}

}  // namespace orvane
