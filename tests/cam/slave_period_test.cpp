// The slave period of a rotary axis: the rotary knife's figures, the profile
// that gains a cycle's slave without one, the periodic spline against the
// same spline fitted on the knots less the linear ramp, the tables' wrap
// against a dense route of their own, and the profile file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "cam/drive_table.h"
#include "cam/formats/drive/drive_target.h"
#include "cam/formats/profile_file.h"
#include "cam/profile_result.h"
#include "tests/cam/drive_test_support.h"

namespace orvane {
namespace {

using enum InterpolationType;

struct Point {
  double master, slave;
  MotionLaw law = MotionLaw::Interpolated;
};

CamProfile Make(InterpolationType type, double range, double period, std::initializer_list<Point> points,
                MotionLaw headLaw = MotionLaw::Interpolated) {
  CamProfile p;
  p.interpolation = type;
  p.masterRange = range;
  p.slavePeriod = period;
  for (const Point& point : points) p.points.InsertPoint(point.master, point.slave, point.law);
  if (headLaw != MotionLaw::Interpolated) p.points.SetLaw(0, headLaw);
  return p;
}

// The knife drum turns 300 mm of its circumference per cycle of 360°: a Poly5
// from rest to the sync section, the sync section (Line at the web's speed),
// a Poly5 back round to the next cycle's start.
CamProfile Knife(double period = 300.0) {
  return Make(SplineNatural, 360, period, {{150, 120, MotionLaw::Line}, {210, 180, MotionLaw::Poly5}},
              MotionLaw::Poly5);
}
// The same design as it had to be written without a period: the cycle's gain
// as a point at the range.
CamProfile KnifeWithEndPoint(double period) {
  CamProfile p = Knife(period);
  p.points.InsertPoint(360, 300);
  return p;
}

TEST(SlavePeriodTest, RotaryKnifeRunsSmoothlyRoundTheSeam) {
  ProfileEvaluator evaluator;
  const ProfileResult& r = evaluator.Evaluate(Knife());
  const MotionAnalysis& a = r.Analysis();
  const CamTableResult& t = r.Table();
  EXPECT_EQ(t.knotY.back(), 300.0);

  // No seam jump: position (against S(0) + P), velocity and acceleration.
  EXPECT_NEAR(a.seamPosition, 0.0, 1e-12);
  EXPECT_NEAR(a.seamVelocity, 0.0, 1e-14);
  EXPECT_NEAR(a.seamAcceleration, 0.0, 1e-14);
  EXPECT_EQ(r.jumps.seamPosition, 0.0);
  EXPECT_EQ(r.jumps.seamVelocity, 0.0);
  EXPECT_EQ(r.jumps.seamAcceleration, 0.0);
  // The Poly5s meet the sync section and each other across the seam at the
  // slope through their outer knots: (180 − (120 − 300)) / (510 − 210) = 0.8.
  EXPECT_NEAR(EvaluateProfile(t, 0.0).velocity, 0.8, 1e-14);
  EXPECT_NEAR(EvaluateProfile(t, 360.0).velocity, 0.8, 1e-14);

  // Bounded acceleration and jerk, no overshoot, the slave always moving on.
  EXPECT_FALSE(a.unbounded.velocity);
  EXPECT_FALSE(a.unbounded.acceleration);
  EXPECT_FALSE(a.unbounded.jerk);
  EXPECT_TRUE(r.UnboundedKnots().empty());
  EXPECT_TRUE(a.overshoots.empty());
  EXPECT_GE(a.position.min.value, 0.0);
  EXPECT_LE(a.position.max.value, 300.0 + 1e-12);
  EXPECT_GT(a.velocity.min.value, 0.0);

  // Exactly the web's speed in the sync section.
  for (double master = 150.0; master <= 210.0; master += 0.5) {
    SCOPED_TRACE(master);
    EXPECT_EQ(EvaluateProfile(t, master).velocity, 1.0);
    EXPECT_EQ(EvaluateProfile(t, master).acceleration, 0.0);
  }
  for (std::size_t k = 0; k < kCamTableSize; ++k) {
    if (t.sampleMaster[k] > 150.0 && t.sampleMaster[k] < 210.0) {
      EXPECT_EQ(t.velocity[k], 1.0) << k;
    }
  }

  // The table holds one cycle, 0 … 300, rising; its wrap to 300 + entry 0 is
  // as smooth as any other step: the error stays within h²/8 · max|S''| of
  // the 1000 entries' spacing, and so does the error of the table Save writes.
  EXPECT_EQ(t.camTable[0], 0.0);
  for (std::size_t k = 1; k < kCamTableSize; ++k) EXPECT_GT(t.camTable[k], t.camTable[k - 1]) << k;
  EXPECT_LT(t.camTable[kCamTableSize - 1], 300.0);
  const double h = 360.0 / kCamTableSize;
  const double bound = h * h / 8.0 * LargestMagnitude(a.acceleration) * (1 + 1e-9);
  EXPECT_GT(a.tableError.value, 0.0);
  EXPECT_LE(a.tableError.value, bound);
  EXPECT_LE(r.WrittenTableError().value, bound + 5e-7);
  // The last step, across the seam, alone.
  const double last = t.sampleMaster[kCamTableSize - 1];
  double wrap = 0.0;
  for (int i = 0; i <= 1000; ++i) {
    const double p = last + (360.0 - last) * i / 1000.0;
    const double line = t.camTable[kCamTableSize - 1] + (300.0 - t.camTable[kCamTableSize - 1]) * (p - last) / (360.0 - last);
    wrap = std::max(wrap, std::abs(EvaluateProfile(t, p).position - line));
  }
  EXPECT_LE(wrap, bound);
}

TEST(SlavePeriodTest, ACycleGainedWithoutThePeriodIsAJumpAndWithItNone) {
  ProfileEvaluator evaluator;
  {
    SCOPED_TRACE("without the period");
    const ProfileResult& r = evaluator.Evaluate(KnifeWithEndPoint(0.0));
    EXPECT_NEAR(r.jumps.seamPosition, 300.0, 1e-12);
    EXPECT_TRUE(r.Analysis().unbounded.velocity);
    // The Poly5 across the seam meets the phantom return: backwards there, beyond the band.
    EXPECT_NEAR(EvaluateProfile(r.Table(), 0.0).velocity, -0.2, 1e-12);
    EXPECT_LT(r.Analysis().position.min.value, -2.0);
    EXPECT_GT(r.Analysis().position.max.value, 302.0);
    EXPECT_NEAR(r.Analysis().tableError.value, 300.0, 1.0);
  }
  {
    SCOPED_TRACE("with the period");
    const ProfileResult& r = evaluator.Evaluate(KnifeWithEndPoint(300.0));
    EXPECT_EQ(r.jumps.seamPosition, 0.0);
    EXPECT_FALSE(r.Analysis().unbounded.jerk);
    EXPECT_TRUE(r.UnboundedKnots().empty());
    EXPECT_NEAR(EvaluateProfile(r.Table(), 0.0).velocity, 0.8, 1e-14);
    EXPECT_GE(r.Analysis().position.min.value, 0.0);
    EXPECT_LE(r.Analysis().position.max.value, 300.0 + 1e-12);
    EXPECT_LT(r.Analysis().tableError.value, 1e-3);
  }
  // The end point and the period's end knot are one knot: the same table.
  const CamTableResult withPoint = ComputeCamTable(KnifeWithEndPoint(300).points, 360, SplineNatural, 300);
  const CamTableResult withPeriod = ComputeCamTable(Knife().points, 360, SplineNatural, 300);
  EXPECT_EQ(withPoint.camTable, withPeriod.camTable);
  EXPECT_EQ(withPoint.velocity, withPeriod.velocity);
}

TEST(SlavePeriodTest, ABackwardsSlaveIsTheMirrorImage) {
  CamProfile mirrored = Make(SplineNatural, 360, -300.0, {{150, -120, MotionLaw::Line}, {210, -180, MotionLaw::Poly5}},
                             MotionLaw::Poly5);
  const CamTableResult forward = ComputeCamTable(Knife().points, 360, SplineNatural, 300);
  const CamTableResult backward = ComputeCamTable(mirrored.points, 360, SplineNatural, -300);
  for (std::size_t k = 0; k < kCamTableSize; ++k) {
    EXPECT_EQ(backward.camTable[k], -forward.camTable[k]) << k;
    EXPECT_EQ(backward.velocity[k], -forward.velocity[k]) << k;
  }
  ProfileEvaluator evaluator;
  const MotionAnalysis& a = evaluator.Evaluate(mirrored).Analysis();
  EXPECT_NEAR(a.seamPosition, 0.0, 1e-12);
  EXPECT_FALSE(a.unbounded.jerk);
  EXPECT_TRUE(a.overshoots.empty());
}

// The periodic spline with a period is the periodic spline of the knots less
// the ramp P·x/R, plus the ramp: the ramp has S' = P/R and S'' = 0 at both
// ends, so the ends' conditions hold for the one exactly when for the other.
TEST(SlavePeriodTest, PeriodicSplineIsThatOfTheKnotsLessTheRamp) {
  struct Row {
    const char* name;
    double range, period;
    std::vector<Point> points;
  };
  const Row rows[] = {
      {"knife's knots", 360, 300, {{150, 120}, {210, 180}}},
      {"one point", 1, 2.5, {{0.4, 1.7}}},
      {"backwards", 360, -360, {{40, -20}, {90, -100}, {200, -150}, {330, -350}}},
      {"point at 0, not the ramp's", 10, 7, {{0, 1}, {3, 2}, {6, 6}, {8, 5}}},
      {"large", 1e6, 3e5, {{1e5, 2e4}, {2.5e5, 1.1e5}, {6e5, 1.9e5}, {9e5, 2.8e5}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CamPointList list;
    for (const Point& p : row.points) list.InsertPoint(p.master, p.slave);
    const CamTableResult r = ComputeCamTable(list, row.range, SplinePeriodic, row.period);
    const std::vector<double>& x = r.knotX;
    ASSERT_EQ(r.knotY.back(), row.period);
    const int n = static_cast<int>(x.size()) - 1;
    std::vector<double> flat(x.size()), a(n), b(n), c(n), d(n);
    const double slope = row.period / row.range;
    for (std::size_t i = 0; i < x.size(); ++i) flat[i] = r.knotY[i] - slope * x[i];
    ComputePeriodicSpline(n, x.data(), flat.data(), a.data(), b.data(), c.data(), d.data());
    double largestB = 0.0, largestC = 0.0, largestD = 0.0;
    for (int i = 0; i < n; ++i) {
      largestB = std::max(largestB, std::abs(b[i] + slope));
      largestC = std::max(largestC, std::abs(c[i]));
      largestD = std::max(largestD, std::abs(d[i]));
    }
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(r.segments.b[i], b[i] + slope, 1e-12 * largestB);
      EXPECT_NEAR(r.segments.c[i], c[i], 1e-12 * largestC);
      EXPECT_NEAR(r.segments.d[i], d[i], 1e-12 * largestD);
    }
    // And the defining property: through the end knots (a point at 0 keeps
    // its slave, the jump against S(0) + P stays) with S', S'' joined.
    const ProfilePoint start = EvaluateProfile(r, 0.0), end = EvaluateProfile(r, row.range);
    EXPECT_NEAR(end.position, row.period, 1e-12 * std::abs(row.period));
    EXPECT_NEAR(start.position, r.knotY.front(), 1e-12 * std::abs(row.period));
    EXPECT_NEAR(end.velocity, start.velocity, 1e-12 * largestB);
    EXPECT_NEAR(end.acceleration, start.acceleration, 2e-12 * largestC);
  }
}

// A run that reaches round the seam (a law in the middle) takes the next
// cycle's knots a period on: S' and S'' are joined at the seam, and the run
// meets the law's velocity at both its knots.
TEST(SlavePeriodTest, PeriodicRunAcrossTheSeamJoinsItsDerivatives) {
  for (const double period : {300.0, -120.0, 0.0}) {
    SCOPED_TRACE(period);
    const CamProfile p = Make(SplinePeriodic, 360, period, {{60, 40}, {150, 120, MotionLaw::Line}, {210, 180}, {300, 250}});
    const CamTableResult r = ComputeCamTable(p.points, p.masterRange, p.interpolation, p.slavePeriod);
    const ProfilePoint start = EvaluateProfile(r, 0.0), end = EvaluateProfile(r, 360.0);
    EXPECT_NEAR(end.velocity, start.velocity, 1e-12);
    EXPECT_NEAR(end.acceleration, start.acceleration, 1e-12);
    EXPECT_NEAR(EvaluateSegment(r, 1, 150).velocity, 1.0, 1e-12);
    EXPECT_NEAR(EvaluateSegment(r, 3, 210).velocity, 1.0, 1e-12);
    ProfileEvaluator evaluator;
    EXPECT_NEAR(evaluator.Evaluate(p).Analysis().seamPosition, 0.0, 1e-12);
  }
}

// Every drive table of a rotary profile wraps a period on: its error as
// written, linear and quintic, periodic and inclusive, against the dense
// route, and the sizer finds a table for a tolerance.
TEST(SlavePeriodTest, DriveTablesWrapToTheNextCycle) {
  const CamTableResult r = ComputeCamTable(Knife().points, 360, SplineNatural, 300);
  struct Row {
    const char* name;
    std::size_t entries;
    TableEnds ends;
    bool quintic;
  };
  const Row rows[] = {{"periodic linear", 100, TableEnds::Periodic, false},
                      {"periodic quintic", 24, TableEnds::Periodic, true},
                      {"inclusive linear", 101, TableEnds::Inclusive, false},
                      {"inclusive quintic", 25, TableEnds::Inclusive, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TableDescription d;
    d.entries = row.entries;
    d.convention = row.ends;
    d.values = row.quintic ? TableValues::WithDerivatives : TableValues::Position;
    d.slave.form = NumberForm::Shortest;
    const DriveTableResult built = BuildDriveTable(r, d);
    ASSERT_TRUE(built.ok) << built.error;
    const DriveTable& t = built.table;
    EXPECT_EQ(t.slavePeriod, 300.0);
    EXPECT_EQ(t.writtenPosition.front(), 0.0);
    if (row.ends == TableEnds::Inclusive) {
      EXPECT_NEAR(t.writtenPosition.back(), 300.0, 1e-12);
    }
    EXPECT_LT(t.writtenPosition.back(), 300.0 + 1e-12);
    const MotionExtreme e = WrittenTableError(r, t, row.quintic ? TableInterpolation::Quintic : TableInterpolation::Linear);
    const double dense = testing::DenseWrittenError(r, t, row.quintic);
    EXPECT_LT(e.value, 0.05);
    // (The quintic table follows the Poly5s to rounding: there both are 1e-13.)
    EXPECT_NEAR(e.value, dense, 1e-9 * dense + 1e-12);
  }
  TableDescription d;
  const TableSize size = SizeForTolerance(r, d, 1e-3, kMaxTableEntries, TableInterpolation::Linear);
  EXPECT_TRUE(size.reached);
  EXPECT_LT(size.entries, 2000u);
  EXPECT_LE(size.error.value, 1e-3);
}

// The exports state the period where their format has a place for it, and
// only then: without one every header stays as it was.
TEST(SlavePeriodTest, DriveExportsStateThePeriod) {
  struct Row {
    const char* target;
    std::vector<std::string> stated;
  };
  const Row rows[] = {
      {"codesys",
       {"(* slave period P: 300 mm per cycle; the values of one cycle, each cycle starting P on *)",
        "fEditorSlaveMin := 0.0, fEditorSlaveMax := 300.0,", "fTableSlaveMin := 0.0, fTableSlaveMax := 300.0);"}},
      {"codesys-2d", {"fTableSlaveMin := 0.0, fTableSlaveMax := 300.0);"}},
      {"twincat",
       {"(* slave period P: 300 mm per cycle;", "(* slave stroke per cycle: 300 (a cyclic table: the slave turns on"}},
      {"s7-1500t", {"slave period P: 300 mm per cycle"}},
      {"logix", {"slave period P: 300 mm per cycle"}},
      {"lenze", {"slave period P: 300 mm per cycle"}},
      {"galil", {"slave period P: 300 mm per cycle"}},
      {"isg", {"slave period P: 300 mm per cycle"}},
  };
  for (const double period : {300.0, 0.0}) {
    const CamProfile knife = period != 0.0 ? Knife() : KnifeWithEndPoint(0.0);
    const CamTableResult r = ComputeCamTable(knife.points, 360, SplineNatural, period);
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.target) + (period != 0.0 ? " with" : " without") + " the period");
      const DriveTarget& target = *FindDriveTarget(row.target);
      TableDescription d;
      d.entries = 181;
      d.convention = TableEnds::Inclusive;
      d.slave.form = NumberForm::Fixed;
      d.slave.decimals = 3;
      d.master = d.slave;
      if ((target.numberForms & FormBit(NumberForm::Fixed)) == 0) {
        const bool real = (target.numberForms & FormBit(NumberForm::Float32)) != 0;
        d.slave.form = d.master.form = real ? NumberForm::Float32 : NumberForm::Increments;
        d.slave.scale = d.master.scale = 1.0;
      }
      const PreparedExport p = PrepareDriveExport(target, r, d);
      ASSERT_TRUE(p.ok) << p.error;
      const std::string text =
          FormatDriveExport(target, {p.table, p.description, "knife.orvane", "deg", "mm", p.writtenError, target.name});
      EXPECT_EQ(text.find("slave period"), period != 0.0 ? text.find("slave period") : std::string::npos);
      for (const std::string& stated : row.stated) {
        EXPECT_EQ(text.find(stated) != std::string::npos, period != 0.0) << stated << "\n" << text.substr(0, 700);
      }
    }
    const DriveTarget& kas = *FindDriveTarget("kas");
    TableDescription d;
    d.entries = 361;
    d.convention = TableEnds::Inclusive;
    const PreparedExport p = PrepareDriveExport(kas, r, d);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.note.find("The slave gains 300 per cycle (the slave period)") != std::string::npos, period != 0.0)
        << p.note;
  }
}

TEST(SlavePeriodTest, ProfileFileKeepsThePeriodRightAfterTheRange) {
  CamProfile knife = Knife();
  const std::string text = FormatProfile(knife);
  EXPECT_NE(text.find("  \"masterRange\": 360.0,\n  \"slavePeriod\": 300.0,\n  \"interpolation\""), std::string::npos)
      << text;
  for (const bool byLibrary : {false, true}) {
    SCOPED_TRACE(byLibrary);
    const ProfileLoadResult back = byLibrary ? ParseProfileByJsonLibrary(text, "k.orvane") : ParseProfile(text, "k.orvane");
    ASSERT_TRUE(back.ok) << back.error.message;
    EXPECT_EQ(back.value, knife);
  }
  knife.slavePeriod = -1e300;
  EXPECT_EQ(ParseProfile(FormatProfile(knife), "k.orvane").value.slavePeriod, -1e300);
  knife.slavePeriod = 0.0;
  EXPECT_EQ(FormatProfile(knife).find("slavePeriod"), std::string::npos);

  const std::string old = R"({"format": "orvane-profile", "version": 1, "masterRange": 360, "interpolation": "line", "points": []})";
  const ProfileLoadResult read = ParseProfile(old, "old.orvane");
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.value.slavePeriod, 0.0);
  const std::string anywhere =
      R"({"format": "orvane-profile", "version": 1, "slavePeriod": 7, "masterRange": 360, "interpolation": "line", "points": []})";
  EXPECT_EQ(ParseProfile(anywhere, "a.orvane").value.slavePeriod, 7.0);

  struct Bad {
    const char* value;
    const char* message;
  };
  for (const Bad& bad : {Bad{"null", "slavePeriod: must be a finite number"},
                         Bad{"\"300\"", "slavePeriod: must be a finite number"},
                         Bad{"1e999", "number overflow"}}) {
    SCOPED_TRACE(bad.value);
    const std::string refused = std::string(R"({"format": "orvane-profile", "version": 1, "masterRange": 360, "slavePeriod": )") +
                                bad.value + R"(, "interpolation": "line", "points": []})";
    for (const bool byLibrary : {false, true}) {
      const ProfileLoadResult r =
          byLibrary ? ParseProfileByJsonLibrary(refused, "b.orvane") : ParseProfile(refused, "b.orvane");
      EXPECT_FALSE(r.ok);
      EXPECT_NE(r.error.message.find(bad.message), std::string::npos) << r.error.message << byLibrary;
    }
  }
}

}  // namespace
}  // namespace orvane
