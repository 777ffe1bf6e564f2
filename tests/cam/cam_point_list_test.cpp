/*
 * Tests the ordered list of master and slave pairs behind a cam, whose row 0 is a fixed head at
 * (0, 0) and whose later rows are the points. Scripted edits run on CamPointList and on a plain
 * linked-list walk, and both are compared bit for bit with the rows written in the case. Random
 * rounds and fixed cases then hold the two batch insertions to the result of inserting point by
 * point, NaN masters included. The last groups follow a row's motion law and boundary values
 * through insertion, replacement, deletion and clearing, and check which boundary velocities
 * conflict with a law.
 */
#include "cam/cam_point_list.h"
#include "cam/boundary_rules.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <list>
#include <random>
#include <string>
#include <vector>

namespace orvane {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Exact equality, so that NaN matches NaN and -0.0 does not match 0.0.
bool SameBits(double l, double r) {
  // Comparing the 64-bit patterns also tells NaNs with different payloads apart, so expected rows
  // must use the same kNaN as the inserted points.
  return std::bit_cast<std::uint64_t>(l) == std::bit_cast<std::uint64_t>(r);
}

std::string Describe(const std::vector<CamPointNode>& rows) {
  std::string s;
  for (const CamPointNode& r : rows) {
    s += "(" + std::to_string(r.master) + ", " + std::to_string(r.slave) + ") ";
  }
  return s;
}

std::vector<CamPointNode> Rows(const CamPointList& list) {
  std::vector<CamPointNode> rows;
  for (std::size_t k = 0; k < list.RowCount(); ++k) rows.push_back(list.Row(k));
  return rows;
}

::testing::AssertionResult SameRows(const std::vector<CamPointNode>& actual,
                                    const std::vector<CamPointNode>& expected) {
  // The size check comes first and also stops the loop through same, so no index runs past the
  // shorter vector.
  bool same = actual.size() == expected.size();
  for (std::size_t i = 0; same && i < actual.size(); ++i) {
    same = SameBits(actual[i].master, expected[i].master) &&
           SameBits(actual[i].slave, expected[i].slave);
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rows " << Describe(actual) << "\nexpected "
                                       << Describe(expected);
}

// The list as the window's linked list behaves: a walk from the head with plain
// IEEE comparisons, nodes one by one. The independent route for the checks below.
class WalkedList {
 public:
  // A NaN fails both comparisons, so a NaN in the list is passed over and a NaN argument runs to
  // the end and is appended. With masters 1, NaN, 3, inserting 2 passes 1 and NaN and stops at 3,
  // giving 1, NaN, 2, 3. The numbers stay ascending among themselves with NaNs anywhere between
  // them, an order on which a plain binary search can go wrong.
  void InsertPoint(double master, double slave) {
    auto it = nodes_.begin();
    for (; it != nodes_.end(); ++it) {
      if (it->master > master) break;
      // The stored master stays and the slave alone is overwritten: -0.0 == 0.0 holds, so
      // inserting 0.0 after -0.0 leaves -0.0 in the row.
      if (it->master == master) {
        it->slave = slave;
        return;
      }
    }
    nodes_.insert(it, {master, slave});
  }
  void DeleteRow(double row) {
    // Rows are counted as doubles from 1 because the head, row 0, is not in nodes_. An argument
    // such as 0, 1.5, NaN or infinity equals no count, so the walk ends without erasing.
    double k = 1.0;
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it, k += 1.0) {
      if (k == row) {
        // Erasing invalidates the iterator, so the method has to return before the loop would
        // advance it.
        nodes_.erase(it);
        return;
      }
    }
  }
  void ClearPoints() { nodes_.clear(); }
  std::vector<CamPointNode> Rows() const {
    // The head is added on output instead of being stored, so neither DeleteRow nor ClearPoints
    // can remove it and a point at master 0 cannot replace it.
    std::vector<CamPointNode> rows{{0.0, 0.0}};
    rows.insert(rows.end(), nodes_.begin(), nodes_.end());
    return rows;
  }

 private:
  std::list<CamPointNode> nodes_;
};

// One step of a scripted case: insert (master, slave), delete a row, or clear.
struct Op {
  enum class Kind { Insert, Delete, Clear } kind;
  // For Insert, a is the master and b the slave; for Delete, a is the row and b is not read. Clear
  // reads neither.
  double a = 0.0, b = 0.0;
};
Op Insert(double master, double slave) { return {Op::Kind::Insert, master, slave}; }
Op Delete(double row) { return {Op::Kind::Delete, row}; }
Op Clear() { return {Op::Kind::Clear}; }

struct ListCase {
  const char* name;
  std::vector<Op> ops;
  std::vector<CamPointNode> rows;  // head included
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class CamPointListCases : public ::testing::TestWithParam<ListCase> {};

TEST_P(CamPointListCases, GivesTheRowsOfAWalkFromTheHead) {
  const ListCase& c = GetParam();
  CamPointList list;
  WalkedList walked;
  for (const Op& op : c.ops) {
    switch (op.kind) {
      case Op::Kind::Insert:
        list.InsertPoint(op.a, op.b);
        walked.InsertPoint(op.a, op.b);
        break;
      case Op::Kind::Delete:
        list.DeleteRow(op.a);
        walked.DeleteRow(op.a);
        break;
      case Op::Kind::Clear:
        list.ClearPoints();
        walked.ClearPoints();
        break;
    }
  }
  EXPECT_TRUE(SameRows(Rows(list), c.rows));
  // Checking the walk against the written rows as well tells a wrong expectation from a wrong
  // list: if both checks fail alike, the case itself is suspect.
  EXPECT_TRUE(SameRows(walked.Rows(), c.rows)) << "the reference walk disagrees with the case";
  // Points() leaves out the head, which RowCount() includes.
  EXPECT_EQ(list.Points().size() + 1, list.RowCount());
}

// Each constant serves as both master and slave of one point, so an expected row {b, b} shows at
// once which point survived.
const double a = 1.0, b = 2.0, c = 3.0;

// The names become parts of the test names through the lambda at the end, so they must be unique
// and free of spaces. In LaterInsertionsPassOverANanMaster the list holds 1, NaN, 3 when 2 arrives
// and goes behind the NaN; 0.5 then stops at 1, and the second 3 finds its equal and changes that
// slave from 3 to 6.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CamPointListCases,
    ::testing::Values(
        ListCase{"Fresh", {}, {{0, 0}}},
        ListCase{"PointAtMasterZeroStandsBesideTheHead", {Insert(0, 5)}, {{0, 0}, {0, 5}}},
        ListCase{"SecondPointAtZeroReplacesNotTheHead",
                 {Insert(0, 5), Insert(0, 7)},
                 {{0, 0}, {0, 7}}},
        ListCase{"InsertsInMasterOrder",
                 {Insert(3, 1), Insert(1, 1), Insert(2, 1)},
                 {{0, 0}, {1, 1}, {2, 1}, {3, 1}}},
        ListCase{"EqualMasterReplacesTheSlave", {Insert(1, 1), Insert(1, 9)}, {{0, 0}, {1, 9}}},
        ListCase{"NegativeMasterStandsBehindTheHead",
                 {Insert(1, 1), Insert(-2, 4)},
                 {{0, 0}, {-2, 4}, {1, 1}}},
        ListCase{"NegativeZeroAndZeroAreOneMasterTheFirstStays",
                 {Insert(-0.0, 1), Insert(0.0, 2)},
                 {{0, 0}, {-0.0, 2}}},
        ListCase{"NanMasterIsAppendedBehindTheLast",
                 {Insert(5, 1), Insert(1, 1), Insert(kNaN, 2)},
                 {{0, 0}, {1, 1}, {5, 1}, {kNaN, 2}}},
        ListCase{"NanMastersNeverReplaceEachOther",
                 {Insert(kNaN, 1), Insert(kNaN, 2)},
                 {{0, 0}, {kNaN, 1}, {kNaN, 2}}},
        ListCase{"LaterInsertionsPassOverANanMaster",
                 {Insert(1, 1), Insert(kNaN, 2), Insert(3, 3), Insert(2, 4), Insert(0.5, 5),
                  Insert(3, 6)},
                 {{0, 0}, {0.5, 5}, {1, 1}, {kNaN, 2}, {2, 4}, {3, 6}}},
        ListCase{"NanFirstThenEveryPointGoesBehindIt",
                 {Insert(kNaN, 1), Insert(2, 2), Insert(-1, 3)},
                 {{0, 0}, {kNaN, 1}, {-1, 3}, {2, 2}}},
        // The point before the NaN goes; the NaN still decides the place of later ones.
        ListCase{"DeletingANumberKeepsTheNanRule",
                 {Insert(1, 1), Insert(kNaN, 2), Insert(3, 3), Delete(1), Insert(2, 4)},
                 {{0, 0}, {kNaN, 2}, {2, 4}, {3, 3}}},
        ListCase{"DeletingTheNanRestoresOrderedInsertion",
                 {Insert(1, 1), Insert(kNaN, 2), Insert(3, 3), Delete(2), Insert(2, 4)},
                 {{0, 0}, {1, 1}, {2, 4}, {3, 3}}},
        ListCase{"ClearForgetsNanMasters",
                 {Insert(kNaN, 1), Clear(), Insert(2, 2), Insert(1, 1)},
                 {{0, 0}, {1, 1}, {2, 2}}},
        ListCase{"DeleteRowTwoRemovesTheSecondPoint",
                 {Insert(a, a), Insert(b, b), Insert(c, c), Delete(2)},
                 {{0, 0}, {a, a}, {c, c}}},
        ListCase{"DeleteTheSameRowTwice",
                 {Insert(a, a), Insert(b, b), Insert(c, c), Delete(2), Delete(2)},
                 {{0, 0}, {a, a}}},
        ListCase{"DeleteTheSameRowThreeTimes",
                 {Insert(a, a), Insert(b, b), Insert(c, c), Delete(2), Delete(2), Delete(2)},
                 {{0, 0}, {a, a}}},
        ListCase{"DeleteRowOneRemovesTheFirstPoint",
                 {Insert(a, a), Insert(b, b), Delete(1)},
                 {{0, 0}, {b, b}}},
        ListCase{"DeleteRowEqualToRowCountRemovesNothing",
                 {Insert(a, a), Insert(b, b), Delete(3)},
                 {{0, 0}, {a, a}, {b, b}}},
        ListCase{"DeleteRowThatIsNoWholeNumberRemovesNothing",
                 {Insert(a, a), Insert(b, b), Delete(1.5), Delete(1.0000000000000002)},
                 {{0, 0}, {a, a}, {b, b}}},
        ListCase{"DeleteNeverRemovesTheHead",
                 {Insert(a, a), Delete(0), Delete(-0.0), Delete(-1), Delete(kNaN),
                  Delete(std::numeric_limits<double>::infinity())},
                 {{0, 0}, {a, a}}},
        ListCase{"ClearLeavesTheHead",
                 {Insert(a, a), Insert(b, b), Clear()},
                 {{0, 0}}}),
    [](const ::testing::TestParamInfo<ListCase>& row) { return row.param.name; });

TEST(CamPointList, DeleteRowTellsWhetherARowWent) {
  CamPointList list;
  list.InsertPoint(1, 1);
  // With one point the rows are 0 and 1, so 2 is the first row past the end.
  EXPECT_FALSE(list.DeleteRow(2));
  EXPECT_FALSE(list.DeleteRow(0));
  EXPECT_TRUE(list.DeleteRow(1));
  EXPECT_FALSE(list.DeleteRow(1));
}

TEST(CamPointList, RowZeroIsTheHeadAndRowKIsPointKMinusOne) {
  CamPointList list;
  // The larger master goes in first, so the row numbers checked below can come from master order
  // but not from insertion order.
  list.InsertPoint(2, 7);
  list.InsertPoint(-1, 4);
  ASSERT_EQ(list.RowCount(), 3u);
  EXPECT_EQ(list.Row(0), (CamPointNode{0, 0}));
  EXPECT_EQ(list.Row(1), (CamPointNode{-1, 4}));
  EXPECT_EQ(list.Row(2), (CamPointNode{2, 7}));
  EXPECT_EQ(list.Points()[0], list.Row(1));
}

// Random masters from a small pool so that duplicates, ±0 and NaN are common.
std::vector<CamPointNode> RandomPoints(std::mt19937_64& rng, std::size_t count, bool withNaN) {
  // The pool holds both zeros because they are equal as masters but differ in their bits, which
  // shows whether the first one stored was kept.
  const std::vector<double> pool = {-3, -1, -0.0, 0.0, 0.5, 1, 2, 2.5, 7, -1e300, 1e300,
                                    std::numeric_limits<double>::infinity()};
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  std::uniform_real_distribution<double> wide(-100.0, 100.0);
  // With probability 0 the nan draw is false each time, so rounds without NaN share this code.
  std::bernoulli_distribution fromPool(0.6), nan(withNaN ? 0.05 : 0.0);
  std::vector<CamPointNode> points;
  for (std::size_t i = 0; i < count; ++i) {
    const double master = nan(rng) ? kNaN : fromPool(rng) ? pool[pick(rng)] : wide(rng);
    // The slave is the index of the point, so among equal masters the surviving slave tells which
    // insertion came last.
    points.push_back({master, static_cast<double>(i)});
  }
  return points;
}

// InsertPoints on any list must leave exactly what one InsertPoint per point leaves.
TEST(CamPointList, InsertPointsEqualsRepeatedInsertPoint) {
  // The fixed seed makes a failing round repeatable with the same standard library; the
  // distributions may give other values under another one.
  std::mt19937_64 rng(20240611);
  for (int round = 0; round < 400; ++round) {
    const bool withNaN = round % 2 == 1;
    // The remainders vary the sizes independently, 0 to 12 points before and 0 to 40 in the batch,
    // so empty lists and empty batches occur too.
    const std::vector<CamPointNode> before = RandomPoints(rng, round % 13, withNaN);
    const std::vector<CamPointNode> batch = RandomPoints(rng, round % 41, withNaN);

    CamPointList one, bulk;
    WalkedList walked;
    for (const CamPointNode& p : before) {
      one.InsertPoint(p.master, p.slave);
      bulk.InsertPoint(p.master, p.slave);
      walked.InsertPoint(p.master, p.slave);
    }
    // The deletion leaves a list that insertions alone did not build, and in odd rounds row 1 may
    // be a NaN that must then be forgotten. Rounds such as 0 and 65 start without points and skip
    // it.
    if (round % 5 == 0 && one.RowCount() > 1) {
      one.DeleteRow(1);
      bulk.DeleteRow(1);
      walked.DeleteRow(1);
    }
    // The bulk list is left out here, since it receives the same batch in a single call below.
    for (const CamPointNode& p : batch) {
      one.InsertPoint(p.master, p.slave);
      walked.InsertPoint(p.master, p.slave);
    }
    bulk.InsertPoints(batch);

    ASSERT_TRUE(SameRows(Rows(one), walked.Rows())) << "round " << round;
    ASSERT_TRUE(SameRows(Rows(bulk), walked.Rows())) << "round " << round;
    // Both must agree on what comes next, NaN bookkeeping included.
    one.InsertPoint(1.5, -1);
    bulk.InsertPoint(1.5, -1);
    ASSERT_TRUE(SameRows(Rows(bulk), Rows(one))) << "round " << round;
  }
}

TEST(CamPointList, InsertPointsOfNothingChangesNothing) {
  CamPointList list;
  list.InsertPoint(kNaN, 1);
  list.InsertPoint(2, 2);
  // The NaN row is why the comparison goes through SameRows: with ==, the row would differ from
  // itself.
  const std::vector<CamPointNode> before = Rows(list);
  list.InsertPoints({});
  EXPECT_TRUE(SameRows(Rows(list), before));
}

TEST(CamPointList, InsertPointsKeepsALargeDescendingBatchInOrder) {
  std::vector<CamPointNode> batch;
  // Masters run from 50000 down to 0.5, so inserted singly each point would go to the front.
  // Multiples of 0.5 are exact in a double, which allows the exact comparison below.
  for (int i = 100000; i > 0; --i) batch.push_back({i * 0.5, static_cast<double>(i)});
  CamPointList list;
  list.InsertPoints(batch);
  ASSERT_EQ(list.RowCount(), 100001u);
  for (std::size_t k = 1; k < list.RowCount(); ++k) {
    ASSERT_EQ(list.Row(k), (CamPointNode{k * 0.5, static_cast<double>(k)})) << "row " << k;
  }
}

TEST(CamPointList, InsertPointsFromEqualsRepeatedInsertPoint) {
  struct Case {
    const char* name;
    std::vector<CamPointNode> existing, batch;
  };
  const Case cases[] = {
      {"ascending into an empty list", {}, {{-1, 1}, {0, 2}, {0.5, 3}, {4, 4}}},
      {"equal masters", {}, {{1, 1}, {1, 2}, {2, 3}}},
      {"descending", {}, {{3, 1}, {2, 2}, {1, 3}}},
      {"not a number first", {}, {{kNaN, 1}, {1, 2}}},
      {"not a number later", {}, {{1, 1}, {kNaN, 2}, {3, 3}}},
      {"ascending into a list with points", {{2, 9}}, {{1, 1}, {2, 2}, {3, 3}}},
      {"nothing", {{2, 9}}, {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    CamPointList bulk, one;
    for (const CamPointNode& p : row.existing) {
      bulk.InsertPoint(p.master, p.slave);
      one.InsertPoint(p.master, p.slave);
    }
    for (const CamPointNode& p : row.batch) one.InsertPoint(p.master, p.slave);
    // A temporary copy goes in, so the const case stays whole whatever the method does with its
    // argument.
    bulk.InsertPointsFrom(std::vector<CamPointNode>(row.batch));
    EXPECT_TRUE(SameRows(Rows(bulk), Rows(one)));
    bulk.InsertPoint(kNaN, 7);  // the count of NaN masters must stay right
    one.InsertPoint(kNaN, 7);
    // After "not a number first" the masters are NaN, 1, NaN, and 0.25 must land between the first
    // NaN and 1.
    bulk.InsertPoint(0.25, 5);
    one.InsertPoint(0.25, 5);
    EXPECT_TRUE(SameRows(Rows(bulk), Rows(one)));
  }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Element 0 is the head's law, so the result has RowCount() elements, one more than there are
// points.
std::vector<MotionLaw> RowLaws(const CamPointList& list) {
  std::vector<MotionLaw> laws;
  for (std::size_t row = 0; row < list.RowCount(); ++row) laws.push_back(list.Law(row));
  return laws;
}

// The rules of the laws on the rows, each step on the list the previous left.
TEST(CamPointListLaws, RowsKeepTheirLawsThroughEdits) {
  using enum MotionLaw;
  CamPointList list;
  EXPECT_FALSE(list.HasLaws());
  EXPECT_EQ(list.Law(0), Interpolated);  // the default, also for the head
  list.InsertPoint(90, 0, Cycloid);
  list.InsertPoint(180, 50, Line);
  EXPECT_TRUE(list.SetLaw(0, Line));
  EXPECT_EQ(RowLaws(list), (std::vector{Line, Cycloid, Line}));

  // A point inside the segment from 90 to 180: new, Interpolated; the segment
  // before it keeps its law.
  list.InsertPoint(120, 20);
  // A law belongs to the row where its segment starts: Cycloid stays on row 1, now from 90 to 120,
  // while the Line of 180 moves from row 2 to row 3.
  EXPECT_EQ(RowLaws(list), (std::vector{Line, Cycloid, Interpolated, Line}));

  // A replaced slave keeps the row's law (also when inserted without one).
  list.InsertPoint(90, 5);
  EXPECT_EQ(list.Row(1), (CamPointNode{90, 5}));
  EXPECT_EQ(list.Law(1), Cycloid);

  // A deleted point takes its law along: a point later at that master is new.
  EXPECT_TRUE(list.DeleteRow(1));
  EXPECT_EQ(RowLaws(list), (std::vector{Line, Interpolated, Line}));
  list.InsertPoint(90, 0);
  EXPECT_EQ(list.Law(1), Interpolated);

  // Out of range, and a point whose master is not a number, take no law.
  EXPECT_FALSE(list.SetLaw(list.RowCount(), Poly5));
  // Reading past the last row gives the default law, where setting one there reports false.
  EXPECT_EQ(list.Law(list.RowCount()), Interpolated);
  // The NaN goes to the end, so it is the last row below, and the Poly5 passed with it is dropped.
  list.InsertPoint(std::numeric_limits<double>::quiet_NaN(), 1, Poly5);
  EXPECT_FALSE(list.SetLaw(list.RowCount() - 1, Poly5));
  EXPECT_EQ(list.Law(list.RowCount() - 1), Interpolated);

  // Setting Interpolated clears, so a list whose laws are all cleared has none.
  for (std::size_t row = 0; row < list.RowCount(); ++row) list.SetLaw(row, Interpolated);
  // Before the loop the head and the point at 180 still held Line, so a head's law and a point's
  // law both had to be cleared.
  EXPECT_FALSE(list.HasLaws());
  EXPECT_TRUE(list.PointLaws().empty());
}

TEST(CamPointListBoundaries, RowsKeepTheirBoundaryValuesAsTheyKeepLaws) {
  // The first value sets the velocity. An unset optional differs from a value of 0, so moving
  // leaves its second value open while accelerating fixes both.
  const KnotBoundary moving{1.0, std::nullopt}, accelerating{0.5, -2.0};
  CamPointList list;
  EXPECT_FALSE(list.HasBoundaries());
  list.InsertPoint(90, 0);
  list.InsertPoint(180, 50);
  EXPECT_TRUE(list.SetBoundary(1, moving));
  EXPECT_TRUE(list.SetBoundary(0, accelerating));
  EXPECT_EQ(list.Boundary(0), accelerating);
  EXPECT_EQ(list.Boundary(1), moving);
  EXPECT_EQ(list.Boundary(2), KnotBoundary{});
  EXPECT_TRUE(list.HasBoundaries());

  // A point inserted before keeps nothing of its neighbour's; a replaced
  // slave keeps the row's values.
  list.InsertPoint(45, 1);
  // The new point takes row 1 and pushes 90 to row 2, so the values must follow the master and not
  // the row number.
  EXPECT_EQ(list.Boundary(1), KnotBoundary{});
  EXPECT_EQ(list.Boundary(2), moving);
  list.InsertPoint(90, 7);
  EXPECT_EQ(list.Boundary(2), moving);

  // A deleted point takes them along.
  EXPECT_TRUE(list.DeleteRow(2));
  list.InsertPoint(90, 0);
  EXPECT_EQ(list.Boundary(2), KnotBoundary{});

  // Out of range and a NaN master take none; an empty value clears.
  EXPECT_FALSE(list.SetBoundary(list.RowCount(), moving));
  list.InsertPoint(std::numeric_limits<double>::quiet_NaN(), 1);
  EXPECT_FALSE(list.SetBoundary(list.RowCount() - 1, moving));
  EXPECT_TRUE(list.SetBoundary(1, moving));
  // The size is 1 although two rows hold values, because the head's are kept apart from those of
  // the points.
  EXPECT_EQ(list.PointBoundaries().size(), 1u);
  EXPECT_TRUE(list.SetBoundary(1, {}));
  EXPECT_TRUE(list.PointBoundaries().empty());
  EXPECT_TRUE(list.HasBoundaries());  // the head's
  list.ClearPoints();
  EXPECT_EQ(list.HeadBoundary(), accelerating);  // Clear All removes points, not the head
}

TEST(CamPointListBoundaries, ARestToRestLawRefusesAVelocitySetAtEitherOfItsKnots) {
  CamPointList list;
  list.InsertPoint(90, 50, MotionLaw::Poly345);
  list.InsertPoint(180, 50);
  EXPECT_TRUE(FirstBoundaryConflict(list).reason.empty());
  list.SetBoundary(1, {0.0, std::nullopt});  // at rest: the law's own end
  EXPECT_TRUE(BoundaryConflict(list, 1).empty());
  list.SetBoundary(1, {0.5, std::nullopt});
  // The message has to name the law, so a change to its display name also changes this test.
  EXPECT_NE(BoundaryConflict(list, 1).find("Poly 3-4-5"), std::string::npos);
  list.SetBoundary(1, {});
  list.SetBoundary(2, {0.5, std::nullopt});  // the end of the law's segment
  // The conflict is reported at row 2, the knot with the velocity, and not at row 1, which carries
  // the law.
  EXPECT_EQ(FirstBoundaryConflict(list).row, 2u);
  // The velocity at row 2 stays set; changing the law alone removes the conflict.
  list.SetLaw(1, MotionLaw::Cycloid);  // takes a velocity at its ends
  EXPECT_TRUE(FirstBoundaryConflict(list).reason.empty());
}

}  // namespace
}  // namespace orvane
