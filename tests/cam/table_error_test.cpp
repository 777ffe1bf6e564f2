// The table error of any table: against a dense brute force over every type
// and the laws, with equidistant and uneven masters, with the curve's values
// and rounded ones, both end conventions, and the masters' own arithmetic.
#include "cam/table_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cam/cam_table.h"
#include "cam/motion_analysis.h"
#include "tests/interpolation_types_support.h"

namespace orvane {
namespace {

// |S(p) − the drive's line| at 400 masters per table interval, both ends and
// the knots inside included (where a chord profile bends); `gap` is the
// largest distance between two masters measured.
struct Brute {
  double error = 0.0;
  double largestAcceleration = 0.0;
  double gap = 0.0;
};

Brute DenseError(const CamTableResult& r, const std::vector<double>& masters,
                 const std::vector<double>& values, bool wraps) {
  Brute brute;
  const std::size_t intervals = wraps ? masters.size() : masters.size() - 1;
  for (std::size_t k = 0; k < intervals; ++k) {
    const double m0 = masters[k], m1 = k + 1 < masters.size() ? masters[k + 1] : r.masterRange;
    const double e0 = values[k], e1 = values[(k + 1) % values.size()];
    auto take = [&](double m) {
      const ProfilePoint p = EvaluateProfile(r, m);
      brute.error = std::max(brute.error, std::abs(p.position - (e0 + (e1 - e0) * ((m - m0) / (m1 - m0)))));
      brute.largestAcceleration = std::max(brute.largestAcceleration, std::abs(p.acceleration));
    };
    for (int i = 0; i <= 400; ++i) take(i == 400 ? m1 : m0 + (m1 - m0) * (i / 400.0));
    for (double x : r.knotX) {
      if (x > m0 && x < m1) take(x);
    }
    brute.gap = std::max(brute.gap, (m1 - m0) / 400.0);
  }
  return brute;
}

CamPointList RandomList(std::mt19937& rng, bool laws) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  CamPointList list;
  const int n = 3 + static_cast<int>(rng() % 6);
  for (int i = 0; i < n; ++i) {
    const double master = 360.0 * (i + 0.25 + 0.5 * unit(rng)) / (n + 1);
    const MotionLaw law = laws ? kMotionLaws[rng() % std::size(kMotionLaws)].law : MotionLaw::Interpolated;
    list.InsertPoint(master, 100.0 * (unit(rng) - 0.5), law);
  }
  return list;
}

enum class Values { Curve, Rounded };

TEST(LinearTableError, AgreesWithADenseBruteForce) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 48; ++trial) {
    const InterpolationType type = testing::AllTypes()[static_cast<std::size_t>(trial) % testing::AllTypes().size()];
    const bool laws = trial % 2 == 1;
    const CamTableResult r = ComputeCamTable(RandomList(rng, laws), 360.0, type);
    for (const bool even : {true, false}) {
      for (const Values kind : {Values::Curve, Values::Rounded}) {
        for (const bool wraps : {true, false}) {
          SCOPED_TRACE(::testing::Message() << "trial " << trial << " even " << even << " rounded "
                                            << (kind == Values::Rounded) << " wraps " << wraps);
          // 37 entries from 0: equidistant, or with uneven gaps (the last at R without a wrap).
          std::vector<double> masters(37);
          for (std::size_t k = 0; k < masters.size(); ++k) {
            const double denominator = wraps ? 37.0 : 36.0;
            const double jitter = even || k == 0 ? 0.0 : (unit(rng) - 0.5) * 0.8;
            masters[k] = 360.0 * (static_cast<double>(k) + jitter) / denominator;
          }
          if (!wraps) masters.back() = 360.0;
          std::vector<double> values(masters.size());
          for (std::size_t k = 0; k < masters.size(); ++k) {
            values[k] = EvaluateProfile(r, masters[k]).position;
            if (kind == Values::Rounded) values[k] = std::round(values[k] * 100.0) / 100.0;
          }
          const MotionExtreme got = LinearTableError(r, masters, values, wraps);
          const Brute brute = DenseError(r, masters, values, wraps);
          const double gap = brute.gap;
          EXPECT_GE(got.value, brute.error - 1e-12);
          EXPECT_LE(got.value, brute.error + 1e-12 + gap * gap / 8 * brute.largestAcceleration * 1.01);
          // The master named is where the error is.
          std::size_t k = 0;
          while (k + 1 < masters.size() && masters[k + 1] < got.master) ++k;
          const double m0 = masters[k], m1 = k + 1 < masters.size() ? masters[k + 1] : 360.0;
          const double e0 = values[k], e1 = values[(k + 1) % values.size()];
          const double line = e0 + (e1 - e0) * ((got.master - m0) / (m1 - m0));
          EXPECT_NEAR(std::abs(EvaluateProfile(r, got.master).position - line), got.value, 1e-11);
        }
      }
    }
  }
}

// The analysis's figure is this function on the cam table's own entries.
TEST(LinearTableError, IsTheAnalysisTableErrorOnTheCamTable) {
  std::mt19937 rng(11);
  MotionAnalyzer analyzer;
  for (InterpolationType type : testing::AllTypes()) {
    SCOPED_TRACE(type);
    const CamTableResult r = ComputeCamTable(RandomList(rng, true), 360.0, type);
    std::vector<double> masters;
    TableMasters(r.masterRange, kCamTableSize, TableEnds::Periodic, masters);
    const MotionExtreme got = LinearTableError(r, masters, r.camTable, true);
    const MotionAnalysis& a = analyzer.Analyze(r);
    EXPECT_EQ(got.value, a.tableError.value);
    EXPECT_EQ(got.master, a.tableError.master);
  }
}

TEST(TableError, EntriesAndEndsAsArguments) {
  CamPointList list;
  list.InsertPoint(90.0, 50.0);
  list.InsertPoint(250.0, -20.0);
  const CamTableResult r = ComputeCamTable(list, 360.0, InterpolationType::SplineNatural);
  for (const std::size_t entries : {std::size_t{2}, std::size_t{17}, std::size_t{1000}, std::size_t{4096}}) {
    for (const TableEnds ends : {TableEnds::Periodic, TableEnds::Inclusive}) {
      SCOPED_TRACE(::testing::Message() << entries << " entries, inclusive " << (ends == TableEnds::Inclusive));
      std::vector<double> masters;
      TableMasters(360.0, entries, ends, masters);
      ASSERT_EQ(masters.size(), entries);
      EXPECT_EQ(masters.front(), 0.0);
      const double last = ends == TableEnds::Inclusive ? 360.0 : 360.0 * static_cast<double>(entries - 1) / static_cast<double>(entries);
      EXPECT_NEAR(masters.back(), last, 1e-12);
      if (ends == TableEnds::Inclusive) {
        EXPECT_EQ(masters.back(), 360.0);
      }
      std::vector<double> values(entries);
      for (std::size_t k = 0; k < entries; ++k) values[k] = EvaluateProfile(r, masters[k]).position;
      const MotionExtreme got = TableError(r, entries, ends);
      const MotionExtreme same = LinearTableError(r, masters, values, ends == TableEnds::Periodic);
      EXPECT_EQ(got.value, same.value);
      EXPECT_EQ(got.master, same.master);
      const Brute brute = DenseError(r, masters, values, ends == TableEnds::Periodic);
      EXPECT_GE(got.value, brute.error - 1e-12);
      EXPECT_LE(got.value, brute.error + 1e-12 + brute.gap * brute.gap / 8 * brute.largestAcceleration * 1.01);
    }
  }
  // Finer tables err less, roughly by the square of the step.
  EXPECT_LT(TableError(r, 4000, TableEnds::Periodic).value, TableError(r, 1000, TableEnds::Periodic).value / 10);
}

// k·R/N rounded, also where k·R overflows: the same bits as a range scaled
// by a power of two, scaled back.
TEST(TableError, MastersAreTheQuotientAlsoWhereTheProductOverflows) {
  const double huge = std::numeric_limits<double>::max() / 3.0;
  for (const std::size_t entries : {std::size_t{1000}, std::size_t{7}, std::size_t{1u << 20}}) {
    for (const TableEnds ends : {TableEnds::Periodic, TableEnds::Inclusive}) {
      for (const std::size_t k : {std::size_t{1}, std::size_t{3}, entries / 2, entries - 2}) {
        SCOPED_TRACE(::testing::Message() << entries << " " << k);
        const double small = std::scalbn(huge, -600);
        EXPECT_EQ(TableMaster(huge, k, entries, ends),
                  std::scalbn(TableMaster(small, k, entries, ends), 600));
        const double divisor = static_cast<double>(ends == TableEnds::Inclusive ? entries - 1 : entries);
        EXPECT_EQ(TableMaster(360.0, k, entries, ends), static_cast<double>(k) * 360.0 / divisor);
      }
    }
  }
  EXPECT_EQ(TableMaster(360.0, 0, 1, TableEnds::Inclusive), 0.0);
}

TEST(TableError, NothingToMeasure) {
  const CamTableResult r = ComputeCamTable(CamPointList{}, 360.0, InterpolationType::Line);
  const std::vector<double> none;
  EXPECT_EQ(LinearTableError(r, none, none, true).value, 0.0);
  const CamTableResult negative = ComputeCamTable(CamPointList{}, -1.0, InterpolationType::Line);
  const std::vector<double> one{0.0}, value{5.0};
  EXPECT_EQ(LinearTableError(negative, one, value, true).value, 0.0);
  // One entry without a wrap covers its own master only.
  const MotionExtreme single = LinearTableError(r, one, value, false);
  EXPECT_EQ(single.value, 5.0);
  EXPECT_EQ(single.master, 0.0);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// A cycloid rise over [0, 1] with a drive line whose slope is exactly the
// rise's velocity at z = 1/4, one of the law's critical points: the error's
// only extreme inside the interval lies on the bracket end there.
TEST(LinearTableError, KeepsARootOnACriticalPoint) {
  CamPointList list;
  list.SetLaw(0, MotionLaw::Cycloid);
  list.InsertPoint(1.0, 1.0);
  const CamTableResult r = ComputeCamTable(list, 2.0, InterpolationType::Line);
  const double slope = EvaluateProfile(r, 0.25).velocity;
  const std::vector<double> masters{0.0, 0.5}, values{0.0, 0.5 * slope};
  const MotionExtreme got = LinearTableError(r, masters, values, false);
  const double expected = std::abs(EvaluateProfile(r, 0.25).position - 0.25 * slope);
  EXPECT_GT(expected, 0.15);
  EXPECT_EQ(got.value, expected);
  EXPECT_EQ(got.master, 0.25);
}

}  // namespace
}  // namespace orvane
