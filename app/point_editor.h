// PointEditor: the view that edits the points, the master range and the
// interpolation type: the point list (with its Law column), the two position
// boxes, the range box, Add Point, Delete, Clear All, Set and the type
// selector. Each button, Enter in a box, the Delete key in the list, a new
// selector entry and a new law is one document edit; the view redraws the
// list, the selector and the range box when the document recomputes.
//
// Selecting a row fills the two boxes with its point; after Add Point the
// master box has the focus with its text selected. Delete with several rows
// selected removes all of them (never the head) as one step. Ctrl+Z and the
// redo keys in a box undo its typing only while it holds unapplied text.
// Master and slave cells behind the head are edited in place (double-click or
// F2); a master equal to another point's replaces that point's slave, and the
// status line says so. The Velocity and Acceleration cells of every row are
// edited the same way: a number sets the value, an empty cell makes it
// automatic again, and a value the laws cannot take is refused in the status
// line. Copy leaves the values out (the clipboard text stays as it was). Ctrl+C and Ctrl+V in the list copy and paste points
// as text (points_clipboard.h), with their laws; a paste that does not read
// changes nothing.
//
// Typed numbers must be one finite number in C form; anything else is refused
// with a message and changes nothing. A range typed but not yet applied is
// marked, and stays through every other edit (a drag included) until it is
// applied or the document is opened anew. The selector lists kInterpolationMethods in its order, the Law
// editor kMotionLaws in its order.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>

#include "app/cam_document.h"
#include "app/point_list_model.h"

class QLineEdit;

namespace orvane {

class PointListDelegate;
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

  // Hands the edit to the document; false, after telling the user (naming
  // `subject`, or else `stepName`), when it is refused or memory runs out.
  bool Apply(std::string_view stepName, const CamDocument::EditFunction& edit, const QString& subject = {});
  // The same, with a refusal told in the status line (a value typed into a
  // cell or dragged on the graph: no dialog in the middle of the work).
  bool ApplyQuietly(std::string_view stepName, const CamDocument::EditFunction& edit);
  // The range box shows the range in use, dropping unapplied text and the
  // spellings of earlier ranges (Open).
  void ShowRangeInUse();

 public slots:
  void AddPoint();
  void ClearAll();
  void DeleteSelected();
  void SetRange();
  void ChooseType(int index);
  void ChooseLaw(int row, MotionLaw law);
  // A number typed into a cell of `row` (master, slave, velocity or
  // acceleration column), as one step; an empty value cell clears its value.
  void EditCell(int row, int column, const QString& text);
  // The selected rows to the clipboard as text; points from it, as one step.
  void CopySelected();
  void Paste();

 private:
  void ShowDocument();
  bool Apply(std::string_view stepName, const CamDocument::EditFunction& edit, const QString& subject,
             bool refusalInStatusLine);
  void EditValueCell(int row, int column, const QString& text);
  // The value columns wide enough for their headers, each time these change.
  void FitValueColumns();
  // The laws a pasted text named, on the points of their masters.
  static void SetPastedLaws(CamPointList& points, std::span<const CamPointList::MasterLaw> laws);
  // The range in use, as it was typed when it was set.
  void ShowRange();
  void ShowType(InterpolationType type);
  void MarkUnappliedRange();
  void OnSelectionChanged();
  // Ctrl+Z and the redo keys in the boxes: the box's own only for unapplied text.
  void WatchUndoKeys();
  void MarkBoxesApplied();
  // The two boxes show the point of `row`.
  void FillBoxes(int row);
  // Reads one finite number from `edit`, or tells the user why not and returns false.
  bool ReadNumber(const QLineEdit& edit, const QString& boxName, double& value);
  bool ReadNumber(const QString& text, const QString& boxName, double& value);
  bool eventFilter(QObject* watched, QEvent* event) override;

  CamDocument& m_document;
  TemplatePage& m_page;
  UserPrompts& m_prompts;
  PointListModel m_model;
  PointListDelegate* m_delegate = nullptr;  // the list's
  double m_selectedRow = 1.0;
  std::unordered_map<std::uint64_t, QString> m_rangeSpellings;  // a range's bits: the text it was set with
  QString m_rangeTextBefore;
  int m_headerMargins = 0;              // around a header's text
  std::array<QString, 2> m_fittedHeaders;  // the value headers their columns were last fitted to  // the range box's text before a change, given back when it is refused
};

}  // namespace orvane
