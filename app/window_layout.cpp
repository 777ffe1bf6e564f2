#include "app/window_layout.h"

#include <algorithm>

namespace orvane {

QRect PlaceControl(const QRect& r, Anchor anchor, QSize extra) {
  const int dw = std::max(0, extra.width());
  const int dh = std::max(0, extra.height());
  const int upperDh = dh / 2;
  switch (anchor) {
    case Anchor::Fixed: return r;
    case Anchor::Right: return r.translated(dw, 0);
    case Anchor::UpperGraph: return r.adjusted(0, 0, dw, upperDh);
    case Anchor::LowerGraph: return r.adjusted(0, upperDh, dw, dh);
    case Anchor::BelowUpperGraph: return r.translated(0, upperDh);
    case Anchor::UpperGraphCorner: return r.translated(dw, upperDh);
  }
  return r;
}

}  // namespace orvane
