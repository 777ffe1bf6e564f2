#include "app/analysis_panel.h"

#include "cam/number_scan.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <bit>
#include <cmath>
#include <cstdint>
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

bool AnalysisPanel::RowContent::operator==(const RowContent& other) const {
  return name == other.name && value == other.value && physical == other.physical &&
         std::bit_cast<std::uint64_t>(master) == std::bit_cast<std::uint64_t>(other.master) &&
         warning == other.warning;
}

void AnalysisPanel::AddRow(const QString& name, const QString& value, double master, bool warning,
                           const QString& physical) {
  const int row = m_filled++;
  RowContent content{name, value, physical, master, warning};
  if (row < rowCount() && static_cast<std::size_t>(row) < m_shown.size() &&
      m_shown[static_cast<std::size_t>(row)] == content)
    return;
  // Laid out and drawn again once, at the next paint, rather than for each item.
  scheduleDelayedItemsLayout();
  if (row >= rowCount()) insertRow(row);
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
  if (columnCount() > 3) {
    auto* physicalItem = new QTableWidgetItem(physical);
    physicalItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (warning) physicalItem->setForeground(kWarningColour);
    setItem(row, 3, physicalItem);
  }
  // A sentence with no figure takes the whole width rather than being cut off.
  const bool sentence = value.isEmpty() && std::isnan(master);
  if (sentence) nameItem->setToolTip(name);
  const int span = sentence ? columnCount() : 1;
  if (columnSpan(row, 0) != span) setSpan(row, 0, 1, span);
  if (m_shown.size() <= static_cast<std::size_t>(row)) m_shown.resize(static_cast<std::size_t>(row) + 1);
  m_shown[static_cast<std::size_t>(row)] = std::move(content);
}

void AnalysisPanel::AddLimitRow(const LimitCheck& check) {
  const std::string_view quantity = QuantityName(check.quantity);
  const QString verdict = check.unbounded ? QStringLiteral("unbounded")
                          : check.ok      ? QStringLiteral("ok")
                                          : QStringLiteral("exceeded");
  // The verdict also stands in the last column, which a narrow panel never cuts.
  AddRow(QStringLiteral("%1 limit %2: %3")
             .arg(QString::fromLatin1(quantity.data(), static_cast<qsizetype>(quantity.size())),
                  Figure(check.limit), verdict),
         check.peak ? Figure(*check.peak) : QString(), check.master, false, verdict);
  const QColor colour = check.ok ? QColor(0x10, 0x80, 0x20) : kWarningColour;
  for (int column = 0; column < columnCount(); ++column) item(m_filled - 1, column)->setForeground(colour);
}

void AnalysisPanel::Show(const MotionAnalysis& a, bool lineProfile, const std::vector<LimitCheck>& limits,
                         const std::optional<PhysicalScale>& physical) {
  const double none = std::numeric_limits<double>::quiet_NaN();
  // As a panel filled afresh, with nothing selected.
  selectionModel()->clear();
  const int columns = physical ? 4 : 3;
  if (columnCount() != columns) {
    m_shown.clear();  // the spans and the last column change
    setColumnCount(columns);
    if (physical) {
      setHorizontalHeaderItem(3, new QTableWidgetItem(QStringLiteral("per second")));
      horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    }
  }
  m_filled = 0;
  // The verdicts first, so that they are seen without scrolling.
  for (const LimitCheck& check : limits) AddLimitRow(check);
  const PhysicalMotion perSecond = physical ? PhysicalExtremes(a, physical->omega) : PhysicalMotion{};
  // `power`: the order of the derivative, 0 for the position, which has no
  // physical column of its own.
  const auto extremes = [&](const QString& name, const MotionExtremes& e, int power) {
    const MotionExtremes* p = !physical || power == 0 ? nullptr
                              : power == 1            ? &perSecond.velocity
                              : power == 2            ? &perSecond.acceleration
                                                      : &perSecond.jerk;
    const auto inUnit = [&](double v) { return Figure(v) + QLatin1Char(' ') + physical->RateUnit(power); };
    AddRow(name + QStringLiteral(" max"), Figure(e.max.value), e.max.master, false,
           p ? inUnit(p->max.value) : QString());
    AddRow(name + QStringLiteral(" min"), Figure(e.min.value), e.min.master, false,
           p ? inUnit(p->min.value) : QString());
  };
  extremes(QStringLiteral("position"), a.position, 0);
  extremes(QStringLiteral("velocity"), a.velocity, 1);
  // The core's jump rule: a rounding residue reads 0, and names no master.
  const auto jump = [](double value, const MotionExtremes& of) {
    return JumpCounts(value, LargestMagnitude(of)) ? value : 0.0;
  };
  const double velocityJump = jump(a.velocityJump.value, a.velocity);
  const double accelerationJump = jump(a.accelerationJump.value, a.acceleration);
  const bool unbounded = lineProfile && velocityJump != 0.0;
  if (unbounded) {
    // Chords have no curvature; the steps of their slope are impulses.
    AddRow(QStringLiteral("velocity jumps at knots: acceleration unbounded"), QString(), none, true);
  } else {
    extremes(QStringLiteral("acceleration"), a.acceleration, 2);
    extremes(QStringLiteral("jerk"), a.jerk, 3);
  }
  AddRow(QStringLiteral("velocity jump at knot"), Figure(velocityJump),
         velocityJump != 0.0 ? a.velocityJump.master : none);
  AddRow(QStringLiteral("acceleration jump at knot"), Figure(accelerationJump),
         accelerationJump != 0.0 ? a.accelerationJump.master : none);
  AddRow(QStringLiteral("seam position jump"), Figure(jump(a.seamPosition, a.position)), none);
  AddRow(QStringLiteral("seam velocity jump"), Figure(jump(a.seamVelocity, a.velocity)), none);
  AddRow(QStringLiteral("seam acceleration jump"), Figure(jump(a.seamAcceleration, a.acceleration)), none);
  AddRow(QStringLiteral("table error"), Figure(a.tableError.value), a.tableError.master);
  if (a.lineFallback) AddRow(QStringLiteral("figures of the Line used instead"), QString(), none, true);
  for (const LawSpan& span : a.laws) {
    const MotionLawInfo* info = FindMotionLaw(span.law);
    const std::string_view text = info ? info->selectorText : std::string_view("?");
    AddRow(QStringLiteral("law %1..%2: %3")
               .arg(Figure(span.from), Figure(span.to),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))),
           QString(), span.from);
  }
  for (std::size_t i = 0; i < a.overshoots.size() && i < kWarningsShown; ++i) {
    const Overshoot& o = a.overshoots[i];
    const QString what = o.dwell ? QStringLiteral("dwell %1..%2 not flat") : QStringLiteral("overshoot %1..%2");
    AddRow(what.arg(Figure(o.from), Figure(o.to)), Figure(o.value), o.master, true);
  }
  if (a.overshoots.size() > kWarningsShown)
    AddRow(QStringLiteral("and %1 more warnings").arg(a.overshoots.size() - kWarningsShown), QString(), none, true);
  setRowCount(m_filled);
  m_shown.resize(static_cast<std::size_t>(m_filled));
}

void AnalysisPanel::AddNote(const QString& name, const QString& value, double master) {
  AddRow(name, value, master, true);
}

}  // namespace orvane
