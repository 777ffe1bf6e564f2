// TemplatePage: the main window's template as a widget. It creates every
// control at its place in dialog units (the template's controls in the
// template's order, which is also the tab order, then the additions around
// them) and moves them by the layout table when the page grows; it holds no
// profile and reacts to nothing but its own size. The views wire the controls
// to the document.
//
// The page's minimum and initial size is the template's size in this font.
// Enter on a focused push button presses it.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <vector>

#include "app/analysis_panel.h"
#include "app/cursor_overlay.h"
#include "app/dialog_units.h"
#include "app/window_layout.h"
#include "graph/velora_ctrl.h"

class QLabel;

namespace orvane {

class TemplatePage : public QWidget {
  Q_OBJECT

 public:
  explicit TemplatePage(QWidget* parent = nullptr);

  // The template's size in pixels for this font, and so the page's minimum size.
  QSize TemplateSize() const { return m_templateSize; }
  const DialogBaseUnits& BaseUnits() const { return m_base; }

  // The template's controls.
  CVeloraCtrl positionGraph;
  CVeloraCtrl velocityGraph;
  QTableView pointList;
  QLineEdit masterEdit;
  QLineEdit slaveEdit;
  QLineEdit rangeEdit;
  QComboBox interpolationCombo;
  QPushButton* deleteButton = nullptr;
  QPushButton* clearAllButton = nullptr;
  QPushButton* addPointButton = nullptr;
  QPushButton* setButton = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* loadButton = nullptr;
  QPushButton* machineButton = nullptr;  // not in the template: the free room left of Clear All
  QLabel* lowerGraphTitle = nullptr;
  QLabel* lowerAxisUnit = nullptr;  // not in the template: beside the lower graph's axis with a master speed
  QLabel* masterAxisTitle = nullptr;  // "Master", below the upper graph's right end

  // Around them.
  QComboBox* lowerGraphCombo = nullptr;
  QLabel* fallbackNotice = nullptr;
  QLabel* readout = nullptr;
  QLabel* statusLine = nullptr;
  AnalysisPanel* analysisPanel = nullptr;
  CursorOverlay* cursorOverlay = nullptr;

  // Widens `widget`'s row to its size hint (a text wider in this font than
  // in the template's keeps its ends).
  void WidenToContents(QWidget* widget);

  // The lower graph's title: `quantity`, and with a master speed its `unit`
  // too ("Acceleration (mm/s²)"), which then also stands beside the graph's
  // axis. The title's row is as wide as the widest of `choices` (the titles
  // of every curve, so that the selector beside it stays put when the curve
  // changes) as far as the graph's width leaves room for the selector; a
  // title that does not fit is cut in its unit and whole in its tooltip.
  // Without a unit, title and selector stand where the template has them.
  void ShowLowerGraphTitle(const QString& quantity, const QString& unit, const QStringList& choices);

  // The master axis's title: "Master" where the template has it, or with a
  // master unit label "Master (deg)", ending no further right than the upper
  // graph and growing leftwards as far as the graph's middle; a title that
  // does not fit is cut in its unit and whole in its tooltip.
  void ShowMasterAxisTitle(const QString& unit);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One row of the layout table.
  struct Placement {
    QWidget* widget;
    QRect atTemplateSize;  // pixels
    Follow follow;
  };

  void CreateControls();
  void Place(QWidget* widget, const QRect& dialogUnits, const Follow& follow);
  QLabel* AddStatic(const QString& text, const QRect& dialogUnits, const Follow& follow,
                    bool wordWrap = false, QWidget* buddy = nullptr);
  // Moves a widened label left until it clears the control right of it.
  void KeepLeftOf(QWidget* label, const QWidget* control);
  QPushButton* AddButton(const char* id, const QString& text, const QRect& dialogUnits,
                         const Follow& follow);
  Placement& PlacementOf(const QWidget* widget);
  void SetRow(Placement& p, const QRect& atTemplateSize);

  DialogBaseUnits m_base;
  QSize m_templateSize;
  QRect m_lowerTitleRow;  // at the template size, for the plain names
  QRect m_masterTitleRow;  // at the template size, for the plain name
  std::vector<Placement> m_placements;
};

}  // namespace orvane
