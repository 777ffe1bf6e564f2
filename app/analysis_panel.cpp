#include "app/analysis_panel.h"

#include "cam/number_scan.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <cmath>
#include <limits>

namespace orvane {
namespace {

constexpr int kMasterRole = Qt::UserRole + 1;
// A wild profile can warn at every segment; the panel lists the first ones.
constexpr std::size_t kWarningsShown = 50;
const QColor kWarningColour(0xB0, 0x20, 0x20);

QString Figure(double value) { return QString::fromStdString(FormatFigure(value)); }

}  // namespace

std::string FormatFigure(double value) {
  return FormatGeneral6(value == 0.0 ? 0.0 : value);  // no "-0"
}

AnalysisPanel::AnalysisPanel(QWidget* parent) : QTableWidget(0, 3, parent) {
  setObjectName(QStringLiteral("analysisPanel"));
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(font().pointSize());
  setFont(fixed);
  setHorizontalHeaderLabels({QStringLiteral("Motion"), QStringLiteral("value"), QStringLiteral("at master")});
  horizontalHeader()->setFont(font());
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  horizontalHeader()->setSectionsClickable(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(QFontMetrics(fixed).height() + 2);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setShowGrid(false);
  setWordWrap(false);
  setFocusPolicy(Qt::NoFocus);  // not a stop of the template's tab order
  connect(this, &QTableWidget::cellClicked, this, [this](int row, int) {
    const double master = RowMaster(row);
    if (!std::isnan(master)) emit masterChosen(master);
  });
}

double AnalysisPanel::RowMaster(int row) const {
  const QTableWidgetItem* cell = item(row, 0);
  return cell ? cell->data(kMasterRole).toDouble() : std::numeric_limits<double>::quiet_NaN();
}

void AnalysisPanel::AddRow(const QString& name, const QString& value, double master, bool warning) {
  const int row = rowCount();
  insertRow(row);
  auto* nameItem = new QTableWidgetItem(name);
  nameItem->setData(kMasterRole, master);
  auto* valueItem = new QTableWidgetItem(value);
  valueItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* masterItem = new QTableWidgetItem(std::isnan(master) ? QString() : Figure(master));
  masterItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QTableWidgetItem* cell : {nameItem, valueItem, masterItem}) {
    if (warning) cell->setForeground(kWarningColour);
    if (!std::isnan(master)) cell->setToolTip(QStringLiteral("click to put the cursor there"));
  }
  setItem(row, 0, nameItem);
  setItem(row, 1, valueItem);
  setItem(row, 2, masterItem);
  // A sentence with no figure takes the whole width rather than being cut off.
  if (value.isEmpty() && std::isnan(master)) {
    setSpan(row, 0, 1, columnCount());
    nameItem->setToolTip(name);
  }
}

void AnalysisPanel::Show(const MotionAnalysis& a, bool lineProfile) {
  const double none = std::numeric_limits<double>::quiet_NaN();
  setUpdatesEnabled(false);
  clearSpans();
  setRowCount(0);
  const auto extremes = [&](const QString& name, const MotionExtremes& e) {
    AddRow(name + QStringLiteral(" max"), Figure(e.max.value), e.max.master);
    AddRow(name + QStringLiteral(" min"), Figure(e.min.value), e.min.master);
  };
  extremes(QStringLiteral("position"), a.position);
  extremes(QStringLiteral("velocity"), a.velocity);
  const bool unbounded = lineProfile && a.velocityJump.value != 0.0;
  if (unbounded) {
    // Chords have no curvature; the steps of their slope are impulses.
    AddRow(QStringLiteral("velocity jumps at knots: acceleration unbounded"), QString(), none, true);
  } else {
    extremes(QStringLiteral("acceleration"), a.acceleration);
    extremes(QStringLiteral("jerk"), a.jerk);
  }
  AddRow(QStringLiteral("velocity jump at knot"), Figure(a.velocityJump.value),
         a.velocityJump.value != 0.0 ? a.velocityJump.master : none);
  AddRow(QStringLiteral("acceleration jump at knot"), Figure(a.accelerationJump.value),
         a.accelerationJump.value != 0.0 ? a.accelerationJump.master : none);
  AddRow(QStringLiteral("seam position jump"), Figure(a.seamPosition), none);
  AddRow(QStringLiteral("seam velocity jump"), Figure(a.seamVelocity), none);
  AddRow(QStringLiteral("seam acceleration jump"), Figure(a.seamAcceleration), none);
  AddRow(QStringLiteral("table error"), Figure(a.tableError.value), a.tableError.master);
  if (a.lineFallback) AddRow(QStringLiteral("figures of the Line used instead"), QString(), none, true);
  for (std::size_t i = 0; i < a.overshoots.size() && i < kWarningsShown; ++i) {
    const Overshoot& o = a.overshoots[i];
    const QString what = o.dwell ? QStringLiteral("dwell %1..%2 not flat") : QStringLiteral("overshoot %1..%2");
    AddRow(what.arg(Figure(o.from), Figure(o.to)), Figure(o.value), o.master, true);
  }
  if (a.overshoots.size() > kWarningsShown)
    AddRow(QStringLiteral("and %1 more warnings").arg(a.overshoots.size() - kWarningsShown), QString(), none, true);
  setUpdatesEnabled(true);
}

}  // namespace orvane
