// A slave period, boundary values set per knot and the laws that start or end
// in motion, together: set values met at the seam's two ends, the seam joined
// a period on, the tables' wrap against a dense route over values rounded
// here, every type with a set velocity inside a run, the profile file, and a
// refused combination refused alike by the reader and the edit. Derivatives
// are checked by difference quotients of the position, not the code's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cam/boundary_rules.h"
#include "cam/drive_table.h"
#include "cam/formats/profile_file.h"
#include "cam/profile_edits.h"
#include "cam/profile_result.h"
#include "tests/cam/drive_test_support.h"
#include "tests/interpolation_types_support.h"

namespace orvane {
namespace {

using InterpolationType::SplineNatural, InterpolationType::SplinePeriodic;
using MotionLaw::Interpolated, MotionLaw::Poly5, MotionLaw::Poly7, MotionLaw::Cycloid;

struct Point {
  double master, slave;
  MotionLaw law = Interpolated;
  std::optional<double> velocity = std::nullopt, acceleration = std::nullopt;
};

struct Design {
  const char* name;
  MotionLaw headLaw;
  KnotBoundary head;
  std::vector<Point> points;
  bool secondJoined;  // the laws at the seam leave S'' continuous there
  bool jerkJoined;    // and S''' (septics matched across it)
};

CamProfile Make(const Design& d, InterpolationType type = SplineNatural) {
  CamProfile p;
  p.interpolation = type;
  p.masterRange = 360.0;
  p.slavePeriod = 300.0;
  for (const Point& point : d.points) p.points.InsertPoint(point.master, point.slave, point.law);
  p.points.SetLaw(0, d.headLaw);
  p.points.SetBoundary(0, d.head);
  for (std::size_t i = 0; i < d.points.size(); ++i) {
    p.points.SetBoundary(i + 1, {d.points[i].velocity, d.points[i].acceleration});
  }
  return p;
}

// The rotary knife (a rise to the sync section, the sync section, a rise back
// round the seam) with values set at the head and at a point, the rises being
// each law that takes them.
const Design kKnives[] = {
    {"poly5, head and point velocity", Poly5, {0.7, std::nullopt},
     {{150, 120, MotionLaw::Line}, {210, 180, Poly5}, {300, 250, Interpolated, 0.9}}, true, false},
    {"poly5 across the seam, head velocity and acceleration", Poly5, {0.7, 0.002},
     {{150, 120, MotionLaw::Line}, {210, 180, Poly5}}, true, false},
    {"poly7 across the seam, head velocity and acceleration", Poly7, {0.6, 0.001},
     {{150, 120, MotionLaw::Line}, {210, 180, Poly7}, {290, 240, Poly7, 0.85, -0.002}}, true, true},
    {"moving cycloid across the seam", Cycloid, {0.8, std::nullopt},
     {{150, 120, MotionLaw::Line, 1.0}, {210, 180, Cycloid, 1.0}, {290, 250, Cycloid, 0.7}}, true, false},
    {"poly7 and cycloid meeting at the seam", Poly7, {0.5, std::nullopt},
     {{150, 120, MotionLaw::Line}, {210, 180, Cycloid, 1.0}}, true, true},
};

// Difference quotients of the position alone: S' and S'' on one side of x.
struct Quotients {
  double velocity, acceleration;
};
Quotients Before(const CamTableResult& r, double x, double delta) {
  const double y0 = EvaluateProfile(r, x).position, y1 = EvaluateProfile(r, x - delta).position,
               y2 = EvaluateProfile(r, x - 2 * delta).position;
  return {(3 * y0 - 4 * y1 + y2) / (2 * delta), (y0 - 2 * y1 + y2) / (delta * delta)};
}
Quotients After(const CamTableResult& r, double x, double delta) {
  const double y0 = EvaluateProfile(r, x).position, y1 = EvaluateProfile(r, x + delta).position,
               y2 = EvaluateProfile(r, x + 2 * delta).position;
  return {(-3 * y0 + 4 * y1 - y2) / (2 * delta), (y0 - 2 * y1 + y2) / (delta * delta)};
}

bool Near(double a, double b, double scale) { return std::abs(a - b) <= 1e-12 * scale; }

// A periodic table of `masters` and `positions` as a drive reads it.
DriveTable Written(const CamTableResult& r, std::vector<double> masters, std::vector<double> positions) {
  DriveTable t;
  t.convention = TableEnds::Periodic;
  t.masterRange = r.masterRange;
  t.slavePeriod = r.slavePeriod;
  t.master = masters;
  t.writtenMaster = std::move(masters);
  t.writtenPosition = std::move(positions);
  return t;
}

// The cam table as Save writes it, rounded here: six decimals at k·R/1000.
DriveTable SavedHere(const CamTableResult& r) {
  std::vector<double> masters, positions;
  for (std::size_t k = 0; k < kCamTableSize; ++k) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, r.camTable[k], std::chars_format::fixed, 6).ptr;
    double value = 0.0;
    std::from_chars(text, end, value);
    masters.push_back(static_cast<double>(k) * r.masterRange / kCamTableSize);
    positions.push_back(value);
  }
  return Written(r, std::move(masters), std::move(positions));
}

CamProfile WithMachine(CamProfile p) {
  p.machine = MachineSpeed{100.0, SpeedUnit::CyclesPerMinute, "deg", "mm", std::nullopt, std::nullopt};
  p.limits = {5000.0, 2e5, 5e7};
  return p;
}

TEST(RotaryBoundary, TheKnifeMeetsItsSetValuesRoundTheSeam) {
  ProfileEvaluator evaluator;
  for (const Design& d : kKnives) {
    SCOPED_TRACE(d.name);
    const CamProfile profile = WithMachine(Make(d));
    ASSERT_TRUE(FirstBoundaryConflict(profile.points).reason.empty()) << FirstBoundaryConflict(profile.points).reason;
    const ProfileResult& result = evaluator.Evaluate(profile);
    const CamTableResult& r = result.Table();
    const MotionAnalysis& a = result.Analysis();
    ASSERT_FALSE(r.lineFallback);
    ASSERT_EQ(r.knotY.back(), 300.0);
    const std::size_t last = r.segments.size() - 1;
    const double delta = 1e-3;
    double accelerationScale = 0.0;
    for (double v : r.acceleration) accelerationScale = std::max(accelerationScale, std::abs(v));

    // The head's values at 0 and, taken by the end knot, at R.
    const ProfilePoint start = EvaluateSegment(r, 0, 0.0), end = EvaluateSegment(r, last, 360.0);
    EXPECT_TRUE(Near(start.velocity, *d.head.velocity, std::abs(*d.head.velocity))) << start.velocity;
    EXPECT_TRUE(Near(end.velocity, *d.head.velocity, std::abs(*d.head.velocity))) << end.velocity;
    if (d.head.acceleration) {
      EXPECT_TRUE(Near(start.acceleration, *d.head.acceleration, std::abs(*d.head.acceleration))) << start.acceleration;
      EXPECT_TRUE(Near(end.acceleration, *d.head.acceleration, std::abs(*d.head.acceleration))) << end.acceleration;
    }
    // The seam by the position alone: S(R) = S(0) + P, and the quotients
    // either side agree with each other and with the set velocity.
    EXPECT_NEAR(EvaluateProfile(r, 360.0).position, EvaluateProfile(r, 0.0).position + 300.0, 1e-12 * 300.0);
    const Quotients before = Before(r, 360.0, delta), after = After(r, 0.0, delta);
    EXPECT_NEAR(before.velocity, *d.head.velocity, 1e-6);
    EXPECT_NEAR(after.velocity, *d.head.velocity, 1e-6);
    if (d.secondJoined) {
      EXPECT_NEAR(before.acceleration, after.acceleration, 1e-3 * accelerationScale + 1e-7);
      EXPECT_NEAR(end.acceleration, start.acceleration, 1e-12 * accelerationScale);
    }
    if (d.jerkJoined) {
      double jerkScale = 0.0;
      for (double v : r.jerk) jerkScale = std::max(jerkScale, std::abs(v));
      EXPECT_NEAR(end.jerk, start.jerk, 1e-10 * jerkScale) << end.jerk << " " << start.jerk;
    }
    // No seam jump, and none reported.
    EXPECT_NEAR(a.seamPosition, 0.0, 1e-12 * 300.0);
    EXPECT_NEAR(a.seamVelocity, 0.0, 1e-12);
    EXPECT_EQ(result.jumps.seamPosition, 0.0);
    EXPECT_EQ(result.jumps.seamVelocity, 0.0);
    if (d.secondJoined) {
      EXPECT_EQ(result.jumps.seamAcceleration, 0.0);
    }
    EXPECT_FALSE(a.unbounded.velocity);
    EXPECT_FALSE(a.unbounded.acceleration);

    // Each point's set values, on both sides, exactly and by quotients.
    for (std::size_t k = 1; k + 1 < r.knotX.size(); ++k) {
      const double x = r.knotX[k];
      SCOPED_TRACE(x);
      const ProfilePoint left = EvaluateSegment(r, k - 1, x), right = EvaluateSegment(r, k, x);
      EXPECT_TRUE(Near(left.velocity, right.velocity, 1.0)) << left.velocity << " " << right.velocity;
      EXPECT_NEAR(Before(r, x, delta).velocity, After(r, x, delta).velocity, 1e-6);
      for (const Point& p : d.points) {
        if (p.master != x) continue;
        if (p.velocity) {
          EXPECT_TRUE(Near(left.velocity, *p.velocity, std::abs(*p.velocity))) << left.velocity;
          EXPECT_TRUE(Near(right.velocity, *p.velocity, std::abs(*p.velocity))) << right.velocity;
        }
        if (p.acceleration) {
          EXPECT_TRUE(Near(left.acceleration, *p.acceleration, std::abs(*p.acceleration))) << left.acceleration;
          EXPECT_TRUE(Near(right.acceleration, *p.acceleration, std::abs(*p.acceleration))) << right.acceleration;
        }
      }
    }

    // The cam table's error and that of the table Save writes, each wrapping
    // to its first entry plus P, against the dense route.
    // (Both read the 1000 samples at k·R/1000.)
    std::vector<double> masters;
    for (std::size_t k = 0; k < kCamTableSize; ++k) masters.push_back(static_cast<double>(k) * 360.0 / kCamTableSize);
    const std::vector<double> positions(r.camTable.begin(), r.camTable.end());
    const double dense = testing::DenseWrittenError(r, Written(r, masters, positions), false);
    EXPECT_NEAR(a.tableError.value, dense, 1e-9 * dense + 1e-12);
    EXPECT_LT(dense, 0.05);
    const DriveTable saved = SavedHere(r);
    const double denseSaved = testing::DenseWrittenError(r, saved, false);
    EXPECT_NEAR(result.WrittenTableError().value, denseSaved, 1e-9 * denseSaved + 1e-12);
    EXPECT_LT(denseSaved, dense + 1e-6);
    // The last step alone, to the next cycle's first entry.
    double wrap = 0.0;
    const double x0 = saved.writtenMaster.back();
    for (int i = 0; i <= 2000; ++i) {
      const double x = x0 + (360.0 - x0) * i / 2000.0;
      const double line = saved.writtenPosition.back() +
                          (saved.writtenPosition.front() + 300.0 - saved.writtenPosition.back()) * (x - x0) / (360.0 - x0);
      wrap = std::max(wrap, std::abs(EvaluateProfile(r, x).position - line));
    }
    EXPECT_LE(wrap, denseSaved + 1e-12);

    // The extremes against a dense walk: none beyond them, each reached.
    {
      double pMin = 1e300, pMax = -1e300, vMin = 1e300, vMax = -1e300, aMin = 1e300, aMax = -1e300;
      for (int i = 0; i <= 72000; ++i) {
        const ProfilePoint q = EvaluateProfile(r, 360.0 * i / 72000.0);
        pMin = std::min(pMin, q.position), pMax = std::max(pMax, q.position);
        vMin = std::min(vMin, q.velocity), vMax = std::max(vMax, q.velocity);
        aMin = std::min(aMin, q.acceleration), aMax = std::max(aMax, q.acceleration);
      }
      EXPECT_NEAR(a.position.max.value, pMax, 1e-6);
      EXPECT_NEAR(a.position.min.value, pMin, 1e-6);
      EXPECT_GE(a.position.max.value, pMax - 1e-12);
      EXPECT_NEAR(a.velocity.max.value, vMax, 1e-6);
      EXPECT_NEAR(a.velocity.min.value, vMin, 1e-6);
      EXPECT_GE(a.velocity.max.value, vMax - 1e-14);
      EXPECT_LE(a.velocity.min.value, vMin + 1e-14);
      EXPECT_NEAR(a.acceleration.max.value, aMax, 1e-6 * accelerationScale + 1e-9);
      EXPECT_NEAR(a.acceleration.min.value, aMin, 1e-6 * accelerationScale + 1e-9);
    }

    // A drive's quintic table of the same profile, wrapping likewise.
    TableDescription quintic;
    quintic.entries = 36;
    quintic.values = TableValues::WithDerivatives;
    quintic.slave.form = NumberForm::Shortest;
    const DriveTableResult built = BuildDriveTable(r, quintic);
    ASSERT_TRUE(built.ok) << built.error;
    const double denseQuintic = testing::DenseWrittenError(r, built.table, true);
    EXPECT_NEAR(WrittenTableError(r, built.table, TableInterpolation::Quintic).value, denseQuintic,
                1e-9 * denseQuintic + 1e-12);

    // Headroom and characteristics are numbers.
    ASSERT_TRUE(result.headroom.has_value());
    ASSERT_TRUE(result.headroom->masterSpeed.has_value());
    EXPECT_TRUE(std::isfinite(*result.headroom->masterSpeed));
    EXPECT_GT(*result.headroom->masterSpeed, 0.0);
    for (const LimitHeadroom& limit : result.headroom->Limits()) {
      ASSERT_TRUE(limit.masterSpeed && limit.use);
      EXPECT_TRUE(std::isfinite(*limit.masterSpeed) && std::isfinite(*limit.use));
    }
    const CycleCharacteristics& c = result.Characteristics();
    EXPECT_TRUE(std::isfinite(c.meanVelocity) && c.meanVelocity > 0.0);
    EXPECT_TRUE(std::isfinite(c.rmsAcceleration) && c.rmsAcceleration > 0.0);
    // Mean |S'| of a slave always moving on is its gain over the range.
    if (a.velocity.min.value > 0.0) {
      EXPECT_NEAR(c.meanVelocity, 300.0 / 360.0, 1e-12);
    }
  }
}

// A set velocity inside a run splits it; every type meets it and stays C1 at
// every knot, and the periodic type joins S' across the seam a period on, and
// S'' where no value set there cuts its run.
TEST(RotaryBoundary, EveryTypeSplitsItsRunAtASetVelocity) {
  const Design designs[] = {
      {"inside the run", Interpolated, {}, {{90, 80}, {180, 150, Interpolated, 1.2}, {270, 200}}, false, false},
      {"and at the head", Interpolated, {0.9, std::nullopt},
       {{90, 80}, {180, 150, Interpolated, 1.2}, {270, 200}}, false, false},
      {"a point at 0 and one at the range", Interpolated, {},
       {{0, 10, Interpolated, 0.5}, {180, 150, Interpolated, 1.2}, {360, 310, Interpolated, 0.5}}, false, false},
      // The point at 0 is the seam's knot in place of the head: the end knot
      // takes its value, as the next cycle starts with it.
      {"a point at 0 alone", Interpolated, {},
       {{0, 0, Interpolated, 0.5}, {180, 150, Interpolated, 1.2}, {270, 200}}, false, false},
  };
  for (const Design& d : designs)
  for (InterpolationType type : testing::AllTypes()) {
    if (type == InterpolationType::Line) continue;  // chords take no values
    SCOPED_TRACE(std::string(d.name) + ", " + testing::TypeName(type));
    const CamProfile p = Make(d, type);
    const CamTableResult r = ComputeCamTable(p.points, p.masterRange, p.interpolation, p.slavePeriod);
    ASSERT_FALSE(r.lineFallback);
    double velocityScale = 0.0;
    for (double v : r.velocity) velocityScale = std::max(velocityScale, std::abs(v));
    for (std::size_t k = 1; k + 1 < r.knotX.size(); ++k) {
      const double x = r.knotX[k];
      SCOPED_TRACE(x);
      const ProfilePoint left = EvaluateSegment(r, k - 1, x), right = EvaluateSegment(r, k, x);
      EXPECT_TRUE(Near(left.velocity, right.velocity, velocityScale)) << left.velocity << " " << right.velocity;
      EXPECT_NEAR(Before(r, x, 1e-3).velocity, After(r, x, 1e-3).velocity, 1e-5);
      if (x == 180.0) {  // the value set in every design
        EXPECT_TRUE(Near(left.velocity, 1.2, 1.2)) << left.velocity;
        EXPECT_TRUE(Near(right.velocity, 1.2, 1.2)) << right.velocity;
        EXPECT_NEAR(After(r, x, 1e-3).velocity, 1.2, 1e-5);
      }
    }
    const ProfilePoint start = EvaluateProfile(r, 0.0), end = EvaluateProfile(r, 360.0);
    EXPECT_NEAR(end.position, start.position + 300.0, 1e-12 * 300.0);
    const std::optional<double> seam = d.head.velocity ? d.head.velocity : d.points.front().velocity;
    if (seam) {
      EXPECT_TRUE(Near(start.velocity, *seam, *seam)) << start.velocity;
      EXPECT_TRUE(Near(end.velocity, *seam, *seam)) << end.velocity;
    }
    if (type == SplinePeriodic) {
      EXPECT_NEAR(end.velocity, start.velocity, 1e-12 * velocityScale);
      // A value set at the seam cuts the run there (both ends clamped): S''
      // is joined only where the run goes round.
      if (!seam) {
        EXPECT_NEAR(end.acceleration, start.acceleration, 1e-12);
        EXPECT_NEAR(Before(r, 360.0, 1e-3).acceleration, After(r, 0.0, 1e-3).acceleration, 1e-6);
      }
      EXPECT_NEAR(Before(r, 360.0, 1e-3).velocity, After(r, 0.0, 1e-3).velocity, 1e-5);
      ProfileEvaluator evaluator;
      const ProfileResult& result = evaluator.Evaluate(p);
      EXPECT_EQ(result.jumps.seamPosition, 0.0);
      EXPECT_EQ(result.jumps.seamVelocity, 0.0);
      if (!seam) {
        EXPECT_EQ(result.jumps.seamAcceleration, 0.0);
      }
    }
  }
}

// One design holding all three: every key in its place, read back equal.
TEST(RotaryBoundary, TheProfileFileKeepsPeriodValuesAndLaws) {
  const CamProfile knife = Make(kKnives[2]);  // poly7 with values set at the head and a point
  const std::string text = FormatProfile(knife);
  for (const char* placed :
       {"  \"masterRange\": 360.0,\n  \"slavePeriod\": 300.0,\n",
        "  \"headLaw\": \"poly7\",\n  \"headVelocity\": 0.6,\n  \"headAcceleration\": 0.001,\n",
        "\"law\": \"poly7\", \"velocity\": 0.85, \"acceleration\": -0.002}"}) {
    EXPECT_NE(text.find(placed), std::string::npos) << placed << "\n" << text;
  }
  for (const Design& d : kKnives) {
    SCOPED_TRACE(d.name);
    const CamProfile p = Make(d);
    for (const bool byLibrary : {false, true}) {
      SCOPED_TRACE(byLibrary);
      const std::string written = FormatProfile(p);
      const ProfileLoadResult back =
          byLibrary ? ParseProfileByJsonLibrary(written, "k.orvane") : ParseProfile(written, "k.orvane");
      ASSERT_TRUE(back.ok) << back.error.message;
      EXPECT_EQ(back.value, p);
      EXPECT_EQ(FormatProfile(back.value), written);
    }
  }
}

// A moving knot beside a rest-to-rest law: the reader names the key, the edit
// gives the same reason, and across the seam the head's velocity meets the
// last segment's law.
TEST(RotaryBoundary, AMovingKnotBesideARestToRestLawIsRefusedAlike) {
  struct Row {
    const char* name;
    MotionLaw headLaw, lastLaw;
    std::size_t row;  // where the velocity is set
    const char* key;
    bool pointAtZero = false;
  };
  const Row rows[] = {
      {"point before a 3-4-5", Interpolated, MotionLaw::Poly345, 2, "points[1].velocity"},
      {"head beside a harmonic over the seam", Interpolated, MotionLaw::Harmonic, 0, "headVelocity"},
      // A point at 0 is the seam's knot: the last segment meets it too.
      {"point at 0 beside a harmonic over the seam", Interpolated, MotionLaw::Harmonic, 1, "points[0].velocity",
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CamProfile p;
    p.masterRange = 360.0;
    p.slavePeriod = 300.0;
    p.interpolation = SplineNatural;
    if (row.pointAtZero) p.points.InsertPoint(0, 0);
    p.points.InsertPoint(90, 60);
    p.points.InsertPoint(200, 170, row.lastLaw);
    p.points.SetLaw(0, row.headLaw);
    const EditOutcome edit = SetBoundaryValue(p, row.row, BoundaryQuantity::Velocity, 0.5);
    ASSERT_EQ(edit.status, EditStatus::Refused);
    EXPECT_NE(edit.reason.find("starts and ends at rest"), std::string::npos) << edit.reason;

    CamProfile set = p;
    set.points.SetBoundary(row.row, {0.5, std::nullopt});
    EXPECT_EQ(BoundaryConflict(set.points, row.row), edit.reason);
    const ProfileLoadResult read = ParseProfile(FormatProfile(set), "r.orvane");
    ASSERT_FALSE(read.ok);
    EXPECT_NE(read.error.message.find(std::string(row.key) + ": " + edit.reason), std::string::npos)
        << read.error.message;
    // The same design reached by setting the law last: refused alike.
    CamProfile moving = set;
    const std::size_t lastRow = moving.points.RowCount() - 1;
    moving.points.SetLaw(lastRow, Interpolated);
    const EditOutcome law = SetLaw(moving, lastRow, row.lastLaw);
    ASSERT_EQ(law.status, EditStatus::Refused);
    EXPECT_EQ(law.reason, edit.reason);
    // A velocity of 0 is the law's own end: taken.
    EXPECT_TRUE(SetBoundaryValue(p, row.row, BoundaryQuantity::Velocity, 0.0).Applied());
  }
}

// A point edit that would bring a moving knot beside a rest-to-rest law is
// refused with the rule's reason: else the design saves but does not open.
TEST(RotaryBoundary, APointEditCannotBringAMovingKnotBesideARestToRestLaw) {
  CamProfile p;
  p.masterRange = 360.0;
  p.slavePeriod = 300.0;
  p.interpolation = SplineNatural;
  p.points.InsertPoint(90, 60, MotionLaw::Harmonic);
  p.points.InsertPoint(150, 100);
  p.points.InsertPoint(200, 170);
  p.points.InsertPoint(300, 260, MotionLaw::Harmonic);
  p.points.SetBoundary(3, {0.5, std::nullopt});
  ASSERT_TRUE(FirstBoundaryConflict(p.points).reason.empty());
  struct Row {
    const char* name;
    EditOutcome edit;
  };
  const std::size_t middle[] = {2};
  const Row rows[] = {
      {"the point between deleted", DeleteRows(p, middle)},
      {"the moving point typed into the harmonic", SetCell(p, 3, PointCell::Master, 320)},
      {"the moving point typed to 0, the seam's knot", SetCell(p, 3, PointCell::Master, 0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.edit.status, EditStatus::Refused);
    EXPECT_NE(row.edit.reason.find("the law Harmonic starts and ends at rest"), std::string::npos) << row.edit.reason;
  }
  // An edit that leaves every moving knot clear of the laws stays allowed.
  EXPECT_TRUE(SetCell(p, 3, PointCell::Master, 250).Applied());
  EXPECT_TRUE(AddPoint(p, 120, 80).Applied());
}

}  // namespace
}  // namespace orvane
