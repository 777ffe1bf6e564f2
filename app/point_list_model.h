// The point list as the window's table shows it: row k is row k of the list
// (row 0 the head), column 0 the master, column 1 the slave, both as "%f";
// their tooltips hold the shortest text that reads back to the same number.
//
// Texts are made only for the rows the view asks about, so a list of 10^5
// points costs nothing until it is scrolled. The model holds no copy: after the
// list changes, Reset() tells the view to start over.
#pragma once

#include <QAbstractTableModel>

#include "cam/cam_point_list.h"

namespace orvane {

class PointListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // `points` must outlive the model.
  explicit PointListModel(const CamPointList& points, QObject* parent = nullptr);

  void Reset();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  const CamPointList& m_points;
};

}  // namespace orvane
