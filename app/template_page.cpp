#include "app/template_page.h"

#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

namespace orvane {
namespace {

constexpr QSize kTemplateUnits(569, 384);
const char* const kLowerCurveTexts[] = {QT_TRANSLATE_NOOP("orvane::TemplatePage", "Velocity"),
                                        QT_TRANSLATE_NOOP("orvane::TemplatePage", "Acceleration"),
                                        QT_TRANSLATE_NOOP("orvane::TemplatePage", "Jerk")};

bool IsEnter(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace

TemplatePage::TemplatePage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("IDD_MAIN_DIALOG"));
  setFont(DialogFont());
  m_base = BaseUnitsOf(font());
  m_templateSize = DluToPixels(kTemplateUnits, m_base);
  resize(m_templateSize);
  CreateControls();
  setMinimumSize(m_templateSize);
}

void TemplatePage::Place(QWidget* widget, const QRect& dialogUnits, const Follow& follow) {
  widget->setParent(this);
  const QRect pixels = DluToPixels(dialogUnits, m_base);
  m_placements.push_back({widget, pixels, follow});
  widget->setGeometry(pixels);
}

TemplatePage::Placement& TemplatePage::PlacementOf(const QWidget* widget) {
  return *std::find_if(m_placements.begin(), m_placements.end(),
                       [widget](const Placement& p) { return p.widget == widget; });
}

void TemplatePage::SetRow(Placement& p, const QRect& atTemplateSize) {
  p.atTemplateSize = atTemplateSize;
  p.widget->setGeometry(PlaceControl(p.atTemplateSize, p.follow, size() - m_templateSize));
}

QLabel* TemplatePage::AddStatic(const QString& text, const QRect& dialogUnits, const Follow& follow,
                                bool wordWrap, QWidget* buddy) {
  auto* label = new QLabel(text, this);
  // Before it is measured: with a buddy the "&" of its mnemonic takes no room.
  if (buddy != nullptr) label->setBuddy(buddy);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(wordWrap);
  Place(label, dialogUnits, follow);
  if (!wordWrap) WidenToContents(label);
  return label;
}

void TemplatePage::WidenToContents(QWidget* widget) {
  Placement& p = PlacementOf(widget);
  SetRow(p, QRect(p.atTemplateSize.topLeft(),
                  QSize(std::max(p.atTemplateSize.width(), widget->sizeHint().width()),
                        p.atTemplateSize.height())));
}

void TemplatePage::KeepLeftOf(QWidget* label, const QWidget* control) {
  Placement& p = PlacementOf(label);
  const int overlap = p.atTemplateSize.right() + 1 - PlacementOf(control).atTemplateSize.left();
  if (overlap <= 0) return;
  SetRow(p, p.atTemplateSize.translated(-overlap, 0));
}

QPushButton* TemplatePage::AddButton(const char* id, const QString& text, const QRect& dialogUnits,
                                     const Follow& follow) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(QString::fromLatin1(id));
  button->setAutoDefault(false);
  button->setDefault(false);
  button->installEventFilter(this);
  Place(button, dialogUnits, follow);
  return button;
}

// The template, control by control in its order, which is also the tab order.
void TemplatePage::CreateControls() {
  using namespace follow;
  positionGraph.setObjectName(QStringLiteral("IDC_POSITION_GRAPH"));
  Place(&positionGraph, QRect(41, 28, 265, 155), kUpperGraph);

  pointList.setObjectName(QStringLiteral("IDC_POINT_LIST"));
  Place(&pointList, QRect(314, 14, 230, 70), kPointList);

  velocityGraph.setObjectName(QStringLiteral("IDC_VELOCITY_GRAPH"));
  Place(&velocityGraph, QRect(41, 209, 265, 155), kLowerGraph);

  deleteButton = AddButton("IDC_DELETE", tr("&Delete"), QRect(494, 87, 50, 14), kRightColumn);

  // A translation longer than a box's label grows leftwards, clear of the box.
  rangeEdit.setObjectName(QStringLiteral("IDC_MASTER_RANGE"));
  Place(&rangeEdit, QRect(394, 116, 40, 14), kRightColumn);
  // Each box's label gives it a mnemonic (Alt+R, Alt+P, Alt+O, Alt+I).
  QLabel* rangeLabel = AddStatic(tr("Master &range: "), QRect(344, 119, 46, 8), kRightColumn, false, &rangeEdit);
  KeepLeftOf(rangeLabel, &rangeEdit);

  masterEdit.setObjectName(QStringLiteral("IDC_MASTER_POSITION"));
  Place(&masterEdit, QRect(394, 139, 40, 14), kRightColumn);
  QLabel* masterLabel = AddStatic(tr("Master &Position(PPU): "), QRect(318, 142, 73, 8), kRightColumn, false, &masterEdit);
  KeepLeftOf(masterLabel, &masterEdit);

  slaveEdit.setObjectName(QStringLiteral("IDC_SLAVE_POSITION"));
  Place(&slaveEdit, QRect(394, 155, 40, 14), kRightColumn);
  QLabel* slaveLabel = AddStatic(tr("Slave P&osition(PPU): "), QRect(319, 158, 68, 8), kRightColumn, false, &slaveEdit);
  KeepLeftOf(slaveLabel, &slaveEdit);

  clearAllButton = AddButton("IDC_CLEAR_ALL", tr("&Clear All"), QRect(439, 87, 50, 14), kRightColumn);
  addPointButton = AddButton("IDC_ADD_POINT", tr("&Add Point"), QRect(446, 154, 50, 14), kRightColumn);
  setButton = AddButton("IDC_SET", tr("Se&t"), QRect(446, 116, 50, 14), kRightColumn);

  // The template's 30 units include the dropped list; the closed box takes its
  // own height (and, once it has its entries, the width they need).
  interpolationCombo.setObjectName(QStringLiteral("IDC_INTERPOLATION_TYPE"));
  interpolationCombo.setEditable(false);
  interpolationCombo.setSizeAdjustPolicy(QComboBox::AdjustToContents);  // a size hint that follows the entries
  Place(&interpolationCombo, QRect(394, 179, 65, 30), kRightColumn);
  {
    Placement& p = m_placements.back();
    SetRow(p, QRect(p.atTemplateSize.topLeft(),
                    QSize(p.atTemplateSize.width(), interpolationCombo.sizeHint().height())));
  }
  QLabel* interpolationLabel =
      AddStatic(tr("&Interpolation Type: "), QRect(329, 180, 61, 8), kRightColumn, false, &interpolationCombo);
  KeepLeftOf(interpolationLabel, &interpolationCombo);

  saveButton = AddButton("IDC_SAVE", tr("&Save"), QRect(489, 199, 50, 14), kRightColumn);
  AddStatic(tr("Position"), QRect(16, 15, 25, 8), kStay);
  lowerGraphTitle = AddStatic(tr("Velocity"), QRect(16, 196, 27, 8), kLowerGraphTitle);
  AddStatic(tr("Slave"), QRect(20, 53, 18, 8), kStay);
  masterAxisTitle = AddStatic(tr("Master"), QRect(268, 186, 23, 8), kUpperGraphCorner);
  m_masterTitleRow = PlacementOf(masterAxisTitle).atTemplateSize;
  loadButton = AddButton("IDC_LOAD", tr("&Load"), QRect(489, 221, 50, 14), kRightColumn);

  // Not in the template: shown while a spline could not be fitted.
  fallbackNotice = AddStatic(tr("Spline could not be fitted through these points; showing Line."),
                             QRect(318, 199, 165, 26), kRightColumn, true);
  fallbackNotice->setObjectName(QStringLiteral("lineFallbackNotice"));
  QPalette notice = fallbackNotice->palette();
  notice.setColor(QPalette::WindowText, QColor(0xB0, 0x20, 0x20));
  fallbackNotice->setPalette(notice);
  fallbackNotice->hide();

  // Not in the template: what the lower graph plots, beside its title, which
  // keeps room for the longest choice.
  for (const char* text : kLowerCurveTexts) {
    lowerGraphTitle->setText(QString::fromLatin1(text));
    WidenToContents(lowerGraphTitle);
  }
  lowerGraphTitle->setText(QString::fromLatin1(kLowerCurveTexts[0]));
  m_lowerTitleRow = PlacementOf(lowerGraphTitle).atTemplateSize;
  lowerGraphCombo = new QComboBox(this);
  lowerGraphCombo->setObjectName(QStringLiteral("lowerGraphSelector"));
  for (const char* text : kLowerCurveTexts) lowerGraphCombo->addItem(tr(text));
  lowerGraphCombo->setFocusPolicy(Qt::StrongFocus);
  Place(lowerGraphCombo, QRect(16, 192, 60, 12), kLowerGraphTitle);
  SetRow(m_placements.back(),
         QRect(PlacementOf(lowerGraphTitle).atTemplateSize.right() + 1 + m_base.x,
               PlacementOf(&velocityGraph).atTemplateSize.top() - 2 - lowerGraphCombo->sizeHint().height(),
               lowerGraphCombo->sizeHint().width(), lowerGraphCombo->sizeHint().height()));

  // Not in the template: the lower graph's physical unit, where "Slave"
  // stands for the upper one, ending at the graph's frame.
  lowerAxisUnit = AddStatic(QString(), QRect(2, 234, 37, 8), kLowerGraphTitle);
  lowerAxisUnit->setObjectName(QStringLiteral("lowerAxisUnit"));
  lowerAxisUnit->setAlignment(Qt::AlignRight | Qt::AlignTop);
  lowerAxisUnit->hide();

  // Not in the template: the machine's speed and limits, in the free room
  // left of Clear All, so that no control of the template moves.
  machineButton = AddButton("machineButton", tr("&Machine..."), QRect(384, 87, 50, 14), kRightColumn);

  // Not in the template: the cursor readout below the graphs.
  readout = AddStatic(QString(), QRect(41, 366, 265, 17), kBelowGraphs, true);  // two lines
  readout->setObjectName(QStringLiteral("cursorReadout"));
  readout->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // Not in the template: the analysis panel, the right column's empty area
  // and the margin right of it, room for four columns of figures.
  analysisPanel = new AnalysisPanel(this);
  Place(analysisPanel, QRect(314, 242, 251, 122), kAnalysisPanel);

  // Not in the template: what the last Save wrote.
  statusLine = AddStatic(QString(), QRect(314, 367, 230, 10), kBottomRight, true);
  statusLine->setObjectName(QStringLiteral("statusLine"));
  statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // Over both graphs, last so that it lies on top; mouse events go through.
  cursorOverlay = new CursorOverlay(this);
  Place(cursorOverlay, QRect(41, 28, 265, 336), Follow{0.0, 0.0, 1.0, 1.0});

  // The list shows where the focus is, not only which rows are selected.
  pointList.setStyleSheet(QStringLiteral("QTableView:focus { border: 2px solid palette(highlight); }"));
  analysisPanel->setFocusPolicy(Qt::StrongFocus);
  analysisPanel->setTabKeyNavigation(false);  // Tab leaves the panel, as it leaves the list

  // The graphs take the focus from the keyboard only (a click keeps it where
  // it is), for their context menu by Shift+F10 or the menu key.
  for (CVeloraCtrl* graph : {&positionGraph, &velocityGraph}) graph->setFocusPolicy(Qt::TabFocus);
  cursorOverlay->FrameFocusOf({&positionGraph, &velocityGraph});

  // The layout's order: the boxes top to bottom, the list and its buttons,
  // the files, the panel, then the graphs.
  QWidget* tabOrder[] = {&rangeEdit,  setButton,      &masterEdit,     &slaveEdit,     addPointButton,
                         &interpolationCombo, &pointList, deleteButton, clearAllButton, machineButton,
                         saveButton,  loadButton,     analysisPanel,   &positionGraph, lowerGraphCombo,
                         &velocityGraph};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TemplatePage::ShowLowerGraphTitle(const QString& quantity, const QString& unit, const QStringList& choices) {
  Placement& title = PlacementOf(lowerGraphTitle);
  Placement& selector = PlacementOf(lowerGraphCombo);
  int width = m_lowerTitleRow.width();
  if (!unit.isEmpty()) {
    for (const QString& choice : choices) {
      lowerGraphTitle->setText(choice);
      width = std::max(width, lowerGraphTitle->sizeHint().width());
    }
    const int graphRight = PlacementOf(&velocityGraph).atTemplateSize.right();
    const int room = graphRight + 1 - m_base.x - selector.atTemplateSize.width() - m_lowerTitleRow.left();
    width = std::max(m_lowerTitleRow.width(), std::min(width, room));
  }
  SetRow(title, QRect(m_lowerTitleRow.topLeft(), QSize(width, m_lowerTitleRow.height())));
  SetRow(selector, QRect(QPoint(title.atTemplateSize.right() + 1 + m_base.x, selector.atTemplateSize.top()),
                         selector.atTemplateSize.size()));

  if (unit.isEmpty()) {
    lowerGraphTitle->setText(quantity);
    lowerGraphTitle->setToolTip(QString());
    lowerAxisUnit->hide();
    return;
  }
  const QString whole = QStringLiteral("%1 (%2)").arg(quantity, unit);
  const QFontMetrics metrics = lowerGraphTitle->fontMetrics();
  QString shown = whole;
  if (metrics.horizontalAdvance(whole) > lowerGraphTitle->contentsRect().width()) {
    // The quantity and the unit's powers matter most: cut the unit's middle.
    const int unitRoom = lowerGraphTitle->contentsRect().width() -
                         metrics.horizontalAdvance(QStringLiteral("%1 ()").arg(quantity));
    shown = QStringLiteral("%1 (%2)").arg(quantity, metrics.elidedText(unit, Qt::ElideMiddle, std::max(0, unitRoom)));
  }
  lowerGraphTitle->setText(shown);
  lowerGraphTitle->setToolTip(whole);
  lowerAxisUnit->setText(lowerAxisUnit->fontMetrics().elidedText(unit, Qt::ElideLeft,
                                                                 lowerAxisUnit->contentsRect().width()));
  lowerAxisUnit->setToolTip(whole);
  lowerAxisUnit->show();
}

void TemplatePage::ShowMasterAxisTitle(const QString& unit) {
  Placement& title = PlacementOf(masterAxisTitle);
  const QString plain = tr("Master");
  if (unit.isEmpty()) {
    if (masterAxisTitle->text() == plain && title.atTemplateSize == m_masterTitleRow) return;
    masterAxisTitle->setText(plain);
    masterAxisTitle->setToolTip(QString());
    SetRow(title, m_masterTitleRow);
    return;
  }
  const QString whole = QStringLiteral("%1 (%2)").arg(plain, unit);
  if (masterAxisTitle->toolTip() == whole) return;
  const QRect graph = PlacementOf(&positionGraph).atTemplateSize;
  const QFontMetrics metrics = masterAxisTitle->fontMetrics();
  const int frame = masterAxisTitle->sizeHint().width() - metrics.horizontalAdvance(masterAxisTitle->text());
  const int wanted = metrics.horizontalAdvance(whole) + frame;
  int left = m_masterTitleRow.left();
  if (left + wanted - 1 > graph.right()) left = std::max(graph.center().x(), graph.right() + 1 - wanted);
  const int width = std::min(wanted, graph.right() + 1 - left);
  QString shown = whole;
  if (wanted > width) {
    // The name and the unit's ends matter most: cut the unit's middle.
    const int unitRoom = width - frame - metrics.horizontalAdvance(QStringLiteral("%1 ()").arg(plain));
    shown = QStringLiteral("%1 (%2)").arg(plain, metrics.elidedText(unit, Qt::ElideMiddle, std::max(0, unitRoom)));
  }
  masterAxisTitle->setText(shown);
  masterAxisTitle->setToolTip(whole);
  SetRow(title, QRect(left, m_masterTitleRow.top(), width, m_masterTitleRow.height()));
}

bool TemplatePage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && IsEnter(*static_cast<QKeyEvent*>(event))) {
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
      button->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TemplatePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QSize extra = size() - m_templateSize;
  for (const Placement& p : m_placements) p.widget->setGeometry(PlaceControl(p.atTemplateSize, p.follow, extra));
}

}  // namespace orvane
