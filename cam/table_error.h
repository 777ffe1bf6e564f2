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
#include "cam/motion_extreme.h"

namespace orvane {

// A table as a drive reads it: entry k at masters[k] holding values[k], masters ascending from 0, the drive
// interpolating linearly between entries; with `wraps`, also from the last entry to values[0] at the master range.
// Returns the largest |S(p) - that line| over the covered masters, exactly (maximised on every piece between
// entries and knots, as the table error is), with the first master where it is reached.
MotionExtreme LinearTableError(const CamTableResult& table, std::span<const double> masters,
                               std::span<const double> values, bool wraps);

// Where a table's entries lie on [0, R].
enum class TableEnds {
  Periodic,   // entry k at k·R/N; the drive wraps from the last entry to the first at R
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

}  // namespace orvane
