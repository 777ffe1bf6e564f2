#include "graph/velora_ctrl.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "graph/axis_geometry.h"
#include "graph/element_geometry.h"
#include "graph/gdi_pens.h"
#include "graph/label_format.h"
#include "graph/pixel_stamp.h"
#include "graph/view_range.h"

namespace orvane {
namespace {

constexpr int kPanelLineWidth = 2;
constexpr short kRangeDivisions = 10;
constexpr int kAxisPenWidth = 2;
constexpr int kTickFontPixels = 11;
// Marks: a band's tint over the plot colour, a position line's width, and
// where their text sits inside the plot area.
constexpr int kMarkerBandAlpha = 56;
constexpr int kMarkerLineWidth = 1;
constexpr int kMarkerTextInset = 3;
// Tick texts whose extents are kept; zooming and panning make new ones.
constexpr std::size_t kMeasuredTextsKept = 512;
// Beyond any mapped pixel: a zoomed element is clipped, never clamped.
constexpr PixelRect kUnclamped{INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4};

constexpr std::array<COLORREF, 8> kDefaultElementColours = {
    0xFFFFFF, 0x0000FF, 0x00A5FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0xFFFF00, 0xFF00FF,
};

QFont MakeFont(const char* face, int pixelHeight, QFont::Weight weight) {
  QFont font(QString::fromLatin1(face));
  font.setPixelSize(pixelHeight);
  font.setWeight(weight);
  return font;
}

TextExtent Measure(const QFontMetrics& metrics, const QString& text) {
  if (text.isEmpty()) return {};
  return {metrics.horizontalAdvance(text), metrics.height()};
}

TextExtent Measure(const QFont& font, const QString& text) { return Measure(QFontMetrics(font), text); }

QRect ToQRect(const PixelRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// A value as the bits that decide what it draws.
std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }
std::uint64_t Bits(int value) { return static_cast<std::uint32_t>(value); }
std::uint64_t Bits(COLORREF value) { return value; }

bool IsFiniteRange(double min, double max) { return std::isfinite(min) && std::isfinite(max) && min < max; }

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
  e.m_points.Own().push_back({x, y});
  if (y < e.m_dataMinY) e.m_dataMinY = y;
  e.m_hasData = true;
  update();
}

void CVeloraCtrl::SetElementPoints(short element, std::span<const CElementPoint> points) {
  if (!IsElement(element)) return;
  CGraphElement& e = *m_elements[element];
  const std::size_t capacity = e.m_points.Points().capacity();
  if (e.m_points.Shared() || points.size() > capacity) {
    // Room to grow, so that a list growing point by point is not copied anew
    // at each change; made whole before the element lets go of its points.
    std::vector<CElementPoint> room;
    room.reserve(std::max(points.size(), 2 * capacity));
    room.assign(points.begin(), points.end());
    e.m_points.Take(std::move(room));
  } else {
    e.m_points.Own().assign(points.begin(), points.end());
  }
  TookPoints(e);
}

void CVeloraCtrl::SetElementPoints(short element, std::vector<CElementPoint>&& points) {
  if (!IsElement(element)) return;
  CGraphElement& e = *m_elements[element];
  e.m_points.Take(std::move(points));
  TookPoints(e);
}

void CVeloraCtrl::ShareElementPoints(short element, short from) {
  if (!IsElement(element) || !IsElement(from)) return;
  CGraphElement& e = *m_elements[element];
  if (element != from) e.m_points.Share(m_elements[from]->m_points);
  TookPoints(e);
}

void CVeloraCtrl::TookPoints(CGraphElement& e) {
  for (const CElementPoint& p : e.m_points)
    if (p.m_y < e.m_dataMinY) e.m_dataMinY = p.m_y;
  e.m_hasData = !e.m_points.empty();
  update();
}

void CVeloraCtrl::ClearElement(short element) {
  if (!IsElement(element)) return;
  CGraphElement& e = *m_elements[element];
  e.m_hasData = false;
  e.m_points.Release();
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

void CVeloraCtrl::SetAxisRangeWidened(double xMin, double xMax, double yMin, double yMax) {
  const ValueRange y = WidenFlatRange(yMin, yMax);
  SetAxisRange(xMin, xMax, y.min, y.max);
}

void CVeloraCtrl::SetVisibleXRange(double xMin, double xMax) {
  if (!IsFiniteRange(xMin, xMax)) return;
  // The whole range is no zoom: it follows the next SetAxisRange.
  if (xMin == m_xMin && xMax == m_xMax)
    m_visibleX.reset();
  else
    m_visibleX = {xMin, xMax};
  update();
}

void CVeloraCtrl::ResetVisibleXRange() {
  m_visibleX.reset();
  update();
}

bool CVeloraCtrl::IsZoomed() const {
  return m_visibleX && (m_visibleX->first != m_xMin || m_visibleX->second != m_xMax);
}

double CVeloraCtrl::VisibleXMin() const { return IsZoomed() ? m_visibleX->first : m_xMin; }
double CVeloraCtrl::VisibleXMax() const { return IsZoomed() ? m_visibleX->second : m_xMax; }

void CVeloraCtrl::SetRoundTicks(bool on) {
  if (on == m_roundTicks) return;
  m_roundTicks = on;
  update();
}

void CVeloraCtrl::SetMarkers(std::vector<GraphMarker> markers) {
  m_markers = std::move(markers);
  update();
}

void CVeloraCtrl::SetLevels(std::vector<GraphLevel> levels) {
  m_levels = std::move(levels);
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

// One picture's geometry in device pixels. At scale 1 every length is the
// logical one, so the picture is pixel for pixel the specified one.
struct CVeloraCtrl::Frame {
  qreal scale = 1.0;
  PixelRect client;
  AxisSetup axes;  // axes.mapping: the device mapping
  QFont tickFont;
  bool clipElements = false;

  const PlotMapping& Mapping() const { return axes.mapping; }
  const PixelRect& Plot() const { return axes.mapping.plot; }
  // A logical length in device pixels.
  int Px(int logical) const {
    if (scale == 1.0) return logical;
    return static_cast<int>(std::clamp<double>(std::round(logical * scale), -kPixelLimit, kPixelLimit));
  }
};

PixelRect CVeloraCtrl::LogicalPlotRect(const PixelRect& client) const {
  const int yLabelWidth = std::max(YLabelWidth(), m_minYLabelWidth);
  if (m_roundTicks) {
    const RoundTicks x = MakeRoundTicks(VisibleXMin(), VisibleXMax());
    // The last round label stands at most a step short of the right edge:
    // room for its half there is room enough.
    const TextExtent xMaxLabel = MeasureTick(x.labels.empty() ? std::string() : x.labels.back());
    return orvane::CalcPlotRect(client, yLabelWidth, xMaxLabel, Measure(m_fontTitle, m_title).height);
  }
  // The labels as drawn; while they are the plain "%g" texts, the upper end
  // itself is measured, as it always was.
  const std::vector<double> values = LabelValues(VisibleXMin(), VisibleXMax(), m_xDivisions);
  const std::vector<std::string> labels = FormatXLabels(values);
  bool plain = true;
  for (std::size_t i = 0; i < values.size() && plain; ++i) plain = labels[i] == FormatXLabel(values[i]);
  const std::string xMaxText = plain || labels.empty() ? FormatXLabel(VisibleXMax()) : labels.back();
  const TextExtent xMaxLabel = MeasureTick(xMaxText);
  const int titleHeight = Measure(m_fontTitle, m_title).height;
  return orvane::CalcPlotRect(client, yLabelWidth, xMaxLabel, titleHeight);
}

PlotMapping CVeloraCtrl::MappingFor(QSize clientSize) const {
  const PixelRect plot = LogicalPlotRect({0, 0, clientSize.width(), clientSize.height()});
  return PlotMapping::FromRange(plot, VisibleXMin(), VisibleXMax(), m_yMin, m_yMax);
}

PlotMapping CVeloraCtrl::CurrentMapping() const { return MappingFor(contentsRect().size()); }

CVeloraCtrl::Frame CVeloraCtrl::MakeFrame(QSize pixelSize, qreal scale) const {
  Frame frame;
  frame.scale = scale;
  frame.client = {0, 0, pixelSize.width(), pixelSize.height()};
  const PixelRect logicalClient{0, 0, static_cast<int>(std::lround(pixelSize.width() / scale)),
                                static_cast<int>(std::lround(pixelSize.height() / scale))};
  const PixelRect logicalPlot = LogicalPlotRect(logicalClient);
  // Margins scale with the picture; the plot area takes what is left.
  const PixelRect plot = scale == 1.0 ? logicalPlot
                                      : PixelRect{frame.Px(logicalPlot.left), frame.Px(logicalPlot.top),
                                                  frame.client.right - frame.Px(logicalClient.right - logicalPlot.right),
                                                  frame.client.bottom - frame.Px(logicalClient.bottom - logicalPlot.bottom)};
  const double xMin = VisibleXMin();
  const double xMax = VisibleXMax();
  frame.axes = {PlotMapping::FromRange(plot, xMin, xMax, m_yMin, m_yMax),
                xMin,
                xMax,
                m_yMin,
                m_yMax,
                m_xDivisions,
                m_yDivisions,
                frame.Px(kMajorTickLength),
                frame.Px(kMinorTickLength),
                frame.Px(kLabelGap),
                std::nullopt,
                std::nullopt};
  if (m_roundTicks) {
    frame.axes.xRound = MakeRoundTicks(xMin, xMax);
    frame.axes.yRound = MakeRoundTicks(m_yMin, m_yMax);
  }
  frame.tickFont = m_fontTick;
  if (scale != 1.0) frame.tickFont.setPixelSize(std::max(1, frame.Px(kTickFontPixels)));
  frame.clipElements = IsZoomed();
  return frame;
}

void CVeloraCtrl::RememberGeometry(QSize clientSize) {
  const PlotMapping mapping = MappingFor(clientSize);
  m_rcClient = {0, 0, clientSize.width(), clientSize.height()};
  m_rcPlot = mapping.plot;
  m_xScale = mapping.xScale;
  m_yScale = mapping.yScale;
}

void CVeloraCtrl::Render(QPainter& painter, QSize pixelSize, qreal scale) const {
  if (pixelSize.isEmpty() || !(scale > 0.0)) return;
  DrawGraph(painter, MakeFrame(pixelSize, scale));
}

QImage CVeloraCtrl::RenderImage(QSize pixelSize, qreal scale) const {
  if (pixelSize.isEmpty() || !(scale > 0.0)) return {};
  const Frame frame = MakeFrame(pixelSize, scale);
  std::vector<std::uint64_t> inputs = LayerInputs(frame);
  if (m_layers.image.isNull() || inputs != m_layers.inputs) {
    m_layers = {};
    QImage layers(pixelSize, QImage::Format_RGB32);
    if (layers.isNull()) return {};
    {
      QPainter painter(&layers);
      DrawLayers(painter, frame);
    }
    m_layers = {std::move(inputs), std::move(layers)};
  }
  QImage image = m_layers.image.copy();
  if (image.isNull()) return {};
  {
    QPainter painter(&image);
    DrawData(painter, frame);
  }
  // Only now: a ratio set before painting would scale the drawing again.
  image.setDevicePixelRatio(scale);
  return image;
}

QImage CVeloraCtrl::RenderClientImage() {
  const QSize size = contentsRect().size();
  if (size.isEmpty()) return {};
  RememberGeometry(size);
  return RenderImage(size);
}

void CVeloraCtrl::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  drawFrame(&painter);
  const QSize size = contentsRect().size();
  if (size.isEmpty()) return;
  RememberGeometry(size);
  // Device pixels per logical pixel as this painter maps them: a screen's
  // ratio, or the scale of an image that render() paints into.
  const QTransform toDevice = painter.deviceTransform();
  const bool uniform = toDevice.type() <= QTransform::TxScale && toDevice.m11() == toDevice.m22();
  const qreal ratio = uniform && toDevice.m11() > 0.0 ? toDevice.m11() : devicePixelRatioF();
  const QSize pixels(static_cast<int>(std::lround(size.width() * ratio)),
                     static_cast<int>(std::lround(size.height() * ratio)));
  QImage picture = RenderImage(pixels, ratio);
  if (picture.isNull()) return;
  if (ratio == 1.0) {
    painter.drawImage(contentsRect().topLeft(), picture);
    return;
  }
  // Copied in device pixels: through the painter's ratio scaling a copy may
  // be resampled by half a pixel.
  picture.setDevicePixelRatio(1.0);
  painter.save();
  painter.scale(1.0 / ratio, 1.0 / ratio);
  painter.drawImage(QPointF(contentsRect().topLeft()) * ratio, picture);
  painter.restore();
}

void CVeloraCtrl::DrawGraph(QPainter& painter, const Frame& frame) const {
  DrawLayers(painter, frame);
  DrawData(painter, frame);
}

void CVeloraCtrl::DrawLayers(QPainter& painter, const Frame& frame) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  DrawBackgrounds(painter, frame);
  DrawMarkerBands(painter, frame);
  DrawGrid(painter, frame);
  DrawTicks(painter, frame);
  DrawAxes(painter, frame);
  DrawTickLabels(painter, frame);
  painter.restore();
}

std::vector<std::uint64_t> CVeloraCtrl::LayerInputs(const Frame& frame) const {
  std::vector<std::uint64_t> in;
  const auto add = [&in](auto... values) { (in.push_back(Bits(values)), ...); };
  add(frame.client.Width(), frame.client.Height(), frame.scale, frame.tickFont.pixelSize());
  const AxisSetup& a = frame.axes;
  const PlotMapping& m = a.mapping;
  add(m.plot.left, m.plot.top, m.plot.right, m.plot.bottom, m.xMin, m.yMin, m.xScale, m.yScale);
  add(a.xMin, a.xMax, a.yMin, a.yMax, a.xDivisions, a.yDivisions, a.majorTickLength, a.minorTickLength, a.labelGap);
  add(m_frameColor, m_plotColor, m_axisColor, m_gridColor, m_labelColor, m_roundTicks ? 1 : 0);
  const CGraphElement& scale = *m_elements[0];  // the y labels' scale
  add(scale.m_scaleMin, scale.m_scaleMax, scale.m_yOffset);
  for (const GraphMarker& marker : m_markers) add(marker.from, marker.to, marker.colour);
  return in;
}

void CVeloraCtrl::DrawData(QPainter& painter, const Frame& frame) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < kElementCount; ++i) {
    const CGraphElement& element = *m_elements[i];
    if (!element.m_hasData || !element.m_visible) continue;
    // An element whose pixels cannot get their memory is left out of this
    // picture: an exception must not leave a paint event.
    try {
      // Element 0 holds the cam points: symbols only.
      if (i != 0 && element.m_lineType != LineType::None) DrawElementLine(painter, frame, element);
      if (element.m_symbolType != SymbolType::None) DrawElementSymbols(painter, frame, element);
    } catch (const std::bad_alloc&) {
    }
  }
  DrawMarkerLines(painter, frame);
  DrawSlopeHandle(painter, frame);
  painter.restore();
}

void CVeloraCtrl::SetSlopeHandle(std::optional<GraphSlopeHandle> handle) {
  if (handle == m_slopeHandle) return;
  m_slopeHandle = handle;
  update();
}

void CVeloraCtrl::DrawSlopeHandle(QPainter& painter, const Frame& frame) const {
  if (!m_slopeHandle || !IsElement(m_slopeHandle->element)) return;
  const std::optional<SlopeHandlePixels> at = PlaceSlopeHandle(
      frame.Mapping(), *m_elements[m_slopeHandle->element], *m_slopeHandle, frame.Px(kSlopeHandleHalfLength));
  if (!at) return;
  const QColor colour = ToQColor(m_slopeHandle->colour);
  painter.save();
  painter.setClipRect(ToQRect(frame.Plot()));
  DrawGdiLines(painter, {GdiSegment(at->tailX, at->tailY, at->gripX, at->gripY)},
               LinePen(LineType::Solid, frame.Px(kSlopeHandleWidth), m_slopeHandle->colour, frame.scale));
  const int half = frame.Px(kSlopeGripHalfSize);
  painter.fillRect(QRect(at->gripX - half, at->gripY - half, 2 * half + 1, 2 * half + 1), colour);
  painter.restore();
}

int CVeloraCtrl::YLabelWidth() const {
  const CGraphElement& scaleElement = *m_elements[0];
  int width = 0;
  if (m_roundTicks) {
    for (const std::string& label : MakeRoundTicks(m_yMin, m_yMax).labels)
      width = std::max(width, MeasureTick(label).width);
    return width;
  }
  for (const std::string& label :
       FormatYLabels(LabelValues(scaleElement.m_scaleMin, scaleElement.m_scaleMax, m_yDivisions)))
    width = std::max(width, MeasureTick(label).width);
  return width;
}

void CVeloraCtrl::SetMinimumYLabelWidth(int pixels) {
  if (pixels == m_minYLabelWidth) return;
  m_minYLabelWidth = pixels;
  update();
}

TextExtent CVeloraCtrl::MeasureTick(const std::string& text) const {
  if (const auto known = m_tickExtents.find(text); known != m_tickExtents.end()) return known->second;
  const TextExtent extent = Measure(m_fontTick, QString::fromStdString(text));
  if (m_tickExtents.size() >= kMeasuredTextsKept) m_tickExtents.clear();
  m_tickExtents.emplace(text, extent);
  return extent;
}

void CVeloraCtrl::DrawBackgrounds(QPainter& painter, const Frame& frame) const {
  DrawGdiRectangle(painter, frame.client, QBrush(ToQColor(m_frameColor)));
  DrawGdiRectangle(painter, frame.Plot(), QBrush(ToQColor(m_plotColor)));
}

void CVeloraCtrl::DrawMarkerBands(QPainter& painter, const Frame& frame) const {
  const PixelRect& plot = frame.Plot();
  for (const GraphMarker& marker : m_markers) {
    if (!(marker.from < marker.to)) continue;
    const int left = std::clamp(frame.Mapping().MapX(marker.from), plot.left, plot.right);
    const int right = std::clamp(frame.Mapping().MapX(marker.to), plot.left, plot.right);
    if (right <= left) continue;
    QColor tint = ToQColor(marker.colour);
    tint.setAlpha(kMarkerBandAlpha);
    painter.fillRect(QRect(left, plot.top, right - left, plot.Height()), tint);
  }
}

void CVeloraCtrl::DrawGrid(QPainter& painter, const Frame& frame) const {
  const GridLines grid = ComputeGridLines(frame.axes);
  const QPen dotted = LinePen(LineType::Dot, 0, m_gridColor, frame.scale);
  const QPen centre = LinePen(LineType::Solid, 0, m_gridColor);
  painter.save();
  // The gaps between the dots are painted in the plot colour.
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(QBrush(ToQColor(m_plotColor)));
  DrawGdiLines(painter, grid.verticalDotted, dotted);
  DrawGdiLines(painter, grid.verticalCentre, centre);
  DrawGdiLines(painter, grid.horizontalDotted, dotted);
  DrawGdiLines(painter, grid.horizontalCentre, centre);
  painter.restore();
}

void CVeloraCtrl::DrawTicks(QPainter& painter, const Frame& frame) const {
  DrawGdiLines(painter, ComputeTickMarks(frame.axes), LinePen(LineType::Solid, 0, m_axisColor));
}

void CVeloraCtrl::DrawAxes(QPainter& painter, const Frame& frame) const {
  const std::array<GdiSegment, 4> lines = ComputeAxisLines(frame.axes);
  DrawGdiLines(painter, std::vector<GdiSegment>(lines.begin(), lines.end()),
               LinePen(LineType::Solid, frame.Px(kAxisPenWidth), m_axisColor));
}

std::vector<TickLabel> CVeloraCtrl::TickLabels(const Frame& frame) const {
  const QFontMetrics metrics(frame.tickFont);
  const auto measure = [&](const std::string& text) {
    return frame.scale == 1.0 ? MeasureTick(text) : Measure(metrics, QString::fromStdString(text));
  };
  const int spacing = frame.Px(kMinLabelSpacing);
  std::vector<TickLabel> labels =
      ThinOverlappingLabels(ComputeYTickLabels(frame.axes, *m_elements[0], measure), spacing, LabelRun::Vertical);
  std::vector<TickLabel> xLabels = ThinOverlappingLabels(ComputeXTickLabels(frame.axes, measure), spacing);
  labels.insert(labels.end(), std::make_move_iterator(xLabels.begin()), std::make_move_iterator(xLabels.end()));
  return labels;
}

PlotMapping CVeloraCtrl::PictureMapping(QSize pixelSize, qreal scale) const {
  return MakeFrame(pixelSize, scale).Mapping();
}

std::vector<TickLabel> CVeloraCtrl::PictureLabels(QSize pixelSize, qreal scale) const {
  if (pixelSize.isEmpty() || !(scale > 0.0)) return {};
  return TickLabels(MakeFrame(pixelSize, scale));
}

void CVeloraCtrl::DrawTickLabels(QPainter& painter, const Frame& frame) const {
  const QFontMetrics metrics(frame.tickFont);
  const std::vector<TickLabel> labels = TickLabels(frame);

  painter.save();
  painter.setFont(frame.tickFont);
  painter.setPen(ToQColor(m_labelColor));
  painter.setBackgroundMode(Qt::TransparentMode);
  const int ascent = metrics.ascent();
  for (const TickLabel& label : labels) {
    // Anchored at the right end of the text and the top of its cell.
    const QPoint baselineStart(label.topRight.x() - label.extent.width, label.topRight.y() + ascent);
    painter.drawText(baselineStart, QString::fromStdString(label.text));
  }
  painter.restore();
}

void CVeloraCtrl::DrawElementLine(QPainter& painter, const Frame& frame, const CGraphElement& element) const {
  const PlotMapping& mapping = frame.Mapping();
  const int lineWidth = frame.Px(element.m_lineWidth);
  PixelRect clip = ClipRect(frame.Plot(), lineWidth);
  std::vector<QPoint> points;
  if (frame.clipElements) {
    const auto [first, last] = VisiblePointRange(element.m_points, frame.axes.xMin, frame.axes.xMax);
    points = MapUnclamped(mapping, element, first, last);
    clip = kUnclamped;
  } else {
    points = MapAndClamp(mapping, element, clip);
  }
  const ElementLineGeometry line =
      ComputeElementLine(points, clip, element.m_lineType, mapping.MapElementY(element, element.m_dataMinY));
  // A pen this wide covers the whole picture from anywhere in it.
  const int widest = 2 * (frame.client.Width() + frame.client.Height());
  const int penWidth = std::clamp(lineWidth, 0, std::max(widest, 1));
  painter.save();
  if (frame.clipElements) painter.setClipRect(ToQRect(frame.Plot()));
  DrawGdiLines(painter, line.segments, LinePen(element.m_lineType, penWidth, element.m_lineColor, frame.scale));
  if (!line.bars.empty()) {
    std::vector<QRect> bars;
    bars.reserve(line.bars.size());
    for (const PixelRect& bar : line.bars) bars.push_back(ToQRect(bar));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(element.m_lineColor));
    painter.drawRects(bars.data(), static_cast<int>(bars.size()));
  }
  painter.restore();
}

void CVeloraCtrl::DrawElementSymbols(QPainter& painter, const Frame& frame, const CGraphElement& element) const {
  const PlotMapping& mapping = frame.Mapping();
  const PixelRect& plot = frame.Plot();
  // A symbol this large covers the whole plot area from anywhere in it;
  // larger ones would only cost memory.
  const int largest = std::max(plot.Width(), 0) + std::max(plot.Height(), 0);
  const int halfSize = std::clamp(frame.Px(element.m_lineWidth), 0, largest);
  std::vector<QPoint> centres;
  if (frame.clipElements) {
    // Every symbol that reaches into the plot area; its part outside is cut.
    const PixelRect reach = plot.Shrunk(-halfSize);
    const double margin = (halfSize + 1) * mapping.xScale;
    const auto [first, last] =
        VisiblePointRange(element.m_points, frame.axes.xMin - margin, frame.axes.xMax + margin);
    for (const QPoint& centre : MapUnclamped(mapping, element, first, last))
      if (centre.x() >= reach.left && centre.x() <= reach.right && centre.y() >= reach.top &&
          centre.y() <= reach.bottom && (centres.empty() || centres.back() != centre))
        centres.push_back(centre);
  } else {
    const PixelRect clip = ClipRect(plot, frame.Px(element.m_lineWidth));
    centres = SymbolCentres(mapping, element, clip);
  }
  if (centres.empty()) return;
  const SymbolPlan plan =
      ThinCrowdedSymbols(std::move(centres), halfSize, plot.Width(), frame.Px(kCrowdedSymbolSpacing));
  const QColor colour = ToQColor(element.m_symbolColor);
  const PixelRect* clip = frame.clipElements ? &plot : nullptr;
  if (IsRasterDevice(painter)) {
    FillStamps(painter, SymbolStamp(element.m_symbolType, plan.halfSize), plan.centres, colour, clip);
    return;
  }
  painter.save();
  if (clip != nullptr) painter.setClipRect(ToQRect(*clip));
  painter.setPen(QPen(colour, 0));
  painter.setBrush(colour);
  for (const QPoint& centre : plan.centres)
    DrawSymbolShape(painter, MakeSymbolShape(element.m_symbolType, centre, plan.halfSize));
  painter.restore();
}

void CVeloraCtrl::DrawMarkerLines(QPainter& painter, const Frame& frame) const {
  const PixelRect& plot = frame.Plot();
  if ((m_markers.empty() && m_levels.empty()) || plot.Width() <= 0 || plot.Height() <= 0) return;
  const QFontMetrics metrics(frame.tickFont);
  painter.save();
  painter.setClipRect(ToQRect(plot));
  painter.setFont(frame.tickFont);
  painter.setBackgroundMode(Qt::TransparentMode);
  for (const GraphLevel& level : m_levels) {
    if (!(level.value >= frame.axes.yMin && level.value <= frame.axes.yMax)) continue;
    const int y = std::clamp(frame.Mapping().MapY(level.value), plot.top, plot.bottom - 1);
    DrawGdiLines(painter, {GdiSegment(plot.left, y, plot.right, y)},
                 LinePen(LineType::Dash, frame.Px(kMarkerLineWidth), level.colour, frame.scale));
  }
  std::vector<int> lineColumns;  // position marks drawn
  std::vector<QRect> labels;     // labels drawn
  const int apart = frame.Px(kCrowdedSymbolSpacing);
  for (std::size_t i = 0; i < m_markers.size(); ++i) {
    const GraphMarker& marker = m_markers[i];
    const bool position = marker.from == marker.to;
    if (!position && !(marker.from < marker.to)) continue;
    // Seen when it reaches into the visible range; a position on the range's
    // end stays inside the plot area.
    if (!(marker.to >= frame.axes.xMin && marker.from <= frame.axes.xMax)) continue;
    // A position mark at a master an earlier one has: that one carries its text.
    bool earlier = false;
    for (std::size_t j = 0; j < i && position && !earlier; ++j)
      earlier = m_markers[j].from == marker.from && m_markers[j].to == marker.to;
    if (earlier) continue;
    const int x = std::clamp(frame.Mapping().MapX(marker.from), plot.left, plot.right - 1);
    if (position) {
      const bool crowded = std::any_of(lineColumns.begin(), lineColumns.end(),
                                       [&](int drawn) { return std::abs(drawn - x) < apart; });
      if (crowded) continue;
      lineColumns.push_back(x);
      DrawGdiLines(painter, {GdiSegment(x, plot.top, x, plot.bottom)},
                   LinePen(LineType::Dash, frame.Px(kMarkerLineWidth), marker.colour, frame.scale));
    }
    std::string joined = marker.text;
    for (std::size_t j = i + 1; j < m_markers.size() && position; ++j) {
      const GraphMarker& same = m_markers[j];
      if (same.from != marker.from || same.to != marker.to || same.text.empty()) continue;
      if (joined.empty()) {
        joined = same.text;
      } else if (("__, " + joined + ", ").find(", " + same.text + ", ") == std::string::npos) {
        joined += ", " + same.text;
      }
    }
    if (joined.empty()) continue;
    const QString text = QString::fromStdString(joined);
    const int inset = frame.Px(kMarkerTextInset);
    const int width = metrics.horizontalAdvance(text);
    // Right of the mark, or left of it where the plot area ends first.
    int left = x + inset;
    if (left + width > plot.right) left = std::max(plot.left, x - inset - width);
    const QRect cell(left, plot.top + inset, width, metrics.height());
    if (std::any_of(labels.begin(), labels.end(), [&](const QRect& drawn) { return drawn.intersects(cell); })) continue;
    labels.push_back(cell);
    painter.setPen(ToQColor(marker.colour));
    painter.drawText(QPoint(left, plot.top + inset + metrics.ascent()), text);
  }
  painter.restore();
}

}  // namespace orvane
