// CVeloraCtrl: the XY graph control with 24 elements, a dotted grid, ticks,
// tick labels and per-element lines and symbols.
//
// The operations never draw: each changes the model and asks for one repaint
// (QWidget::update, which Qt merges). Every paint composes the whole picture
// off-screen and copies it in one step.
//
// The drawing area ("client area") is the contents rectangle inside a 2-pixel
// sunken panel; all pixel geometry below is relative to its top-left corner.
#pragma once

#include <QBrush>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QPen>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "graph/graph_element.h"
#include "graph/plot_layout.h"
#include "graph/plot_mapping.h"

class QPainter;

namespace orvane {

struct AxisSetup;

class CVeloraCtrl : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kElementCount = 24;

  explicit CVeloraCtrl(QWidget* parent = nullptr);
  ~CVeloraCtrl() override;

  // `element` must be 0..23 for these; the caller guarantees it. An index
  // outside that range is ignored.
  void PlotPoint(short element, double x, double y);
  void ClearElement(short element);
  void SetElementVisible(short element, bool visible);
  void SetElementLineWidth(short element, int width);
  void SetElementSymbolType(short element, int symbolType);
  // Line type code 0..9 (5: no line). The window keeps type 0; the other
  // types are reachable for completeness and for tests.
  void SetElementLineType(short element, int lineType);

  // Applies the visible range only when xMin < xMax and yMin < yMax (precisely:
  // unless a pair is equal or reversed, so NaN passes); in every case sets both
  // division counts to 10 and gives each element a usable scale.
  void SetAxisRange(double xMin, double xMax, double yMin, double yMax);

  // Sets line and symbol colour and line width 1. Returns -1 and changes nothing
  // for an index that, as an unsigned 16-bit number, is 24 or more; else 0.
  int SetElementColor(short element, COLORREF colour);

  void SetPlotColor(COLORREF colour);

  // Widest y tick label of the current scale, in pixels; the plot area's left
  // edge lies this far (plus the fixed margin) inside the client area.
  int YLabelWidth() const;
  // Reserves at least `pixels` for the y labels, so that graphs stacked in one
  // column can share one left edge. 0, the default, keeps the plain layout.
  void SetMinimumYLabelWidth(int pixels);

  // Read access, for the window's tests and the control's own.
  // Element throws std::out_of_range for an index outside 0..23.
  const CGraphElement& Element(int index) const;
  double XMin() const;
  double XMax() const;
  double YMin() const;
  double YMax() const;
  short XDivisions() const;
  short YDivisions() const;
  COLORREF PlotColor() const;

  // Geometry of the last paint (all 0 before the first), client coordinates.
  PixelRect ClientRect() const { return m_rcClient; }
  PixelRect PlotRect() const { return m_rcPlot; }
  double XScale() const { return m_xScale; }
  double YScale() const { return m_yScale; }

  // Composes the picture of the client area as a paint does, and returns it
  // (null for an empty client area). Updates the paint geometry above.
  QImage RenderClientImage();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool IsElement(short element) const { return element >= 0 && element < kElementCount; }
  // The shared step of the element setters: ignore a bad index, set, repaint.
  template <typename T>
  void SetElementMember(short element, T CGraphElement::*member, T value) {
    if (!IsElement(element)) return;
    m_elements[element].get()->*member = value;
    update();
  }

  void DrawGraph(QPainter& painter, const PixelRect& bounds);
  // Lays out the plot area and returns the paint's one mapping, which every
  // layer below is handed.
  PlotMapping PrepareMapping(const PixelRect& bounds);
  void CalcPlotRect();
  AxisSetup Axes(const PlotMapping& mapping) const;

  void DrawBackgrounds(QPainter& painter);
  void DrawGrid(QPainter& painter, const AxisSetup& axes);
  void DrawTicks(QPainter& painter, const AxisSetup& axes);
  void DrawAxes(QPainter& painter, const AxisSetup& axes);
  void DrawTickLabels(QPainter& painter, const AxisSetup& axes);
  void DrawElementLine(QPainter& painter, const PlotMapping& mapping, const CGraphElement& element);
  void DrawElementSymbols(QPainter& painter, const PlotMapping& mapping, const CGraphElement& element);

  TextExtent MeasureTick(const std::string& text) const;

  QFont m_fontTick;
  QFont m_fontTitle;
  PixelRect m_rcClient;
  PixelRect m_rcPlot;
  double m_yScale = 0.0;
  double m_xScale = 0.0;
  double m_yMin = 0.0;
  double m_yMax = 1.0;
  double m_xMin = 0.0;
  double m_xMax = 1.0;
  // Long-lived drawing objects, made on first use from the colour members.
  // The per-element pen and brush live only within their drawing step.
  std::optional<QPen> m_penAxis;
  std::optional<QPen> m_penGrid;
  std::optional<QPen> m_penGridCentre;
  std::optional<QPen> m_penTick;
  std::optional<QBrush> m_brushPlot;  // reset by SetPlotColor
  std::optional<QBrush> m_brushFrame;
  std::array<std::unique_ptr<CGraphElement>, kElementCount> m_elements;
  short m_xDivisions = 10;
  short m_yDivisions = 8;
  QString m_title;
  COLORREF m_frameColor = 0xBEBEBE;
  COLORREF m_plotColor = 0x000000;
  COLORREF m_axisColor = 0xFFFFFF;
  COLORREF m_gridColor = 0xA9A9A9;
  COLORREF m_labelColor = 0x000000;
  int m_minYLabelWidth = 0;
};

}  // namespace orvane
