#include "graph/velora_ctrl.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <new>
#include <cstdint>
#include <stdexcept>

#include "graph/axis_geometry.h"
#include "graph/element_geometry.h"
#include "graph/gdi_pens.h"
#include "graph/label_format.h"
#include "graph/pixel_stamp.h"

namespace orvane {
namespace {

constexpr int kPanelLineWidth = 2;
constexpr short kRangeDivisions = 10;
constexpr int kAxisPenWidth = 2;

constexpr std::array<COLORREF, 8> kDefaultElementColours = {
    0xFFFFFF, 0x0000FF, 0x00A5FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0xFFFF00, 0xFF00FF,
};

QFont MakeFont(const char* face, int pixelHeight, QFont::Weight weight) {
  QFont font(QString::fromLatin1(face));
  font.setPixelSize(pixelHeight);
  font.setWeight(weight);
  return font;
}

TextExtent Measure(const QFont& font, const QString& text) {
  if (text.isEmpty()) return {};
  const QFontMetrics metrics(font);
  return {metrics.horizontalAdvance(text), metrics.height()};
}

}  // namespace

CVeloraCtrl::CVeloraCtrl(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(kPanelLineWidth);
  // Every paint covers the whole widget: no erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);

  for (auto& element : m_elements) element = std::make_unique<CGraphElement>();
  m_fontTick = MakeFont("Arial", 11, QFont::Normal);
  m_fontTitle = MakeFont("Times New Roman", 16, QFont::Bold);
  for (std::size_t i = 0; i < kDefaultElementColours.size(); ++i) {
    m_elements[i]->m_lineColor = kDefaultElementColours[i];
    m_elements[i]->m_symbolColor = kDefaultElementColours[i];
  }
}

CVeloraCtrl::~CVeloraCtrl() {
  // Elements go first, in index order.
  for (auto& element : m_elements) element.reset();
}

void CVeloraCtrl::PlotPoint(short element, double x, double y) {
  if (!IsElement(element)) return;
  CGraphElement& e = *m_elements[element];
  e.m_points.push_back({x, y});
  if (y < e.m_dataMinY) e.m_dataMinY = y;
  e.m_hasData = true;
  update();
}

void CVeloraCtrl::ClearElement(short element) {
  if (!IsElement(element)) return;
  CGraphElement& e = *m_elements[element];
  e.m_hasData = false;
  std::vector<CElementPoint>().swap(e.m_points);
  update();
}

void CVeloraCtrl::SetElementVisible(short element, bool visible) {
  SetElementMember(element, &CGraphElement::m_visible, visible);
}

void CVeloraCtrl::SetElementLineWidth(short element, int width) {
  SetElementMember(element, &CGraphElement::m_lineWidth, width);
}

void CVeloraCtrl::SetElementSymbolType(short element, int symbolType) {
  // Any code is kept: an unknown one draws nothing.
  SetElementMember(element, &CGraphElement::m_symbolType, static_cast<SymbolType>(symbolType));
}

void CVeloraCtrl::SetElementLineType(short element, int lineType) {
  SetElementMember(element, &CGraphElement::m_lineType, static_cast<LineType>(lineType));
}

void CVeloraCtrl::SetAxisRange(double xMin, double xMax, double yMin, double yMax) {
  // Written as the negations so that NaN passes, as the IEEE comparisons say.
  if (xMin != xMax && yMin != yMax && !(xMin > xMax) && !(yMin > yMax)) {
    m_xMin = xMin;
    m_xMax = xMax;
    m_yMin = yMin;
    m_yMax = yMax;
  }
  m_xDivisions = kRangeDivisions;
  m_yDivisions = kRangeDivisions;
  for (auto& element : m_elements) {
    if (yMin > yMax) {
      element->m_scaleMin = yMax;
      element->m_scaleMax = yMin;
    } else {
      element->m_scaleMin = yMin;
      element->m_scaleMax = yMax > yMin ? yMax : yMin + 1.0;
    }
  }
  update();
}

int CVeloraCtrl::SetElementColor(short element, COLORREF colour) {
  if (static_cast<std::uint16_t>(element) >= kElementCount) return -1;
  CGraphElement& e = *m_elements[static_cast<std::uint16_t>(element)];
  e.m_lineColor = colour;
  e.m_symbolColor = colour;
  e.m_lineWidth = 1;
  update();
  return 0;
}

void CVeloraCtrl::SetPlotColor(COLORREF colour) {
  m_plotColor = colour;
  m_brushPlot.reset();
  update();
}

const CGraphElement& CVeloraCtrl::Element(int index) const {
  if (index < 0 || index >= kElementCount) throw std::out_of_range("graph element index");
  return *m_elements[index];
}

double CVeloraCtrl::XMin() const { return m_xMin; }
double CVeloraCtrl::XMax() const { return m_xMax; }
double CVeloraCtrl::YMin() const { return m_yMin; }
double CVeloraCtrl::YMax() const { return m_yMax; }
short CVeloraCtrl::XDivisions() const { return m_xDivisions; }
short CVeloraCtrl::YDivisions() const { return m_yDivisions; }
COLORREF CVeloraCtrl::PlotColor() const { return m_plotColor; }

QImage CVeloraCtrl::RenderClientImage() {
  const QSize size = contentsRect().size();
  if (size.width() <= 0 || size.height() <= 0) return {};
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  DrawGraph(painter, {0, 0, size.width(), size.height()});
  return image;
}

void CVeloraCtrl::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  drawFrame(&painter);
  const QImage picture = RenderClientImage();
  if (!picture.isNull()) painter.drawImage(contentsRect().topLeft(), picture);
}

void CVeloraCtrl::DrawGraph(QPainter& painter, const PixelRect& bounds) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  const PlotMapping mapping = PrepareMapping(bounds);
  const AxisSetup axes = Axes(mapping);
  DrawBackgrounds(painter);
  DrawGrid(painter, axes);
  DrawTicks(painter, axes);
  DrawAxes(painter, axes);
  DrawTickLabels(painter, axes);
  for (int i = 0; i < kElementCount; ++i) {
    const CGraphElement& element = *m_elements[i];
    if (!element.m_hasData || !element.m_visible) continue;
    // An element whose pixels cannot get their memory is left out of this
    // picture: an exception must not leave a paint event.
    try {
      // Element 0 holds the cam points: symbols only.
      if (i != 0 && element.m_lineType != LineType::None) DrawElementLine(painter, mapping, element);
      if (element.m_symbolType != SymbolType::None) DrawElementSymbols(painter, mapping, element);
    } catch (const std::bad_alloc&) {
    }
  }
}

PlotMapping CVeloraCtrl::PrepareMapping(const PixelRect& bounds) {
  m_rcClient = bounds;
  CalcPlotRect();
  const PlotMapping mapping = PlotMapping::FromRange(m_rcPlot, m_xMin, m_xMax, m_yMin, m_yMax);
  m_yScale = mapping.yScale;
  m_xScale = mapping.xScale;
  return mapping;
}

int CVeloraCtrl::YLabelWidth() const {
  const CGraphElement& scaleElement = *m_elements[0];
  int width = 0;
  for (double value : LabelValues(scaleElement.m_scaleMin, scaleElement.m_scaleMax, m_yDivisions))
    width = std::max(width, MeasureTick(FormatYLabel(value)).width);
  return width;
}

void CVeloraCtrl::SetMinimumYLabelWidth(int pixels) {
  if (pixels == m_minYLabelWidth) return;
  m_minYLabelWidth = pixels;
  update();
}

void CVeloraCtrl::CalcPlotRect() {
  const int yLabelWidth = std::max(YLabelWidth(), m_minYLabelWidth);
  const TextExtent xMaxLabel = MeasureTick(FormatXLabel(m_xMax));
  const int titleHeight = Measure(m_fontTitle, m_title).height;
  m_rcPlot = orvane::CalcPlotRect(m_rcClient, yLabelWidth, xMaxLabel, titleHeight);
}

AxisSetup CVeloraCtrl::Axes(const PlotMapping& mapping) const {
  return {mapping, m_xMin, m_xMax, m_yMin, m_yMax, m_xDivisions, m_yDivisions};
}

TextExtent CVeloraCtrl::MeasureTick(const std::string& text) const {
  return Measure(m_fontTick, QString::fromStdString(text));
}

void CVeloraCtrl::DrawBackgrounds(QPainter& painter) {
  if (!m_brushFrame) m_brushFrame = QBrush(ToQColor(m_frameColor));
  if (!m_brushPlot) m_brushPlot = QBrush(ToQColor(m_plotColor));
  DrawGdiRectangle(painter, m_rcClient, *m_brushFrame);
  DrawGdiRectangle(painter, m_rcPlot, *m_brushPlot);
}

void CVeloraCtrl::DrawGrid(QPainter& painter, const AxisSetup& axes) {
  if (!m_penGrid) m_penGrid = LinePen(LineType::Dot, 0, m_gridColor);
  if (!m_penGridCentre) m_penGridCentre = LinePen(LineType::Solid, 0, m_gridColor);
  const GridLines grid = ComputeGridLines(axes);
  painter.save();
  // The gaps between the dots are painted in the plot colour.
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(QBrush(ToQColor(m_plotColor)));
  DrawGdiLines(painter, grid.verticalDotted, *m_penGrid);
  DrawGdiLines(painter, grid.verticalCentre, *m_penGridCentre);
  DrawGdiLines(painter, grid.horizontalDotted, *m_penGrid);
  DrawGdiLines(painter, grid.horizontalCentre, *m_penGridCentre);
  painter.restore();
}

void CVeloraCtrl::DrawTicks(QPainter& painter, const AxisSetup& axes) {
  if (!m_penTick) m_penTick = LinePen(LineType::Solid, 0, m_axisColor);
  DrawGdiLines(painter, ComputeTickMarks(axes), *m_penTick);
}

void CVeloraCtrl::DrawAxes(QPainter& painter, const AxisSetup& axes) {
  if (!m_penAxis) m_penAxis = LinePen(LineType::Solid, kAxisPenWidth, m_axisColor);
  const std::array<GdiSegment, 4> lines = ComputeAxisLines(axes);
  DrawGdiLines(painter, std::vector<GdiSegment>(lines.begin(), lines.end()), *m_penAxis);
}

void CVeloraCtrl::DrawTickLabels(QPainter& painter, const AxisSetup& axes) {
  const auto measure = [this](const std::string& text) { return MeasureTick(text); };
  std::vector<TickLabel> labels = ComputeYTickLabels(axes, *m_elements[0], measure);
  std::vector<TickLabel> xLabels = ThinOverlappingLabels(ComputeXTickLabels(axes, measure));
  labels.insert(labels.end(), std::make_move_iterator(xLabels.begin()), std::make_move_iterator(xLabels.end()));

  painter.save();
  painter.setFont(m_fontTick);
  painter.setPen(ToQColor(m_labelColor));
  painter.setBackgroundMode(Qt::TransparentMode);
  const int ascent = QFontMetrics(m_fontTick).ascent();
  for (const TickLabel& label : labels) {
    // Anchored at the right end of the text and the top of its cell.
    const QPoint baselineStart(label.topRight.x() - label.extent.width, label.topRight.y() + ascent);
    painter.drawText(baselineStart, QString::fromStdString(label.text));
  }
  painter.restore();
}

void CVeloraCtrl::DrawElementLine(QPainter& painter, const PlotMapping& mapping, const CGraphElement& element) {
  const PixelRect clip = ClipRect(m_rcPlot, element.m_lineWidth);
  const std::vector<QPoint> points = MapAndClamp(mapping, element, clip);
  const ElementLineGeometry line = ComputeElementLine(points, clip, element.m_lineType,
                                                      mapping.MapElementY(element, element.m_dataMinY));
  const QPen penLine = LinePen(element.m_lineType, element.m_lineWidth, element.m_lineColor);
  DrawGdiLines(painter, line.segments, penLine);
  if (line.bars.empty()) return;
  std::vector<QRect> bars;
  bars.reserve(line.bars.size());
  for (const PixelRect& bar : line.bars) bars.emplace_back(bar.left, bar.top, bar.Width(), bar.Height());
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(ToQColor(element.m_lineColor));
  painter.drawRects(bars.data(), static_cast<int>(bars.size()));
  painter.restore();
}

void CVeloraCtrl::DrawElementSymbols(QPainter& painter, const PlotMapping& mapping,
                                     const CGraphElement& element) {
  const PixelRect clip = ClipRect(m_rcPlot, element.m_lineWidth);
  const std::vector<QPoint> centres = ComputeSymbolCentres(MapAndClamp(mapping, element, clip), clip);
  if (centres.empty()) return;
  FillStamps(painter, SymbolStamp(element.m_symbolType, element.m_lineWidth), centres,
             ToQColor(element.m_symbolColor));
}

}  // namespace orvane
