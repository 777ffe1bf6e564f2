#include "app/graph_setup.h"

namespace orvane {

void ConfigureGraphs(CVeloraCtrl& position, CVeloraCtrl& velocity) {
  position.SetPlotColor(0xFFFFFF);
  position.SetElementSymbolType(0, static_cast<int>(SymbolType::Diamond));
  position.SetElementColor(0, 0xFF0000);
  position.SetElementColor(1, 0x0000FF);
  position.SetElementColor(2, 0x0000FF);
  position.SetElementVisible(0, true);
  position.SetElementVisible(1, false);
  position.SetElementVisible(2, true);
  position.SetElementLineWidth(0, 5);
  position.SetElementLineWidth(1, 2);
  position.SetElementLineWidth(2, 2);
  velocity.SetPlotColor(0xFFFFFF);
  velocity.SetElementColor(1, 0x0000FF);
  velocity.SetElementVisible(1, true);
}

QPoint DiamondCentre(const CVeloraCtrl& position, std::size_t row) {
  const PlotMapping mapping = position.CurrentMapping();
  const CGraphElement& diamonds = position.Element(kPointsElement);
  const CElementPoint& p = diamonds.m_points.at(row);
  return QPoint(mapping.MapX(p.m_x), mapping.MapElementY(diamonds, p.m_y)) + position.contentsRect().topLeft();
}

}  // namespace orvane
