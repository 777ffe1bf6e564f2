#include "app/point_editor.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

#include "app/box_undo_keys.h"
#include "app/control_tips.h"
#include "app/core_texts.h"
#include "app/number_text.h"
#include "app/points_clipboard.h"
#include "app/template_page.h"
#include "app/user_prompts.h"

namespace orvane {
namespace {

constexpr int kListColumnWidth = 140;
constexpr int kLawColumnWidth = 130;
// The value columns: room for a shortest double's usual texts ("-0.0123456"),
// widened to their headers, which name the units.
constexpr int kValueColumnWidth = 100;
constexpr std::size_t kRangeSpellingsKept = 256;
// The text a number box held when it was last applied or filled.
constexpr const char* kAppliedText = "appliedText";
// The range box's own tooltip, shown again once its text is applied.
constexpr const char* kPlainToolTip = "plainToolTip";

// Whether the range box's `text` reads as `range` (so that its spelling stays).
bool IsRangeText(const QString& text, double range) {
  const NumberTextResult parsed = ParseBoxNumber(text.toStdString(), LocaleDecimalMark());
  return parsed.ok() && parsed.value == range;
}

// The list's row numbers. A row's number depends on the row alone, so each
// row's size is measured once: Qt measures the first and last hundred rows
// again whenever rows come or go.
class RowNumberHeader : public QHeaderView {
 public:
  explicit RowNumberHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    // As a table view's own row header.
    setSectionsClickable(true);
    setHighlightSections(true);
  }
  void setModel(QAbstractItemModel* model) override {
    m_sizes.clear();
    if (model != nullptr)
      connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { m_sizes.clear(); });
    QHeaderView::setModel(model);
  }

 protected:
  QSize sectionSizeFromContents(int row) const override {
    if (const auto known = m_sizes.find(row); known != m_sizes.end()) return known->second;
    const QSize size = QHeaderView::sectionSizeFromContents(row);
    if (m_sizes.size() >= kRowSizesKept) m_sizes.clear();
    m_sizes.emplace(row, size);
    return size;
  }
  bool event(QEvent* event) override {
    // Before the header measures again in the new font or style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) m_sizes.clear();
    return QHeaderView::event(event);
  }

 private:
  static constexpr std::size_t kRowSizesKept = 4096;
  mutable std::unordered_map<int, QSize> m_sizes;
};

}  // namespace

// A number cell whose "%f" text does not fit shows the whole number as a
// tooltip; a Law cell is edited with a selector of the laws.
class PointListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Closes the cell editor that is open, if any, without taking its text,
  // as a refilled list would.
  void CloseOpenEditor() {
    if (m_open) emit closeEditor(m_open, QAbstractItemDelegate::NoHint);
  }
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    if (editor == m_open) m_open = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    if (index.column() != PointListModel::LawColumn) {
      m_open = QStyledItemDelegate::createEditor(parent, option, index);
      return m_open;
    }
    auto* combo = new QComboBox(parent);
    m_open = combo;
    combo->setObjectName(QStringLiteral("lawSelector"));
    const auto* model = static_cast<const PointListModel*>(index.model());
    for (const MotionLawInfo& row : kMotionLaws) {
      // "(Line)": the type's own segment, never a second "Line" beside the law.
      const QString text = PointListModel::LawText(row.law, model->Type());
      combo->addItem(row.law == MotionLaw::Interpolated ? QStringLiteral("(%1)").arg(text) : text);
      combo->setItemData(combo->count() - 1, LawTip(row.law), Qt::ToolTipRole);
      if (row.law == MotionLaw::Interpolated)
        combo->setItemData(combo->count() - 1, QColor(Qt::gray), Qt::ForegroundRole);
    }
    // A choice is taken at once, as the type selector's is.
    connect(combo, &QComboBox::activated, this, [this, combo] {
      auto* self = const_cast<PointListDelegate*>(this);
      emit self->commitData(combo);
      emit self->closeEditor(combo);
    });
    return combo;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      combo->setCurrentIndex(index.data(PointListModel::LawRole).toInt());
      return;
    }
    if (auto* box = qobject_cast<QLineEdit*>(editor)) {
      box->setText(index.data(Qt::ToolTipRole).toString());  // every digit, not the "%f" text
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      model->setData(index, combo->currentIndex(), PointListModel::LawRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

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

 private:
  mutable QPointer<QWidget> m_open;  // the view opens and closes editors through const calls
};

PointEditor::PointEditor(CamDocument& document, TemplatePage& page, UserPrompts& prompts)
    : QObject(&page), m_document(document), m_page(page), m_prompts(prompts) {
  QTableView& list = page.pointList;
  list.setModel(&m_model);
  list.setShowGrid(true);
  list.setSelectionBehavior(QAbstractItemView::SelectRows);
  list.setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Only the Law cells are editable.
  list.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                       QAbstractItemView::EditKeyPressed);
  list.setWordWrap(false);
  list.setTabKeyNavigation(false);  // Tab leaves the list, as in a dialog
  list.horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  list.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  list.horizontalHeader()->setStretchLastSection(false);
  list.horizontalHeader()->setSectionsClickable(false);  // a report view's header selects nothing
  list.setCornerButtonEnabled(false);
  list.setColumnWidth(PointListModel::MasterColumn, kListColumnWidth);
  list.setColumnWidth(PointListModel::SlaveColumn, kListColumnWidth);
  // Wide enough for every law's name and every type's ("Poly5 (matched)").
  int lawWidth = kLawColumnWidth;
  const int cellMargins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1) + 8;
  for (const MotionLawInfo& row : kMotionLaws)
    for (const InterpolationMethod& method : kInterpolationMethods)
      lawWidth = std::max(lawWidth, list.fontMetrics().horizontalAdvance(PointListModel::LawText(row.law, method.type)) +
                                        cellMargins);
  list.setColumnWidth(PointListModel::LawColumn, lawWidth);
  m_headerMargins = cellMargins;
  // Fixed row heights keep a reset of 10^5 rows from measuring each row.
  list.setVerticalHeader(new RowNumberHeader(&list));
  QHeaderView* rows = list.verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(list.fontMetrics().height() + 4);
  rows->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The selection stays visible while another control has the focus.
  QPalette listPalette = list.palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    listPalette.setColor(QPalette::Inactive, role, listPalette.color(QPalette::Active, role));
  list.setPalette(listPalette);
  connect(list.selectionModel(), &QItemSelectionModel::selectionChanged, this, &PointEditor::OnSelectionChanged);
  m_delegate = new PointListDelegate(&list);
  list.setItemDelegate(m_delegate);
  list.installEventFilter(this);  // the Delete key
  // After the editor has closed: the change redraws the list, which would close it under the delegate.
  connect(&m_model, &PointListModel::lawChosen, this, &PointEditor::ChooseLaw, Qt::QueuedConnection);
  WatchUndoKeys();
  connect(&m_model, &PointListModel::numberTyped, this, &PointEditor::EditCell, Qt::QueuedConnection);

  ShowRangeInUse();
  for (const InterpolationMethod& method : kInterpolationMethods)
    page.interpolationCombo.addItem(CoreText(method.selectorText));
  ShowType(m_document.Profile().interpolation);
  page.WidenToContents(&page.interpolationCombo);

  connect(page.addPointButton, &QPushButton::clicked, this, &PointEditor::AddPoint);
  connect(page.clearAllButton, &QPushButton::clicked, this, &PointEditor::ClearAll);
  connect(page.deleteButton, &QPushButton::clicked, this, &PointEditor::DeleteSelected);
  connect(page.setButton, &QPushButton::clicked, this, &PointEditor::SetRange);
  connect(&page.interpolationCombo, &QComboBox::currentIndexChanged, this, &PointEditor::ChooseType);
  connect(&page.masterEdit, &QLineEdit::returnPressed, this, &PointEditor::AddPoint);
  connect(&page.slaveEdit, &QLineEdit::returnPressed, this, &PointEditor::AddPoint);
  connect(&page.rangeEdit, &QLineEdit::returnPressed, this, &PointEditor::SetRange);
  connect(&page.rangeEdit, &QLineEdit::textChanged, this, &PointEditor::MarkUnappliedRange);
  connect(&m_document, &CamDocument::recomputed, this, &PointEditor::ShowDocument);
  connect(&m_document, &CamDocument::aboutToChange, this, [this] { m_rangeTextBefore = m_page.rangeEdit.text(); });
  connect(&m_document, &CamDocument::changeRefused, this, [this] {
    // The selector may show the type asked for, the box the text of the refused state.
    ShowType(m_document.Profile().interpolation);
    m_page.rangeEdit.setText(m_rangeTextBefore);
  });
  ShowDocument();
}

void PointEditor::ShowDocument() {
  const DocumentState& state = m_document.State();
  // The list starts over as refilled: no cell editor open, no row selected
  // or current. Rows the change left alone are not drawn again.
  m_delegate->CloseOpenEditor();
  m_page.pointList.selectionModel()->clear();
  // The model shares the list, so that it outlives any later state.
  m_model.Show(std::shared_ptr<const CamPointList>(m_document.StatePtr(), &state.profile.points),
               state.profile.interpolation);
  const std::optional<MachineSpeed>& machine = state.profile.machine;
  m_model.SetUnits(machine ? QString::fromStdString(machine->masterUnit) : QString(),
                   machine ? QString::fromStdString(machine->slaveUnit) : QString());
  FitValueColumns();
  ShowType(state.profile.interpolation);
  // Text typed and not yet applied stays through every other change; text
  // that was applied follows the range (undo, redo).
  QLineEdit& box = m_page.rangeEdit;
  if (!box.property("unapplied").toBool() && !IsRangeText(box.text(), state.profile.masterRange)) ShowRange();
  MarkUnappliedRange();
}

void PointEditor::FitValueColumns() {
  QTableView& list = m_page.pointList;
  for (int column : {int(PointListModel::VelocityColumn), int(PointListModel::AccelerationColumn)}) {
    const QString header = m_model.headerData(column, Qt::Horizontal).toString();
    QString& fitted = m_fittedHeaders[column - PointListModel::VelocityColumn];
    if (header == fitted) continue;  // a width the user chose stays
    fitted = header;
    const int text = list.horizontalHeader()->fontMetrics().horizontalAdvance(header) + m_headerMargins;
    list.setColumnWidth(column, std::max(kValueColumnWidth, text));
  }
}

void PointEditor::ShowRangeInUse() {
  m_rangeSpellings.clear();  // a new document: no step leads back to them
  ShowRange();
}

void PointEditor::ShowRange() {
  const double range = m_document.Profile().masterRange;
  const auto spelled = m_rangeSpellings.find(std::bit_cast<std::uint64_t>(range));
  m_page.rangeEdit.setText(spelled != m_rangeSpellings.end() ? spelled->second
                                                             : QString::fromStdString(FormatShortest(range)));
  MarkUnappliedRange();
}

void PointEditor::ShowType(InterpolationType type) {
  const QSignalBlocker quiet(&m_page.interpolationCombo);
  m_page.interpolationCombo.setCurrentIndex(static_cast<int>(type));
}

bool PointEditor::Apply(std::string_view stepName, const CamDocument::EditFunction& edit, const QString& subject) {
  return Apply(stepName, edit, subject, false);
}

bool PointEditor::ApplyQuietly(std::string_view stepName, const CamDocument::EditFunction& edit) {
  return Apply(stepName, edit, {}, true);
}

bool PointEditor::Apply(std::string_view stepName, const CamDocument::EditFunction& edit, const QString& subject,
                        bool refusalInStatusLine) {
  std::string reason;
  const CamDocument::EditResult result = m_document.Apply([&](const CamProfile& profile) {
    EditOutcome outcome = edit(profile);
    reason = outcome.reason;
    return outcome;
  });
  if (result == CamDocument::EditResult::Applied || result == CamDocument::EditResult::Unchanged) return true;
  ShowType(m_document.Profile().interpolation);  // the selector may show the type asked for
  const QString step = CoreText(stepName);
  if (result == CamDocument::EditResult::Refused && refusalInStatusLine) {
    m_page.statusLine->setText(tr("%1: %2; nothing was changed.").arg(step, QString::fromStdString(reason)));
    return false;
  }
  if (result == CamDocument::EditResult::Refused) {
    m_prompts.ShowWarning(m_page.window(), {QCoreApplication::applicationName(),
                                            tr("%1: %2; nothing was changed.")
                                                .arg(step, QString::fromStdString(reason)),
                                            QString()});
    return false;
  }
  m_prompts.ShowWarning(m_page.window(), OutOfMemoryMessage(subject.isEmpty() ? step : subject));
  return false;
}

bool PointEditor::ReadNumber(const QLineEdit& edit, const QString& boxName, double& value) {
  return ReadNumber(edit.text(), boxName, value);
}

bool PointEditor::ReadNumber(const QString& text, const QString& boxName, double& value) {
  const NumberTextResult parsed = ParseBoxNumber(text.toStdString(), LocaleDecimalMark());
  if (parsed.ok()) {
    value = parsed.value;
    return true;
  }
  // The reasons are literals, so their views end in a null.
  const QString reason = QCoreApplication::translate("orvane::NumberText", DescribeNumberTextError(parsed.error).data());
  UserMessage message;
  message.caption = QCoreApplication::applicationName();
  message.text = parsed.error == NumberTextError::Empty
                     ? tr("%1: the box %2.").arg(boxName, reason)
                     : tr("%1: \"%2\" %3.").arg(boxName, text.trimmed(), reason);
  message.detail = tr("Type one number such as 1.5, -2e3 or .5, with \".\" as the decimal point.");
  m_prompts.ShowWarning(m_page.window(), message);
  return false;
}

void PointEditor::AddPoint() {
  double master = 0.0;
  double slave = 0.0;
  if (!ReadNumber(m_page.masterEdit, tr("Master Position"), master)) return;
  if (!ReadNumber(m_page.slaveEdit, tr("Slave Position"), slave)) return;
  if (!Apply(step_name::kAddPoint, [&](const CamProfile& p) { return orvane::AddPoint(p, master, slave); })) return;
  MarkBoxesApplied();
  // The next point can be typed at once.
  m_page.masterEdit.setFocus(Qt::OtherFocusReason);
  m_page.masterEdit.selectAll();
}

void PointEditor::WatchUndoKeys() {
  auto* keys = new BoxUndoKeys(this);
  for (QLineEdit* box : {&m_page.masterEdit, &m_page.slaveEdit})
    keys->Watch(*box, [box] { return box->text() != box->property(kAppliedText).toString(); });
  keys->Watch(m_page.rangeEdit, [this] { return m_page.rangeEdit.property("unapplied").toBool(); });
}

void PointEditor::MarkBoxesApplied() {
  for (QLineEdit* box : {&m_page.masterEdit, &m_page.slaveEdit}) box->setProperty(kAppliedText, box->text());
}

void PointEditor::FillBoxes(int row) {
  const CamPointList& points = m_document.Profile().points;
  if (row < 0 || static_cast<std::size_t>(row) >= points.RowCount()) return;
  const CamPointNode node = points.Row(static_cast<std::size_t>(row));
  m_page.masterEdit.setText(QString::fromStdString(FormatShortest(node.master)));
  m_page.slaveEdit.setText(QString::fromStdString(FormatShortest(node.slave)));
  MarkBoxesApplied();
}

void PointEditor::ClearAll() {
  Apply(step_name::kClearAll, [](const CamProfile& p) { return ClearPoints(p); });
}

void PointEditor::DeleteSelected() {
  // Several rows selected: all of them go, as one step; otherwise the row
  // Delete has always acted on.
  std::vector<std::size_t> rows;
  const QModelIndexList selected = m_page.pointList.selectionModel()->selectedRows();
  for (const QModelIndex& index : selected)
    if (index.row() > 0) rows.push_back(static_cast<std::size_t>(index.row()));
  if (selected.size() > 1) {
    if (rows.empty()) return;
    Apply(step_name::kDelete, [&](const CamProfile& p) { return DeleteRows(p, rows); });
    return;
  }
  if (m_selectedRow <= 0) return;
  // A row that names no point any more (the list got shorter) deletes nothing, as a press that is recomputed.
  std::vector<std::size_t> only;
  if (m_selectedRow < static_cast<double>(m_document.Profile().points.RowCount()) &&
      m_selectedRow == std::floor(m_selectedRow))
    only.push_back(static_cast<std::size_t>(m_selectedRow));
  Apply(step_name::kDelete, [&](const CamProfile& p) { return DeleteRows(p, only); });
}

void PointEditor::SetRange() {
  double range = 0.0;
  if (!ReadNumber(m_page.rangeEdit, tr("Master range"), range)) return;
  // Undo and redo show the range again as it was typed ("2e1", "1.50").
  if (m_rangeSpellings.size() >= kRangeSpellingsKept) m_rangeSpellings.clear();
  m_rangeSpellings[std::bit_cast<std::uint64_t>(range)] = m_page.rangeEdit.text();
  Apply(step_name::kSetRange, [range](const CamProfile& p) { return orvane::SetRange(p, range); });
}

void PointEditor::ChooseType(int index) {
  if (index < 0) return;
  Apply(step_name::kInterpolationType,
        [index](const CamProfile& p) { return SetType(p, static_cast<InterpolationType>(index)); });
}

void PointEditor::ChooseLaw(int row, MotionLaw law) {
  if (row < 0) return;
  Apply(step_name::kLaw, [row, law](const CamProfile& p) { return SetLaw(p, static_cast<std::size_t>(row), law); });
}

void PointEditor::OnSelectionChanged() {
  const QItemSelection selection = m_page.pointList.selectionModel()->selection();
  if (selection.isEmpty()) return;
  int lowest = INT_MAX;
  for (const QItemSelectionRange& range : selection) lowest = std::min(lowest, range.top());
  m_selectedRow = lowest;
  FillBoxes(lowest);
}

void PointEditor::SelectRow(int row) {
  m_page.pointList.selectRow(row);
  m_page.pointList.scrollTo(m_model.index(row, 0));
}

void PointEditor::MarkUnappliedRange() {
  QLineEdit& box = m_page.rangeEdit;
  const NumberTextResult parsed = ParseBoxNumber(box.text().toStdString(), LocaleDecimalMark());
  const bool unapplied = !parsed.ok() || parsed.value != m_document.Profile().masterRange;
  if (box.property("unapplied").toBool() == unapplied) return;
  box.setProperty("unapplied", unapplied);
  QPalette palette = box.parentWidget()->palette();
  if (unapplied) palette.setColor(QPalette::Base, QColor(0xFF, 0xF0, 0xB8));
  box.setPalette(palette);
  box.setToolTip(unapplied ? tr("press Set or Enter to apply") : box.property(kPlainToolTip).toString());
}

void PointEditor::EditValueCell(int row, int column, const QString& text) {
  const bool velocity = column == PointListModel::VelocityColumn;
  std::optional<double> value;  // an empty cell: automatic
  if (!text.trimmed().isEmpty()) {
    double typed = 0.0;
    if (!ReadNumber(text, velocity ? tr("Velocity") : tr("Acceleration"), typed)) return;
    value = typed;
  }
  const BoundaryQuantity quantity = velocity ? BoundaryQuantity::Velocity : BoundaryQuantity::Acceleration;
  if (ApplyQuietly(velocity ? step_name::kVelocity : step_name::kAcceleration, [&](const CamProfile& p) {
        return SetBoundaryValue(p, static_cast<std::size_t>(row), quantity, value);
      }))
    m_page.statusLine->clear();
}

void PointEditor::EditCell(int row, int column, const QString& text) {
  const CamPointList& points = m_document.Profile().points;
  if (row < 0 || static_cast<std::size_t>(row) >= points.RowCount()) return;
  if (PointListModel::IsValueColumn(column)) {
    EditValueCell(row, column, text);
    return;
  }
  if (row == 0) return;
  const bool master = column == PointListModel::MasterColumn;
  double value = 0.0;
  if (!ReadNumber(text, master ? tr("Master Position") : tr("Slave Position"), value)) return;
  const CamPointNode old = points.Row(static_cast<std::size_t>(row));
  const CamPointNode now = master ? CamPointNode{value, old.slave} : CamPointNode{old.master, value};
  bool replaces = false;
  const bool done = Apply(step_name::kEditPoint, [&](const CamProfile& p) {
    EditOutcome edit = SetCell(p, static_cast<std::size_t>(row), master ? PointCell::Master : PointCell::Slave, value);
    replaces = edit.replacedAnother;
    return edit;
  });
  if (done && m_document.Profile().points.RowCount() > 0) {
    // The boxes show the point as it now is, as a selected row's.
    m_page.masterEdit.setText(QString::fromStdString(FormatShortest(now.master)));
    m_page.slaveEdit.setText(QString::fromStdString(FormatShortest(now.slave)));
    MarkBoxesApplied();
  }
  if (done)
    m_page.statusLine->setText(replaces ? tr("The point at master %1 took the slave %2.")
                                              .arg(QString::fromStdString(FormatShortest(now.master)),
                                                   QString::fromStdString(FormatShortest(now.slave)))
                                        : QString());
}

void PointEditor::CopySelected() {
  QModelIndexList rows = m_page.pointList.selectionModel()->selectedRows();
  if (rows.isEmpty()) return;
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  std::vector<CamPointNode> points;
  std::vector<MotionLaw> laws;
  for (const QModelIndex& index : rows) {
    const auto row = static_cast<std::size_t>(index.row());
    points.push_back(m_document.Profile().points.Row(row));
    laws.push_back(m_document.Profile().points.Law(row));
  }
  QGuiApplication::clipboard()->setText(PointsAsText(points, laws));
  m_page.statusLine->setText(tr("Copied %1 rows.").arg(points.size()));
}

void PointEditor::Paste() {
  const PastedPoints pasted = ReadPastedPoints(QGuiApplication::clipboard()->text());
  if (!pasted.ok()) {
    UserMessage message;
    message.caption = QCoreApplication::applicationName();
    message.text = tr("Line %1 of the pasted text is not \"master, slave\": \"%2\". Nothing was pasted.")
                       .arg(pasted.badLine)
                       .arg(pasted.badText.left(40));
    message.detail = tr("Paste two numbers a line, separated by a tab, \";\" or \",\".");
    m_prompts.ShowWarning(m_page.window(), message);
    return;
  }
  if (pasted.points.empty()) return;
  if (Apply(step_name::kPaste, [&](const CamProfile& p) {
        EditOutcome edit = PastePoints(p, pasted.points);
        if (edit.profile) SetPastedLaws(edit.profile->points, pasted.laws);
        return edit;
      }))
    m_page.statusLine->setText(tr("Pasted %1 points.").arg(pasted.points.size()));
}

void PointEditor::SetPastedLaws(CamPointList& points, std::span<const CamPointList::MasterLaw> laws) {
  const std::span<const CamPointNode> rows = points.Points();
  for (const CamPointList::MasterLaw& named : laws) {
    // The pasted point's row: the masters ascend.
    const auto at = std::lower_bound(rows.begin(), rows.end(), named.master,
                                     [](const CamPointNode& row, double master) { return row.master < master; });
    if (at != rows.end() && at->master == named.master)
      points.SetLaw(static_cast<std::size_t>(at - rows.begin()) + 1, named.law);
  }
}

bool PointEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &m_page.pointList || event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
    DeleteSelected();
    return true;
  }
  if (key->matches(QKeySequence::Copy)) {
    CopySelected();
    return true;
  }
  if (key->matches(QKeySequence::Paste)) {
    Paste();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orvane
