#include "graph/plot_layout.h"

namespace orvane {

PixelRect CalcPlotRect(const PixelRect& client, int yLabelWidth, TextExtent xMaxLabel, int titleHeight) {
  PixelRect plot;
  plot.left = client.left + kPlotMargin + titleHeight + yLabelWidth;
  plot.top = client.top + kPlotMargin + titleHeight;
  plot.right = client.right - xMaxLabel.width / 2 - kPlotMargin;
  plot.bottom = client.bottom - xMaxLabel.height - titleHeight - kPlotMargin;
  return plot;
}

}  // namespace orvane
