#include "app/point_list_model.h"

#include <QColor>
#include <iterator>

#include "app/number_text.h"

namespace orvane {
namespace {

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

PointListModel::PointListModel(QObject* parent)
    : QAbstractTableModel(parent), m_points(std::make_shared<const CamPointList>()) {}

void PointListModel::Show(std::shared_ptr<const CamPointList> points, InterpolationType type) {
  beginResetModel();
  m_points = std::move(points);
  m_type = type;
  endResetModel();
}

QString PointListModel::LawText(MotionLaw law, InterpolationType type) {
  if (law == MotionLaw::Interpolated) {
    const InterpolationMethod* method = FindInterpolationMethod(type);
    return method ? FromView(method->selectorText) : QString();
  }
  const MotionLawInfo* info = FindMotionLaw(law);
  return info ? FromView(info->selectorText) : QString();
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
    if (section == MasterColumn) return QStringLiteral("Master Position");
    if (section == SlaveColumn) return QStringLiteral("Slave Position");
    if (section == LawColumn) return QStringLiteral("Law");
    return {};
  }
  // Row numbers as Delete counts them: the head is row 0.
  if (role == Qt::DisplayRole) return QString::fromStdString(std::to_string(section));
  return {};
}

Qt::ItemFlags PointListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == LawColumn) flags |= Qt::ItemIsEditable;
  return flags;
}

bool PointListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != LawColumn || (role != Qt::EditRole && role != LawRole)) return false;
  bool ok = false;
  const int law = value.toInt(&ok);
  if (!ok || law < 0 || law >= static_cast<int>(std::size(kMotionLaws))) return false;
  emit lawChosen(index.row(), static_cast<MotionLaw>(law));
  return true;
}

}  // namespace orvane
