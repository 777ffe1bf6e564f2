// A quintic segment's view answers every question as a view asked only that
// question does, bit for bit, in any order and on any interval: the zeros it
// keeps for the derivatives below are those it would find again.
#include "interp/segment_view.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Each question as the masters it hands back.
using Question = std::function<std::vector<double>(const SegmentView&)>;

std::vector<std::uint64_t> Bits(const std::vector<double>& masters) {
  std::vector<std::uint64_t> bits;
  for (double m : masters) bits.push_back(std::bit_cast<std::uint64_t>(m));
  return bits;
}

Question CandidatesOf(int order, double lo, double hi) {
  return [=](const SegmentView& view) {
    std::vector<double> masters;
    view.Candidates(order, lo, hi, [&](double m) { masters.push_back(m); });
    return masters;
  };
}

Question SlopeRootsOf(double slope, double lo, double hi) {
  return [=](const SegmentView& view) {
    std::vector<double> masters;
    view.SlopeRoots(slope, lo, hi, [&](double m) { masters.push_back(m); });
    return masters;
  };
}

TEST(SegmentViewTest, AQuinticAnswersAsAFreshViewInEveryOrder) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    SegmentForm form;
    form.law = MotionLaw::Poly5;
    form.x0 = 2.0 + unit(rng);
    form.x1 = form.x0 + 0.5 + std::abs(unit(rng));
    form.y0 = unit(rng);
    form.y1 = unit(rng);
    form.b = 3.0 * unit(rng);
    form.c = 20.0 * unit(rng);
    form.d = 60.0 * unit(rng);
    form.e = 100.0 * unit(rng);
    form.f = 60.0 * unit(rng);
    const double lo = form.x0, hi = form.x1, mid = lo + 0.37 * (hi - lo);
    // Whole intervals and parts of them, the same interval asked twice, and
    // slope roots whose brackets are the zeros of the acceleration.
    const std::vector<Question> questions = {
        CandidatesOf(1, lo, hi),   CandidatesOf(2, lo, hi),    CandidatesOf(3, lo, hi),
        CandidatesOf(4, lo, hi),   CandidatesOf(2, lo, mid),   CandidatesOf(1, mid, hi),
        CandidatesOf(1, lo, hi),   SlopeRootsOf(0.25, lo, hi), SlopeRootsOf(0.0, lo, mid),
        CandidatesOf(3, mid, hi),  CandidatesOf(2, lo, hi),
    };
    std::vector<std::vector<std::uint64_t>> alone;
    for (const Question& q : questions) {
      SegmentView fresh;
      fresh.Reset(form);
      alone.push_back(Bits(q(fresh)));
    }
    for (bool reversed : {false, true}) {
      SegmentView view;
      view.Reset(form);
      for (std::size_t k = 0; k < questions.size(); ++k) {
        const std::size_t i = reversed ? questions.size() - 1 - k : k;
        EXPECT_EQ(Bits(questions[i](view)), alone[i]) << "question " << i << (reversed ? " reversed" : "");
      }
    }
    // Reset to another segment forgets what the last one found.
    SegmentView view;
    view.Reset(form);
    (void)questions[0](view);
    SegmentForm other = form;
    other.e = -form.e;
    other.f = 2.0 * form.f;
    view.Reset(other);
    SegmentView fresh;
    fresh.Reset(other);
    EXPECT_EQ(Bits(questions[0](view)), Bits(questions[0](fresh)));
    EXPECT_EQ(Bits(questions[1](view)), Bits(questions[1](fresh)));
  }
}

}  // namespace
}  // namespace orvane
