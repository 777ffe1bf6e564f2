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

}  // namespace orvane
