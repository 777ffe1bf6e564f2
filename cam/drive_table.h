// Tables for a drive: which masters a table holds, what numbers it writes, and
// how far the curve the drive runs from those numbers strays from the profile.
//
// Contract:
// - A table has N entries, 2 ≤ N ≤ kMaxTableEntries. `Periodic` puts entry k at
//   k·R/N (k = 0 … N−1; the drive wraps from the last entry to the first at R),
//   `Inclusive` at k·R/(N−1), the last at R. Each master is computed on its own
//   (TableMaster), never as a running sum. An optimised table instead holds
//   the masters that BuildOptimisedTable chooses.
// - Each entry holds the profile's position at its master, by the sampling's
//   segment choice (EvaluateProfile), and with TableValues::WithDerivatives its
//   velocity and acceleration per master unit too.
// - A number form says what is written for each value: its shortest round-trip
//   decimal (the value itself), the nearest decimal with d decimals, the
//   nearest float32, or the nearest integer to value·scale + offset (halves
//   away from zero), which must lie in [integerMin, integerMax]. The written
//   value is what the drive reads, in the profile's units: for increments
//   (n − offset) / scale.
// - Failure: BuildDriveTable returns an error naming the rule broken (the
//   number of entries, a form's parameters, the first value out of the integer
//   or float32 range with its entry) and no table.
// - The error as written is the largest |S(p) − the drive's curve| over [0, R]
//   (over the masters the entries cover), with the first master where it is
//   reached. Linear: the line through consecutive written entries, from the
//   last to the first at R for a periodic table (LinearTableError; the first
//   plus the slave period P, as the next cycle starts P on). Entries hold the
//   values of one cycle, 0 … P. Quintic:
//   between consecutive written points, the quintic with their written
//   position, velocity and acceleration at both ends, each piece's maximum
//   taken where S' equals its slope, found by bracketed roots to the last bit
//   (a motion law's rise: bracketed on 32 equal parts and at the law's own
//   critical points, its S' not being a polynomial).
// - Units: masters in master units, values in slave units, velocity per master
//   unit, acceleration per master unit².
// - No text: the formats (cam/formats/drive) turn a DriveTable into a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cam/cam_table.h"
#include "cam/table_error.h"

namespace orvane {

inline constexpr std::size_t kMinTableEntries = 2;
inline constexpr std::size_t kMaxTableEntries = 1'000'000;

enum class NumberForm {
  Shortest,    // the shortest decimal that reads back as the same double
  Fixed,       // d decimals
  Float32,     // REAL
  Increments,  // integers: value·scale + offset rounded
};

struct NumberFormat {
  NumberForm form = NumberForm::Fixed;
  int decimals = 6;  // Fixed: 0 … kMaxDecimals
  double scale = 1.0, offset = 0.0;  // Increments: finite, scale ≠ 0
  double integerMin = -2147483648.0, integerMax = 2147483647.0;  // Increments: the target's range

  friend bool operator==(const NumberFormat&, const NumberFormat&) = default;
};
inline constexpr int kMaxDecimals = 17;

enum class TableValues {
  Position,         // one slave position per entry
  WithDerivatives,  // position, velocity and acceleration per entry
};

// How the drive runs between entries.
enum class TableInterpolation {
  Linear,     // a line between entries
  Quintic,    // per pair of points, the quintic through their position, velocity, acceleration
  OwnSpline,  // the drive fits its own spline through the points; the linear error is reported
};

// What the caller asks for. `entries` counts when there is no tolerance.
struct TableDescription {
  std::size_t entries = 1000;
  std::optional<double> tolerance;  // choose N (or the points) for this error as written
  bool optimised = false;           // non-equidistant: points by the tolerance
  TableEnds convention = TableEnds::Periodic;
  bool masterColumn = false;
  TableValues values = TableValues::Position;
  NumberFormat slave;   // positions, velocities and accelerations
  NumberFormat master;  // the master column, where there is one; a drive's master counts
  bool decimalComma = false;  // text only: ";" between values and "," as the decimal mark (CSV)
};

// A table as built: the profile's own values and the values as written.
// Velocity and acceleration are empty for TableValues::Position; the counts
// are empty unless that column is written in increments.
struct DriveTable {
  TableEnds convention = TableEnds::Periodic;
  bool equidistant = true;
  double masterRange = 0.0;
  double slavePeriod = 0.0;  // the profile's: a periodic table wraps to its first entry plus this
  std::vector<double> master, position, velocity, acceleration;
  std::vector<double> writtenMaster, writtenPosition, writtenVelocity, writtenAcceleration;
  std::vector<std::int64_t> masterCounts, positionCounts;

  std::size_t size() const { return master.size(); }
};

struct DriveTableResult {
  bool ok = false;
  std::string error;  // when !ok: the rule broken
  DriveTable table;
};

// The first rule `d` breaks in itself (entries out of range, decimals out of
// range, a scale that is zero or not finite, a tolerance that is not positive,
// increments for velocities), or nullopt.
std::optional<std::string> DescriptionProblem(const TableDescription& d);

// The number written for `value` under `form`, in the value's units; nullopt
// when it leaves the integer or float32 range. `count` receives the integer
// for increments.
std::optional<double> WrittenValue(double value, const NumberFormat& form, std::int64_t* count = nullptr);

// The equidistant table of d.entries entries by d.convention (d.tolerance is
// not read here: see SizeForTolerance).
DriveTableResult BuildDriveTable(const CamTableResult& profile, const TableDescription& d);

// The table Save writes, as a drive reads it: the cam table's 1000 samples
// (taken at their running-sum masters, so its bits are today's file's), read
// at k·R/1000, periodic, six decimals.
DriveTable SavedCamTable(const CamTableResult& profile);
// The same into `into`, reusing its storage.
void SavedCamTable(const CamTableResult& profile, DriveTable& into);

// A table at the given masters (ascending, in [0, R]), written by d's forms.
DriveTableResult BuildTableAt(const CamTableResult& profile, std::vector<double> masters,
                              const TableDescription& d, bool equidistant);

// The error of the table as written when the drive runs it by `how`.
MotionExtreme WrittenTableError(const CamTableResult& profile, const DriveTable& table,
                                TableInterpolation how);

struct TableSize {
  bool reached = false;  // the error as written is within the tolerance
  std::size_t entries = 0;  // the N found, or the cap's best when not reached
  MotionExtreme error;      // its error as written
};

// The smallest N in [kMinTableEntries, cap] whose error as written is within
// `tolerance`, searched on the model error ∝ 1/N² from an estimate by the
// largest |S''| (h²/8·max|S''|), with N − 1 checked to fail; when even the cap
// fails, reached is false and entries is the cap (the best N the cap allows is
// taken as the largest). d.entries is not read. For a linear drive each N
// tried costs O(n + N): the error is bounded on every interval (h²/8·max|S''|,
// the velocity jumps inside, the rounding at its ends) and measured exactly
// (as WrittenTableError measures it) only where the bound reaches the largest
// error at an interval's midpoint; `error` is that exact figure.
TableSize SizeForTolerance(const CamTableResult& profile, const TableDescription& d, double tolerance,
                           std::size_t cap, TableInterpolation how);

// SizeForTolerance over the N a target takes (its step rules): `accepted`
// ascending, each in [kMinTableEntries, kMaxTableEntries]. The smallest
// accepted N whose error as written is within `tolerance`, bisected on the
// list, with the accepted N before it measured to fail; when even the largest
// fails, reached is false and entries is the largest accepted, the best the
// rules allow (0 and {0, 0} when none is accepted). d.entries is not read.
TableSize SizeForToleranceAmong(const CamTableResult& profile, const TableDescription& d, double tolerance,
                                std::span<const std::size_t> accepted, TableInterpolation how);

// The non-equidistant table for `tolerance`: vertices at 0, R, every knot
// where the velocity jumps and both ends of every dwell (a segment whose
// knots hold the same slave and whose curve is flat); between them each
// interval as long as its exact chord error (less the number form's rounding
// margin) stays within the tolerance. Fails when more than `cap` points
// would be needed. The convention is Inclusive: the last point is at R.
DriveTableResult BuildOptimisedTable(const CamTableResult& profile, const TableDescription& d,
                                     double tolerance, std::size_t cap);

// The largest |S(p) − P(p)| over [from, to] for the polynomial P(p) =
// Σ c[k]·(p − from)^k (k < 6), exactly as the written error takes it.
MotionExtreme PolynomialDeviation(const CamTableResult& profile, double from, double to,
                                  const double (&c)[6]);

}  // namespace orvane
