// CVeloraCtrl: the XY graph control with 24 elements, a dotted grid, ticks,
// tick labels and per-element lines and symbols.
//
// The operations never draw: each changes the model and asks for one repaint
// (QWidget::update, which Qt merges). Every paint composes the whole picture
// off-screen and copies it in one step.
//
// The picture and its mapping are functions of the model and a size alone
// (Render, RenderImage, MappingFor): a paint, an export and a hit test of the
// same size agree, and none reads what an earlier paint left behind. At a
// device pixel ratio above 1 the picture is drawn at device resolution: the
// layout is the logical one, data map to device pixels, fonts, widths and
// marks grow with the ratio, and hairlines (width 0) stay one device pixel.
//
// The drawing area ("client area") is the contents rectangle inside a 2-pixel
// sunken panel; all pixel geometry below is relative to its top-left corner.
#pragma once

#include <QFont>
#include <QFrame>
#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "graph/axis_geometry.h"
#include "graph/graph_element.h"
#include "graph/graph_marker.h"
#include "graph/plot_layout.h"
#include "graph/plot_mapping.h"
#include "graph/slope_handle.h"

class QPainter;

namespace orvane {

class CVeloraCtrl : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kElementCount = 24;

  explicit CVeloraCtrl(QWidget* parent = nullptr);
  ~CVeloraCtrl() override;

  // `element` must be 0..23 for these; the caller guarantees it. An index
  // outside that range is ignored.
  void PlotPoint(short element, double x, double y);
  // ClearElement, then PlotPoint for each of `points` in order, with one
  // repaint for them all; the element keeps its storage where it suffices.
  void SetElementPoints(short element, std::span<const CElementPoint> points);
  // The same, taking `points` over as the element's storage.
  void SetElementPoints(short element, std::vector<CElementPoint>&& points);
  // The same as SetElementPoints with the points of element `from`, which the
  // two then share (a hidden copy costs no memory) until either is written.
  void ShareElementPoints(short element, short from);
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

  // SetAxisRange, with a y range of zero height widened around its value
  // first (WidenFlatRange), so that a flat profile draws its line.
  void SetAxisRangeWidened(double xMin, double xMax, double yMin, double yMax);

  // Zoom and pan: the master range shown, narrower or wider than the range
  // SetAxisRange set. Ignored unless both ends are finite and xMin < xMax.
  // While it differs from that range, ticks and labels follow it and the
  // elements are clipped to the plot area instead of clamped onto its edges.
  // SetAxisRange leaves it alone; ResetVisibleXRange, or a view equal to
  // the range, returns to the range and follows it from then on.
  void SetVisibleXRange(double xMin, double xMax);
  void ResetVisibleXRange();
  bool IsZoomed() const;
  double VisibleXMin() const;
  double VisibleXMax() const;

  // Marks over the plot area: intervals as tinted bands under the grid,
  // positions as lines over the elements, each with its text at the top.
  // None by default; without marks the picture is as it always was.
  // Position marks at one master share one label (their texts joined by
  // ", ", each text once); position marks nearer than kCrowdedSymbolSpacing
  // pixels to one drawn before are left out, as crowded diamonds are, and a
  // label that would cover one drawn before is left out.
  void SetMarkers(std::vector<GraphMarker> markers);
  const std::vector<GraphMarker>& Markers() const { return m_markers; }
  // Dashed horizontal lines over the elements (limits); none by default.
  void SetLevels(std::vector<GraphLevel> levels);
  const std::vector<GraphLevel>& Levels() const { return m_levels; }

  // A slope handle over everything else (slope_handle.h), clipped to the plot
  // area; none by default, and without one the picture is as it always was.
  // A handle whose element is not 0..23 is not drawn.
  void SetSlopeHandle(std::optional<GraphSlopeHandle> handle);
  const std::optional<GraphSlopeHandle>& SlopeHandle() const { return m_slopeHandle; }

  // Round ticks (round_ticks.h) in place of the ten divisions on both axes:
  // off by default, and off the picture is as it always was. The range is
  // not changed: a caller that wants the ticks to cover it end to end sets a
  // range widened by CoverWithRoundTicks.
  void SetRoundTicks(bool on);
  bool RoundTicksShown() const { return m_roundTicks; }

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

  // The mapping of a client area of `clientSize` logical pixels, as a paint
  // of that size lays it out: plot area from the measured labels, visible
  // x range. For hit tests and hover in client coordinates.
  PlotMapping MappingFor(QSize clientSize) const;
  // The same for the current client area (contentsRect().size()).
  PlotMapping CurrentMapping() const;

  // Paints the whole picture of a client area of `pixelSize` device pixels,
  // drawn at `scale` device pixels per logical pixel, with its top-left
  // corner at the painter's origin. Raster painters get the exact pixel
  // shapes; vector ones (SVG) get lines, polygons and text. Draws nothing
  // for an empty size or a scale that is not positive.
  void Render(QPainter& painter, QSize pixelSize, qreal scale = 1.0) const;
  // The picture as an RGB32 image of `pixelSize` pixels whose device pixel
  // ratio is `scale`; null where Render draws nothing.
  QImage RenderImage(QSize pixelSize, qreal scale = 1.0) const;
  // The mapping of that picture in its own (device) pixels: where Render
  // puts a point of an element.
  PlotMapping PictureMapping(QSize pixelSize, qreal scale = 1.0) const;
  // The tick labels Render draws into that picture, y labels first, each axis
  // thinned so that no two overlap (ThinOverlappingLabels).
  std::vector<TickLabel> PictureLabels(QSize pixelSize, qreal scale = 1.0) const;

  // Geometry of the last paint (all 0 before the first), client coordinates.
  // Kept for older callers: MappingFor gives the same without a paint.
  PixelRect ClientRect() const { return m_rcClient; }
  PixelRect PlotRect() const { return m_rcPlot; }
  double XScale() const { return m_xScale; }
  double YScale() const { return m_yScale; }

  // Composes the picture of the client area at ratio 1 as a paint does, and
  // returns it (null for an empty client area). Updates the geometry above.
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

  // After an element's points were set: its data minimum, whether it has data, a repaint.
  void TookPoints(CGraphElement& e);

  struct Frame;
  // Everything one picture of `pixelSize` at `scale` needs besides the model.
  Frame MakeFrame(QSize pixelSize, qreal scale) const;
  PixelRect LogicalPlotRect(const PixelRect& client) const;
  void RememberGeometry(QSize clientSize);

  void DrawGraph(QPainter& painter, const Frame& frame) const;
  // The static layers (backgrounds, bands, grid, ticks, axes, labels), then
  // what lies on them (the elements and the marks' lines).
  void DrawLayers(QPainter& painter, const Frame& frame) const;
  void DrawData(QPainter& painter, const Frame& frame) const;
  // Everything DrawLayers reads, bit for bit: equal inputs draw equal pixels.
  std::vector<std::uint64_t> LayerInputs(const Frame& frame) const;
  void DrawBackgrounds(QPainter& painter, const Frame& frame) const;
  void DrawMarkerBands(QPainter& painter, const Frame& frame) const;
  void DrawGrid(QPainter& painter, const Frame& frame) const;
  void DrawTicks(QPainter& painter, const Frame& frame) const;
  void DrawAxes(QPainter& painter, const Frame& frame) const;
  void DrawTickLabels(QPainter& painter, const Frame& frame) const;
  std::vector<TickLabel> TickLabels(const Frame& frame) const;
  void DrawElementLine(QPainter& painter, const Frame& frame, const CGraphElement& element) const;
  void DrawElementSymbols(QPainter& painter, const Frame& frame, const CGraphElement& element) const;
  void DrawMarkerLines(QPainter& painter, const Frame& frame) const;
  void DrawSlopeHandle(QPainter& painter, const Frame& frame) const;

  // A tick text in m_fontTick; each text is measured once.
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
  bool m_roundTicks = false;
  std::optional<std::pair<double, double>> m_visibleX;  // zoom; none: the axis range
  std::vector<GraphMarker> m_markers;
  std::vector<GraphLevel> m_levels;
  std::optional<GraphSlopeHandle> m_slopeHandle;

  // Memos of pure functions of the model, so that repeated paints and layout
  // queries skip the font work: a font measures a text the same every time,
  // and equal layer inputs give equal layers (see LayerInputs).
  mutable std::unordered_map<std::string, TextExtent> m_tickExtents;
  struct LayerPicture {
    std::vector<std::uint64_t> inputs;
    QImage image;  // the static layers of the last raster picture
  };
  mutable LayerPicture m_layers;
};

}  // namespace orvane
