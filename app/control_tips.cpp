#include "app/control_tips.h"

#include <QLabel>
#include <QTableWidgetItem>
#include <iterator>

#include "app/analysis_panel.h"
#include "app/template_page.h"

namespace orvane {
namespace {

// By the selector's index (the interpolation type).
const char* const kTypeTips[] = {
    "Line: straight chords between the points; the velocity jumps at each point",
    "Spline: Nature: a smooth cubic with no curvature at both ends",
    "Spline: Clamped: a smooth cubic starting and ending at rest (zero velocity)",
    "Spline: Not A Knot: a smooth cubic whose first and last two pieces are one cubic",
    "Spline: Periodic: a smooth cubic whose end joins its start, for a cam that repeats",
    "Spline: Monotone: a cubic that never overshoots its points (continuous velocity only)",
};
static_assert(std::size(kTypeTips) == std::size(kInterpolationMethods));

// By the start of an analysis row's name.
struct RowTip {
  const char* start;
  const char* tip;
};
const RowTip kRowTips[] = {
    {"velocity \u2264", "The drive's velocity limit against the peak per second: ok, exceeded or unbounded; "
                        "click to put the cursor there"},
    {"accel. \u2264", "The drive's acceleration limit against the peak per second: ok, exceeded, or "
                            "unbounded where the velocity jumps; click to put the cursor there"},
    {"jerk \u2264", "The drive's jerk limit against the peak per second: ok, exceeded, or unbounded where "
                    "the acceleration jumps; click to put the cursor there"},
    {"runs ", "The highest master speed at which every limit holds, and the limit that decides it"},
    {"no limit bounds", "No limit is reached at any master speed"},
    {"mean |velocity|", "Mean slave speed over the cycle, per master unit (per second beside it)"},
    {"RMS accel.", "Root mean square of the acceleration over the cycle, per master unit squared (per second beside it)"},
    {"law ", "A segment with a motion law of its own, between the two masters; its peaks follow"},
    {"   |", "Largest magnitude on the law's segment, per master unit (per second beside it); "
            "click to put the cursor there"},
    {"position", "Largest or smallest slave position, at the master shown; click to put the cursor there"},
    {"velocity jumps", "Chords change slope at the points: the acceleration there has no bound"},
    {"knot velocity jump", "Largest step of the velocity at a point inside the range"},
    {"velocity", "Largest or smallest slave velocity per master unit; click to put the cursor there"},
    {"knot accel. jump", "Largest step of the acceleration at a point inside the range"},
    {"acceleration", "Largest or smallest acceleration per master unit squared; click to put the cursor there"},
    {"jerk", "Largest or smallest jerk per master unit cubed; click to put the cursor there"},
    {"seam", "Step where the profile's end meets its start when the cam repeats; 0 is smooth"},
    {"table error", "Largest difference between the cam table (steps between samples) and the curve"},
    {"figures of the Line", "The spline could not be fitted: the figures are those of Line"},
    {"Beyond the range", "Points past the master range: the profile runs backwards in master there"},
    {"overshoot", "The curve leaves the range of its two points between them"},
    {"dwell", "Both points have the same slave but the curve between them is not flat"},
};

}  // namespace

QString LawTip(MotionLaw law) {
  switch (law) {
    case MotionLaw::Interpolated: return QStringLiteral("Follows the interpolation type chosen below the list");
    case MotionLaw::Line: return QStringLiteral("Constant velocity; the velocity jumps at both ends");
    case MotionLaw::Poly5: return QStringLiteral("Fifth-degree polynomial meeting its neighbours' velocity and acceleration");
    case MotionLaw::Cycloid: return QStringLiteral("Cycloid: starts and ends at rest, acceleration zero at both ends");
    case MotionLaw::Harmonic: return QStringLiteral("Simple harmonic: starts and ends at rest, acceleration jumps at the ends");
    case MotionLaw::ModifiedSine: return QStringLiteral("Modified sine: low peak velocity and smooth acceleration, for general cams");
    case MotionLaw::ModifiedTrapezoid: return QStringLiteral("Modified trapezoid: lowest peak acceleration of the smooth laws");
    case MotionLaw::Poly345: return QStringLiteral("3-4-5 polynomial: at rest at both ends, acceleration zero there");
    case MotionLaw::Poly4567: return QStringLiteral("4-5-6-7 polynomial: also the jerk zero at both ends");
  }
  return {};
}

void AddControlTips(TemplatePage& page) {
  page.masterEdit.setToolTip(QStringLiteral("Master position of the point to add, in PPU (pulses per unit of the axis)"));
  page.slaveEdit.setToolTip(QStringLiteral("Slave position of the point to add, in PPU (pulses per unit of the axis)"));
  const QString rangeTip = QStringLiteral("Master length of one cam cycle, in PPU; applied by Set or Enter");
  page.rangeEdit.setProperty("plainToolTip", rangeTip);  // the point editor shows it while the box is applied
  page.rangeEdit.setToolTip(rangeTip);
  page.setButton->setToolTip(QStringLiteral("Apply the master range typed in the box: the profile ends at (range, 0)"));
  page.addPointButton->setToolTip(QStringLiteral("Add the typed point; a point with the same master takes the new slave"));
  page.deleteButton->setToolTip(QStringLiteral("Remove the selected points (the first row, 0, 0, stays)"));
  page.clearAllButton->setToolTip(QStringLiteral("Remove every point but the first row (0, 0)"));
  page.saveButton->setToolTip(QStringLiteral("Save the cam table and its points as a pair of files"));
  page.loadButton->setToolTip(QStringLiteral("Load points from a file"));
  page.machineButton->setToolTip(
      QStringLiteral("Master speed, unit labels and the drive's limits: values per second and pass/fail checks"));
  page.pointList.setToolTip(QStringLiteral("The cam points; double-click or F2 edits a cell, Ctrl+C and Ctrl+V copy and paste"));
  page.interpolationCombo.setToolTip(QStringLiteral("How the curve runs between the points"));
  for (int i = 0; i < page.interpolationCombo.count() && i < static_cast<int>(std::size(kTypeTips)); ++i)
    page.interpolationCombo.setItemData(i, QString::fromLatin1(kTypeTips[i]), Qt::ToolTipRole);
  page.lowerGraphCombo->setToolTip(QStringLiteral("What the lower graph shows: velocity, acceleration or jerk"));
  page.positionGraph.setToolTip(QString());  // the readout below says what is under the mouse
  page.analysisPanel->setToolTip(QStringLiteral("Figures of the motion; a row naming a master puts the cursor there"));
}

void ExplainAnalysisRows(AnalysisPanel& panel) {
  for (int row = 0; row < panel.rowCount(); ++row) {
    QTableWidgetItem* name = panel.item(row, 0);
    if (name == nullptr) continue;
    for (const RowTip& tip : kRowTips) {
      if (!name->text().startsWith(QString::fromUtf8(tip.start))) continue;
      for (int column = 0; column < panel.columnCount(); ++column) {
        QTableWidgetItem* item = panel.item(row, column);
        // A cut physical figure keeps its whole text as its tooltip.
        if (item && !(column == 3 && !item->toolTip().isEmpty())) item->setToolTip(QString::fromLatin1(tip.tip));
      }
      break;
    }
  }
}

}  // namespace orvane
