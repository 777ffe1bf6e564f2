#include "app/control_tips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTableWidgetItem>
#include <iterator>
#include <utility>
#include <vector>

#include "app/analysis_panel.h"
#include "app/template_page.h"

namespace orvane {
namespace {

// The context of this file's texts for the translation.
struct ControlTips {
  Q_DECLARE_TR_FUNCTIONS(orvane::ControlTips)
};

// By the selector's index (the interpolation type).
const char* const kTypeTips[] = {
    QT_TRANSLATE_NOOP("orvane::ControlTips", "Line: straight chords between the points; the velocity jumps at each point"),
    QT_TRANSLATE_NOOP("orvane::ControlTips", "Spline: Nature: a smooth cubic with no curvature at both ends"),
    QT_TRANSLATE_NOOP("orvane::ControlTips", "Spline: Clamped: a smooth cubic starting and ending at rest (zero velocity)"),
    QT_TRANSLATE_NOOP("orvane::ControlTips", "Spline: Not A Knot: a smooth cubic whose first and last two pieces are one cubic"),
    QT_TRANSLATE_NOOP("orvane::ControlTips", "Spline: Periodic: a smooth cubic whose end joins its start, for a cam that repeats"),
    QT_TRANSLATE_NOOP("orvane::ControlTips", "Spline: Monotone: a cubic that never overshoots its points (continuous velocity only)"),
};
static_assert(std::size(kTypeTips) == std::size(kInterpolationMethods));

// By the start of an analysis row's name.
struct RowTip {
  const char* start;
  const char* tip;
};
const RowTip kRowTips[] = {
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "velocity ≤"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "The drive's velocity limit against the peak per second: ok, exceeded or unbounded; "
                        "click to put the cursor there")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "accel. ≤"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "The drive's acceleration limit against the peak per second: ok, exceeded, or "
                            "unbounded where the velocity jumps; click to put the cursor there")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "jerk ≤"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "The drive's jerk limit against the peak per second: ok, exceeded, or unbounded where "
                    "the acceleration jumps; click to put the cursor there")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "runs "),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "The highest master speed at which every limit holds, and the limit that decides it")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "no limit bounds"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "No limit is reached at any master speed")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "mean |velocity|"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "Mean slave speed over the cycle, per master unit (per second beside it)")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "RMS accel."),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "Root mean square of the acceleration over the cycle, per master unit squared (per second beside it)")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "law "),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "A segment with a motion law of its own, between the two masters; its peaks follow")},
    {"   |",
     QT_TRANSLATE_NOOP("orvane::ControlTips", "Largest magnitude on the law's segment, per master unit (per second beside it); "
            "click to put the cursor there")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "position"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "Largest or smallest slave position, at the master shown; click to put the cursor there")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "velocity jumps"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "Chords change slope at the points: the acceleration there has no bound")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "knot velocity jump"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "Largest step of the velocity at a point inside the range")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "velocity"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "Largest or smallest slave velocity per master unit; click to put the cursor there")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "knot accel. jump"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "Largest step of the acceleration at a point inside the range")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "acceleration"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "Largest or smallest acceleration per master unit squared; click to put the cursor there")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "jerk"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "Largest or smallest jerk per master unit cubed; click to put the cursor there")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "seam"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "Step where the profile's end meets its start when the cam repeats; 0 is smooth")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "table error as written"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "Largest difference between the curve and the cam table Save writes (1000 "
                        "entries, six decimals) as a drive runs it, straight between entries")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "table error"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "Largest difference between the cam table (steps between samples) and the curve")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "figures of the Line"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "The spline could not be fitted: the figures are those of Line")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "Beyond the range"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "Points past the master range: the profile runs backwards in master there")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "overshoot"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "The curve leaves the range of its two points between them")},
    {QT_TRANSLATE_NOOP("orvane::AnalysisPanel", "dwell"),
     QT_TRANSLATE_NOOP("orvane::ControlTips", "Both points have the same slave but the curve between them is not flat")},
};

}  // namespace

QString LawTip(MotionLaw law) {
  switch (law) {
    case MotionLaw::Interpolated: return ControlTips::tr("Follows the interpolation type chosen below the list");
    case MotionLaw::Line: return ControlTips::tr("Constant velocity; the velocity jumps at both ends");
    case MotionLaw::Poly5: return ControlTips::tr("Fifth-degree polynomial meeting its neighbours' velocity and acceleration");
    case MotionLaw::Cycloid: return ControlTips::tr("Cycloid: starts and ends at rest, acceleration zero at both ends");
    case MotionLaw::Harmonic: return ControlTips::tr("Simple harmonic: starts and ends at rest, acceleration jumps at the ends");
    case MotionLaw::ModifiedSine: return ControlTips::tr("Modified sine: low peak velocity and smooth acceleration, for general cams");
    case MotionLaw::ModifiedTrapezoid: return ControlTips::tr("Modified trapezoid: lowest peak acceleration of the smooth laws");
    case MotionLaw::Poly345: return ControlTips::tr("3-4-5 polynomial: at rest at both ends, acceleration zero there");
    case MotionLaw::Poly4567: return ControlTips::tr("4-5-6-7 polynomial: also the jerk zero at both ends");
    case MotionLaw::Poly7: return ControlTips::tr("Seventh-degree polynomial meeting its neighbours' velocity, acceleration and jerk");
  }
  return {};
}

void AddControlTips(TemplatePage& page) {
  page.masterEdit.setToolTip(ControlTips::tr("Master position of the point to add, in PPU (pulses per unit of the axis)"));
  page.slaveEdit.setToolTip(ControlTips::tr("Slave position of the point to add, in PPU (pulses per unit of the axis)"));
  const QString rangeTip = ControlTips::tr("Master length of one cam cycle, in PPU; applied by Set or Enter");
  page.rangeEdit.setProperty("plainToolTip", rangeTip);  // the point editor shows it while the box is applied
  page.rangeEdit.setToolTip(rangeTip);
  page.setButton->setToolTip(ControlTips::tr("Apply the master range typed in the box: the profile ends at (range, 0)"));
  page.addPointButton->setToolTip(ControlTips::tr("Add the typed point; a point with the same master takes the new slave"));
  page.deleteButton->setToolTip(ControlTips::tr("Remove the selected points (the first row, 0, 0, stays)"));
  page.clearAllButton->setToolTip(ControlTips::tr("Remove every point but the first row (0, 0)"));
  page.saveButton->setToolTip(ControlTips::tr("Save the cam table and its points as a pair of files"));
  page.loadButton->setToolTip(ControlTips::tr("Load points from a file"));
  page.machineButton->setToolTip(
      ControlTips::tr("Master speed, unit labels and the drive's limits: values per second and pass/fail checks"));
  page.pointList.setToolTip(ControlTips::tr("The cam points; double-click or F2 edits a cell, Ctrl+C and Ctrl+V copy and paste"));
  page.interpolationCombo.setToolTip(ControlTips::tr("How the curve runs between the points"));
  for (int i = 0; i < page.interpolationCombo.count() && i < static_cast<int>(std::size(kTypeTips)); ++i)
    page.interpolationCombo.setItemData(i, QCoreApplication::translate("orvane::ControlTips", kTypeTips[i]),
                                        Qt::ToolTipRole);
  page.lowerGraphCombo->setToolTip(ControlTips::tr("What the lower graph shows: velocity, acceleration or jerk"));
  page.positionGraph.setToolTip(QString());  // the readout below says what is under the mouse
  page.analysisPanel->setToolTip(ControlTips::tr("Figures of the motion; a row naming a master puts the cursor there"));
}

void ExplainAnalysisRows(AnalysisPanel& panel) {
  // Made once per language: the panel is explained again after every change.
  static QString madeFor;
  static std::vector<std::pair<QString, QString>> tips;
  const QString language = QCoreApplication::translate("orvane::AnalysisPanel", kRowTips[0].start);
  if (tips.empty() || language != madeFor) {
    tips.clear();
    for (const RowTip& tip : kRowTips)
      tips.emplace_back(QCoreApplication::translate("orvane::AnalysisPanel", tip.start),
                        QCoreApplication::translate("orvane::ControlTips", tip.tip));
    madeFor = language;
  }
  for (int row = 0; row < panel.rowCount(); ++row) {
    QTableWidgetItem* name = panel.item(row, 0);
    if (name == nullptr) continue;
    const QString text = name->text();
    for (const auto& [start, tip] : tips) {
      if (!text.startsWith(start)) continue;
      for (int column = 0; column < panel.columnCount(); ++column) {
        QTableWidgetItem* item = panel.item(row, column);
        // A cut physical figure keeps its whole text as its tooltip.
        if (item && !(column == 3 && !item->toolTip().isEmpty())) item->setToolTip(tip);
      }
      break;
    }
  }
}

}  // namespace orvane
