#include "app/point_list_model.h"

#include "app/number_text.h"

namespace orvane {

PointListModel::PointListModel(const CamPointList& points, QObject* parent)
    : QAbstractTableModel(parent), m_points(points) {}

void PointListModel::Reset() {
  beginResetModel();
  endResetModel();
}

int PointListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_points.RowCount());
}

int PointListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant PointListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  const CamPointNode node = m_points.Row(static_cast<std::size_t>(index.row()));
  const double value = index.column() == 0 ? node.master : node.slave;
  // The tooltip (shown where the cell cuts its text off) holds every digit.
  return QString::fromStdString(role == Qt::DisplayRole ? FormatFixed6(value) : FormatShortest(value));
}

QVariant PointListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    if (section == 0) return QStringLiteral("Master Position");
    if (section == 1) return QStringLiteral("Slave Position");
    return {};
  }
  // Row numbers as Delete counts them: the head is row 0.
  if (role == Qt::DisplayRole) return QString::fromStdString(std::to_string(section));
  return {};
}

}  // namespace orvane
