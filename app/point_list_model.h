// The point list as the window's table shows it: row k is row k of the list
// (row 0 the head), column 0 the master, column 1 the slave, both as "%f"
// (their tooltips hold the shortest text that reads back to the same number),
// column 2 the law of the segment starting at the row: the law table's
// selector text, or for "interpolated" the interpolation type's name in grey,
// columns 3 and 4 the velocity and acceleration set at the row's knot in their
// shortest text (blank: automatic). Their headers name the units per master
// unit when both axes' units are set.
//
// Texts are made only for the rows the view asks about, so a list of 10^5
// points costs nothing until it is scrolled. The model shares the list it
// shows and holds no copy: Show() tells the view which rows came, went or
// changed (the rows between the longest common start and end), so that a
// view repaints only those.
//
// The Law cell is editable: setData with a law's index (LawRole or EditRole)
// does not change the list but emits lawChosen, so that the document can take
// the change as one undo step. So are the number cells behind the head:
// setData with text emits numberTyped for the document to read and apply,
// and so are the Velocity and Acceleration cells of every row, head included.
#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "cam/cam_point_list.h"
#include "interp/segments.h"

namespace orvane {

class PointListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column {
    MasterColumn = 0,
    SlaveColumn = 1,
    LawColumn = 2,
    VelocityColumn = 3,
    AccelerationColumn = 4,
    ColumnCount = 5
  };
  // The law of a Law cell as its index in kMotionLaws.
  static constexpr int LawRole = Qt::UserRole + 1;

  explicit PointListModel(QObject* parent = nullptr);

  void Show(std::shared_ptr<const CamPointList> points, InterpolationType type);
  InterpolationType Type() const { return m_type; }
  // The axes' units the value headers name (either empty: none).
  void SetUnits(const QString& masterUnit, const QString& slaveUnit);
  // Whether `column` holds a boundary value.
  static bool IsValueColumn(int column) { return column == VelocityColumn || column == AccelerationColumn; }

  // The text a law shows under `type`: its selector text, or for
  // Interpolated the type's name.
  static QString LawText(MotionLaw law, InterpolationType type);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  void lawChosen(int row, MotionLaw law);
  void numberTyped(int row, int column, const QString& text);

 private:
  std::shared_ptr<const CamPointList> m_points;
  InterpolationType m_type = InterpolationType::Line;
  QString m_masterUnit, m_slaveUnit;
};

}  // namespace orvane
