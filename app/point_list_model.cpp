/*
 * Serves the point list to a Qt table view and turns typed edits into signals instead of changing
 * the list. A new list arrives through Show(), which compares it with the one on display, swaps
 * the shared pointer and reports the rows that differ; data() and headerData() then build texts
 * from it when asked. Edits go the other way: setData() emits a signal, and the view sees the
 * outcome when a later Show() brings the changed list.
 */
#include "app/point_list_model.h"

#include <QColor>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <optional>

#include "app/core_texts.h"
#include "app/number_text.h"

namespace orvane {

// Starts with an empty list, so the other methods can use m_points without a null check; Show() in
// turn needs a non-null list.
PointListModel::PointListModel(QObject* parent)
    : QAbstractTableModel(parent), m_points(std::make_shared<const CamPointList>()) {}

// Counts the equal points from both ends and treats what is left in the middle as changed. With
// points A B C D becoming A B X C D, start is 2 and end is 2, so changedBefore is 0, changedAfter
// is 1 and row 3 is reported as inserted. All comparisons come before the swap, which may free the
// old list.
void PointListModel::Show(std::shared_ptr<const CamPointList> points, InterpolationType type) {
  const std::span<const CamPointNode> before = m_points->Points();
  const std::span<const CamPointNode> after = points->Points();
  // Bit for bit, so that -0 and 0, which compare equal, are shown again.
  const auto same = [](const CamPointNode& a, const CamPointNode& b) {
    return std::bit_cast<std::uint64_t>(a.master) == std::bit_cast<std::uint64_t>(b.master) &&
           std::bit_cast<std::uint64_t>(a.slave) == std::bit_cast<std::uint64_t>(b.slave);
  };
  // Rows behind the head: a common start, a common end and what lies between.
  const std::size_t shorter = std::min(before.size(), after.size());
  std::size_t start = 0;
  while (start < shorter && same(before[start], after[start])) ++start;
  // Stopping at shorter - start keeps a point from being counted twice. For A A becoming A A A,
  // start takes 2, end stays 0 and one row is inserted; without the limit changedBefore would be
  // -2.
  std::size_t end = 0;
  while (end < shorter - start && same(before[before.size() - 1 - end], after[after.size() - 1 - end])) ++end;
  const int first = static_cast<int>(start) + 1;  // the first row that differs
  const int changedBefore = static_cast<int>(before.size() - start - end);
  const int changedAfter = static_cast<int>(after.size() - start - end);
  // Laws are kept by master: with the same laws, an unchanged row keeps its law.
  const bool lawsChanged = type != m_type || m_points->HeadLaw() != points->HeadLaw() ||
                           !std::ranges::equal(m_points->PointLaws(), points->PointLaws());
  // So are the boundary values, compared bit for bit as the points are.
  const auto sameValue = [](const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b));
  };
  const auto sameValues = [&](const KnotBoundary& a, const KnotBoundary& b) {
    return sameValue(a.velocity, b.velocity) && sameValue(a.acceleration, b.acceleration);
  };
  const auto sameRowValues = [&](const CamPointList::MasterBoundary& a, const CamPointList::MasterBoundary& b) {
    return a.master == b.master && sameValues(a.boundary, b.boundary);
  };
  const bool valuesChanged = !sameValues(m_points->HeadBoundary(), points->HeadBoundary()) ||
                             !std::ranges::equal(m_points->PointBoundaries(), points->PointBoundaries(), sameRowValues);

  // Rows that stay in place take their new values; the rest come or go after them.
  const int kept = std::min(changedBefore, changedAfter);
  // rowCount() reads m_points, so the swap must stand between the begin and end calls: the view
  // expects the old count at the first and the new count at the second. With one changed row
  // becoming three from row 4 on, kept is 1, rows 5 and 6 are inserted and row 4 is reported as
  // changed.
  if (changedAfter > changedBefore) {
    beginInsertRows({}, first + kept, first + changedAfter - 1);
    m_points = std::move(points);
    m_type = type;
    endInsertRows();
  } else if (changedAfter < changedBefore) {
    beginRemoveRows({}, first + kept, first + changedBefore - 1);
    m_points = std::move(points);
    m_type = type;
    endRemoveRows();
  } else {
    m_points = std::move(points);
    m_type = type;
  }
  if (kept > 0) emit dataChanged(index(first, 0), index(first + kept - 1, ColumnCount - 1));
  // A new type or law can alter the text of rows whose points are equal, the head included, so the
  // whole column is reported.
  if (lawsChanged) emit dataChanged(index(0, LawColumn), index(rowCount() - 1, LawColumn));
  if (valuesChanged) emit dataChanged(index(0, VelocityColumn), index(rowCount() - 1, AccelerationColumn));
}

void PointListModel::SetUnits(const QString& masterUnit, const QString& slaveUnit) {
  if (masterUnit == m_masterUnit && slaveUnit == m_slaveUnit) return;
  m_masterUnit = masterUnit;
  m_slaveUnit = slaveUnit;
  emit headerDataChanged(Qt::Horizontal, VelocityColumn, AccelerationColumn);
}

QString PointListModel::LawText(MotionLaw law, InterpolationType type) {
  if (law == MotionLaw::Interpolated) {
    const InterpolationMethod* method = FindInterpolationMethod(type);
    return method ? CoreText(method->selectorText) : QString();
  }
  const MotionLawInfo* info = FindMotionLaw(law);
  return info ? CoreText(info->selectorText) : QString();
}

int PointListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_points->RowCount());
}

int PointListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant PointListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  if (index.column() == LawColumn) {
    const MotionLaw law = m_points->Law(row);
    switch (role) {
      case Qt::DisplayRole:
      case Qt::ToolTipRole:
        return LawText(law, m_type);
      case Qt::EditRole:
      case LawRole:
        return static_cast<int>(law);
      case Qt::ForegroundRole:
        if (law == MotionLaw::Interpolated) return QColor(Qt::gray);
        return {};
      default:
        return {};
    }
  }
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  if (IsValueColumn(index.column())) {
    const KnotBoundary set = m_points->Boundary(row);
    const std::optional<double>& value = index.column() == VelocityColumn ? set.velocity : set.acceleration;
    // Shortest: a value is typed, and small accelerations would vanish in "%f".
    return value ? QString::fromStdString(FormatShortest(*value)) : QString();
  }
  const CamPointNode node = m_points->Row(row);
  const double value = index.column() == MasterColumn ? node.master : node.slave;
  // The tooltip (shown where the cell cuts its text off) holds every digit.
  return QString::fromStdString(role == Qt::DisplayRole ? FormatFixed6(value) : FormatShortest(value));
}

QVariant PointListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (role == Qt::TextAlignmentRole)
      return int((section == LawColumn ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    if (section == MasterColumn) return tr("Master Position");
    if (section == SlaveColumn) return tr("Slave Position");
    if (section == LawColumn) return tr("Law");
    // A rate needs both units: slave mm and master deg give Velocity (mm/deg), while one empty
    // unit leaves both headers bare.
    const bool units = !m_masterUnit.isEmpty() && !m_slaveUnit.isEmpty();
    if (section == VelocityColumn)
      return units ? tr("Velocity (%1/%2)").arg(m_slaveUnit, m_masterUnit) : tr("Velocity");
    if (section == AccelerationColumn)
      return units ? tr("Acceleration (%1/%2²)").arg(m_slaveUnit, m_masterUnit) : tr("Acceleration");
    return {};
  }
  // Row numbers as Delete counts them: the head is row 0.
  if (role == Qt::DisplayRole) return QString::fromStdString(std::to_string(section));
  return {};
}

// setData() repeats these conditions, so a change here needs the same change there. In row 0 the
// law and the two values can be edited, but not the master and slave.
Qt::ItemFlags PointListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == LawColumn) flags |= Qt::ItemIsEditable;
  if (index.isValid() && index.column() != LawColumn && index.row() > 0) flags |= Qt::ItemIsEditable;  // the head stays
  if (index.isValid() && IsValueColumn(index.column())) flags |= Qt::ItemIsEditable;  // the head's values too
  return flags;
}

// True means that the edit was passed on, not that the list changed: the receiver may still refuse
// the text. No dataChanged is emitted here, since m_points stays the same until the next Show().
bool PointListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (index.isValid() && index.column() != LawColumn && (index.row() > 0 || IsValueColumn(index.column())) &&
      role == Qt::EditRole) {
    emit numberTyped(index.row(), index.column(), value.toString());
    return true;
  }
  if (!index.isValid() || index.column() != LawColumn || (role != Qt::EditRole && role != LawRole)) return false;
  bool ok = false;
  const int law = value.toInt(&ok);
  // The index is checked before the cast, so a text that is no number, -1 or the table's size is
  // turned away without a signal.
  if (!ok || law < 0 || law >= static_cast<int>(std::size(kMotionLaws))) return false;
  emit lawChosen(index.row(), static_cast<MotionLaw>(law));
  return true;
}

}  // namespace orvane
