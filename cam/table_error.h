// The table error: how far a drive that reads a table of entries and
// interpolates linearly between them strays from the computed profile.
//
// Contract:
// - The profile is the computed one (see motion_analysis.h: the sampling's
//   segment choice on [0, R], R = the table's master range). A range that is
//   not a positive finite number, or no entries, gives {0, 0}.
// - The error is the largest |S(p) − the drive's line| over the masters the
//   entries cover, found exactly: on every piece between entries and knots the
//   difference is maximal at an end or where S' equals the line's slope, and
//   each such master is evaluated (but where a bound proves it cannot beat the
//   maximum so far). `master` is the first master where it is reached.
// - Cost O(n + entries); nothing is allocated but by TableMasters.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "cam/cam_table.h"
#include "cam/cubic_block.h"
#include "cam/motion_extreme.h"
#include "interp/segment_view.h"

namespace orvane {

// A table as a drive reads it: entry k at masters[k] holding values[k], masters ascending from 0, the drive
// interpolating linearly between entries; with `wraps`, also from the last entry to values[0] at the master range
// (values[0] + the table's slave period, the next cycle's first entry).
// Returns the largest |S(p) - that line| over the covered masters, exactly (maximised on every piece between
// entries and knots, as the table error is), with the first master where it is reached.
MotionExtreme LinearTableError(const CamTableResult& table, std::span<const double> masters,
                               std::span<const double> values, bool wraps);

// Where a table's entries lie on [0, R].
enum class TableEnds {
  Periodic,   // entry k at k·R/N; the drive wraps from the last entry to the first (plus the slave period) at R
  Inclusive,  // entry k at k·R/(N − 1), the last at R itself; no wrap
};

// Entry k's master under `ends` for a table of `entries` (k < entries): the
// quotient of k·R rounded, also where k·R alone would overflow (the same bits
// through a power of two). Inclusive with one entry puts it at 0.
double TableMaster(double range, std::size_t k, std::size_t entries, TableEnds ends);

// The masters of all entries into `masters` (resized; keeps its storage).
void TableMasters(double range, std::size_t entries, TableEnds ends, std::vector<double>& masters);

// The error of a table of `entries` entries placed by `ends` holding the
// profile's own values at their masters. The analysis's figure
// (MotionAnalysis::tableError) is instead that of the computed cam table: its
// 1000 samples, read at k·R/1000 periodic.
MotionExtreme TableError(const CamTableResult& table, std::size_t entries, TableEnds ends);

// LinearTableError as a walk, for an analysis that visits the segments
// itself and has their ends evaluated already: Segment (or Piece, with the
// piece's values) for every segment in ForEachSegment's order, then Error().
// The spans must outlive the walk.
class TableErrorWalk {
 public:
  TableErrorWalk() = default;
  TableErrorWalk(const CamTableResult& r, std::span<const double> masters,
                 std::span<const double> values, bool wraps);
  void Reset(const CamTableResult& r, std::span<const double> masters,
             std::span<const double> values, bool wraps);

  // Segment s's stretch [lo, hi] when it covers one.
  void Segment(std::size_t s, bool covers, double lo, double hi);
  // A covered stretch of the segment `view` holds, with its positions at lo
  // and hi (EvaluateFinite's), a bound on |S''| over it and Rounding's bound.
  // View: SegmentView, or CubicView for a cubic per master unit.
  template <class View>
  void Piece(const View& view, double lo, double hi, double positionLo, double positionHi,
             double largestAcceleration, double rounding);
  // The block's cubics whole (see cubic_block.h): true when Piece for each in
  // turn would change nothing but how far the walk has come, which it then
  // takes; false (and nothing changed) when one could.
  bool QuietCubics(const CubicBlock& block);
  // The master where the table interval the walk has reached ends (infinity
  // once the walk is past the last).
  double IntervalEnd() const;
  // Bounds the rounding of the segment's position over [lo, hi].
  static double Rounding(const SegmentView& view, double lo, double hi);

  MotionExtreme Error() const { return error_; }

 private:
  // Interval k runs from masters[k] to the next entry's master (to R after
  // the last, when the table wraps).
  struct TableInterval {
    double m0, m1, e0, e1, width, slope;
  };
  TableInterval Interval(std::size_t k) const;
  // Segment s's stretch [lo, hi], through its segment view.
  void Covered(std::size_t s, double lo, double hi);

  const CamTableResult* r_ = nullptr;
  std::span<const double> masters_, values_;
  std::size_t intervals_ = 0;
  SegmentView view_;
  MotionExtreme error_;
  std::size_t k_ = 0;      // the table interval reached so far
  TableInterval table_{};  // interval k_
  double lastMeasured_ = 0.0;  // in interval k_ (NaN: none)
  double lastLine_ = 0.0;      // the drive's line at lastMeasured_
  CubicBlock block_;           // Segment's, of a spline's cubics in a row
  std::size_t blockEnd_ = 0;   // Segment took the segments before it with their block
};

}  // namespace orvane
