// PointEditor: the view that edits the points, the master range and the
// interpolation type: the point list (with its Law column), the two position
// boxes, the range box, Add Point, Delete, Clear All, Set and the type
// selector. Each button, Enter in a box, the Delete key in the list, a new
// selector entry and a new law is one document edit; the view redraws the
// list, the selector and the range box when the document recomputes.
//
// Typed numbers must be one finite number in C form; anything else is refused
// with a message and changes nothing. A range typed but not yet applied is
// marked. The selector lists kInterpolationMethods in its order, the Law
// editor kMotionLaws in its order.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "app/cam_document.h"
#include "app/point_list_model.h"

class QLineEdit;

namespace orvane {

class TemplatePage;
class UserPrompts;

class PointEditor : public QObject {
  Q_OBJECT

 public:
  PointEditor(CamDocument& document, TemplatePage& page, UserPrompts& prompts);

  // The row Delete acts on: the lowest selected row, kept through refills.
  double SelectedRow() const { return m_selectedRow; }
  void SetSelectedRow(double row) { m_selectedRow = row; }
  void SelectRow(int row);
  PointListModel& Model() { return m_model; }

  // A document edit that takes the range box's text along (undo shows it
  // again); false, after telling the user (naming `subject`, or else the
  // step), when memory runs out.
  bool Edit(const QString& stepName, const std::function<void(DocumentState&)>& change,
            const QString& subject = {});

 public slots:
  void AddPoint();
  void ClearAll();
  void DeleteSelected();
  void SetRange();
  void ChooseType(int index);
  void ChooseLaw(int row, MotionLaw law);

 private:
  void ShowDocument();
  void ShowType(InterpolationType type);
  void MarkUnappliedRange();
  void OnSelectionChanged();
  // Reads one finite number from `edit`, or tells the user why not and returns false.
  bool ReadNumber(const QLineEdit& edit, const QString& boxName, double& value);
  bool eventFilter(QObject* watched, QEvent* event) override;

  CamDocument& m_document;
  TemplatePage& m_page;
  UserPrompts& m_prompts;
  PointListModel m_model;
  double m_selectedRow = 1.0;
  QString m_rangeTextBefore;  // the range box's text before a change, given back when it is refused
};

}  // namespace orvane
