// The dispatcher: what each count and type writes, the Line method, and the
// storage rules every fit keeps (scratch in b, c and d; a over y; no allocation).
#include "interp/segments.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/allocation_counter.h"
#include "tests/interp/fit_support.h"

namespace orvane {
namespace {

using testing::Fit;
using testing::Knots;
using enum InterpolationType;

// Runs ComputeSegments on small knot sets and checks which array entries it writes and with what
// values. The first tests go through Outputs, whose arrays start at a sentinel, so an entry that
// still holds it was not written. The later ones compare whole fits as SegmentCoefficients.
// Coefficients are compared by exact equality, so reordering the arithmetic of a fit can fail a
// test even where the new result is as accurate.
constexpr double kUntouched = -777.25;
const std::vector<InterpolationType> kAllTypes = testing::AllTypes();
const InterpolationType kUnknownTypes[] = {
    testing::FirstUnknownType(), static_cast<InterpolationType>(-1), static_cast<InterpolationType>(99),
    static_cast<InterpolationType>(INT_MIN), static_cast<InterpolationType>(INT_MAX)};

// Output arrays of two entries that start out holding a sentinel.
struct Outputs {
  std::vector<double> a = std::vector<double>(2, kUntouched);
  // Copied from a, so a has to stay declared before these three: members are initialised in the
  // order of their declaration.
  std::vector<double> b = a, c = a, d = a;

  // Passes n on as it is, so a test can ask for no segment at all or for fewer than k holds. The
  // arrays have two entries, which makes 2 the largest n that fits.
  void Compute(int n, const Knots& k, InterpolationType type) {
    ComputeSegments(n, k.x.data(), k.y.data(), type, a.data(), b.data(), c.data(), d.data());
  }
  bool EntryUntouched(int i) const {
    return a[i] == kUntouched && b[i] == kUntouched && c[i] == kUntouched &&
           d[i] == kUntouched;
  }
};

const Knots kPeak{{0, 0.5, 1}, {0, 1, 0}};

TEST(ComputeSegmentsTest, NoSegmentsWritesNothing) {
  std::vector<InterpolationType> types = kAllTypes;
  // Unknown types join in because the count has to be judged before the type: with one segment an
  // unknown type does write, as a later test shows.
  types.insert(types.end(), std::begin(kUnknownTypes), std::end(kUnknownTypes));
  for (InterpolationType type : types) {
    SCOPED_TRACE(testing::TypeName(type));
    // INT_MIN stands for counts on which n - 1 or -n would overflow.
    for (int n : {0, -1, INT_MIN}) {
      Outputs out;
      out.Compute(n, kPeak, type);
      EXPECT_TRUE(out.EntryUntouched(0));
      EXPECT_TRUE(out.EntryUntouched(1));
    }
  }
}

TEST(ComputeSegmentsTest, UnknownTypeWithSeveralSegmentsWritesNothing) {
  for (InterpolationType type : kUnknownTypes) {
    SCOPED_TRACE(testing::TypeName(type));
    Outputs out;
    out.Compute(2, kPeak, type);
    EXPECT_TRUE(out.EntryUntouched(0));
    EXPECT_TRUE(out.EntryUntouched(1));
  }
}

TEST(ComputeSegmentsTest, UnknownTypeWithOneSegmentZeroesOnlyTheFirstEntry) {
  for (InterpolationType type : kUnknownTypes) {
    SCOPED_TRACE(testing::TypeName(type));
    Outputs out;
    out.Compute(1, Knots{{0, 1}, {0, 5}}, type);
    EXPECT_EQ(out.a[0], 0.0);
    EXPECT_EQ(out.b[0], 0.0);
    EXPECT_EQ(out.c[0], 0.0);
    EXPECT_EQ(out.d[0], 0.0);
    EXPECT_TRUE(out.EntryUntouched(1));
  }
}

// Two knots: the chord for Line, natural, not-a-knot and periodic; the cubic
// with zero slope at both knots for clamped.
struct TwoKnotCase {
  const char* name;
  Knots knots;
  double chordSlope;
  double clampedC, clampedD;
};

// With width h and chord slope m the clamped cubic has c = 3m/h and d = -2m/h². For "backwards" h
// = -2 and m = 4/-2 = -2, so c = 3 and d = 4/4 = 1. Each figure is exact in a double, hence the
// equality checks below.
const TwoKnotCase kTwoKnotCases[] = {
    {"falling", {{0, 1}, {5, 0}}, -5, -15, 10},
    {"rising", {{0, 1}, {0, 5}}, 5, 15, -10},
    {"offset and wide", {{1, 3}, {2, 6}}, 2, 3, -1},
    {"backwards", {{1, -1}, {0, 4}}, -2, 3, 1},
};

TEST(ComputeSegmentsTest, OneSegmentIsEachMethodsFitThroughBothKnots) {
  for (const TwoKnotCase& tc : kTwoKnotCases) {
    for (InterpolationType type : kAllTypes) {
      SCOPED_TRACE(tc.name + (" " + testing::TypeName(type)));
      Outputs out;
      out.Compute(1, tc.knots, type);
      EXPECT_EQ(out.a[0], tc.knots.y[0]);
      if (type == SplineClamped) {
        EXPECT_EQ(out.b[0], 0.0);
        EXPECT_EQ(out.c[0], tc.clampedC);
        EXPECT_EQ(out.d[0], tc.clampedD);
      } else {
        EXPECT_EQ(out.b[0], tc.chordSlope);
        EXPECT_EQ(out.c[0], 0.0);
        EXPECT_EQ(out.d[0], 0.0);
      }
      EXPECT_TRUE(out.EntryUntouched(1));
    }
  }
}

TEST(ComputeSegmentsTest, TwoZeroKnotsGivePositiveZeros) {
  for (InterpolationType type : kAllTypes) {
    SCOPED_TRACE(testing::TypeName(type));
    Outputs out;
    out.Compute(1, Knots{{0, 1}, {0, 0}}, type);
    for (double v : {out.a[0], out.b[0], out.c[0], out.d[0]}) {
      EXPECT_EQ(v, 0.0);
      // -0.0 compares equal to 0.0, so the check above would let a negative zero pass; the sign
      // bit tells them apart.
      EXPECT_FALSE(std::signbit(v));
    }
  }
}

TEST(ComputeLineSegmentsTest, ChordsThroughAPeak) {
  const SegmentCoefficients s = Fit(kPeak, Line);
  EXPECT_EQ(s.a, (std::vector<double>{0, 1}));
  EXPECT_EQ(s.b, (std::vector<double>{2, -2}));
  EXPECT_EQ(s.c, (std::vector<double>{0, 0}));
  EXPECT_EQ(s.d, (std::vector<double>{0, 0}));
}

TEST(ComputeLineSegmentsTest, BackwardsIntervalKeepsItsSign) {
  // From master 2 back to 1 the slave goes from 1 to 3: 2 / -1 = -2. An absolute width would turn
  // this into +2.
  const Knots k{{0, 2, 1, 3}, {0, 1, 3, -1}};
  const SegmentCoefficients s = Fit(k, Line);
  EXPECT_EQ(s.a, (std::vector<double>{0, 1, 3}));
  EXPECT_EQ(s.b, (std::vector<double>{0.5, -2, -2}));
}

void ExpectSameFit(const SegmentCoefficients& got, const SegmentCoefficients& want) {
  EXPECT_EQ(got.a, want.a);
  EXPECT_EQ(got.b, want.b);
  EXPECT_EQ(got.c, want.c);
  EXPECT_EQ(got.d, want.d);
}

// The splines keep their elimination in b, c and d: whatever those held before
// must not leak into the fit, and a written over y must not disturb the knots
// still to be read.
TEST(FitStorageTest, OutputArraysHoldingAnythingGiveTheSameFit) {
  // NaN spreads through arithmetic and equals nothing, not even itself, so a single stale entry
  // that is read, or left in the output, fails ExpectSameFit.
  const double nan = std::nan("");
  for (int n : {1, 2, 3, 4, 7, 60}) {
    const Knots k = testing::IrregularKnots(n);
    for (InterpolationType type : kAllTypes) {
      SCOPED_TRACE(testing::TypeName(type) + " n = " + std::to_string(n));
      const SegmentCoefficients clean = Fit(k, type);
      for (double stale : {nan, 1e308, -3.0}) {
        SegmentCoefficients dirty;
        for (std::vector<double>* v : {&dirty.a, &dirty.b, &dirty.c, &dirty.d}) {
          v->assign(static_cast<std::size_t>(n), stale);
        }
        ComputeSegments(n, k.x.data(), k.y.data(), type, dirty.a.data(), dirty.b.data(),
                        dirty.c.data(), dirty.d.data());
        ExpectSameFit(dirty, clean);
      }
    }
  }
}

TEST(FitStorageTest, ConstantTermsMayBeWrittenOverTheSlaves) {
  for (int n : {1, 2, 3, 4, 60}) {
    const Knots k = testing::IrregularKnots(n);
    for (InterpolationType type : kAllTypes) {
      SCOPED_TRACE(testing::TypeName(type) + " n = " + std::to_string(n));
      const SegmentCoefficients apart = Fit(k, type);
      std::vector<double> y = k.y;
      SegmentCoefficients shared;
      shared.Resize(static_cast<std::size_t>(n));
      // y serves as the knots' slaves and as the output a. There are n + 1 slaves but n constant
      // terms, so the last slave has to survive, and a[i] = y[i] leaves the whole array as it was.
      ComputeSegments(n, k.x.data(), y.data(), type, y.data(), shared.b.data(),
                      shared.c.data(), shared.d.data());
      EXPECT_EQ(y, k.y);
      shared.a.assign(y.begin(), y.end() - 1);
      ExpectSameFit(shared, apart);
    }
  }
}

TEST(FitStorageTest, NoFitAllocates) {
  const Knots k = testing::IrregularKnots(100);
  SegmentCoefficients s;
  s.Resize(100);
  for (InterpolationType type : kAllTypes) {
    SCOPED_TRACE(testing::TypeName(type));
    for (int n : {100, 3, 2, 1}) {
      // The arrays are sized and the trace is set up before this reading, so nothing but the fit
      // lies between the two counts.
      const long before = testing::AllocationCount();
      ComputeSegments(n, k.x.data(), k.y.data(), type, s.a.data(), s.b.data(), s.c.data(),
                      s.d.data());
      EXPECT_EQ(testing::AllocationCount() - before, 0) << "n = " << n;
    }
  }
  // The counter does see an allocation.
  const long before = testing::AllocationCount();
  const SegmentCoefficients fresh = Fit(k, SplineNatural);
  EXPECT_GT(testing::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace orvane
