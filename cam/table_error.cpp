#include "cam/table_error.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "cam/segment_walk.h"
#include "interp/cubic_view.h"
#include "interp/segment_view.h"

namespace orvane {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

void TakeMax(MotionExtreme& e, double value, double master) {
  if (value > e.value) e = {value, master};
}

}  // namespace

TableErrorWalk::TableErrorWalk(const CamTableResult& r, std::span<const double> masters,
                               std::span<const double> values, bool wraps) {
  Reset(r, masters, values, wraps);
}

void TableErrorWalk::Reset(const CamTableResult& r, std::span<const double> masters,
                           std::span<const double> values, bool wraps) {
  r_ = &r;
  const std::size_t n = std::min(masters.size(), values.size());
  masters_ = masters.first(n);
  values_ = values.first(n);
  intervals_ = n == 0 ? 0 : (wraps ? n : n - 1);
  error_ = {};
  k_ = 0;
  lastMeasured_ = std::numeric_limits<double>::quiet_NaN();
  lastLine_ = 0.0;
  blockEnd_ = 0;
  block_.Restart();
  table_ = Interval(0);
}

void TableErrorWalk::Segment(std::size_t s, bool covers, double lo, double hi) {
  if (!covers || k_ >= intervals_ || s < blockEnd_) return;
  if (block_.Take(*r_, s, IntervalEnd())) {
    const std::size_t n = block_.size();
    blockEnd_ = s + n;
    if (QuietCubics(block_)) return;
    for (std::size_t i = 0; i < n; ++i) Covered(s + i, block_.knots[i], block_.knots[i + 1]);
    return;
  }
  Covered(s, lo, hi);
}

void TableErrorWalk::Covered(std::size_t s, double lo, double hi) {
  view_.Reset(SegmentFormOf(*r_, s));
  const SegmentForm& form = view_.Form();
  const SegmentValues<double> first = EvaluateFinite(form, lo);
  const SegmentValues<double> second = lo == hi ? first : EvaluateFinite(form, hi);
  double largestAcceleration = std::max(std::abs(first.acceleration), std::abs(second.acceleration));
  if (!view_.Cubic()) {
    // Where the jerk can be 0: the acceleration's own peaks.
    view_.Candidates(3, lo, hi, [&](double master) {
      largestAcceleration =
          std::max(largestAcceleration, std::abs(EvaluateFinite(form, master).acceleration));
    });
  }
  Piece(view_, lo, hi, first.position, second.position, largestAcceleration,
        Rounding(view_, lo, hi));
}

double TableErrorWalk::Rounding(const SegmentView& view, double lo, double hi) {
  const SegmentForm& form = view.Form();
  if (view.Cubic() || form.HighDegree()) {
    return PositionRounding(form, std::max(std::abs(lo - form.x0), std::abs(hi - form.x0)));
  }
  // A cycloid in motion adds its velocities' share of the rise.
  const double moving = form.MovingCycloid() ? 8.0 * std::abs(form.x1 - form.x0) * (std::abs(form.b) + std::abs(form.c)) : 0.0;
  return kRounding * (std::abs(form.y0) + 8.0 * std::abs(form.y1 - form.y0) + moving);
}

TableErrorWalk::TableInterval TableErrorWalk::Interval(std::size_t k) const {
  if (k >= intervals_) return {};
  const std::size_t next = k + 1 < masters_.size() ? k + 1 : 0;
  // The wrap reaches the first entry of the next cycle, a slave period on.
  const double period = next == 0 ? r_->slavePeriod : 0.0;
  TableInterval t{masters_[k], next == 0 ? r_->masterRange : masters_[next], values_[k],
                  period == 0.0 ? values_[next] : values_[next] + period, 0.0, 0.0};
  t.width = t.m1 - t.m0;
  t.slope = (t.e1 - t.e0) / t.width;
  return t;
}

// On each part of the piece inside one table interval the difference g from
// the drive's line is largest at an end or where S' equals the line's slope;
// g'' = S'', so g stays within the part's sag of its chord, and the slope's
// roots are solved only where that could beat the maximum.
template <class View>
void TableErrorWalk::Piece(const View& view, double lo, double hi, double positionLo,
                           double positionHi, double largestAcceleration, double rounding) {
  if (k_ >= intervals_) return;
  auto positionAt = [&view](double master) { return view.Values(master).position; };
  for (;;) {
    const TableInterval& t = table_;
    const double from = std::max(lo, t.m0), to = std::min(hi, t.m1);
    if (from <= to) {
      auto line = [&t](double master) {
        return t.e0 + (t.e1 - t.e0) * ((master - t.m0) / t.width);
      };
      auto error = [](double position, double drive) { return std::abs(Clean(position - drive)); };
      const double positionFrom = from == lo ? positionLo : positionAt(from);
      double errorFrom;
      if (from == lastMeasured_) {
        // The previous piece's end, measured there with the segment before.
        errorFrom = error(positionFrom, lastLine_);
      } else {
        errorFrom = error(positionFrom, line(from));
        TakeMax(error_, errorFrom, from);
      }
      const double positionTo = to == hi ? positionHi : positionAt(to);
      const double lineTo = line(to);
      const double errorTo = error(positionTo, lineTo);
      const double slack = Sag(to - from, largestAcceleration, 0.0) +
                           2.0 * (rounding + kRounding * (std::abs(t.e0) + std::abs(t.e1)));
      if (!(std::max(errorFrom, errorTo) + slack < error_.value)) {
        view.SlopeRoots(t.slope, from, to, [&](double master) {
          TakeMax(error_, error(positionAt(master), line(master)), master);
        });
      }
      TakeMax(error_, errorTo, to);
      lastMeasured_ = to;
      lastLine_ = lineTo;
    }
    if (t.m1 >= hi || k_ + 1 >= intervals_) return;
    table_ = Interval(++k_);
    lastMeasured_ = std::numeric_limits<double>::quiet_NaN();
  }
}

// Inside one table interval each piece starts where the previous one ended,
// at the line measured there; a piece whose error and slack stay below the
// largest so far takes nothing.
bool TableErrorWalk::QuietCubics(const CubicBlock& block) {
  const double* x = block.knots;
  const std::size_t n = block.size();
  if (k_ >= intervals_) return true;
  const TableInterval t = table_;
  if (!(n > 0 && x[0] >= t.m0 && x[n] <= t.m1)) return false;
  auto line = [&t](double master) { return t.e0 + (t.e1 - t.e0) * ((master - t.m0) / t.width); };
  auto error = [](double position, double drive) { return std::abs(Clean(position - drive)); };
  const double entries = kRounding * (std::abs(t.e0) + std::abs(t.e1));
  const double largest = error_.value;
  double lineFrom = x[0] == lastMeasured_ ? lastLine_ : line(x[0]);
  for (std::size_t i = 0; i < n; ++i) {
    const double lineTo = line(x[i + 1]);
    const double errorFrom = error(block.p0[i], lineFrom), errorTo = error(block.p1[i], lineTo);
    // The block's sag: Sag of the larger |acceleration| at the knots, as Piece's.
    const double slack = block.sag[i] + 2.0 * (block.rounding[i] + entries);
    if (!(std::max(errorFrom, errorTo) + slack < largest)) return false;
    lineFrom = lineTo;
  }
  lastMeasured_ = x[n];
  lastLine_ = lineFrom;
  return true;
}

double TableErrorWalk::IntervalEnd() const {
  return k_ < intervals_ ? table_.m1 : std::numeric_limits<double>::infinity();
}

template void TableErrorWalk::Piece(const SegmentView&, double, double, double, double, double, double);
template void TableErrorWalk::Piece(const CubicView&, double, double, double, double, double, double);

MotionExtreme LinearTableError(const CamTableResult& table, std::span<const double> masters,
                               std::span<const double> values, bool wraps) {
  const double range = table.masterRange;
  const std::size_t n = std::min(masters.size(), values.size());
  if (!(range > 0.0 && range <= kLargest) || n == 0) return {};
  masters = masters.first(n);
  values = values.first(n);
  if (n == 1 && !wraps) {
    const double master = masters[0];
    return {std::abs(Clean(EvaluateProfile(table, master).position - values[0])), master};
  }
  TableErrorWalk walk(table, masters, values, wraps);
  ForEachSegment(table, range, [&walk](std::size_t s, bool covers, double lo, double hi) {
    walk.Segment(s, covers, lo, hi);
  });
  return walk.Error();
}

double TableMaster(double range, std::size_t k, std::size_t entries, TableEnds ends) {
  if (ends == TableEnds::Inclusive) {
    if (entries <= 1) return 0.0;
    if (k + 1 == entries) return range;
  }
  const std::size_t divisor = ends == TableEnds::Inclusive ? entries - 1 : entries;
  const double quotient = static_cast<double>(divisor);
  const double product = static_cast<double>(k) * range;
  if (std::isfinite(product)) return product / quotient;
  // Scaling by a power of two commutes with rounding, and with k below 2^e
  // the product k·(R·2^-e) stays finite: the same bits as k·R / N.
  const int e = static_cast<int>(std::bit_width(divisor));
  return std::scalbn(static_cast<double>(k) * std::scalbn(range, -e) / quotient, e);
}

void TableMasters(double range, std::size_t entries, TableEnds ends, std::vector<double>& masters) {
  masters.resize(entries);
  for (std::size_t k = 0; k < entries; ++k) masters[k] = TableMaster(range, k, entries, ends);
}

MotionExtreme TableError(const CamTableResult& table, std::size_t entries, TableEnds ends) {
  std::vector<double> masters, values(entries);
  TableMasters(table.masterRange, entries, ends, masters);
  for (std::size_t k = 0; k < entries; ++k) values[k] = EvaluateProfile(table, masters[k]).position;
  return LinearTableError(table, masters, values, ends == TableEnds::Periodic);
}

}  // namespace orvane
