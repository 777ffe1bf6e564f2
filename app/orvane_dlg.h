// COrvaneDlg: the program's one window. Cam points are entered, deleted and
// cleared, the master range and the interpolation type are set, files are saved
// and loaded; every change goes through Recompute, which rebuilds the list, both
// graphs and the cam table from scratch.
//
// Enter in a position box adds the point, Enter in the master range box sets
// the range; neither Enter nor Esc closes the window, only its close box does.
// Typed numbers must be one finite number in C form; anything else is refused
// with a message and changes nothing. Dialogs and messages go through
// UserPrompts, so tests can answer them.
//
// Every change of the profile (Add Point, Delete, Clear All, Set, a change of
// the interpolation type, Load) is one undo step: undo and redo bring back the
// list, the master range, the type and the range box's text of that state and
// run Recompute once. A command that changes nothing adds no step. A change,
// undo or redo that cannot get the memory for it is refused with a message:
// the profile, the undo steps, the list and the graphs stay as they were.
//
// Around the template's controls: the analysis panel below Load (the core's
// motion analysis of the profile on show), a selector of what the lower graph
// plots, and a cursor readout below the graphs that follows the mouse over
// either graph, with a thin line through both at that master. The graph
// controls themselves do not react to the mouse: the window watches them.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <memory>
#include <vector>

#include "app/analysis_panel.h"
#include "app/cursor_overlay.h"
#include "app/dialog_units.h"
#include "app/point_list_model.h"
#include "app/user_prompts.h"
#include "app/window_layout.h"
#include "cam/cam_files.h"
#include "cam/cam_point_list.h"
#include "cam/cam_table.h"
#include "cam/motion_analysis.h"
#include "graph/velora_ctrl.h"

class QAction;
class QLabel;
class QMenu;

namespace orvane {

class COrvaneDlg : public QDialog {
  Q_OBJECT

 public:
  // Without `prompts` the platform's dialogs and message boxes are used.
  explicit COrvaneDlg(std::unique_ptr<UserPrompts> prompts = nullptr, QWidget* parent = nullptr);
  ~COrvaneDlg() override;

  void Recompute();

  // Read access for tests and benchmarks.
  double MasterRange() const { return m_masterRange; }
  double SelectedRow() const { return m_selectedRow; }
  const CamPointList& Points() const { return m_points; }
  const std::array<double, kCamTableSize>& CamTable() const { return m_camTable; }
  const CVeloraCtrl& PositionGraph() const { return m_positionGraph; }
  const CVeloraCtrl& VelocityGraph() const { return m_velocityGraph; }
  // The client size of the template, and so the window's minimum size.
  QSize TemplateSize() const { return m_templateSize; }

  const QUndoStack& UndoStack() const { return m_undoStack; }
  const MotionAnalysis& Analysis() const { return *m_analysis; }
  const CursorOverlay& Overlay() const { return *m_cursorOverlay; }

  // What the lower graph plots: a view setting, not part of the profile.
  enum class LowerCurve { Velocity = 0, Acceleration = 1, Jerk = 2 };
  LowerCurve LowerGraphCurve() const;

  // The background's context menu: Undo, Redo, a separator, then the About entry.
  QMenu* CreateContextMenu(QWidget* parent);

  // What the profile consists of; one undo step goes from one to another.
  struct ProfileState {
    CamPointList points;
    double masterRange = 1.0;
    int type = 0;       // selector index
    QString rangeText;  // the range box's text when the state was entered
  };

 public slots:
  void OnBnClickedAddPoint();
  void OnBnClickedClearAll();
  void OnBnClickedDelete();
  void OnLvnItemchangedPointList();
  void OnBnClickedSet();
  void OnCbnSelchangeInterpolationType();
  void OnBnClickedSave();
  void OnBnClickedLoad();
  void ShowAboutBox();
  void Undo();
  void Redo();
  // Shows the readout for `master` and the cursor line through both graphs.
  void ShowCursorAt(double master);
  void HideCursor();
  void OnLowerGraphChosen();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
#ifdef Q_OS_WIN
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#else
  void contextMenuEvent(QContextMenuEvent* event) override;
#endif

 private:
  // One row of the layout table.
  struct Placement {
    QWidget* widget;
    QRect atTemplateSize;  // pixels
    Follow follow;
  };
  class ProfileCommand;
  friend class ProfileCommand;

  void CreateControls();
  void OnInitDialog();
  void Place(QWidget* widget, const QRect& dialogUnits, const Follow& follow);
  QLabel* AddStatic(const QString& text, const QRect& dialogUnits, const Follow& follow,
                    bool wordWrap = false);
  void WidenToContents(QWidget* widget);
  // Moves a widened label left until it clears the control right of it.
  void KeepLeftOf(QWidget* label, const QWidget* control);
  QPushButton* AddButton(const char* id, const QString& text, const QRect& dialogUnits,
                         const Follow& follow);
  Placement& PlacementOf(const QWidget* widget);

  ProfileState CurrentState() const;
  // Makes what `change` makes of the current state the profile, as one undo
  // step, or only recomputes when that equals the state in use. When memory
  // runs out on the way, the window keeps its profile, tells the user (naming
  // `subject`, or else the step) and returns false.
  bool ApplyChange(const QString& stepName, const std::function<void(ProfileState&)>& change,
                   const QString& subject = {});
  // Puts a recorded state into the window and recomputes once; false, with
  // the window as it was, when memory runs out.
  bool Restore(const std::shared_ptr<const ProfileState>& state);
  // Recompute, or false with no result to read when memory runs out.
  bool TryRecompute();
  // Undo (the step at `index` backwards) or Redo (forwards): the window first,
  // then the stack, so that a step that cannot be shown moves nothing.
  void StepTo(int index, bool redo);
  void ShowType(int type);
  void ReportOutOfMemory(const QString& subject);
  void MarkUnappliedRange();
  void PlotLowerGraph();
  // Both plot areas start at one column, so a master stands at the same x in both.
  void AlignPlotAreas();
  // The master under `pos` (graph widget coordinates), or NaN off the plot area.
  double MasterAt(const CVeloraCtrl& graph, QPoint pos) const;
  // The cam point whose diamond lies within a few pixels of `pos`: its index in
  // element 0 (the list's rows, then the end point), or -1.
  long long PointNear(QPoint pos) const;
  // `column`: the client column of the mouse, where the line goes; without it
  // the line stands at the master's own column.
  void ShowReadout(double master, long long point, std::optional<int> column);
  void ShowFileInTitle(const QString& path);
  void ShowStatus(const QString& text);
  // The question before Save replaces existing files; true to go on.
  bool ConfirmReplacing(const QString& camTablePath);
  // Reads one finite number from `edit`, or tells the user why not and returns false.
  bool ReadNumber(const QLineEdit& edit, const QString& boxName, double& value);
  void ReportFileError(const FileError& error, const QString& path);

  QIcon m_hIcon;
  CVeloraCtrl m_positionGraph;
  CVeloraCtrl m_velocityGraph;
  double m_masterMin = 0.0;
  double m_masterRange = 1.0;
  QTableView m_pointList;
  QLineEdit m_masterEdit;
  QLineEdit m_slaveEdit;
  double m_selectedRow = 1.0;
  CamPointList m_points;
  QLineEdit m_rangeEdit;
  QComboBox m_interpolationCombo;
  std::array<double, kCamTableSize> m_camTable{};

  PointListModel m_pointModel{m_points};
  CamTableComputer m_computer;
  std::unique_ptr<UserPrompts> m_prompts;
  QLabel* m_fallbackNotice = nullptr;
  QLabel* m_statusLine = nullptr;
  QLabel* m_interpolationLabel = nullptr;
  QLabel* m_lowerGraphTitle = nullptr;
  QComboBox* m_lowerGraphCombo = nullptr;
  QLabel* m_readout = nullptr;
  AnalysisPanel* m_analysisPanel = nullptr;
  CursorOverlay* m_cursorOverlay = nullptr;
  MotionAnalyzer m_analyzer;
  const CamTableResult* m_result = nullptr;     // the computer's, until the next Recompute; null
                                                // while a computation that ran out left none
  const MotionAnalysis* m_analysis = nullptr;   // the analyzer's, likewise
  double m_cursorMaster = std::numeric_limits<double>::quiet_NaN();  // NaN while no cursor is shown
  long long m_cursorPoint = -1;
  QUndoStack m_undoStack;
  QAction* m_undoAction = nullptr;
  QAction* m_redoAction = nullptr;
  std::shared_ptr<const ProfileState> m_state;  // the state in use
  QString m_lastSavePath;
  DialogBaseUnits m_base;
  QSize m_templateSize;
  std::vector<Placement> m_placements;
};

}  // namespace orvane
