// CVeloraCtrl: the XY graph control with 24 elements, a dotted grid, ticks,
// tick labels and per-element lines and symbols.
//
// The operations never draw: each changes the model and asks for one repaint
// (QWidget::update, which Qt merges). Every paint composes the whole picture
// off-screen and copies it in one step.
#pragma once

#include <QFrame>
#include <array>

#include "graph/graph_element.h"

namespace orvane {

class CVeloraCtrl : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kElementCount = 24;

  explicit CVeloraCtrl(QWidget* parent = nullptr);
  ~CVeloraCtrl() override;

  // `element` must be 0..23 for these; the caller guarantees it.
  void PlotPoint(short element, double x, double y);
  void ClearElement(short element);
  void SetElementVisible(short element, bool visible);
  void SetElementLineWidth(short element, int width);
  void SetElementSymbolType(short element, int symbolType);

  // Applies the visible range only when xMin < xMax and yMin < yMax; in every
  // case sets both division counts to 10 and gives each element a usable scale.
  void SetAxisRange(double xMin, double xMax, double yMin, double yMax);

  // Sets line and symbol colour and line width 1. Returns -1 and changes nothing
  // for an index that, as an unsigned 16-bit number, is 24 or more; else 0.
  int SetElementColor(short element, COLORREF colour);

  void SetPlotColor(COLORREF colour);

  // Read access, for the window's tests and the control's own.
  const CGraphElement& Element(int index) const;
  double XMin() const;
  double XMax() const;
  double YMin() const;
  double YMax() const;
  short XDivisions() const;
  short YDivisions() const;
  COLORREF PlotColor() const;
};

}  // namespace orvane
