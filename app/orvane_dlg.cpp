#include "app/orvane_dlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QUndoCommand>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <utility>

#include "app/about_dlg.h"
#include "app/app_icon.h"
#include "app/graph_setup.h"
#include "app/number_text.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>  // windows.h without the min and max macros
#endif

namespace orvane {
namespace {

constexpr QSize kTemplateUnits(569, 384);
constexpr int kListColumnWidth = 140;
// Each step holds one copy of the point list: 100 steps of 10^5 points are 160 MB.
constexpr int kUndoLimit = 100;
#ifdef Q_OS_WIN
// The About entry's system-menu command; the system keeps the low four bits.
constexpr unsigned kIdmAboutBox = 16;
#endif

const char* const kLowerCurveNames[] = {"Velocity", "Acceleration", "Jerk"};
// How near (in pixels, each way) the mouse must be to a diamond to name its point.
constexpr int kPointPickRadius = 6;

const QString& AboutEntryText() {
  static const QString text = QStringLiteral(u"關於 Orvane(&A)...");
  return text;
}

std::filesystem::path ToFileSystemPath(const QString& path) {
  return QFileInfo(path).filesystemFilePath();
}

QString ProgramName() { return QStringLiteral("Orvane"); }

// A cell whose "%f" text does not fit shows the whole number as a tooltip.
class CutOffTipDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip || !index.isValid()) return false;
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    if (item.fontMetrics.horizontalAdvance(item.text) + margin <= option.rect.width()) {
      QToolTip::hideText();
      return true;
    }
    QToolTip::showText(event->globalPos(), index.data(Qt::ToolTipRole).toString(), view, option.rect);
    return true;
  }
};

}  // namespace

// One profile change: the states before and after it, shared with the steps
// around it. The window puts a state on screen before the stack moves (so that
// a state that cannot get its memory moves nothing); the stack's own call
// that follows is then passed over.
class COrvaneDlg::ProfileCommand : public QUndoCommand {
 public:
  ProfileCommand(COrvaneDlg& dlg, std::shared_ptr<const ProfileState> before,
                 std::shared_ptr<const ProfileState> after, const QString& text)
      : QUndoCommand(text), m_dlg(dlg), m_before(std::move(before)), m_after(std::move(after)) {}

  const std::shared_ptr<const ProfileState>& Before() const { return m_before; }
  const std::shared_ptr<const ProfileState>& After() const { return m_after; }
  void MarkShown() const { m_shown = true; }

  void undo() override { Show(m_before); }
  void redo() override { Show(m_after); }

 private:
  void Show(const std::shared_ptr<const ProfileState>& state) {
    if (!std::exchange(m_shown, false)) m_dlg.Restore(state);
  }

  COrvaneDlg& m_dlg;
  std::shared_ptr<const ProfileState> m_before;
  std::shared_ptr<const ProfileState> m_after;
  mutable bool m_shown = false;  // set through the stack's const view of its steps
};

COrvaneDlg::COrvaneDlg(std::unique_ptr<UserPrompts> prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_hIcon(AppIcon()),
      m_prompts(prompts ? std::move(prompts) : std::make_unique<QtUserPrompts>()) {
  setObjectName(QStringLiteral("IDD_MAIN_DIALOG"));
  setWindowTitle(ProgramName());
  setFont(DialogFont());
  m_base = BaseUnitsOf(font());
  m_templateSize = DluToPixels(kTemplateUnits, m_base);
  CreateControls();
  setMinimumSize(m_templateSize);
  resize(m_templateSize);
  OnInitDialog();
}

COrvaneDlg::~COrvaneDlg() = default;

void COrvaneDlg::Place(QWidget* widget, const QRect& dialogUnits, const Follow& follow) {
  widget->setParent(this);
  const QRect pixels = DluToPixels(dialogUnits, m_base);
  m_placements.push_back({widget, pixels, follow});
  widget->setGeometry(pixels);
}

COrvaneDlg::Placement& COrvaneDlg::PlacementOf(const QWidget* widget) {
  return *std::find_if(m_placements.begin(), m_placements.end(),
                       [widget](const Placement& p) { return p.widget == widget; });
}

QLabel* COrvaneDlg::AddStatic(const QString& text, const QRect& dialogUnits, const Follow& follow,
                              bool wordWrap) {
  auto* label = new QLabel(text, this);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(wordWrap);
  Place(label, dialogUnits, follow);
  if (!wordWrap) WidenToContents(label);
  return label;
}

// The template's widths fit the Windows dialog font; a wider font must not cut
// the ends off texts.
void COrvaneDlg::WidenToContents(QWidget* widget) {
  Placement& p = PlacementOf(widget);
  p.atTemplateSize.setWidth(std::max(p.atTemplateSize.width(), widget->sizeHint().width()));
  widget->setGeometry(PlaceControl(p.atTemplateSize, p.follow, size() - m_templateSize));
}

void COrvaneDlg::KeepLeftOf(QWidget* label, const QWidget* control) {
  Placement& p = PlacementOf(label);
  const int overlap = p.atTemplateSize.right() + 1 - PlacementOf(control).atTemplateSize.left();
  if (overlap <= 0) return;
  p.atTemplateSize.translate(-overlap, 0);
  label->setGeometry(PlaceControl(p.atTemplateSize, p.follow, size() - m_templateSize));
}

QPushButton* COrvaneDlg::AddButton(const char* id, const QString& text, const QRect& dialogUnits,
                                   const Follow& follow) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(QString::fromLatin1(id));
  button->setAutoDefault(false);
  button->setDefault(false);
  button->installEventFilter(this);  // Enter presses the focused button
  Place(button, dialogUnits, follow);
  return button;
}

// The template, control by control in its order, which is also the tab order.
void COrvaneDlg::CreateControls() {
  using namespace follow;
  m_positionGraph.setObjectName(QStringLiteral("IDC_POSITION_GRAPH"));
  Place(&m_positionGraph, QRect(41, 28, 265, 155), kUpperGraph);

  m_pointList.setObjectName(QStringLiteral("IDC_POINT_LIST"));
  Place(&m_pointList, QRect(314, 14, 230, 70), kPointList);

  m_velocityGraph.setObjectName(QStringLiteral("IDC_VELOCITY_GRAPH"));
  Place(&m_velocityGraph, QRect(41, 209, 265, 155), kLowerGraph);

  QPushButton* deleteButton =
      AddButton("IDC_DELETE", QStringLiteral("Delete"), QRect(494, 87, 50, 14), kRightColumn);

  m_rangeEdit.setObjectName(QStringLiteral("IDC_MASTER_RANGE"));
  Place(&m_rangeEdit, QRect(394, 116, 40, 14), kRightColumn);
  AddStatic(QStringLiteral("Master range: "), QRect(344, 119, 46, 8), kRightColumn);

  m_masterEdit.setObjectName(QStringLiteral("IDC_MASTER_POSITION"));
  Place(&m_masterEdit, QRect(394, 139, 40, 14), kRightColumn);
  AddStatic(QStringLiteral("Master Position(PPU): "), QRect(318, 142, 73, 8), kRightColumn);

  m_slaveEdit.setObjectName(QStringLiteral("IDC_SLAVE_POSITION"));
  Place(&m_slaveEdit, QRect(394, 155, 40, 14), kRightColumn);
  AddStatic(QStringLiteral("Slave Position(PPU): "), QRect(319, 158, 68, 8), kRightColumn);

  QPushButton* clearAll =
      AddButton("IDC_CLEAR_ALL", QStringLiteral("Clear All"), QRect(439, 87, 50, 14), kRightColumn);
  QPushButton* addPoint =
      AddButton("IDC_ADD_POINT", QStringLiteral("Add Point"), QRect(446, 154, 50, 14), kRightColumn);
  QPushButton* set = AddButton("IDC_SET", QStringLiteral("Set"), QRect(446, 116, 50, 14), kRightColumn);

  // The template's 30 units include the dropped list; the closed box takes its
  // own height (and, once it has its entries, the width they need).
  m_interpolationCombo.setObjectName(QStringLiteral("IDC_INTERPOLATION_TYPE"));
  m_interpolationCombo.setEditable(false);
  m_interpolationCombo.setSizeAdjustPolicy(QComboBox::AdjustToContents);  // a size hint that follows the entries
  Place(&m_interpolationCombo, QRect(394, 179, 65, 30), kRightColumn);
  m_placements.back().atTemplateSize.setHeight(m_interpolationCombo.sizeHint().height());
  m_interpolationCombo.setGeometry(m_placements.back().atTemplateSize);
  m_interpolationLabel = AddStatic(QStringLiteral("Interpolation Type: "), QRect(329, 180, 61, 8), kRightColumn);
  KeepLeftOf(m_interpolationLabel, &m_interpolationCombo);

  QPushButton* save = AddButton("IDC_SAVE", QStringLiteral("Save"), QRect(489, 199, 50, 14), kRightColumn);
  AddStatic(QStringLiteral("Position"), QRect(16, 15, 25, 8), kStay);
  m_lowerGraphTitle = AddStatic(QStringLiteral("Velocity"), QRect(16, 196, 27, 8), kLowerGraphTitle);
  AddStatic(QStringLiteral("Slave"), QRect(20, 53, 18, 8), kStay);
  AddStatic(QStringLiteral("Master"), QRect(268, 186, 23, 8), kUpperGraphCorner);
  QPushButton* load = AddButton("IDC_LOAD", QStringLiteral("Load"), QRect(489, 221, 50, 14), kRightColumn);

  // Not in the template: shown while a spline could not be fitted.
  m_fallbackNotice = AddStatic(
      QStringLiteral("Spline could not be fitted through these points; showing Line."),
      QRect(318, 199, 165, 26), kRightColumn, true);
  m_fallbackNotice->setObjectName(QStringLiteral("lineFallbackNotice"));
  QPalette notice = m_fallbackNotice->palette();
  notice.setColor(QPalette::WindowText, QColor(0xB0, 0x20, 0x20));
  m_fallbackNotice->setPalette(notice);
  m_fallbackNotice->hide();

  // Not in the template: what the lower graph plots, beside its title, which
  // keeps room for the longest choice.
  for (const char* name : kLowerCurveNames) {
    m_lowerGraphTitle->setText(QString::fromLatin1(name));
    WidenToContents(m_lowerGraphTitle);
  }
  m_lowerGraphTitle->setText(QString::fromLatin1(kLowerCurveNames[0]));
  m_lowerGraphCombo = new QComboBox(this);
  m_lowerGraphCombo->setObjectName(QStringLiteral("lowerGraphSelector"));
  for (const char* name : kLowerCurveNames) m_lowerGraphCombo->addItem(QString::fromLatin1(name));
  m_lowerGraphCombo->setFocusPolicy(Qt::StrongFocus);
  Place(m_lowerGraphCombo, QRect(16, 192, 60, 12), kLowerGraphTitle);
  {
    Placement& p = m_placements.back();
    p.atTemplateSize = QRect(PlacementOf(m_lowerGraphTitle).atTemplateSize.right() + 1 + m_base.x,
                             PlacementOf(&m_velocityGraph).atTemplateSize.top() - 2 -
                                 m_lowerGraphCombo->sizeHint().height(),
                             m_lowerGraphCombo->sizeHint().width(), m_lowerGraphCombo->sizeHint().height());
    m_lowerGraphCombo->setGeometry(p.atTemplateSize);
  }
  connect(m_lowerGraphCombo, &QComboBox::currentIndexChanged, this, &COrvaneDlg::OnLowerGraphChosen);

  // Not in the template: the cursor readout below the graphs.
  m_readout = AddStatic(QString(), QRect(41, 367, 265, 10), kBelowGraphs, true);
  m_readout->setObjectName(QStringLiteral("cursorReadout"));
  m_readout->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // Not in the template: the analysis panel, the right column's empty area.
  m_analysisPanel = new AnalysisPanel(this);
  Place(m_analysisPanel, QRect(314, 242, 230, 122), kAnalysisPanel);
  connect(m_analysisPanel, &AnalysisPanel::masterChosen, this, &COrvaneDlg::ShowCursorAt);

  // Not in the template: what the last Save wrote.
  m_statusLine = AddStatic(QString(), QRect(314, 367, 230, 10), kBottomRight, true);
  m_statusLine->setObjectName(QStringLiteral("statusLine"));
  m_statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // Over both graphs, last so that it lies on top; mouse events go through.
  m_cursorOverlay = new CursorOverlay(this);
  Place(m_cursorOverlay, QRect(41, 28, 265, 336), Follow{0.0, 0.0, 1.0, 1.0});
  for (CVeloraCtrl* graph : {&m_positionGraph, &m_velocityGraph}) {
    graph->setMouseTracking(true);
    graph->installEventFilter(this);
  }

  // The template's order, then the one focusable addition.
  QWidget* tabOrder[] = {&m_pointList, deleteButton,         &m_rangeEdit, &m_masterEdit,
                         &m_slaveEdit, clearAll,             addPoint,     set,
                         &m_interpolationCombo, save,        load,         m_lowerGraphCombo};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  connect(addPoint, &QPushButton::clicked, this, &COrvaneDlg::OnBnClickedAddPoint);
  connect(clearAll, &QPushButton::clicked, this, &COrvaneDlg::OnBnClickedClearAll);
  connect(deleteButton, &QPushButton::clicked, this, &COrvaneDlg::OnBnClickedDelete);
  connect(set, &QPushButton::clicked, this, &COrvaneDlg::OnBnClickedSet);
  connect(save, &QPushButton::clicked, this, &COrvaneDlg::OnBnClickedSave);
  connect(load, &QPushButton::clicked, this, &COrvaneDlg::OnBnClickedLoad);
  connect(&m_masterEdit, &QLineEdit::returnPressed, this, &COrvaneDlg::OnBnClickedAddPoint);
  connect(&m_slaveEdit, &QLineEdit::returnPressed, this, &COrvaneDlg::OnBnClickedAddPoint);
  connect(&m_rangeEdit, &QLineEdit::returnPressed, this, &COrvaneDlg::OnBnClickedSet);
  connect(&m_rangeEdit, &QLineEdit::textChanged, this, &COrvaneDlg::MarkUnappliedRange);
}

void COrvaneDlg::OnInitDialog() {
#ifdef Q_OS_WIN
  if (HMENU systemMenu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE)) {
    AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(systemMenu, MF_STRING, kIdmAboutBox,
                reinterpret_cast<LPCWSTR>(AboutEntryText().utf16()));
  }
#endif
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, &COrvaneDlg::ShowAboutBox);

  setWindowIcon(m_hIcon);

  m_pointList.setModel(&m_pointModel);
  m_pointList.setShowGrid(true);
  m_pointList.setSelectionBehavior(QAbstractItemView::SelectRows);
  m_pointList.setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_pointList.setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pointList.setWordWrap(false);
  m_pointList.setTabKeyNavigation(false);  // Tab leaves the list, as in a dialog
  m_pointList.horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_pointList.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  m_pointList.horizontalHeader()->setStretchLastSection(false);
  m_pointList.horizontalHeader()->setSectionsClickable(false);  // a report view's header selects nothing
  m_pointList.setCornerButtonEnabled(false);
  m_pointList.setColumnWidth(0, kListColumnWidth);
  m_pointList.setColumnWidth(1, kListColumnWidth);
  // Fixed row heights keep a reset of 10^5 rows from measuring each row.
  QHeaderView* rows = m_pointList.verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(m_pointList.fontMetrics().height() + 4);
  rows->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The selection stays visible while another control has the focus.
  QPalette listPalette = m_pointList.palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    listPalette.setColor(QPalette::Inactive, role, listPalette.color(QPalette::Active, role));
  m_pointList.setPalette(listPalette);
  connect(m_pointList.selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &COrvaneDlg::OnLvnItemchangedPointList);

  m_pointList.setItemDelegate(new CutOffTipDelegate(&m_pointList));
  m_pointList.installEventFilter(this);  // the Delete key

  ConfigureGraphs(m_positionGraph, m_velocityGraph);

  m_rangeEdit.setText(QStringLiteral("1"));

  for (const InterpolationMethod& method : kInterpolationMethods) {
    m_interpolationCombo.addItem(QString::fromUtf8(method.selectorText.data(),
                                                   static_cast<qsizetype>(method.selectorText.size())));
  }
  m_interpolationCombo.setCurrentIndex(0);
  WidenToContents(&m_interpolationCombo);
  connect(&m_interpolationCombo, &QComboBox::currentIndexChanged, this,
          &COrvaneDlg::OnCbnSelchangeInterpolationType);

  m_masterMin = 0.0;
  m_masterRange = 1.0;
  m_points.ClearPoints();
  m_selectedRow = 1.0;
  m_state = std::make_shared<const ProfileState>(CurrentState());
  Recompute();

  // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y anywhere in the window; a focused text box
  // keeps them for its own text.
  m_undoAction = m_undoStack.createUndoAction(this, QStringLiteral("&Undo"));
  m_undoAction->setObjectName(QStringLiteral("undoAction"));
  m_undoAction->setShortcuts(QKeySequence::Undo);
  m_redoAction = m_undoStack.createRedoAction(this, QStringLiteral("&Redo"));
  m_redoAction->setObjectName(QStringLiteral("redoAction"));
  m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  // Through the window, which computes the state before the stack moves.
  disconnect(m_undoAction, &QAction::triggered, nullptr, nullptr);
  disconnect(m_redoAction, &QAction::triggered, nullptr, nullptr);
  connect(m_undoAction, &QAction::triggered, this, &COrvaneDlg::Undo);
  connect(m_redoAction, &QAction::triggered, this, &COrvaneDlg::Redo);
  addAction(m_undoAction);
  addAction(m_redoAction);
  m_undoStack.setUndoLimit(kUndoLimit);

  m_pointList.setFocus();
}

void COrvaneDlg::Recompute() {
  // First the computation and its analysis, which may run out of memory:
  // until they succeeded the graphs, the list and the panel show what they showed.
  const auto type = static_cast<InterpolationType>(m_interpolationCombo.currentIndex());
  const CamTableResult& result = m_computer.Compute(m_points, m_masterRange, type);
  m_result = &result;
  m_analysis = &m_analyzer.Analyze(result);

  m_pointModel.Reset();

  m_positionGraph.ClearElement(kPointsElement);
  m_positionGraph.ClearElement(kPointsCopyElement);
  m_positionGraph.ClearElement(kPositionElement);
  m_velocityGraph.ClearElement(kLowerCurveElement);

  const std::size_t rowCount = m_points.RowCount();
  for (std::size_t i = 0; i < rowCount; ++i) {
    const CamPointNode node = m_points.Row(i);
    m_positionGraph.PlotPoint(kPointsElement, node.master, node.slave);
    m_positionGraph.PlotPoint(kPointsCopyElement, node.master, node.slave);
  }
  m_positionGraph.PlotPoint(kPointsElement, m_masterRange, 0.0);
  m_positionGraph.PlotPoint(kPointsCopyElement, m_masterRange, 0.0);

  for (int k = 0; k < kCamTableSize; ++k)
    m_positionGraph.PlotPoint(kPositionElement, result.sampleMaster[k], result.camTable[k]);
  m_camTable = result.camTable;

  m_positionGraph.SetAxisRange(m_masterMin, m_masterRange, result.positionRange.yMin,
                               result.positionRange.yMax);
  PlotLowerGraph();

  m_analysisPanel->Show(*m_analysis, type == InterpolationType::Line || result.lineFallback);

  m_fallbackNotice->setVisible(result.lineFallback);
  MarkUnappliedRange();
  // The point under the cursor may be another one now: the readout names none.
  if (!std::isnan(m_cursorMaster)) ShowReadout(m_cursorMaster, -1, std::nullopt);
}

COrvaneDlg::LowerCurve COrvaneDlg::LowerGraphCurve() const {
  return static_cast<LowerCurve>(m_lowerGraphCombo->currentIndex());
}

// Acceleration and jerk come from the same segments at the same masters as
// the velocity; jerk is constant on each segment, so it is drawn as steps.
void COrvaneDlg::PlotLowerGraph() {
  if (m_result == nullptr) return;
  const CamTableResult& result = *m_result;
  const LowerCurve curve = LowerGraphCurve();
  const std::array<double, kCamTableSize>& samples = curve == LowerCurve::Velocity       ? result.velocity
                                                     : curve == LowerCurve::Acceleration ? result.acceleration
                                                                                         : result.jerk;
  const AxisRange& range = curve == LowerCurve::Velocity       ? result.velocityRange
                           : curve == LowerCurve::Acceleration ? result.accelerationRange
                                                               : result.jerkRange;
  m_velocityGraph.ClearElement(kLowerCurveElement);
  const LineType line = curve == LowerCurve::Jerk ? LineType::StepVerticalFirst : LineType::Solid;
  m_velocityGraph.SetElementLineType(kLowerCurveElement, static_cast<int>(line));
  for (int k = 0; k < kCamTableSize; ++k)
    m_velocityGraph.PlotPoint(kLowerCurveElement, result.sampleMaster[k], samples[k]);
  m_velocityGraph.SetAxisRange(m_masterMin, m_masterRange, range.yMin, range.yMax);
  m_lowerGraphTitle->setText(m_lowerGraphCombo->currentText());
  AlignPlotAreas();
}

void COrvaneDlg::OnLowerGraphChosen() {
  PlotLowerGraph();
  if (!std::isnan(m_cursorMaster)) ShowCursorAt(m_cursorMaster);
}

void COrvaneDlg::AlignPlotAreas() {
  const int labelWidth = std::max(m_positionGraph.YLabelWidth(), m_velocityGraph.YLabelWidth());
  m_positionGraph.SetMinimumYLabelWidth(labelWidth);
  m_velocityGraph.SetMinimumYLabelWidth(labelWidth);
}

double COrvaneDlg::MasterAt(const CVeloraCtrl& graph, QPoint pos) const {
  const PixelRect plot = graph.PlotRect();
  const int x = pos.x() - graph.contentsRect().left();
  if (plot.Width() <= 0 || x < plot.left || x > plot.right) return std::numeric_limits<double>::quiet_NaN();
  return graph.XMin() + (x - plot.left) * graph.XScale();
}

long long COrvaneDlg::PointNear(QPoint pos) const {
  const CVeloraCtrl& graph = m_positionGraph;
  const PlotMapping mapping =
      PlotMapping::FromRange(graph.PlotRect(), graph.XMin(), graph.XMax(), graph.YMin(), graph.YMax());
  const CGraphElement& points = graph.Element(kPointsElement);
  const QPoint client = pos - graph.contentsRect().topLeft();
  long long nearest = -1;
  int best = kPointPickRadius * kPointPickRadius + 1;
  for (std::size_t i = 0; i < points.m_points.size(); ++i) {
    const CElementPoint& p = points.m_points[i];
    const int dx = mapping.MapX(p.m_x) - client.x();
    const int dy = mapping.MapElementY(points, p.m_y) - client.y();
    if (std::abs(dx) > kPointPickRadius || std::abs(dy) > kPointPickRadius) continue;
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      nearest = static_cast<long long>(i);
    }
  }
  return nearest;
}

void COrvaneDlg::ShowCursorAt(double master) { ShowReadout(master, -1, std::nullopt); }

void COrvaneDlg::ShowReadout(double master, long long point, std::optional<int> column) {
  if (m_result == nullptr) {
    HideCursor();
    return;
  }
  m_cursorMaster = master;
  m_cursorPoint = point;
  const ProfilePoint at = EvaluateProfile(*m_result, master);
  const auto figure = [](double v) { return QString::fromStdString(FormatFigure(v)); };
  QString text = QStringLiteral("master %1   position %2   velocity %3   acceleration %4")
                     .arg(figure(master), figure(at.position), figure(at.velocity), figure(at.acceleration));
  if (point >= 0) {
    const CElementPoint& p = m_positionGraph.Element(kPointsElement).m_points[static_cast<std::size_t>(point)];
    const QString where = QStringLiteral("(%1, %2)").arg(figure(p.m_x), figure(p.m_y));
    text += static_cast<std::size_t>(point) < m_points.RowCount()
                ? QStringLiteral("   point %1 %2").arg(point).arg(where)
                : QStringLiteral("   end point %1").arg(where);
  }
  m_readout->setText(text);

  std::vector<QLine> lines;
  for (const CVeloraCtrl* graph : {&m_positionGraph, &m_velocityGraph}) {
    const PixelRect plot = graph->PlotRect();
    if (plot.Width() <= 0 || plot.Height() <= 0) continue;
    const PlotMapping mapping =
        PlotMapping::FromRange(plot, graph->XMin(), graph->XMax(), graph->YMin(), graph->YMax());
    // Both plot areas share their left edge and scale: one column serves both.
    const int x = column ? *column : mapping.MapX(master);
    if (x < plot.left || x > plot.right) continue;
    const QPoint origin = graph->mapTo(this, graph->contentsRect().topLeft()) - m_cursorOverlay->pos();
    lines.emplace_back(origin.x() + x, origin.y() + plot.top, origin.x() + x, origin.y() + plot.bottom - 1);
  }
  m_cursorOverlay->ShowLines(std::move(lines));
}

void COrvaneDlg::HideCursor() {
  m_cursorMaster = std::numeric_limits<double>::quiet_NaN();
  m_cursorPoint = -1;
  m_readout->clear();
  m_cursorOverlay->HideLines();
}

bool COrvaneDlg::ReadNumber(const QLineEdit& edit, const QString& boxName, double& value) {
  const QString text = edit.text();
  const NumberTextResult parsed = ParseNumberText(text.toStdString());
  if (parsed.ok()) {
    value = parsed.value;
    return true;
  }
  const QString reason = QString::fromLatin1(DescribeNumberTextError(parsed.error));
  UserMessage message;
  message.caption = QCoreApplication::applicationName();
  message.text = parsed.error == NumberTextError::Empty
                     ? QStringLiteral("%1: the box %2.").arg(boxName, reason)
                     : QStringLiteral("%1: \"%2\" %3.").arg(boxName, text.trimmed(), reason);
  message.detail = QStringLiteral(
      "Type one number such as 1.5, -2e3 or .5, with \".\" as the decimal point.");
  m_prompts->ShowWarning(this, message);
  return false;
}

COrvaneDlg::ProfileState COrvaneDlg::CurrentState() const {
  return {m_points, m_masterRange, m_interpolationCombo.currentIndex(), m_rangeEdit.text()};
}

bool COrvaneDlg::TryRecompute() {
  try {
    Recompute();
    return true;
  } catch (const std::bad_alloc&) {
    m_result = nullptr;  // the computer's result is torn
    return false;
  }
}

bool COrvaneDlg::ApplyChange(const QString& stepName, const std::function<void(ProfileState&)>& change,
                             const QString& subject) {
  const std::shared_ptr<const ProfileState> before = m_state;
  std::shared_ptr<const ProfileState> after;
  bool applied = false;
  try {
    ProfileState next = CurrentState();
    change(next);
    const ProfileState& now = *before;
    if (next.points == now.points && next.masterRange == now.masterRange && next.type == now.type &&
        next.rangeText == now.rangeText) {
      applied = TryRecompute();
    } else {
      after = std::make_shared<const ProfileState>(std::move(next));
    }
  } catch (const std::bad_alloc&) {
    ShowType(before->type);  // the selector may show the type asked for
  }
  if (after) applied = Restore(after);
  if (!applied) {
    ReportOutOfMemory(subject.isEmpty() ? stepName : subject);
    return false;
  }
  if (after) {
    auto* step = new ProfileCommand(*this, before, after, stepName);
    step->MarkShown();
    m_undoStack.push(step);
  }
  return true;
}

bool COrvaneDlg::Restore(const std::shared_ptr<const ProfileState>& state) {
  const std::shared_ptr<const ProfileState> before = m_state;
  const QString rangeText = m_rangeEdit.text();
  CamPointList points;
  try {
    points = state->points;
  } catch (const std::bad_alloc&) {
    ShowType(before->type);
    return false;
  }
  // Swapping the lists cannot fail, and keeps the one that was on screen.
  const auto put = [&](const std::shared_ptr<const ProfileState>& s, const QString& text) {
    m_state = s;
    std::swap(m_points, points);
    m_masterRange = s->masterRange;
    ShowType(s->type);
    if (m_rangeEdit.text() != text) m_rangeEdit.setText(text);
  };
  put(state, state->rangeText);
  if (TryRecompute()) return true;
  put(before, rangeText);
  // It fitted before; should it not now, the graphs still show it, as the
  // computation comes first, and only the readout waits for the next change.
  TryRecompute();
  return false;
}

void COrvaneDlg::ShowType(int type) {
  const QSignalBlocker quiet(&m_interpolationCombo);
  m_interpolationCombo.setCurrentIndex(type);
}

void COrvaneDlg::ReportOutOfMemory(const QString& subject) {
  UserMessage message;
  message.caption = QCoreApplication::applicationName();
  message.text = QStringLiteral("%1: not enough memory to compute the cam table").arg(subject);
  message.detail = QStringLiteral("The profile is as it was.");
  m_prompts->ShowWarning(this, message);
}

void COrvaneDlg::Undo() { StepTo(m_undoStack.index() - 1, false); }
void COrvaneDlg::Redo() { StepTo(m_undoStack.index(), true); }

void COrvaneDlg::StepTo(int index, bool redo) {
  if (index < 0 || index >= m_undoStack.count()) return;
  const auto* step = static_cast<const ProfileCommand*>(m_undoStack.command(index));
  if (!Restore(redo ? step->After() : step->Before())) {
    ReportOutOfMemory(redo ? QStringLiteral("Redo") : QStringLiteral("Undo"));
    return;
  }
  step->MarkShown();
  if (redo) {
    m_undoStack.redo();
  } else {
    m_undoStack.undo();
  }
}

void COrvaneDlg::OnBnClickedAddPoint() {
  double master = 0.0;
  double slave = 0.0;
  if (!ReadNumber(m_masterEdit, QStringLiteral("Master Position"), master)) return;
  if (!ReadNumber(m_slaveEdit, QStringLiteral("Slave Position"), slave)) return;
  ApplyChange(QStringLiteral("Add Point"), [&](ProfileState& next) { next.points.InsertPoint(master, slave); });
}

void COrvaneDlg::OnBnClickedClearAll() {
  ApplyChange(QStringLiteral("Clear All"), [](ProfileState& next) { next.points.ClearPoints(); });
}

void COrvaneDlg::OnBnClickedDelete() {
  if (m_selectedRow <= 0) return;
  ApplyChange(QStringLiteral("Delete"), [this](ProfileState& next) { next.points.DeleteRow(m_selectedRow); });
}

void COrvaneDlg::OnLvnItemchangedPointList() {
  const QItemSelection selection = m_pointList.selectionModel()->selection();
  if (selection.isEmpty()) return;
  int lowest = INT_MAX;
  for (const QItemSelectionRange& range : selection) lowest = std::min(lowest, range.top());
  m_selectedRow = lowest;
}

void COrvaneDlg::OnBnClickedSet() {
  double range = 0.0;
  if (!ReadNumber(m_rangeEdit, QStringLiteral("Master range"), range)) return;
  ApplyChange(QStringLiteral("Set"), [range](ProfileState& next) { next.masterRange = range; });
}

void COrvaneDlg::OnCbnSelchangeInterpolationType() {
  ApplyChange(QStringLiteral("Interpolation Type"), [](ProfileState&) {});
}

void COrvaneDlg::MarkUnappliedRange() {
  const NumberTextResult parsed = ParseNumberText(m_rangeEdit.text().toStdString());
  const bool unapplied = !parsed.ok() || parsed.value != m_masterRange;
  if (m_rangeEdit.property("unapplied").toBool() == unapplied) return;
  m_rangeEdit.setProperty("unapplied", unapplied);
  QPalette palette = m_rangeEdit.parentWidget()->palette();
  if (unapplied) palette.setColor(QPalette::Base, QColor(0xFF, 0xF0, 0xB8));
  m_rangeEdit.setPalette(palette);
  m_rangeEdit.setToolTip(unapplied ? QStringLiteral("press Set or Enter to apply") : QString());
}

void COrvaneDlg::ShowFileInTitle(const QString& path) {
  setWindowTitle(QStringLiteral("%1 - %2").arg(QFileInfo(path).fileName(), ProgramName()));
}

void COrvaneDlg::ShowStatus(const QString& text) { m_statusLine->setText(text); }

bool COrvaneDlg::ConfirmReplacing(const QString& camTablePath) {
  const QString rawPath = QFileInfo(RawPointFilePath(ToFileSystemPath(camTablePath))).filePath();
  QStringList existing;
  for (const QString& path : {camTablePath, rawPath})
    if (QFileInfo::exists(path)) existing << QFileInfo(path).fileName();
  if (existing.isEmpty()) return true;
  UserMessage question;
  question.caption = QCoreApplication::applicationName();
  question.text = existing.size() == 1
                      ? QStringLiteral("%1 already exists. Do you want to replace it?").arg(existing[0])
                      : QStringLiteral("%1 and %2 already exist. Do you want to replace them?")
                            .arg(existing[0], existing[1]);
  question.detail = QStringLiteral("Save writes %1 and %2.")
                        .arg(QFileInfo(camTablePath).fileName(), QFileInfo(rawPath).fileName());
  return m_prompts->AskYesNo(this, question);
}

void COrvaneDlg::OnBnClickedSave() {
  const QString suggested =
      m_lastSavePath.isEmpty() ? QStringLiteral("cam.txt") : QFileInfo(m_lastSavePath).fileName();
  const QString path = m_prompts->AskSavePath(
      this, {QStringLiteral("txt files(*.txt)"), QStringLiteral("txt"), suggested});
  if (path.isEmpty()) return;
  const QString name = QFileInfo(path).fileName();
  if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
    UserMessage message;
    message.caption = QCoreApplication::applicationName();
    message.text = QStringLiteral("\"%1\" holds a wildcard; nothing was saved.").arg(name);
    message.detail = QStringLiteral("Choose a file name without * or ?.");
    m_prompts->ShowWarning(this, message);
    return;
  }
  if (!ConfirmReplacing(path)) return;
  const std::filesystem::path target = ToFileSystemPath(path);
  const SaveResult result = SaveCamFiles(target, m_camTable, m_points, m_masterRange);
  if (!result.ok) {
    ReportFileError(result.error, path);
    return;
  }
  m_lastSavePath = path;
  ShowFileInTitle(path);
  ShowStatus(QStringLiteral("Saved %1 and %2")
                 .arg(name, QFileInfo(RawPointFilePath(target)).fileName()));
}

void COrvaneDlg::OnBnClickedLoad() {
  const QString path = m_prompts->AskOpenPath(
      this, {QStringLiteral("csv files(*.csv)"), QStringLiteral("csv"), QStringLiteral("*.csv")});
  if (path.isEmpty()) return;
  LoadResult result = LoadPointsFile(ToFileSystemPath(path));
  if (!result.ok) {
    ReportFileError(result.error, path);
    return;
  }
  const double selectedRow = m_selectedRow;
  m_selectedRow = result.value.selectedRow;
  const bool applied = ApplyChange(
      QStringLiteral("Load"),
      [&](ProfileState& next) {
        next.points = std::move(result.value.points);
        next.masterRange = result.value.masterRange;
        // The box shows the range in use, so that Set does not bring back an old one.
        next.rangeText = QString::fromStdString(FormatShortest(next.masterRange));
      },
      QDir::toNativeSeparators(path));
  if (!applied) {
    m_selectedRow = selectedRow;
    return;
  }
  m_pointList.scrollToTop();
  ShowFileInTitle(path);
  ShowStatus(QString());
}

void COrvaneDlg::ReportFileError(const FileError& error, const QString& path) {
  UserMessage message;
  message.caption = QCoreApplication::applicationName();
  message.text = QString::fromStdString(error.message);
  message.detail = QString::fromStdString(error.detail);
  // "Cannot oepn the file" alone does not say which file.
  const QString fileName = QFileInfo(path).fileName();
  if (!message.text.contains(fileName) && !message.detail.contains(fileName)) {
    const QString shown = QDir::toNativeSeparators(path);
    message.detail = message.detail.isEmpty() ? shown : shown + QStringLiteral(": ") + message.detail;
  }
  m_prompts->ShowWarning(this, message);
}

void COrvaneDlg::ShowAboutBox() {
  CAboutDlg about(this);
  about.exec();
}

QMenu* COrvaneDlg::CreateContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setSeparatorsCollapsible(false);
  menu->addAction(m_undoAction);
  menu->addAction(m_redoAction);
  menu->addSeparator();
  QAction* about = menu->addAction(AboutEntryText());
  about->setObjectName(QStringLiteral("IDM_ABOUTBOX"));
  connect(about, &QAction::triggered, this, &COrvaneDlg::ShowAboutBox);
  return menu;
}

namespace {
bool IsEnter(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}
}  // namespace

// Enter and Esc reach the dialog only when no control took them; a dialog
// would close on them, this window does not.
void COrvaneDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || IsEnter(*event)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool COrvaneDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &m_positionGraph || watched == &m_velocityGraph) {
    const auto& graph = *static_cast<const CVeloraCtrl*>(watched);
    switch (event->type()) {
      case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        const double master = MasterAt(graph, pos);
        if (std::isnan(master)) {
          HideCursor();
        } else {
          ShowReadout(master, &graph == &m_positionGraph ? PointNear(pos) : -1,
                      pos.x() - graph.contentsRect().left());
        }
        break;
      }
      case QEvent::Leave:
        HideCursor();
        break;
      case QEvent::MouseButtonPress: {
        if (&graph != &m_positionGraph || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
        const long long point = PointNear(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (point < 0 || static_cast<std::size_t>(point) >= m_points.RowCount()) break;
        m_pointList.selectRow(static_cast<int>(point));
        m_pointList.scrollTo(m_pointModel.index(static_cast<int>(point), 0));
        break;
      }
      default:
        break;
    }
    return false;  // the graph keeps its own handling of every event
  }
  if (watched == &m_pointList && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
    OnBnClickedDelete();
    return true;
  }
  if (event->type() == QEvent::KeyPress && IsEnter(*static_cast<QKeyEvent*>(event))) {
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
      button->click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void COrvaneDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const QSize extra = size() - m_templateSize;
  for (const Placement& p : m_placements)
    p.widget->setGeometry(PlaceControl(p.atTemplateSize, p.follow, extra));
}

#ifdef Q_OS_WIN
bool COrvaneDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  const auto* msg = static_cast<const MSG*>(message);
  if (eventType == "windows_generic_MSG" && msg->message == WM_SYSCOMMAND &&
      (msg->wParam & 0xFFF0) == kIdmAboutBox) {
    ShowAboutBox();
    *result = 0;
    return true;
  }
  return QDialog::nativeEvent(eventType, message, result);
}
#else
void COrvaneDlg::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(CreateContextMenu(this));
  menu->exec(event->globalPos());
  event->accept();
}
#endif

}  // namespace orvane
