// Tables for a drive: their masters by convention, the numbers each form
// writes, the error of what is written against a dense brute force of its own
// (the drive's line or quintic evaluated by another route), sizing for a
// tolerance and the optimised table.
#include "cam/drive_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cam/cam_table.h"
#include "tests/cam/drive_test_support.h"
#include "tests/interpolation_types_support.h"

namespace orvane {
namespace {

// One cycle over 0 to 360: a dwell at 0 up to 90, a rise to 50 at 180, a dwell to 270 and a return
// to 0 at 360. Each point's law governs the segment that begins at it, so the law set at index 0
// belongs to the first dwell.
CamTableResult Knife() {
  CamPointList list;
  list.InsertPoint(90.0, 0.0, MotionLaw::ModifiedSine);
  list.InsertPoint(180.0, 50.0, MotionLaw::Line);
  list.InsertPoint(270.0, 50.0, MotionLaw::ModifiedSine);
  list.SetLaw(0, MotionLaw::Line);
  return ComputeCamTable(list, 360.0, InterpolationType::SplineNatural);
}

// The increments form has a scale of 1000 and an offset of 7, so 1.2344 becomes round(1234.4 + 7)
// = 1241 and reads back as (1241 - 7) / 1000 = 1.234. An offset other than 0 shows up any place
// that forgets to take it off again.
std::vector<NumberFormat> Forms() {
  NumberFormat shortest{NumberForm::Shortest};
  NumberFormat fixed{NumberForm::Fixed, 3};
  NumberFormat real{NumberForm::Float32};
  NumberFormat counts{NumberForm::Increments, 0, 1000.0, 7.0};
  return {shortest, fixed, real, counts};
}

TEST(DriveTable, MastersByConventionAndTheProfileAtEach) {
  const CamTableResult r = Knife();
  // 2 is the fewest entries accepted, and with 7 or 4099 the periodic step 360 / n has no exact
  // double, so a master built by adding up steps would drift from the expected one.
  for (const std::size_t n : {std::size_t{2}, std::size_t{7}, std::size_t{1000}, std::size_t{4099}}) {
    TableDescription periodic;
    periodic.entries = n;
    periodic.slave.form = NumberForm::Shortest;
    TableDescription inclusive = periodic;
    inclusive.convention = TableEnds::Inclusive;
    const DriveTableResult p = BuildDriveTable(r, periodic), i = BuildDriveTable(r, inclusive);
    ASSERT_TRUE(p.ok && i.ok);
    ASSERT_EQ(p.table.size(), n);
    ASSERT_EQ(i.table.size(), n);
    for (std::size_t k = 0; k < n; ++k) {
      SCOPED_TRACE(::testing::Message() << n << " entries, entry " << k);
      const double kd = static_cast<double>(k), nd = static_cast<double>(n);
      // Compared for exact equality, so the order of operations counts: k times the range first,
      // then one division. Multiplying by a rounded step could differ in the last bit. With n = 7
      // the periodic masters end near 308.57, while the inclusive ones step by 60 up to 360.
      EXPECT_EQ(p.table.master[k], kd * 360.0 / nd);
      EXPECT_EQ(i.table.master[k], kd * 360.0 / (nd - 1.0));
      EXPECT_EQ(p.table.writtenPosition[k], EvaluateProfile(r, kd * 360.0 / nd).position);
      EXPECT_EQ(i.table.writtenPosition[k], EvaluateProfile(r, kd * 360.0 / (nd - 1.0)).position);
    }
    // Exact because (n - 1) * 360 / (n - 1) has no rounding in it; the periodic table instead
    // stops one step short of the range.
    EXPECT_EQ(i.table.master.back(), 360.0);
    EXPECT_EQ(p.table.writtenPosition[0], i.table.writtenPosition[0]);
  }
  // Today's Save: the cam table's own samples, read at k·R/1000, six decimals.
  const DriveTable saved = SavedCamTable(r);
  // Left at its defaults, which must give the same masters as the saved table.
  TableDescription today;
  const DriveTableResult direct = BuildDriveTable(r, today);
  ASSERT_EQ(saved.size(), kCamTableSize);
  for (std::size_t k = 0; k < kCamTableSize; ++k) {
    EXPECT_EQ(saved.position[k], r.camTable[k]);
    EXPECT_EQ(saved.master[k], direct.table.master[k]);
    // Half a unit of the sixth decimal is the most that rounding may move a sample.
    EXPECT_NEAR(saved.writtenPosition[k], r.camTable[k], 0.5e-6);
    EXPECT_EQ(saved.writtenPosition[k], *WrittenValue(r.camTable[k], NumberFormat{}));
  }
}

TEST(DriveTable, NumberFormsWriteWhatTheirTextReadsBack) {
  // Chosen for rounding: at four decimals 49.9999996 carries over to 50 and 1e-7 drops to 0, while
  // 1/3 has no exact form in any of the formats.
  const double values[] = {0.0, -0.0, 1.0 / 3.0, -2.71828182845, 49.9999996, 1e-7, -123456.789};
  for (double v : values) {
    SCOPED_TRACE(v);
    EXPECT_EQ(*WrittenValue(v, {NumberForm::Shortest}), v);
    char text[64];
    const auto fixed = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 4);
    double back = 0.0;
    std::from_chars(text, fixed.ptr, back);
    EXPECT_EQ(*WrittenValue(v, {NumberForm::Fixed, 4}), back);
    EXPECT_EQ(*WrittenValue(v, {NumberForm::Float32}), static_cast<double>(static_cast<float>(v)));
    std::int64_t count = 0;
    const double written = *WrittenValue(v, {NumberForm::Increments, 0, 1000.0, 5.0}, &count);
    // For 1/3 the sum is 338.33, the count 338 and the value read back (338 - 5) / 1000 = 0.333.
    // The offset is added before rounding and subtracted after it.
    EXPECT_EQ(count, static_cast<std::int64_t>(std::round(v * 1000.0 + 5.0)));
    EXPECT_EQ(written, (static_cast<double>(count) - 5.0) / 1000.0);
  }
  // The largest float is about 3.4e38, so there is no finite value to write and the result is
  // empty.
  EXPECT_FALSE(WrittenValue(1e39, {NumberForm::Float32}));
  // The integer range is the target's, checked on the rounded integer.
  NumberFormat counts{NumberForm::Increments, 0, 1.0, 0.0, -100.0, 100.0};
  // 100.4 rounds to 100 and fits, although it exceeds the limit before rounding; 100.5 rounds away
  // from zero to 101 and does not. The limits themselves are allowed.
  EXPECT_TRUE(WrittenValue(100.4, counts));
  EXPECT_FALSE(WrittenValue(100.5, counts));
  EXPECT_TRUE(WrittenValue(-100.0, counts));
  EXPECT_FALSE(WrittenValue(-101.0, counts));
}

TEST(DriveTable, RefusesWhatBreaksARuleNamingIt) {
  const CamTableResult r = Knife();
  struct Case {
    const char* name;
    TableDescription d;
    // A part of the expected error text, so that a case refused for some other rule still fails
    // the test.
    const char* words;
  };
  TableDescription tooFew;
  tooFew.entries = 1;
  TableDescription tooMany;
  tooMany.entries = kMaxTableEntries + 1;
  TableDescription decimals;
  decimals.slave.decimals = 18;
  TableDescription zeroScale;
  // With scale 0 every position would give the same count, and reading one back would divide by
  // zero.
  zeroScale.slave = {NumberForm::Increments, 0, 0.0};
  TableDescription outOfRange;
  outOfRange.slave = {NumberForm::Increments, 0, 1e8};  // 50 mm · 1e8 > 2^31
  TableDescription derivativeCounts;
  derivativeCounts.values = TableValues::WithDerivatives;
  // A scale of 10 turns 50 into only 500 counts, well inside the range, so the derivatives are the
  // one thing left to refuse.
  derivativeCounts.slave = {NumberForm::Increments, 0, 10.0};
  const Case cases[] = {
      {"one entry", tooFew, "2 to 1000000 entries"},
      {"too many", tooMany, "2 to 1000000 entries"},
      {"decimals", decimals, "decimals must be 0 to 17"},
      {"scale 0", zeroScale, "scale other than 0"},
      {"out of range", outOfRange, "integer range"},
      {"velocity counts", derivativeCounts, "not written in increments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DriveTableResult got = BuildDriveTable(r, c.d);
    EXPECT_FALSE(got.ok);
    EXPECT_NE(got.error.find(c.words), std::string::npos) << got.error;
    // A refusal must leave no entries behind that a caller could write out by mistake.
    EXPECT_EQ(got.table.size(), 0u);
  }
  // Both limits are inclusive: the cap itself and 2 entries must still build.
  TableDescription atCap;
  atCap.entries = kMaxTableEntries;
  atCap.slave.form = NumberForm::Shortest;
  EXPECT_TRUE(BuildDriveTable(r, atCap).ok);
  TableDescription two;
  two.entries = 2;
  EXPECT_TRUE(BuildDriveTable(r, two).ok);
}

// Every law and type, every number form, both conventions, linear and quintic.
TEST(DriveTable, ErrorAsWrittenAgreesWithADenseBruteForce) {
  // The fixed seed gives the same lists on each run, so a failing trial can be repeated.
  std::mt19937 rng(23);
  for (int trial = 0; trial < 12; ++trial) {
    const InterpolationType type = testing::AllTypes()[static_cast<std::size_t>(trial) % testing::AllTypes().size()];
    const CamTableResult r = ComputeCamTable(testing::RandomList(rng, trial % 2 == 1), 360.0, type);
    for (const NumberFormat& form : Forms()) {
      for (const TableEnds ends : {TableEnds::Periodic, TableEnds::Inclusive}) {
        for (const bool quintic : {false, true}) {
          if (quintic && form.form == NumberForm::Increments) continue;  // derivatives take no increments
          SCOPED_TRACE(::testing::Message() << "trial " << trial << " " << type << " form "
                                            << static_cast<int>(form.form) << " inclusive "
                                            << (ends == TableEnds::Inclusive) << " quintic " << quintic);
          TableDescription d;
          d.entries = 29;
          d.convention = ends;
          d.slave = form;
          d.masterColumn = true;
          d.master = form.form == NumberForm::Increments ? NumberFormat{NumberForm::Increments, 0, 100.0} : form;
          d.values = quintic ? TableValues::WithDerivatives : TableValues::Position;
          const DriveTableResult built = BuildDriveTable(r, d);
          ASSERT_TRUE(built.ok) << built.error;
          const MotionExtreme got =
              WrittenTableError(r, built.table, quintic ? TableInterpolation::Quintic : TableInterpolation::Linear);
          const double brute = testing::DenseWrittenError(r, built.table, quintic);
          // Relative to the error, but with a floor: below 1e-3 the allowance stays at 1e-12, so
          // an error near zero is not held to an impossible precision.
          EXPECT_NEAR(got.value, brute, 1e-9 * std::max(brute, 1e-3));
          if (!quintic && form.form != NumberForm::Float32) {
            // Sizing measures by its own bounded route: the same figure.
            const TableSize size = SizeForTolerance(r, d, 1.5 * got.value + 1e-9, 400, TableInterpolation::Linear);
            TableDescription sized = d;
            sized.entries = size.entries;
            const DriveTableResult again = BuildDriveTable(r, sized);
            const MotionExtreme exact = WrittenTableError(r, again.table, TableInterpolation::Linear);
            EXPECT_NEAR(size.error.value, exact.value, 1e-12 * std::max(exact.value, 1e-3)) << size.entries;
          }
        }
      }
    }
  }
}

// The README's knife: 1000 entries written for k·R/1000 and read as k·R/999.
TEST(DriveTable, TheKnifeReadWithTheWrongConvention) {
  const CamTableResult r = Knife();
  TableDescription today;
  const DriveTableResult saved = BuildDriveTable(r, today);
  ASSERT_TRUE(saved.ok);
  const MotionExtreme right = WrittenTableError(r, saved.table, TableInterpolation::Linear);
  // The written positions stay as they are; only the masters at which they are read change.
  DriveTable misread = saved.table;
  misread.convention = TableEnds::Inclusive;
  TableMasters(360.0, 1000, TableEnds::Inclusive, misread.writtenMaster);
  const MotionExtreme wrong = WrittenTableError(r, misread, TableInterpolation::Linear);
  // Entry k moves by k * 360 * (1/999 - 1/1000), which grows along the table: about 0.317 near
  // master 317. The return falls by roughly 0.97 per unit of master there, hence 0.309. The rise
  // is as steep but sits where the shift is less than half of that.
  EXPECT_NEAR(wrong.value, 0.309, 0.001);
  EXPECT_NEAR(wrong.master, 317.3, 0.1);
  EXPECT_GT(wrong.value, 500.0 * right.value);
}

TEST(DriveTable, SizeForATolerance) {
  const CamTableResult r = Knife();
  TableDescription d;
  d.slave.form = NumberForm::Shortest;
  for (const double tolerance : {0.01, 0.001}) {
    for (const TableEnds ends : {TableEnds::Periodic, TableEnds::Inclusive}) {
      SCOPED_TRACE(::testing::Message() << tolerance << " inclusive " << (ends == TableEnds::Inclusive));
      d.convention = ends;
      const TableSize size = SizeForTolerance(r, d, tolerance, kMaxTableEntries, TableInterpolation::Linear);
      ASSERT_TRUE(size.reached);
      EXPECT_LE(size.error.value, tolerance);
      TableDescription below = d;
      // One entry fewer must miss the tolerance, which shows that the size found is not merely
      // sufficient.
      below.entries = size.entries - 1;
      const DriveTableResult fewer = BuildDriveTable(r, below);
      EXPECT_GT(WrittenTableError(r, fewer.table, TableInterpolation::Linear).value, tolerance);
      if (ends == TableEnds::Periodic) {
        // A chord's error falls with the square of the step, so a tolerance ten times tighter
        // needs about √10 times the entries: 744 / 236 is 3.15.
        EXPECT_EQ(size.entries, tolerance == 0.01 ? 236u : 744u);
      }
    }
  }
  // A cap that cannot reach it: not reached, the cap and its error.
  const TableSize capped = SizeForTolerance(r, d, 0.001, 300, TableInterpolation::Linear);
  // The description still has the inclusive convention from the loop's last pass.
  EXPECT_FALSE(capped.reached);
  EXPECT_EQ(capped.entries, 300u);
  EXPECT_GT(capped.error.value, 0.001);
  // Six decimals' rounding can dominate: 1e-6 is out of reach of 0.5e-6 steps.
  TableDescription sixDecimals;
  const TableSize rounded = SizeForTolerance(r, sixDecimals, 4e-7, 20000, TableInterpolation::Linear);
  EXPECT_FALSE(rounded.reached);
}

// The plain route to the same figures: each N's table built whole, every
// interval measured against its chord (the first largest kept), and N bisected.
MotionExtreme PlainError(const CamTableResult& r, TableDescription d, std::size_t entries) {
  // The description is a copy, so the caller's number of entries is untouched.
  d.entries = entries;
  const DriveTableResult built = BuildDriveTable(r, d);
  // An N whose table is refused counts as infinitely wrong, so no finite tolerance admits it.
  if (!built.ok) return {std::numeric_limits<double>::infinity(), 0.0};
  const DriveTable& t = built.table;
  // A periodic table has one interval more, from its last entry to the end of the range, where the
  // position wraps round to entry 0.
  const std::size_t n = t.size(), intervals = d.convention == TableEnds::Periodic ? n : n - 1;
  MotionExtreme worst{0.0, t.writtenMaster[0]};
  for (std::size_t k = 0; k < intervals; ++k) {
    const double a = t.writtenMaster[k], b = k + 1 < n ? t.writtenMaster[k + 1] : r.masterRange;
    const double ya = t.writtenPosition[k], yb = t.writtenPosition[(k + 1) % n];
    // The chord as a polynomial from a: the constant ya, the slope, and zeros for the higher
    // powers.
    const double c[6] = {ya, (yb - ya) / (b - a), 0.0, 0.0, 0.0, 0.0};
    const MotionExtreme e = PolynomialDeviation(r, a, b, c);
    // Strictly greater, so a tie keeps the earlier interval; the tests compare the master of the
    // largest error as well as its value.
    if (e.value > worst.value) worst = e;
  }
  return worst;
}

// Bisected on `accepted` (ascending): the first N within the tolerance, taking
// the error to fall with N; the largest when none is.
TableSize PlainSize(const CamTableResult& r, const TableDescription& d, double tolerance,
                    const std::vector<std::size_t>& accepted) {
  // Both are indices into the list, not entry counts, and the list must not be empty or the
  // subtraction wraps round.
  std::size_t low = 0, high = accepted.size() - 1;
  TableSize size{false, accepted[high], PlainError(r, d, accepted[high])};
  // Written as a negation so that an error that is not a number also counts as missing the
  // tolerance.
  if (!(size.error.value <= tolerance)) return size;
  // The entry at high meets the tolerance throughout, and mid stays below high, so each pass
  // shrinks the span. From 0 and 5, a miss at 2 moves low to 3; a hit moves high to 2.
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (PlainError(r, d, accepted[mid]).value <= tolerance) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return {true, accepted[high], PlainError(r, d, accepted[high])};
}

// Sizing bounds most intervals and measures only those that can hold the
// largest error: each N it reports carries the plain route's error to the
// bit, the N before it fails by the plain route, and where the error falls
// with N (smooth profiles) it is the plain bisection's N. For every law and
// type, both conventions, the number forms, and a master column in counts
// whose step rule (a whole number of counts per interval) leaves only some N.
TEST(DriveTable, SizingFindsThePlainRoutesNAndError) {
  std::mt19937 rng(7);
  std::vector<std::size_t> everyN;
  for (std::size_t n = kMinTableEntries; n <= 3000; ++n) everyN.push_back(n);
  struct Profile {
    std::string name;
    CamTableResult r;
    // Whether the error can be taken to fall steadily with N. Only then must the bisection land on
    // the same N; elsewhere it may settle on another crossing of the tolerance.
    bool smooth;
  };
  std::vector<Profile> profiles;
  for (int trial = 0; trial < 16; ++trial) {
    const InterpolationType type = testing::AllTypes()[static_cast<std::size_t>(trial) % testing::AllTypes().size()];
    profiles.push_back({"random " + std::to_string(trial),
                        ComputeCamTable(testing::RandomList(rng, trial % 2 == 1), 360.0, type), false});
  }
  CamPointList sine;
  // One full sine period at every 9 units, 39 points in all; it returns to 0 at 360, as a periodic
  // spline needs.
  for (int i = 1; i < 40; ++i) sine.InsertPoint(9.0 * i, 50.0 * std::sin(9.0 * i * 3.14159265358979 / 180.0));
  profiles.push_back({"sine", ComputeCamTable(sine, 360.0, InterpolationType::SplinePeriodic), true});
  for (const Profile& p : profiles) {
    const CamTableResult& r = p.r;
    for (const NumberFormat& form : Forms()) {
      for (const TableEnds ends : {TableEnds::Periodic, TableEnds::Inclusive}) {
        for (const bool counts : {false, true}) {
          SCOPED_TRACE(::testing::Message() << p.name << " form " << static_cast<int>(form.form) << " inclusive "
                                            << (ends == TableEnds::Inclusive) << " master counts " << counts);
          TableDescription d;
          d.convention = ends;
          d.slave = form;
          d.masterColumn = counts;
          d.master = {NumberForm::Increments, 0, 100.0};
          // A tolerance that N of a few hundred meets: the error of 300 entries, a little more.
          const double tolerance = PlainError(r, d, 300).value * 1.01 + 1e-9;
          std::vector<std::size_t> accepted;
          for (std::size_t n = kMinTableEntries; n <= 3000; ++n) {
            const std::size_t intervals = ends == TableEnds::Periodic ? n : n - 1;
            // At 100 counts per unit the range is 36000 counts, which the intervals must divide:
            // 300 intervals give 120 counts each, 7 leave a remainder. That is N = 300 for a
            // periodic table and 301 for an inclusive one.
            if (!counts || 36000 % intervals == 0) accepted.push_back(n);
          }
          const TableSize fast =
              counts ? SizeForToleranceAmong(r, d, tolerance, accepted, TableInterpolation::Linear)
                     : SizeForTolerance(r, d, tolerance, accepted.back(), TableInterpolation::Linear);
          ASSERT_TRUE(fast.reached);
          const MotionExtreme plain = PlainError(r, d, fast.entries);
          EXPECT_EQ(fast.error.value, plain.value);
          EXPECT_EQ(fast.error.master, plain.master);
          const auto at = std::find(accepted.begin(), accepted.end(), fast.entries);
          ASSERT_NE(at, accepted.end());
          // The neighbour is the previous accepted N, which may be well below N - 1 when the
          // master is in counts; the first one has no neighbour to test.
          if (at != accepted.begin()) {
            EXPECT_GT(PlainError(r, d, *(at - 1)).value, tolerance);
          }
          if (p.smooth) {
            const TableSize bisected = PlainSize(r, d, tolerance, accepted);
            EXPECT_EQ(fast.entries, bisected.entries);
            EXPECT_EQ(fast.error.value, bisected.error.value);
          }
        }
      }
    }
  }
}

TEST(DriveTable, OptimisedTableKeepsEveryChordWithinTheTolerance) {
  const CamTableResult r = Knife();
  TableDescription d;
  d.slave.form = NumberForm::Shortest;
  d.masterColumn = true;
  d.master.form = NumberForm::Shortest;
  TableDescription thousand = d;
  // The tolerance is what 1000 equidistant entries achieve, so the optimised table must match that
  // with its 385.
  const double tolerance = WrittenTableError(r, BuildDriveTable(r, thousand).table, TableInterpolation::Linear).value;
  const DriveTableResult optimised = BuildOptimisedTable(r, d, tolerance, kMaxTableEntries);
  ASSERT_TRUE(optimised.ok) << optimised.error;
  const DriveTable& t = optimised.table;
  EXPECT_FALSE(t.equidistant);
  // The description asked for the periodic default, yet the result holds both ends of the range.
  EXPECT_EQ(t.convention, TableEnds::Inclusive);
  EXPECT_LE(WrittenTableError(r, t, TableInterpolation::Linear).value, tolerance);
  EXPECT_EQ(t.size(), 385u);
  // Each dwell only its two ends; the rise and return vertices at their knots.
  for (double knot : {0.0, 90.0, 180.0, 270.0, 360.0}) {
    EXPECT_NE(std::find(t.master.begin(), t.master.end(), knot), t.master.end()) << knot;
  }
  // A chord between a dwell's two ends is already exact, so an entry inside it would add nothing.
  for (double m : t.master) {
    EXPECT_FALSE(m > 0.0 && m < 90.0) << m;
    EXPECT_FALSE(m > 180.0 && m < 270.0) << m;
  }
  // A cap below the 385 entries needed must give a refusal, not a table that misses the tolerance.
  EXPECT_FALSE(BuildOptimisedTable(r, d, tolerance, 100).ok);
}

}  // namespace
}  // namespace orvane
