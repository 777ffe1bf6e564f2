#include "app/analysis_panel.h"

#include "app/core_texts.h"
#include "cam/formats/number_scan.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QtMath>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>

namespace orvane {
namespace {

constexpr int kMasterRole = Qt::UserRole + 1;
constexpr int kSpannedRole = Qt::UserRole + 2;
// A note's sentence: it wraps at its spaces rather than widen its column.
constexpr int kWrapRole = Qt::UserRole + 3;
// A figure per second whose column is short of its line: its number above
// its unit, neither of them broken.
constexpr int kSplitRole = Qt::UserRole + 4;

// "1256.64 mm/s²" as its number and its unit.
std::pair<QString, QString> NumberAndUnit(const QString& text) {
  const qsizetype space = text.indexOf(QLatin1Char(' '));
  if (space < 0) return {text, QString()};
  return {text.left(space), text.mid(space + 1)};
}
// A wild profile can warn at every segment, and a long one have a law on
// each; the panel lists the first ones.
constexpr std::size_t kWarningsShown = 50;
constexpr std::size_t kLawsShown = 50;
const QColor kWarningColour(0xB0, 0x20, 0x20);
const QColor kPassColour(0x10, 0x80, 0x20);

QString Figure(double value) { return QString::fromStdString(FormatFigure(value)); }
// A value per second^power, with its unit.
QString PerSecond(double value, const PhysicalScale& physical, int power) {
  return Figure(value) + QLatin1Char(' ') + physical.RateUnit(power);
}
// A highest speed to five digits, cut down so that the speed shown holds.
QString SpeedFigure(double speed) { return Figure(CutDown(speed, 5)); }

}  // namespace

// A note asks its column only for the width of its widest word, a split
// figure for that of its number or its unit, so that a column sized to its
// contents takes the width of the others.
class AnalysisPanel::WrappingDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The width `index` takes on one line.
  int LineWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return Margins(option) + Advance(option, index, index.data(Qt::DisplayRole).toString());
  }
  // The width of the longest piece of `index` that is never broken.
  int PieceWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.data(kWrapRole).toBool()) return WordWidth(option, index);
    const auto [number, unit] = NumberAndUnit(index.data(Qt::DisplayRole).toString());
    return Margins(option) + std::max(Advance(option, index, number), Advance(option, index, unit));
  }
  // The width of the widest word of `index`, wrapped at its spaces.
  int WordWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    int widest = 0;
    for (const QString& word : index.data(Qt::DisplayRole).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
      widest = std::max(widest, Advance(option, index, word));
    return Margins(option) + widest;
  }
  // The height `index` takes in `width`: a note wrapped, a figure split.
  int HeightAt(QStyleOptionViewItem option, const QModelIndex& index, int width) const {
    option.rect = QRect(0, 0, width, 1);
    return QStyledItemDelegate::sizeHint(option, index).height();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!index.data(kWrapRole).toBool() && !index.data(kSplitRole).toBool()) return size;
    return {PieceWidth(option, index), size.height()};
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(kWrapRole).toBool()) option->features |= QStyleOptionViewItem::WrapText;
    if (index.data(kSplitRole).toBool()) {
      const auto [number, unit] = NumberAndUnit(option->text);
      if (!unit.isEmpty()) option->text = number + QChar::LineSeparator + unit;
    }
  }

 private:
  // The style's margins around a cell's text.
  static int Margins(const QStyleOptionViewItem& option) {
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    return 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1);
  }
  static int Advance(const QStyleOptionViewItem& option, const QModelIndex& index, const QString& text) {
    const QVariant font = index.data(Qt::FontRole);
    return qCeil(QFontMetricsF(font.isValid() ? font.value<QFont>() : option.font).horizontalAdvance(text));
  }
};

std::string FormatFigure(double value) {
  return FormatGeneral6(value == 0.0 ? 0.0 : value);  // no "-0"
}

AnalysisPanel::AnalysisPanel(QWidget* parent)
    : QTableWidget(0, 3, parent), m_delegate(new WrappingDelegate(this)) {
  setObjectName(QStringLiteral("analysisPanel"));
  setItemDelegate(m_delegate);
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(font().pointSize());
  setFont(fixed);
  setHorizontalHeaderLabels({tr("Motion"), tr("value"), tr("master")});
  horizontalHeader()->setFont(font());
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(QFontMetrics(fixed).height() + 2);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setShowGrid(false);
  setWordWrap(false);
  setFocusPolicy(Qt::NoFocus);  // not a stop of the template's tab order
  // Enter on a row (activated) does what a click does.
  const auto choose = [this](int row, int) {
    const double master = RowMaster(row);
    if (!std::isnan(master)) emit masterChosen(master);
  };
  connect(this, &QTableWidget::cellClicked, this, choose);
  connect(this, &QTableWidget::cellActivated, this, choose);
  // A column sized to its contents settles at layout time: the wrapped rows
  // take their height from the widths it settles on.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, &AnalysisPanel::FitRowHeights);
  // Restarted by each Show(): the edits of a drag are computed once, after it.
  m_lateTimer.setSingleShot(true);
  m_lateTimer.setInterval(kLateDelayMs);
  connect(&m_lateTimer, &QTimer::timeout, this, &AnalysisPanel::ShowLateFigures);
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

int AnalysisPanel::AddRow(const QString& name, const QString& value, double master, bool warning,
                          const QString& physical) {
  const int row = m_filled++;
  RowContent content{name, value, physical, master, warning};
  const auto at = static_cast<std::size_t>(row);
  if (row < rowCount() && at < m_shown.size() && m_shown[at] == content) return row;
  // Laid out and drawn again once, at the next paint, rather than for each item.
  scheduleDelayedItemsLayout();
  if (row >= rowCount()) insertRow(row);
  auto* nameItem = new QTableWidgetItem(name);
  nameItem->setData(kMasterRole, master);
  nameItem->setFont(horizontalHeader()->font());
  auto* valueItem = new QTableWidgetItem(value);
  valueItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* masterItem = new QTableWidgetItem(std::isnan(master) ? QString() : Figure(master));
  masterItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QTableWidgetItem* cell : {nameItem, valueItem, masterItem}) {
    if (warning) cell->setForeground(kWarningColour);
    if (!std::isnan(master)) cell->setToolTip(tr("click to put the cursor there"));
  }
  setItem(row, 0, nameItem);
  setItem(row, 1, valueItem);
  setItem(row, 2, masterItem);
  if (columnCount() > 3) {
    auto* physicalItem = new QTableWidgetItem(physical);
    physicalItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (warning) physicalItem->setForeground(kWarningColour);
    // On one line on hovering, where the column wraps it.
    if (!physical.isEmpty()) physicalItem->setToolTip(physical);
    setItem(row, 3, physicalItem);
  }
  if (value.isEmpty() && std::isnan(master)) {
    SpanRow(row);
  } else if (columnSpan(row, 0) != 1) {
    setSpan(row, 0, 1, 1);  // a row that spanned before
  }
  if (columnSpan(row, 1) != 1) setSpan(row, 1, 1, 1);  // a note before
  if (m_shown.size() <= at) m_shown.resize(at + 1);
  m_shown[at] = std::move(content);
  return row;
}

void AnalysisPanel::SpanRow(int row) {
  if (columnSpan(row, 0) != columnCount()) setSpan(row, 0, 1, columnCount());
  item(row, 0)->setData(kSpannedRole, true);
  item(row, 0)->setToolTip(item(row, 0)->text());
}

void AnalysisPanel::AddLimitRow(const LimitCheck& check, const LimitHeadroom* headroom,
                                const PhysicalScale& physical) {
  const QString verdict = check.unbounded ? tr("unbounded")
                          : check.ok      ? tr("ok")
                                          : tr("exceeded");
  const QString peak = check.peak ? PerSecond(*check.peak, physical, static_cast<int>(check.quantity)) : QString();
  // "accel." as in the jump rows: the name column leaves the physical one room.
  const QString name = check.quantity == MotionQuantity::Acceleration ? tr("accel.")
                                                                      : CoreText(QuantityName(check.quantity));
  // The share of the limit that the set speed uses goes with the limit's
  // name: beside the verdict it would take the figures per second their room.
  QString limit = tr("%1 ≤ %2").arg(name, Figure(check.limit));
  if (headroom != nullptr && headroom->use) limit = UseText(limit, *headroom->use);
  const int row = AddRow(limit, verdict, check.master, false, peak);
  const QColor colour = check.ok ? kPassColour : kWarningColour;
  for (int column = 0; column < columnCount(); ++column) item(row, column)->setForeground(colour);
  QFont bold = font();
  bold.setBold(true);
  item(row, 1)->setFont(bold);
}

QString AnalysisPanel::UseText(const QString& limit, double use) const {
  //: a limit and how much of it the set speed uses
  return tr("%1 (%2%)").arg(limit, QString::number(use, 'f', 0));
}

void AnalysisPanel::AddHeadroomRow(const Headroom& headroom) {
  const double none = std::numeric_limits<double>::quiet_NaN();
  const QString by = headroom.decidedBy ? CoreText(QuantityName(*headroom.decidedBy)) : QString();
  QString text;
  if (!headroom.masterSpeed) {
    text = tr("no limit bounds the speed");
  } else if (*headroom.masterSpeed == 0.0) {
    text = tr("runs at no speed (%1 unbounded)").arg(by);
  } else if (headroom.cyclesPerMinute) {
    text = tr("runs up to %1 cycles/min (%2)").arg(SpeedFigure(*headroom.cyclesPerMinute), by);
  } else {
    text = tr("runs up to %1 master units/s (%2)").arg(SpeedFigure(*headroom.masterSpeed), by);
  }
  AddRow(text, QString(), none);
}

void AnalysisPanel::AddLawRows(const LawSpan& span, const ProfileResult& result,
                               const std::optional<PhysicalScale>& physical) {
  const MotionLawInfo* info = FindMotionLaw(span.law);
  const std::string_view text = info ? info->selectorText : std::string_view("?");
  const int title = AddRow(tr("law %1..%2: %3")
                               .arg(Figure(span.from), Figure(span.to),
                                    CoreText(text)),
                           QString(), span.from);
  SpanRow(title);
  const struct {
    const char* name;
    const MotionExtreme& peak;
  } peaks[] = {{"velocity", span.velocity}, {"acceleration", span.acceleration}, {"jerk", span.jerk}};
  int power = 1;
  for (const auto& [name, peak] : peaks) {
    AddRow(QStringLiteral("   |%1|").arg(CoreText(name)), Figure(peak.value), peak.master, false,
           physical ? PerSecond(result.PerSecond(peak.value, power), *physical, power) : QString());
    ++power;
  }
}

void AnalysisPanel::AddCharacteristicRows(const std::optional<PhysicalScale>& physical) {
  const double none = std::numeric_limits<double>::quiet_NaN();
  const QString late = QStringLiteral("…");
  const QString latePhysical = physical ? late : QString();
  m_meanVelocityRow = AddRow(tr("mean |velocity|"), late, none, false, latePhysical);
  m_rmsAccelerationRow = AddRow(tr("RMS accel."), late, none, false, latePhysical);
}

void AnalysisPanel::FitColumns() {
  QHeaderView& header = *horizontalHeader();
  if (columnCount() < 4) {
    header.setSectionResizeMode(0, QHeaderView::Stretch);
    FitRowHeights();
    return;
  }
  // Four columns share a narrow panel: the names keep their width, the
  // physical figures take the rest.
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  int names = header.sectionSizeHint(0);
  int nameWord = header.sectionSizeHint(0);
  for (int row = 0; row < rowCount(); ++row) {
    QTableWidgetItem* name = item(row, 0);
    if (name == nullptr || name->data(kSpannedRole).toBool()) continue;
    if (name->data(kWrapRole).toBool()) name->setData(kWrapRole, false);  // measured on one line
    const QModelIndex index = indexFromItem(name);
    names = std::max(names, itemDelegate()->sizeHint(option, index).width());
    nameWord = std::max(nameWord, m_delegate->WordWidth(option, index));
  }
  int line = header.sectionSizeHint(3);
  int piece = header.sectionSizeHint(3);
  for (int row = 0; row < rowCount(); ++row) {
    const QTableWidgetItem* cell = item(row, 3);
    if (cell == nullptr || cell->text().isEmpty()) continue;
    const QModelIndex index = indexFromItem(cell);
    line = std::max(line, m_delegate->LineWidth(option, index));
    piece = std::max(piece, m_delegate->PieceWidth(option, index));
  }
  const auto contents = [&](int column) { return std::max(sizeHintForColumn(column), header.sectionSizeHint(column)); };
  const int figures = viewport()->width() - contents(1) - contents(2);
  // Where a word of every figure would not fit beside the names (long names
  // in a language, a long unit), the names wrap at their spaces instead,
  // down to their widest word, so that the panel does not scroll sideways.
  if (figures - names < piece) {
    names = std::max(nameWord, figures - piece);
    for (int row = 0; row < rowCount(); ++row) {
      QTableWidgetItem* name = item(row, 0);
      if (name == nullptr || name->data(kSpannedRole).toBool()) continue;
      if (itemDelegate()->sizeHint(option, indexFromItem(name)).width() > names) {
        name->setData(kWrapRole, true);
        m_wrapping = true;
      }
    }
  }
  header.setSectionResizeMode(0, QHeaderView::Fixed);
  header.resizeSection(0, names);
  // The per-second figures are never cut: on one line where the rest of the
  // width holds the widest, else each wraps between its number and its unit.
  // Only where the rest cannot hold a single word does the column take its
  // width and the panel scroll.
  const int rest = figures - names;
  const int width = rest >= line ? rest : std::max(rest, piece);
  for (int row = 0; row < rowCount(); ++row) {
    QTableWidgetItem* cell = item(row, 3);
    if (cell == nullptr) continue;
    const bool split = !cell->text().isEmpty() && m_delegate->LineWidth(option, indexFromItem(cell)) > width;
    if (cell->data(kSplitRole).toBool() != split) cell->setData(kSplitRole, split);
    m_wrapping = m_wrapping || split;
  }
  if (rest >= line) {
    header.setSectionResizeMode(3, QHeaderView::Stretch);
  } else {
    header.setSectionResizeMode(3, QHeaderView::Fixed);
    header.resizeSection(3, width);
  }
  FitRowHeights();
}

bool AnalysisPanel::viewportEvent(QEvent* event) {
  const bool handled = QTableWidget::viewportEvent(event);
  // A vertical scroll bar that comes or goes changes the room of the
  // per-second column.
  if (event->type() == QEvent::Resize && columnCount() > 3) FitColumns();
  return handled;
}

void AnalysisPanel::FitRowHeights() {
  // Most designs have neither notes nor split figures: an edit then walks no rows.
  if (!m_wrapping && !m_tallRows) return;
  QHeaderView& rows = *verticalHeader();
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  m_tallRows = false;
  for (int row = 0; row < rowCount(); ++row) {
    int height = rows.defaultSectionSize();
    for (int column = 0; column < columnCount(); ++column) {
      const QTableWidgetItem* cell = item(row, column);
      if (cell == nullptr || cell->text().isEmpty()) continue;
      const bool split = cell->data(kSplitRole).toBool();
      if (!split && !cell->data(kWrapRole).toBool()) continue;
      const QModelIndex index = indexFromItem(cell);
      int width = 0;
      for (int spanned = column; spanned < column + columnSpan(row, column); ++spanned) width += columnWidth(spanned);
      if (!split && m_delegate->LineWidth(option, index) <= width) continue;
      height = std::max(height, m_delegate->HeightAt(option, index, width) + 2);
    }
    if (rows.sectionSize(row) != height) rows.resizeSection(row, height);
    m_tallRows = m_tallRows || height != rows.defaultSectionSize();
  }
}

void AnalysisPanel::Show(const ProfileResult& result, bool lineProfile,
                         const std::optional<PhysicalScale>& physical) {
  const MotionAnalysis& a = result.Analysis();
  const double none = std::numeric_limits<double>::quiet_NaN();
  // As a panel filled afresh, with nothing selected.
  selectionModel()->clear();
  const int columns = physical ? 4 : 3;
  if (columnCount() != columns) {
    m_shown.clear();  // the spans and the last column change
    setColumnCount(columns);
    if (physical) setHorizontalHeaderItem(3, new QTableWidgetItem(tr("per second")));
  }
  m_filled = 0;
  m_wrapping = false;
  // What decides whether the design runs, first.
  if (a.lineFallback) AddRow(tr("figures of the Line used instead"), QString(), none, true);
  if (physical) {
    if (result.headroom) AddHeadroomRow(*result.headroom);
    for (std::size_t i = 0; i < result.limits.size(); ++i) {
      const bool known = result.headroom && i < result.headroom->count;
      AddLimitRow(result.limits[i], known ? &result.headroom->store[i] : nullptr, *physical);
    }
  }
  AddRow(tr("table error"), Figure(a.tableError.value), a.tableError.master);
  m_writtenRow = AddRow(tr("table error as written"), QStringLiteral("…"), none);
  m_late = &result;
  m_lateScale = physical;
  m_lateTimer.start();
  // The core's jump rule: a rounding residue reads 0, and names no master.
  const CountedJumps& jumps = result.jumps;
  AddRow(tr("seam position jump"), Figure(jumps.seamPosition), none);
  AddRow(tr("seam velocity jump"), Figure(jumps.seamVelocity), none);
  AddRow(tr("seam accel. jump"), Figure(jumps.seamAcceleration), none);
  AddRow(tr("knot velocity jump"), Figure(jumps.velocity.value),
         jumps.velocity.value != 0.0 ? jumps.velocity.master : none);
  AddRow(tr("knot accel. jump"), Figure(jumps.acceleration.value),
         jumps.acceleration.value != 0.0 ? jumps.acceleration.master : none);

  // `power`: the order of the derivative, 0 for the position, which has no
  // physical column of its own.
  const auto extremes = [&](const QString& name, const MotionExtremes& e, int power) {
    const MotionExtremes* p = !result.physical || power == 0 ? nullptr
                              : power == 1                   ? &result.physical->velocity
                              : power == 2                   ? &result.physical->acceleration
                                                             : &result.physical->jerk;
    AddRow(name + tr(" max"), Figure(e.max.value), e.max.master, false,
           p && physical ? PerSecond(p->max.value, *physical, power) : QString());
    AddRow(name + tr(" min"), Figure(e.min.value), e.min.master, false,
           p && physical ? PerSecond(p->min.value, *physical, power) : QString());
  };
  extremes(tr("position"), a.position, 0);
  // The first derivative without a bound gets a warning row where its
  // extremes begin; the ones above it have none either.
  bool unboundedShown = false;
  const auto unbounded = [&](MotionQuantity quantity) {
    const std::optional<UnboundedKnot> knot = unboundedShown ? std::nullopt : result.FirstUnbounded(quantity);
    if (!knot) return false;
    unboundedShown = true;
    AddRow(tr("%1 jumps at %2: %3 unbounded")
               .arg(CoreText(QuantityName(knot->jumping)),
                    knot->seam ? tr("the seam") : tr("knots"), CoreText(QuantityName(quantity))),
           QString(), none, true);
    return true;
  };
  unbounded(MotionQuantity::Velocity);
  extremes(tr("velocity"), a.velocity, 1);
  // Chords have no curvature: between the impulses of their slope steps
  // their acceleration and jerk are 0, and not listed.
  unbounded(MotionQuantity::Acceleration);
  if (!(lineProfile && result.FirstUnbounded(MotionQuantity::Acceleration).has_value())) {
    extremes(tr("acceleration"), a.acceleration, 2);
    unbounded(MotionQuantity::Jerk);
    extremes(tr("jerk"), a.jerk, 3);
  }
  AddCharacteristicRows(physical);
  for (std::size_t i = 0; i < a.laws.size() && i < kLawsShown; ++i) AddLawRows(a.laws[i], result, physical);
  if (a.laws.size() > kLawsShown)
    AddRow(tr("and %1 more segments with laws").arg(a.laws.size() - kLawsShown), QString(), none);
  for (std::size_t i = 0; i < a.overshoots.size() && i < kWarningsShown; ++i) {
    const Overshoot& o = a.overshoots[i];
    const QString what = o.dwell ? tr("dwell %1..%2 not flat") : tr("overshoot %1..%2");
    AddRow(what.arg(Figure(o.from), Figure(o.to)), Figure(o.value), o.master, true);
  }
  if (a.overshoots.size() > kWarningsShown)
    AddRow(tr("and %1 more warnings").arg(a.overshoots.size() - kWarningsShown), QString(), none, true);
  setRowCount(m_filled);
  m_shown.resize(static_cast<std::size_t>(m_filled));
  FitColumns();
}

void AnalysisPanel::ShowLateFigures() {
  const ProfileResult* result = std::exchange(m_late, nullptr);
  if (result == nullptr) return;
  for (const int row : {m_writtenRow, m_meanVelocityRow, m_rmsAccelerationRow})
    if (row < 0 || row >= rowCount()) return;
  MotionExtreme error;
  CycleCharacteristics c;
  try {
    error = result->WrittenTableError();
    c = result->Characteristics();
  } catch (const std::bad_alloc&) {
    return;  // the rows keep their "…"; the next edit tries again
  }
  const auto perSecond = [&](double value, int power) {
    return m_lateScale ? PerSecond(result->PerSecond(value, power), *m_lateScale, power) : QString();
  };
  SetLateRow(m_writtenRow, Figure(error.value), error.master, QString());
  SetLateRow(m_meanVelocityRow, Figure(c.meanVelocity), std::numeric_limits<double>::quiet_NaN(),
             perSecond(c.meanVelocity, 1));
  SetLateRow(m_rmsAccelerationRow, Figure(c.rmsAcceleration), std::numeric_limits<double>::quiet_NaN(),
             perSecond(c.rmsAcceleration, 2));
  FitColumns();
}

void AnalysisPanel::SetLateRow(int row, const QString& value, double master, const QString& physical) {
  // In place, so that the row keeps the tooltips it was given after Show().
  RowContent& shown = m_shown[static_cast<std::size_t>(row)];
  shown.value = value;
  shown.master = master;
  shown.physical = physical;
  item(row, 0)->setData(kMasterRole, master);
  item(row, 1)->setText(value);
  item(row, 2)->setText(std::isnan(master) ? QString() : Figure(master));
  if (QTableWidgetItem* cell = item(row, 3)) {
    cell->setText(physical);
    // On one line on hovering, as AddRow gives it.
    if (!physical.isEmpty()) cell->setToolTip(physical);
  }
}

void AnalysisPanel::AddNote(const QString& name, const QString& value, double master) {
  const int row = AddRow(name, value, master, true);
  // A sentence: over the columns right of the name, wrapped, so that the
  // figures keep their columns' widths. The row's master is its click's.
  item(row, 1)->setData(kWrapRole, true);
  m_wrapping = true;
  item(row, 1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (columnSpan(row, 1) != columnCount() - 1) setSpan(row, 1, 1, columnCount() - 1);
  FitColumns();
}

}  // namespace orvane
