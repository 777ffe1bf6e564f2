// The named edits of a design, each on a table of cases, and the undo
// change: exact both ways, and holding only what an edit changed.
#include "cam/profile_edits.h"

#include <gtest/gtest.h>

#include "cam/boundary_rules.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace orvane {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Points = std::vector<CamPointNode>;

// Head (0, 0) with the law Line, then (90, 50) Cycloid, (180, 50), (270, 20)
// ModifiedSine; range 360, natural spline, a machine and a limit.
CamProfile Design() {
  CamProfile p;
  p.points.InsertPoint(90, 50, MotionLaw::Cycloid);
  p.points.InsertPoint(180, 50);
  p.points.InsertPoint(270, 20, MotionLaw::ModifiedSine);
  p.points.SetLaw(0, MotionLaw::Line);
  p.masterRange = 360;
  p.interpolation = InterpolationType::SplineNatural;
  p.machine = MachineSpeed{30.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
  p.limits.velocity = 500.0;
  DriveExportChoice codesys;
  codesys.target = "codesys";
  codesys.file = "knife.st";
  codesys.entries = 256;
  codesys.convention = TableEnds::Inclusive;
  p.exports.push_back(codesys);
  return p;
}

Points PointsOf(const CamProfile& p) { return {p.points.Points().begin(), p.points.Points().end()}; }
std::vector<MotionLaw> LawsOf(const CamProfile& p) {
  std::vector<MotionLaw> laws;
  for (std::size_t row = 0; row < p.points.RowCount(); ++row) laws.push_back(p.points.Law(row));
  return laws;
}

// What each case expects: the status, and for Applied the points and laws
// (head first) of the result; every other field must stay as it was.
struct Expected {
  EditStatus status;
  Points points = {};
  std::vector<MotionLaw> laws = {};
};

struct Case {
  const char* name;
  std::function<EditOutcome(const CamProfile&)> edit;
  Expected expected;
};

using L = MotionLaw;

void Check(const Case& c, std::string_view stepName) {
  SCOPED_TRACE(c.name);
  const CamProfile from = Design();
  const EditOutcome out = c.edit(from);
  EXPECT_EQ(out.stepName, stepName);
  EXPECT_EQ(from, Design());  // never changed
  ASSERT_EQ(out.status, c.expected.status) << out.reason;
  EXPECT_EQ(out.reason.empty(), out.status != EditStatus::Refused);
  if (out.status != EditStatus::Applied) {
    EXPECT_FALSE(out.profile.has_value());
    return;
  }
  ASSERT_TRUE(out.profile.has_value());
  EXPECT_NE(*out.profile, from);
  if (c.expected.points.empty() && c.expected.laws.empty()) return;  // a field edit: checked by the caller
  EXPECT_EQ(PointsOf(*out.profile), c.expected.points);
  EXPECT_EQ(LawsOf(*out.profile), c.expected.laws);
  EXPECT_EQ(out.profile->masterRange, from.masterRange);
  EXPECT_EQ(out.profile->interpolation, from.interpolation);
  EXPECT_EQ(out.profile->machine, from.machine);
  EXPECT_EQ(out.profile->limits, from.limits);
}

TEST(ProfileEditsTest, AddPoint) {
  const Case cases[] = {
      {"between", [](const CamProfile& p) { return AddPoint(p, 135, 60); },
       {EditStatus::Applied, {{90, 50}, {135, 60}, {180, 50}, {270, 20}},
        {L::Line, L::Cycloid, L::Interpolated, L::Interpolated, L::ModifiedSine}}},
      {"after the last", [](const CamProfile& p) { return AddPoint(p, 300, 5); },
       {EditStatus::Applied, {{90, 50}, {180, 50}, {270, 20}, {300, 5}},
        {L::Line, L::Cycloid, L::Interpolated, L::ModifiedSine, L::Interpolated}}},
      {"a master 0 beside the head", [](const CamProfile& p) { return AddPoint(p, 0, 7); },
       {EditStatus::Applied, {{0, 7}, {90, 50}, {180, 50}, {270, 20}},
        {L::Line, L::Interpolated, L::Cycloid, L::Interpolated, L::ModifiedSine}}},
      {"replaces a slave, keeps its law", [](const CamProfile& p) { return AddPoint(p, 90, 40); },
       {EditStatus::Applied, {{90, 40}, {180, 50}, {270, 20}},
        {L::Line, L::Cycloid, L::Interpolated, L::ModifiedSine}}},
      {"the same point", [](const CamProfile& p) { return AddPoint(p, 180, 50); }, {EditStatus::Unchanged}},
      {"master infinite", [](const CamProfile& p) { return AddPoint(p, kInf, 1); }, {EditStatus::Refused}},
      {"slave not a number", [](const CamProfile& p) { return AddPoint(p, 1, kNaN); }, {EditStatus::Refused}},
  };
  for (const Case& c : cases) Check(c, "Add Point");
}

TEST(ProfileEditsTest, MovePointKeepsItsLawAndNeverPassesANeighbour) {
  const Case cases[] = {
      {"within its neighbours", [](const CamProfile& p) { return MovePoint(p, 1, 100, 45); },
       {EditStatus::Applied, {{100, 45}, {180, 50}, {270, 20}},
        {L::Line, L::Cycloid, L::Interpolated, L::ModifiedSine}}},
      {"the slave only", [](const CamProfile& p) { return MovePoint(p, 3, 270, 0); },
       {EditStatus::Applied, {{90, 50}, {180, 50}, {270, 0}},
        {L::Line, L::Cycloid, L::Interpolated, L::ModifiedSine}}},
      {"the last point past the range", [](const CamProfile& p) { return MovePoint(p, 3, 400, 20); },
       {EditStatus::Applied, {{90, 50}, {180, 50}, {400, 20}},
        {L::Line, L::Cycloid, L::Interpolated, L::ModifiedSine}}},
      {"just short of the right neighbour",
       [](const CamProfile& p) { return MovePoint(p, 1, std::nextafter(180.0, 0.0), 50); },
       {EditStatus::Applied, {{std::nextafter(180.0, 0.0), 50}, {180, 50}, {270, 20}},
        {L::Line, L::Cycloid, L::Interpolated, L::ModifiedSine}}},
      {"onto the right neighbour", [](const CamProfile& p) { return MovePoint(p, 1, 180, 50); },
       {EditStatus::Refused}},
      {"past the right neighbour", [](const CamProfile& p) { return MovePoint(p, 1, 200, 50); },
       {EditStatus::Refused}},
      {"onto the head's master", [](const CamProfile& p) { return MovePoint(p, 1, 0, 50); }, {EditStatus::Refused}},
      {"past the left neighbour", [](const CamProfile& p) { return MovePoint(p, 3, 100, 20); },
       {EditStatus::Refused}},
      {"where it is", [](const CamProfile& p) { return MovePoint(p, 2, 180, 50); }, {EditStatus::Unchanged}},
      {"the head", [](const CamProfile& p) { return MovePoint(p, 0, 0, 1); }, {EditStatus::Refused}},
      {"no such row", [](const CamProfile& p) { return MovePoint(p, 4, 300, 1); }, {EditStatus::Refused}},
      {"master not a number", [](const CamProfile& p) { return MovePoint(p, 2, kNaN, 1); }, {EditStatus::Refused}},
      {"slave infinite", [](const CamProfile& p) { return MovePoint(p, 2, 180, -kInf); }, {EditStatus::Refused}},
  };
  for (const Case& c : cases) Check(c, "Drag Point");

  // A point at master 0 beside the head keeps its master while its slave moves.
  CamProfile p;
  p.points.InsertPoint(0, 1);
  const EditOutcome out = MovePoint(p, 1, 0, 2);
  ASSERT_TRUE(out.Applied());
  EXPECT_EQ(PointsOf(*out.profile), (Points{{0, 2}}));
}

TEST(ProfileEditsTest, SetCellMovesWithinTheNeighboursAndReordersBeyondThem) {
  const Case cases[] = {
      {"slave", [](const CamProfile& p) { return SetCell(p, 1, PointCell::Slave, 45); },
       {EditStatus::Applied, {{90, 45}, {180, 50}, {270, 20}},
        {L::Line, L::Cycloid, L::Interpolated, L::ModifiedSine}}},
      {"master within", [](const CamProfile& p) { return SetCell(p, 1, PointCell::Master, 120); },
       {EditStatus::Applied, {{120, 50}, {180, 50}, {270, 20}},
        {L::Line, L::Cycloid, L::Interpolated, L::ModifiedSine}}},
      {"master beyond: to its place with its law", [](const CamProfile& p) { return SetCell(p, 1, PointCell::Master, 200); },
       {EditStatus::Applied, {{180, 50}, {200, 50}, {270, 20}},
        {L::Line, L::Interpolated, L::Cycloid, L::ModifiedSine}}},
      {"master of another point: that point takes the slave",
       [](const CamProfile& p) { return SetCell(p, 1, PointCell::Master, 270); },
       {EditStatus::Applied, {{180, 50}, {270, 50}}, {L::Line, L::Interpolated, L::ModifiedSine}}},
      {"the same number", [](const CamProfile& p) { return SetCell(p, 2, PointCell::Slave, 50); },
       {EditStatus::Unchanged}},
      {"the head", [](const CamProfile& p) { return SetCell(p, 0, PointCell::Slave, 1); }, {EditStatus::Refused}},
      {"no such row", [](const CamProfile& p) { return SetCell(p, 9, PointCell::Slave, 1); }, {EditStatus::Refused}},
      {"not finite", [](const CamProfile& p) { return SetCell(p, 1, PointCell::Master, kInf); },
       {EditStatus::Refused}},
  };
  for (const Case& c : cases) Check(c, "Edit Point");

  const CamProfile from = Design();
  EXPECT_TRUE(SetCell(from, 1, PointCell::Master, 270).replacedAnother);
  EXPECT_FALSE(SetCell(from, 1, PointCell::Master, 200).replacedAnother);
  EXPECT_FALSE(SetCell(from, 1, PointCell::Master, 120).replacedAnother);
}

TEST(ProfileEditsTest, DeleteRows) {
  const Case cases[] = {
      {"one", [](const CamProfile& p) { return DeleteRows(p, std::vector<std::size_t>{2}); },
       {EditStatus::Applied, {{90, 50}, {270, 20}}, {L::Line, L::Cycloid, L::ModifiedSine}}},
      {"several in any order, duplicates and the head passed over",
       [](const CamProfile& p) { return DeleteRows(p, std::vector<std::size_t>{3, 0, 1, 3}); },
       {EditStatus::Applied, {{180, 50}}, {L::Line, L::Interpolated}}},
      {"the head alone", [](const CamProfile& p) { return DeleteRows(p, std::vector<std::size_t>{0}); },
       {EditStatus::Unchanged}},
      {"none", [](const CamProfile& p) { return DeleteRows(p, std::vector<std::size_t>{}); }, {EditStatus::Unchanged}},
      {"a row beyond the list refuses all",
       [](const CamProfile& p) { return DeleteRows(p, std::vector<std::size_t>{1, 4}); }, {EditStatus::Refused}},
  };
  for (const Case& c : cases) Check(c, "Delete");
}

TEST(ProfileEditsTest, ClearPointsKeepsTheHeadsLaw) {
  const Case cases[] = {
      {"points", [](const CamProfile& p) { return ClearPoints(p); }, {EditStatus::Applied, {}, {L::Line}}},
      {"head alone", [](const CamProfile& p) { return ClearPoints(ClearPoints(p).profile.value()); },
       {EditStatus::Unchanged}},
  };
  for (const Case& c : cases) Check(c, "Clear All");
}

// Edits of one field: the field changes, every other stays.
TEST(ProfileEditsTest, FieldEdits) {
  struct FieldCase {
    const char* name;
    std::string_view step;
    std::function<EditOutcome(const CamProfile&)> edit;
    EditStatus status;
    std::function<void(CamProfile&)> expected;  // applied to Design()
  };
  MachineSpeed faster{60.0, SpeedUnit::UnitsPerSecond, "deg", "mm", {}, {}};
  const FieldCase cases[] = {
      {"range", "Set", [](const CamProfile& p) { return SetRange(p, 720); }, EditStatus::Applied,
       [](CamProfile& p) { p.masterRange = 720; }},
      {"range 0", "Set", [](const CamProfile& p) { return SetRange(p, 0); }, EditStatus::Applied,
       [](CamProfile& p) { p.masterRange = 0; }},
      {"same range", "Set", [](const CamProfile& p) { return SetRange(p, 360); }, EditStatus::Unchanged, nullptr},
      {"range infinite", "Set", [](const CamProfile& p) { return SetRange(p, kInf); }, EditStatus::Refused, nullptr},
      {"range negative", "Set", [](const CamProfile& p) { return SetRange(p, -360); }, EditStatus::Refused, nullptr},
      {"range overflowing the speed", "Set",
       [](const CamProfile& p) {
         CamProfile fast = p;
         fast.machine = MachineSpeed{1e300, SpeedUnit::CyclesPerMinute, "", "", {}, {}};
         return SetRange(fast, 1e300);
       },
       EditStatus::Refused, nullptr},
      {"range -0", "Set", [](const CamProfile& p) { return SetRange(p, -0.0); }, EditStatus::Applied,
       [](CamProfile& p) { p.masterRange = -0.0; }},
      {"type", "Interpolation Type", [](const CamProfile& p) { return SetType(p, InterpolationType::SplinePeriodic); },
       EditStatus::Applied, [](CamProfile& p) { p.interpolation = InterpolationType::SplinePeriodic; }},
      {"same type", "Interpolation Type",
       [](const CamProfile& p) { return SetType(p, InterpolationType::SplineNatural); }, EditStatus::Unchanged,
       nullptr},
      {"no such type", "Interpolation Type",
       [](const CamProfile& p) { return SetType(p, static_cast<InterpolationType>(99)); }, EditStatus::Refused,
       nullptr},
      {"law of a point", "Law", [](const CamProfile& p) { return SetLaw(p, 2, MotionLaw::Poly345); },
       EditStatus::Applied, [](CamProfile& p) { p.points.SetLaw(2, MotionLaw::Poly345); }},
      {"law of the head", "Law", [](const CamProfile& p) { return SetLaw(p, 0, MotionLaw::Cycloid); },
       EditStatus::Applied, [](CamProfile& p) { p.points.SetLaw(0, MotionLaw::Cycloid); }},
      {"law cleared", "Law", [](const CamProfile& p) { return SetLaw(p, 1, MotionLaw::Interpolated); },
       EditStatus::Applied, [](CamProfile& p) { p.points.SetLaw(1, MotionLaw::Interpolated); }},
      {"same law", "Law", [](const CamProfile& p) { return SetLaw(p, 3, MotionLaw::ModifiedSine); },
       EditStatus::Unchanged, nullptr},
      {"law of no row", "Law", [](const CamProfile& p) { return SetLaw(p, 4, MotionLaw::Cycloid); },
       EditStatus::Refused, nullptr},
      {"no such law", "Law", [](const CamProfile& p) { return SetLaw(p, 1, static_cast<MotionLaw>(200)); },
       EditStatus::Refused, nullptr},
      {"machine", "Machine", [&](const CamProfile& p) { return SetMachine(p, faster, {}); }, EditStatus::Applied,
       [&](CamProfile& p) {
         p.machine = faster;
         p.limits = {};
       }},
      {"no machine", "Machine", [](const CamProfile& p) { return SetMachine(p, std::nullopt, {}); },
       EditStatus::Applied,
       [](CamProfile& p) {
         p.machine.reset();
         p.limits = {};
       }},
      {"same machine", "Machine", [](const CamProfile& p) { return SetMachine(p, p.machine, p.limits); },
       EditStatus::Unchanged, nullptr},
      {"limits without a machine", "Machine",
       [](const CamProfile& p) { return SetMachine(p, std::nullopt, MotionLimits{1.0, {}, {}}); },
       EditStatus::Refused, nullptr},
      {"speed 0", "Machine",
       [](const CamProfile& p) { return SetMachine(p, MachineSpeed{0.0, SpeedUnit::CyclesPerMinute, "", "", {}, {}}, {}); },
       EditStatus::Refused, nullptr},
      {"limit infinite", "Machine",
       [](const CamProfile& p) { return SetMachine(p, p.machine, MotionLimits{{}, kInf, {}}); },
       EditStatus::Refused, nullptr},
      {"slave period", "Machine", [](const CamProfile& p) { return SetMachine(p, p.machine, p.limits, 300.0); },
       EditStatus::Applied, [](CamProfile& p) { p.slavePeriod = 300.0; }},
      {"slave period backwards, no machine", "Machine",
       [](const CamProfile& p) { return SetMachine(p, std::nullopt, {}, -360.0); }, EditStatus::Applied,
       [](CamProfile& p) {
         p.machine.reset();
         p.limits = {};
         p.slavePeriod = -360.0;
       }},
      {"slave period 0 as before", "Machine",
       [](const CamProfile& p) { return SetMachine(p, p.machine, p.limits, 0.0); }, EditStatus::Unchanged, nullptr},
      {"slave period -0 is none as well", "Machine",
       [](const CamProfile& p) { return SetMachine(p, p.machine, p.limits, -0.0); }, EditStatus::Unchanged, nullptr},
      {"slave period infinite", "Machine",
       [](const CamProfile& p) { return SetMachine(p, p.machine, p.limits, kInf); }, EditStatus::Refused, nullptr},
      {"slave period NaN", "Machine",
       [](const CamProfile& p) { return SetMachine(p, p.machine, p.limits, kNaN); }, EditStatus::Refused, nullptr},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CamProfile from = Design();
    const EditOutcome out = c.edit(from);
    EXPECT_EQ(out.stepName, c.step);
    ASSERT_EQ(out.status, c.status) << out.reason;
    EXPECT_EQ(out.profile.has_value(), c.status == EditStatus::Applied);
    EXPECT_EQ(out.reason.empty(), c.status != EditStatus::Refused);
    if (!c.expected) continue;
    CamProfile expected = Design();
    c.expected(expected);
    EXPECT_EQ(*out.profile, expected);
  }

  // A point whose master is not a number carries no law.
  CamProfile p;
  p.points.InsertPoint(kNaN, 1);
  EXPECT_EQ(SetLaw(p, 1, MotionLaw::Cycloid).status, EditStatus::Refused);
}

TEST(ProfileEditsTest, ReplacePointsKeepsTypeHeadLawMachineAndLimits) {
  CamPointList file;
  file.InsertPoint(45, 10);
  file.InsertPoint(100, 0);
  const CamProfile from = Design();
  const EditOutcome out = ReplacePoints(from, file, 100);
  EXPECT_EQ(out.stepName, "Load");
  ASSERT_TRUE(out.Applied());
  const CamProfile& p = *out.profile;
  EXPECT_EQ(PointsOf(p), (Points{{45, 10}, {100, 0}}));
  EXPECT_EQ(LawsOf(p), (std::vector<MotionLaw>{L::Line, L::Interpolated, L::Interpolated}));
  EXPECT_EQ(p.masterRange, 100);
  EXPECT_EQ(p.interpolation, from.interpolation);
  EXPECT_EQ(p.machine, from.machine);
  EXPECT_EQ(p.limits, from.limits);
  EXPECT_EQ(p.exports, from.exports);

  EXPECT_EQ(ReplacePoints(from, from.points, from.masterRange).status, EditStatus::Unchanged);
  EXPECT_EQ(ReplacePoints(from, file, kNaN).status, EditStatus::Refused);

  // The slave period belongs to the machine's axis, not to the points.
  CamProfile rotary = from;
  rotary.slavePeriod = 300.0;
  const EditOutcome kept = ReplacePoints(rotary, file, 100);
  ASSERT_TRUE(kept.Applied());
  EXPECT_EQ(kept.profile->slavePeriod, 300.0);
}

TEST(ProfileEditsTest, SetExportsReplacesTheDriveTablesAndRefusesWhatNoTableCanBe) {
  const CamProfile from = Design();
  EXPECT_EQ(SetExports(from, from.exports).status, EditStatus::Unchanged);
  std::vector<DriveExportChoice> two = from.exports;
  two.push_back(two.front());
  two.back().number.form = NumberForm::Increments;
  two.back().number.scale = 1000.0;
  const EditOutcome out = SetExports(from, two);
  EXPECT_EQ(out.stepName, "Export for Drive");
  ASSERT_TRUE(out.Applied());
  EXPECT_EQ(out.profile->exports, two);
  EXPECT_EQ(PointsOf(*out.profile), PointsOf(from));
  EXPECT_EQ(out.profile->machine, from.machine);
  struct Bad {
    const char* name;
    void (*spoil)(DriveExportChoice&);
  };
  const Bad bad[] = {
      {"no target", [](DriveExportChoice& e) { e.target.clear(); }},
      {"no file", [](DriveExportChoice& e) { e.file.clear(); }},
      {"one entry", [](DriveExportChoice& e) { e.entries = 1; }},
      {"too many entries", [](DriveExportChoice& e) { e.entries = kMaxTableEntries + 1; }},
      {"a tolerance of 0", [](DriveExportChoice& e) { e.tolerance = 0.0; }},
      {"an infinite tolerance", [](DriveExportChoice& e) { e.tolerance = kInf; }},
      {"optimised without a tolerance", [](DriveExportChoice& e) { e.optimised = true; }},
      {"18 decimals", [](DriveExportChoice& e) { e.number.decimals = 18; }},
      {"a scale of 0", [](DriveExportChoice& e) { e.number.scale = 0.0; }},
      {"a NaN offset", [](DriveExportChoice& e) { e.number.offset = kNaN; }},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    std::vector<DriveExportChoice> spoilt = two;
    b.spoil(spoilt.back());
    const EditOutcome refused = SetExports(from, spoilt);
    EXPECT_EQ(refused.status, EditStatus::Refused);
    EXPECT_NE(refused.reason.find("drive table 2"), std::string::npos) << refused.reason;
  }
}

TEST(ProfileEditsTest, PastePoints) {
  const Case cases[] = {
      {"in text order, as Add Point each",
       [](const CamProfile& p) { return PastePoints(p, Points{{200, 1}, {90, 60}, {10, 2}, {200, 3}}); },
       {EditStatus::Applied, {{10, 2}, {90, 60}, {180, 50}, {200, 3}, {270, 20}},
        {L::Line, L::Interpolated, L::Cycloid, L::Interpolated, L::Interpolated, L::ModifiedSine}}},
      {"nothing", [](const CamProfile& p) { return PastePoints(p, Points{}); }, {EditStatus::Unchanged}},
      {"what is there already", [](const CamProfile& p) { return PastePoints(p, Points{{180, 50}}); },
       {EditStatus::Unchanged}},
      {"a number not finite refuses all",
       [](const CamProfile& p) { return PastePoints(p, Points{{1, 1}, {kNaN, 2}}); }, {EditStatus::Refused}},
  };
  for (const Case& c : cases) Check(c, "Paste");
}


// --- boundary values ---

using Q = BoundaryQuantity;
KnotBoundary V(double v) { return {v, std::nullopt}; }
KnotBoundary VA(double v, double a) { return {v, a}; }

// Design() with a velocity and acceleration set at (180, 50), which Cycloid
// and the interpolation meet, an acceleration at (270, 20) and one at the head.
// Design() with laws that take accelerations set beside them (Poly5 after
// the Line, Poly7 into the end knot).
CamProfile WithValues() {
  CamProfile p = Design();
  p.points.SetLaw(1, MotionLaw::Poly5);
  p.points.SetLaw(3, MotionLaw::Poly7);
  p.points.SetBoundary(2, VA(0.5, -0.01));
  p.points.SetBoundary(3, {std::nullopt, 0.02});
  p.points.SetBoundary(0, {std::nullopt, 0.03});
  return p;
}

std::vector<KnotBoundary> ValuesOf(const CamProfile& p) {
  std::vector<KnotBoundary> values;
  for (std::size_t row = 0; row < p.points.RowCount(); ++row) values.push_back(p.points.Boundary(row));
  return values;
}

TEST(ProfileEditsTest, SetBoundaryValueSetsClearsAndRefusesWhatTheLawsCannotTake) {
  const CamProfile from = Design();
  const struct {
    const char* name;
    std::size_t row;
    Q quantity;
    std::optional<double> value;
    EditStatus status;
    KnotBoundary after;  // of the row, when Applied
  } cases[] = {
      {"a velocity between Cycloid and the interpolation", 2, Q::Velocity, 0.5, EditStatus::Applied, V(0.5)},
      {"an acceleration where Cycloid starts", 1, Q::Acceleration, -0.25, EditStatus::Refused, {}},
      {"an acceleration beside a rest-to-rest law", 3, Q::Acceleration, 1e-3, EditStatus::Refused, {}},
      {"acceleration 0 beside a rest-to-rest law", 3, Q::Acceleration, 0.0, EditStatus::Applied,
       {std::nullopt, 0.0}},
      {"velocity 0 beside a rest-to-rest law", 3, Q::Velocity, 0.0, EditStatus::Applied, V(0.0)},
      {"a velocity where Modified sine starts", 3, Q::Velocity, 0.2, EditStatus::Refused, {}},
      {"a velocity at the head, where Modified sine ends", 0, Q::Velocity, -1.0, EditStatus::Refused, {}},
      {"an acceleration at the head, where Modified sine ends", 0, Q::Acceleration, 2.0, EditStatus::Refused, {}},
      {"clearing what is not set", 2, Q::Velocity, std::nullopt, EditStatus::Unchanged, {}},
      {"an infinite velocity", 2, Q::Velocity, kInf, EditStatus::Refused, {}},
      {"a NaN acceleration", 2, Q::Acceleration, kNaN, EditStatus::Refused, {}},
      {"a row beyond the list", 4, Q::Velocity, 1.0, EditStatus::Refused, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const EditOutcome out = SetBoundaryValue(from, c.row, c.quantity, c.value);
    EXPECT_EQ(out.stepName, c.quantity == Q::Velocity ? "Velocity" : "Acceleration");
    ASSERT_EQ(out.status, c.status) << out.reason;
    EXPECT_EQ(out.reason.empty(), c.status != EditStatus::Refused);
    if (c.status != EditStatus::Applied) continue;
    std::vector<KnotBoundary> want(from.points.RowCount());
    want[c.row] = c.after;
    EXPECT_EQ(ValuesOf(*out.profile), want);
    EXPECT_EQ(PointsOf(*out.profile), PointsOf(from));
    EXPECT_EQ(LawsOf(*out.profile), LawsOf(from));
  }
  // The refusal gives the rule's own reason, which names the laws that take a velocity.
  CamProfile moving = from;
  moving.points.SetBoundary(3, V(0.2));
  const EditOutcome refused = SetBoundaryValue(from, 3, Q::Velocity, 0.2);
  EXPECT_EQ(refused.reason, BoundaryConflict(moving.points, 3));
  EXPECT_NE(refused.reason.find("Modified sine"), std::string::npos) << refused.reason;

  // One quantity set or cleared leaves the other as it is.
  const CamProfile valued = WithValues();
  const EditOutcome accelerated = SetBoundaryValue(valued, 2, Q::Acceleration, 0.25);  // Poly5 before
  ASSERT_TRUE(accelerated.Applied()) << accelerated.reason;
  EXPECT_EQ(accelerated.profile->points.Boundary(2), VA(0.5, 0.25));
  const EditOutcome cleared = SetBoundaryValue(valued, 2, Q::Velocity, std::nullopt);
  ASSERT_TRUE(cleared.Applied());
  EXPECT_EQ(cleared.profile->points.Boundary(2), (KnotBoundary{std::nullopt, -0.01}));
  const EditOutcome both = SetBoundaryValue(*cleared.profile, 2, Q::Acceleration, std::nullopt);
  ASSERT_TRUE(both.Applied());
  EXPECT_FALSE(both.profile->points.Boundary(2).Any());
  EXPECT_EQ(both.profile->points.PointBoundaries().size(), 1u);  // row 3's only
  EXPECT_EQ(SetBoundaryValue(valued, 2, Q::Velocity, 0.5).status, EditStatus::Unchanged);

  // The slope handle's edit is the velocity's under its own name.
  const EditOutcome slope = DragSlope(from, 1, 0.75);
  EXPECT_EQ(slope.stepName, "Drag Slope");
  ASSERT_TRUE(slope.Applied());
  EXPECT_EQ(slope.profile->points.Boundary(1), V(0.75));
  EXPECT_EQ(DragSlope(from, 3, 0.75).status, EditStatus::Refused);
  EXPECT_EQ(DragSlope(from, 1, kNaN).status, EditStatus::Refused);

  CamProfile nan = Design();
  nan.points.InsertPoint(kNaN, 1);
  EXPECT_EQ(SetBoundaryValue(nan, 4, Q::Velocity, 1.0).status, EditStatus::Refused);
}

// The values travel with their point as its law does.
TEST(ProfileEditsTest, TheEditsCarryTheBoundaryValuesAsTheyCarryLaws) {
  const KnotBoundary none;
  const KnotBoundary head{std::nullopt, 0.03};
  const KnotBoundary moving = VA(0.5, -0.01);
  const KnotBoundary last{std::nullopt, 0.02};
  const struct {
    const char* name;
    std::function<EditOutcome(const CamProfile&)> edit;
    Points points;
    std::vector<KnotBoundary> values;  // head first
  } cases[] = {
      {"a drag", [](const CamProfile& p) { return MovePoint(p, 2, 200, 40); },
       {{90, 50}, {200, 40}, {270, 20}}, {head, none, moving, last}},
      {"a slave typed", [](const CamProfile& p) { return SetCell(p, 2, PointCell::Slave, 7); },
       {{90, 50}, {180, 7}, {270, 20}}, {head, none, moving, last}},
      {"a master typed beyond the neighbours", [](const CamProfile& p) { return SetCell(p, 2, PointCell::Master, 300); },
       {{90, 50}, {270, 20}, {300, 50}}, {head, none, last, moving}},
      {"a master typed onto another point: the point goes with its values",
       [](const CamProfile& p) { return SetCell(p, 2, PointCell::Master, 270); },
       {{90, 50}, {270, 50}}, {head, none, last}},
      {"a point added before", [](const CamProfile& p) { return AddPoint(p, 100, 1); },
       {{90, 50}, {100, 1}, {180, 50}, {270, 20}}, {head, none, none, moving, last}},
      {"a slave replaced by Add Point", [](const CamProfile& p) { return AddPoint(p, 180, 1); },
       {{90, 50}, {180, 1}, {270, 20}}, {head, none, moving, last}},
      {"delete", [](const CamProfile& p) { return DeleteRows(p, std::vector<std::size_t>{2}); },
       {{90, 50}, {270, 20}}, {head, none, last}},
      {"clear all: the head keeps its", [](const CamProfile& p) { return ClearPoints(p); }, {}, {head}},
      {"paste over a point", [](const CamProfile& p) { return PastePoints(p, Points{{180, 3}, {200, 4}}); },
       {{90, 50}, {180, 3}, {200, 4}, {270, 20}}, {head, none, moving, none, last}},
      {"a points file: the head keeps its, the points' go",
       [](const CamProfile& p) {
         CamPointList file;
         file.InsertPoint(180, 50);
         return ReplacePoints(p, file, 360);
       },
       {{180, 50}}, {head, none}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CamProfile from = WithValues();
    const EditOutcome out = c.edit(from);
    ASSERT_TRUE(out.Applied()) << out.reason;
    EXPECT_EQ(PointsOf(*out.profile), c.points);
    EXPECT_EQ(ValuesOf(*out.profile), c.values);
    // Nothing left behind by master: every value kept belongs to a row.
    std::size_t rowsWithValues = 0;
    for (std::size_t row = 1; row < out.profile->points.RowCount(); ++row)
      rowsWithValues += out.profile->points.Boundary(row).Any() ? 1 : 0;
    EXPECT_EQ(out.profile->points.PointBoundaries().size(), rowsWithValues);
  }
}

TEST(ProfileEditsTest, SetLawRefusesARestToRestLawAtAMovingKnot) {
  CamProfile from = Design();
  from.points.SetBoundary(2, V(0.5));  // (180, 50): Cycloid before, the interpolation after
  const struct {
    const char* name;
    std::size_t row;
    MotionLaw law;
    EditStatus status;
  } cases[] = {
      {"the segment that starts there", 2, MotionLaw::Harmonic, EditStatus::Refused},
      {"the segment that ends there", 1, MotionLaw::Poly345, EditStatus::Refused},
      {"a law that takes a velocity, before", 1, MotionLaw::Poly5, EditStatus::Applied},
      {"a law that takes a velocity, after", 2, MotionLaw::Cycloid, EditStatus::Applied},
      {"Line", 2, MotionLaw::Line, EditStatus::Applied},
      {"a segment that meets no moving knot", 3, MotionLaw::Poly4567, EditStatus::Applied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const EditOutcome out = SetLaw(from, c.row, c.law);
    ASSERT_EQ(out.status, c.status) << out.reason;
    if (c.status == EditStatus::Refused) {
      CamProfile tried = from;
      tried.points.SetLaw(c.row, c.law);
      EXPECT_EQ(out.reason, FirstBoundaryConflict(tried.points).reason);
    }
  }
  // The last segment ends at the end knot, which is the head's.
  CamProfile atHead = Design();
  atHead.points.SetLaw(3, MotionLaw::Interpolated);
  atHead.points.SetBoundary(0, V(0.3));
  EXPECT_EQ(SetLaw(atHead, 3, MotionLaw::Harmonic).status, EditStatus::Refused);
  EXPECT_EQ(SetLaw(atHead, 3, MotionLaw::Cycloid).status, EditStatus::Applied);
  // Only a velocity that is not 0 moves the knot.
  CamProfile resting = Design();
  resting.points.SetBoundary(2, V(0.0));
  EXPECT_EQ(SetLaw(resting, 2, MotionLaw::Harmonic).status, EditStatus::Applied);
}

// --- the undo change ---

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Every bit of the rows and every law, so that -0 and NaN masters count.
void ExpectExactly(const CamProfile& got, const CamProfile& want) {
  ASSERT_EQ(got.points.RowCount(), want.points.RowCount());
  for (std::size_t row = 0; row < want.points.RowCount(); ++row) {
    EXPECT_TRUE(SameBits(got.points.Row(row).master, want.points.Row(row).master)) << "row " << row;
    EXPECT_TRUE(SameBits(got.points.Row(row).slave, want.points.Row(row).slave)) << "row " << row;
    EXPECT_EQ(got.points.Law(row), want.points.Law(row)) << "row " << row;
    const KnotBoundary g = got.points.Boundary(row), w = want.points.Boundary(row);
    for (const auto& [x, y] : {std::pair{g.velocity, w.velocity}, std::pair{g.acceleration, w.acceleration}}) {
      EXPECT_EQ(x.has_value(), y.has_value()) << "row " << row;
      if (x && y) {
        EXPECT_TRUE(SameBits(*x, *y)) << "row " << row;
      }
    }
  }
  EXPECT_TRUE(SameBits(got.masterRange, want.masterRange));
  EXPECT_TRUE(SameBits(got.slavePeriod, want.slavePeriod));
  EXPECT_EQ(got.interpolation, want.interpolation);
  EXPECT_EQ(got.machine, want.machine);
  EXPECT_EQ(got.limits, want.limits);
  EXPECT_EQ(got.exports, want.exports);
  // The list's own bookkeeping too, where == can see it (a NaN is never equal).
  bool anyNaN = false;
  for (const CamPointNode& node : want.points.Points()) anyNaN = anyNaN || std::isnan(node.master);
  if (!anyNaN) {
    EXPECT_EQ(got, want);
  }
  EXPECT_EQ(got.points.PointLaws().size(), want.points.PointLaws().size());
  EXPECT_EQ(got.points.PointBoundaries().size(), want.points.PointBoundaries().size());
}

TEST(ProfileChangeTest, UndoAndRedoGiveBackEveryEditExactly) {
  std::vector<std::pair<const char*, CamProfile>> afters;
  const CamProfile from = Design();
  const auto add = [&](const char* name, const EditOutcome& out) {
    ASSERT_TRUE(out.Applied()) << name << ": " << out.reason;
    afters.emplace_back(name, *out.profile);
  };
  add("add", AddPoint(from, 135, 60));
  add("move", MovePoint(from, 2, 200, 40));
  add("reorder with law", SetCell(from, 1, PointCell::Master, 200));
  add("replace another", SetCell(from, 1, PointCell::Master, 270));
  add("delete", DeleteRows(from, std::vector<std::size_t>{1, 3}));
  add("clear", ClearPoints(from));
  add("range", SetRange(from, 720));
  add("type", SetType(from, InterpolationType::Line));
  add("law", SetLaw(from, 2, MotionLaw::Poly345));
  add("head law", SetLaw(from, 0, MotionLaw::Interpolated));
  add("machine", SetMachine(from, std::nullopt, {}));
  add("slave period", SetMachine(from, from.machine, from.limits, 300.0));
  add("load", ReplacePoints(from, CamPointList{}, 4));
  add("paste", PastePoints(from, Points{{1, 1}, {300, 3}}));
  add("no exports", SetExports(from, {}));
  {
    std::vector<DriveExportChoice> two = from.exports;
    two.push_back(two.front());
    two.back().target = "kas";
    two.back().file = "drive/knife.csv";
    two.back().tolerance = 0.001;
    two.back().optimised = true;
    add("another export", SetExports(from, two));
  }
  CamProfile signedZero = from;  // -0 is not 0 to undo
  signedZero.points.InsertPoint(-0.0, 5);
  afters.emplace_back("a point at -0", signedZero);
  CamProfile nan = from;
  nan.points.InsertPoint(kNaN, 5);
  nan.points.InsertPoint(400, 1, MotionLaw::Cycloid);  // after the NaN, passed over by the walk
  afters.emplace_back("NaN master and a point behind it", nan);
  for (const auto& [name, after] : afters) {
    SCOPED_TRACE(name);
    const ProfileChange change = ProfileChange::Between(from, after);
    EXPECT_FALSE(change.Empty());
    ExpectExactly(change.Redo(from), after);
    ExpectExactly(change.Undo(after), from);
    const ProfileChange back = ProfileChange::Between(after, from);
    ExpectExactly(back.Redo(after), from);
  }
  EXPECT_TRUE(ProfileChange::Between(from, Design()).Empty());
  EXPECT_TRUE(ProfileChange().Empty());
}

// The same for the edits of boundary values and the edits that carry them,
// -0 set apart from 0.
TEST(ProfileChangeTest, UndoAndRedoGiveBackTheBoundaryValuesExactly) {
  const CamProfile from = WithValues();
  std::vector<std::pair<const char*, EditOutcome>> edits;
  edits.emplace_back("a velocity set", SetBoundaryValue(from, 1, Q::Velocity, 0.125));
  edits.emplace_back("a velocity cleared", SetBoundaryValue(from, 2, Q::Velocity, std::nullopt));
  edits.emplace_back("both cleared", SetBoundaryValue(*SetBoundaryValue(from, 2, Q::Velocity, std::nullopt).profile, 2,
                                                      Q::Acceleration, std::nullopt));
  edits.emplace_back("the head's acceleration", SetBoundaryValue(from, 0, Q::Acceleration, -0.0));
  edits.emplace_back("a slope dragged", DragSlope(from, 2, -3.5));
  edits.emplace_back("a drag carrying them", MovePoint(from, 2, 200, 40));
  edits.emplace_back("a reorder carrying them", SetCell(from, 2, PointCell::Master, 300));
  edits.emplace_back("delete", DeleteRows(from, std::vector<std::size_t>{2, 3}));
  edits.emplace_back("clear", ClearPoints(from));
  edits.emplace_back("load", ReplacePoints(from, CamPointList{}, 4));
  for (const auto& [name, out] : edits) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(out.Applied()) << out.reason;
    const CamProfile& after = *out.profile;
    const ProfileChange change = ProfileChange::Between(from, after);
    EXPECT_FALSE(change.Empty());
    ExpectExactly(change.Redo(from), after);
    ExpectExactly(change.Undo(after), from);
    ExpectExactly(ProfileChange::Between(after, from).Redo(after), from);
  }
  // A value that only changes its sign's bit is a change to undo.
  CamProfile negativeZero = from;
  negativeZero.points.SetBoundary(1, V(-0.0));
  CamProfile zero = from;
  zero.points.SetBoundary(1, V(0.0));
  const ProfileChange sign = ProfileChange::Between(zero, negativeZero);
  EXPECT_FALSE(sign.Empty());
  ExpectExactly(sign.Undo(negativeZero), zero);
  ExpectExactly(sign.Redo(zero), negativeZero);
}

void RandomChainUndoesBack(const CamProfile& start);

// Random edits on a list with laws: every change undone in turn walks back
// through every state, exactly.
TEST(ProfileChangeTest, AChainOfRandomEditsUndoesBackThroughEveryState) {
  CamProfile withNaN = Design();  // a master that is not a number, passed over by every insertion
  withNaN.points.InsertPoint(kNaN, 3);
  for (const CamProfile& start : {Design(), withNaN}) {
    SCOPED_TRACE(start.points.RowCount());
    RandomChainUndoesBack(start);
  }
}

void RandomChainUndoesBack(const CamProfile& start) {
  std::mt19937 random(20261228);
  std::uniform_real_distribution<double> master(0.0, 100.0);
  std::uniform_int_distribution<int> pick(0, 6);
  std::vector<CamProfile> states = {start};
  std::vector<ProfileChange> changes;
  for (int i = 0; i < 300; ++i) {
    const CamProfile& now = states.back();
    const std::size_t rows = now.points.RowCount();
    std::uniform_int_distribution<std::size_t> row(1, rows > 1 ? rows - 1 : 1);
    EditOutcome out;
    switch (pick(random)) {
      case 0: out = AddPoint(now, master(random), master(random)); break;
      case 1: out = rows > 1 ? DeleteRows(now, std::vector<std::size_t>{row(random)}) : ClearPoints(now); break;
      case 2: out = rows > 1 ? SetLaw(now, row(random), MotionLaw::Cycloid) : SetRange(now, master(random)); break;
      case 3: out = rows > 1 ? SetCell(now, row(random), PointCell::Master, master(random)) : SetType(now, InterpolationType::Line); break;
      case 4: out = PastePoints(now, Points{{master(random), 1.0}, {master(random), 2.0}}); break;
      case 5: {
        const std::size_t at = row(random);
        const Q quantity = master(random) < 50.0 ? Q::Velocity : Q::Acceleration;
        const double value = master(random) - 50.0;
        out = SetBoundaryValue(now, at, quantity, value < -30.0 ? std::nullopt : std::optional<double>(value));
        break;
      }
      default: out = SetRange(now, master(random)); break;
    }
    if (!out.Applied()) continue;
    changes.push_back(ProfileChange::Between(now, *out.profile));
    states.push_back(*out.profile);
  }
  ASSERT_GT(changes.size(), 200u);
  CamProfile at = states.back();
  for (std::size_t k = changes.size(); k-- > 0;) {
    at = changes[k].Undo(at);
    ExpectExactly(at, states[k]);
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "undo " << k;
      return;
    }
  }
  for (std::size_t k = 0; k < changes.size(); ++k) at = changes[k].Redo(at);
  ExpectExactly(at, states.back());
}

// An undo step of a speed, a type, a law or one point's move holds a few
// hundred bytes at 10^6 points, where a copy of the points takes 16 MB.
TEST(ProfileChangeTest, HoldsOnlyWhatTheEditChanged) {
  constexpr std::size_t kPoints = 1'000'000;
  CamProfile big;
  std::vector<CamPointNode> nodes;
  nodes.reserve(kPoints);
  for (std::size_t i = 1; i <= kPoints; ++i) nodes.push_back({static_cast<double>(i), std::sin(0.001 * i)});
  big.points.InsertPointsFrom(std::move(nodes));
  big.points.SetLaw(10, MotionLaw::Cycloid);
  big.points.SetBoundary(20, VA(0.5, 0.25));  // so that the rows' steps carry values too
  big.masterRange = kPoints + 1.0;
  big.machine = MachineSpeed{30.0, SpeedUnit::CyclesPerMinute, "degrees of the main shaft", "millimetres", {}, {}};
  const std::size_t copy = kPoints * sizeof(CamPointNode);

  MachineSpeed faster = *big.machine;
  faster.masterSpeed = 60.0;
  const struct {
    const char* name;
    EditOutcome out;
    std::size_t rows;  // rows each side of the change
  } cases[] = {
      {"speed", SetMachine(big, faster, {}), 0},
      {"type", SetType(big, InterpolationType::SplineMonotone), 0},
      {"range", SetRange(big, 2e6), 0},
      {"head law", SetLaw(big, 0, MotionLaw::Poly5), 0},
      {"a point's law", SetLaw(big, 500'000, MotionLaw::Poly345), 1},
      {"a drag", MovePoint(big, 123'456, 123'456.5, 2.0), 1},
      {"add", AddPoint(big, 0.5, 1.0), 1},
      {"delete two apart", DeleteRows(big, std::vector<std::size_t>{400, 402}), 3},
      {"delete the first and the last", DeleteRows(big, std::vector<std::size_t>{1, kPoints}), 2},
      {"paste two far apart", PastePoints(big, Points{{0.5, 1.0}, {999'999.5, 2.0}}), 2},
      {"a cell moved far", SetCell(big, 2, PointCell::Master, 900'000.5), 2},
      {"a velocity", SetBoundaryValue(big, 300'000, Q::Velocity, 1.5), 1},
      {"the head's acceleration", SetBoundaryValue(big, 0, Q::Acceleration, 0.5), 0},
      {"a point with values dragged", MovePoint(big, 20, 20.25, 1.0), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.out.Applied()) << c.out.reason;
    const ProfileChange change = ProfileChange::Between(big, *c.out.profile);
    EXPECT_LT(change.HeldBytes(), 1024 + c.rows * 256);
    EXPECT_LT(change.HeldBytes() * 10'000, copy);
    EXPECT_EQ(change.Undo(*c.out.profile), big);
  }
  // Clearing them all must keep them all, once.
  const ProfileChange cleared = ProfileChange::Between(big, *ClearPoints(big).profile);
  EXPECT_GE(cleared.HeldBytes(), copy);
  EXPECT_LT(cleared.HeldBytes(), copy + copy / 16 + 4096);
}

}  // namespace
}  // namespace orvane
