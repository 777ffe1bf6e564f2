// The window's read-only panel of the motion analysis. It shows what the core
// computed and computes nothing. The rows that decide whether a design runs
// come first, so that they are seen without scrolling: the highest speed at
// the limits and their verdicts, the table error, the error of the table as
// Save writes it, the seam and the jumps at knots; then the extremes, the cycle's mean |velocity| and RMS acceleration,
// each segment with a motion law of its own and its peaks, and the warnings.
//
// Numbers read as C's "%.6g", whatever the locale, in a fixed-pitch font so
// that the columns align; names in the dialog's font. A row that names a
// master emits masterChosen when it is clicked. The names keep their whole
// width; with a master speed the physical column takes what is left, and a
// figure too wide for one line there stands above its unit (the row two
// lines tall, the tooltip holding it on one line); where even that leaves too
// little room (long names in a language, a long unit), the names wrap at
// their spaces; so that the panel does not scroll sideways. A note (AddNote)
// spans the columns right of its name and wraps. At most fifty law segments and fifty warnings are listed, the rest
// counted.
//
// The error of the table as written costs more than an edit's whole
// computation at 10^5 points, and the cycle's characteristics a good part of
// it, so an edit does not wait for them: their rows read "…" until no edit
// has come for kLateDelayMs (a drag's steps come faster), then show the
// figures of the last.
#pragma once

#include <QTableWidget>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "app/physical_scale.h"
#include "cam/profile_result.h"

namespace orvane {

// "%.6g" of `value`, locale-free; "-0" reads "0".
std::string FormatFigure(double value);

class AnalysisPanel : public QTableWidget {
  Q_OBJECT

 public:
  explicit AnalysisPanel(QWidget* parent = nullptr);

  // `lineProfile`: the figures describe chords (the type Line, or Line used in
  // place of a spline), whose acceleration and jerk are not listed once the
  // acceleration is unbounded. The first derivative without a bound (see
  // ProfileResult::FirstUnbounded) gets a warning row before its extremes,
  // naming what jumps and whether at the seam or at knots.
  // With limits the machine's highest speed comes first ("runs up to 124.79
  // cycles/min (jerk)"), then the result's limit checks (with a master speed), one row each
  // named by its limit ("velocity ≤ 500", "accel. ≤ 1000"), its verdict in the value
  // column, "ok" (green), "exceeded" or "unbounded" (red) with the limit's use
  // in percent ("ok 88.9%"), its master, and its peak per second in the
  // physical column. After the extremes, the cycle's mean |velocity| and RMS
  // acceleration.
  // `physical`: with a master speed, a column "per second" beside the
  // velocity, acceleration and jerk rows gives their physical values.
  // `result` must stay valid until the next Show() (the document's results
  // do: each is shown before the next replaces it).
  void Show(const ProfileResult& result, bool lineProfile,
            const std::optional<PhysicalScale>& physical = std::nullopt);

  // A warning row after what Show() put there, until the next Show();
  // `master` NaN for a row that names none. `value` is a sentence, wrapped
  // over the columns right of the name; the row's master is what a click on
  // it chooses.
  void AddNote(const QString& name, const QString& value, double master);

  // The master a row names, or NaN for a row that names none.
  double RowMaster(int row) const;

  // Whether every figure of the last Show() is shown (the table error as
  // written and the characteristics may still be to come).
  bool Settled() const { return m_late == nullptr; }
  static constexpr int kLateDelayMs = 100;

 signals:
  void masterChosen(double master);

 protected:
  bool viewportEvent(QEvent* event) override;

 private:
  // The new row's index.
  int AddRow(const QString& name, const QString& value, double master, bool warning = false,
             const QString& physical = {});
  // `headroom`: the limit's use at the set speed, shown beside the verdict.
  void AddLimitRow(const LimitCheck& check, const LimitHeadroom* headroom, const PhysicalScale& physical);
  // "runs up to 124.79 cycles/min (jerk)": the highest speed, five digits cut down.
  void AddHeadroomRow(const Headroom& headroom);
  QString UseText(const QString& limit, double use) const;
  // The rows of the cycle's mean |velocity| and RMS acceleration, per second
  // beside them, to be filled by ShowLateFigures.
  void AddCharacteristicRows(const std::optional<PhysicalScale>& physical);
  // A law's segment: a title row, then its peak |velocity|, |acceleration|
  // and |jerk| with their masters.
  void AddLawRows(const LawSpan& span, const ProfileResult& result, const std::optional<PhysicalScale>& physical);
  // A row whose name takes the whole width rather than being cut off.
  void SpanRow(int row);
  // The names' column as wide as its widest name that is not a spanned row,
  // or narrower and the names wrapped where the figures need the room; no
  // horizontal scrolling where a word of each cell fits (see the .cpp).
  void FitColumns();
  // Each row as tall as its wrapped cells need at their columns' widths.
  void FitRowHeights();
  // The figures of the table as written and the characteristics, in place
  // of their rows' "…".
  void ShowLateFigures();
  void SetLateRow(int row, const QString& value, double master, const QString& physical);

  // What AddRow was given for a row: a row given the same again keeps its
  // items, so that only rows that change are drawn again.
  struct RowContent {
    QString name, value, physical;
    double master = 0.0;
    bool warning = false;
    bool operator==(const RowContent& other) const;
  };
  std::vector<RowContent> m_shown;  // by row
  int m_filled = 0;                 // rows given since Show began
  const ProfileResult* m_late = nullptr;  // whose late figures are still to be shown
  std::optional<PhysicalScale> m_lateScale;  // the last Show()'s
  int m_writtenRow = -1, m_meanVelocityRow = -1, m_rmsAccelerationRow = -1;
  QTimer m_lateTimer;
  bool m_wrapping = false;  // a note or a split figure since Show began
  bool m_tallRows = false;  // a row taller than the others
  class WrappingDelegate;
  WrappingDelegate* m_delegate;  // owned by the panel as its child
};

}  // namespace orvane
