// Placeholder until the control lands.
#include "graph/velora_ctrl.h"

namespace orvane {
namespace {
CGraphElement g_placeholder;
}
CVeloraCtrl::CVeloraCtrl(QWidget* parent) : QFrame(parent) {}
CVeloraCtrl::~CVeloraCtrl() = default;
void CVeloraCtrl::PlotPoint(short, double, double) {}
void CVeloraCtrl::ClearElement(short) {}
void CVeloraCtrl::SetElementVisible(short, bool) {}
void CVeloraCtrl::SetElementLineWidth(short, int) {}
void CVeloraCtrl::SetElementSymbolType(short, int) {}
void CVeloraCtrl::SetAxisRange(double, double, double, double) {}
int CVeloraCtrl::SetElementColor(short, COLORREF) { return 0; }
void CVeloraCtrl::SetPlotColor(COLORREF) {}
const CGraphElement& CVeloraCtrl::Element(int) const { return g_placeholder; }
double CVeloraCtrl::XMin() const { return 0; }
double CVeloraCtrl::XMax() const { return 1; }
double CVeloraCtrl::YMin() const { return 0; }
double CVeloraCtrl::YMax() const { return 1; }
short CVeloraCtrl::XDivisions() const { return 10; }
short CVeloraCtrl::YDivisions() const { return 8; }
COLORREF CVeloraCtrl::PlotColor() const { return 0; }
}  // namespace orvane
