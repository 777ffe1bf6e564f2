#include "cam/formats/report_json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "cam/formats/json_text.h"
#include "cam/formats/report_figures.h"
#include "interp/motion_laws.h"

namespace orvane {

namespace {

// A value that is the double nearest to K / 10^6 (100 <= K < 10^15: a master
// read from a points file) and lies well inside its rounding interval is
// written by nlohmann's digit generator as the digits of K without their
// trailing zeros: its interval, narrowed by a few units in the 64th bit, still
// holds that decimal, and no shorter decimal and no other of six places fits
// in an interval narrower than 10^-6. Returns nullptr for any other value.
char* FormatSixPlaces(char* out, double value) {
  const double a = std::fabs(value);
  if (!(a >= 1e-4 && a < 1e9)) return nullptr;
  const double k = std::nearbyint(a * 1e6);
  if (k / 1e6 != a) return nullptr;  // not the nearest double to K / 10^6
  // Half the narrower gap to the neighbouring doubles, less 1/64 of it, against
  // the exact distance from the decimal (times 10^6, by one rounding).
  const double gap = std::min(std::nextafter(a, std::numeric_limits<double>::infinity()) - a,
                              a - std::nextafter(a, 0.0));
  if (!(std::fabs(std::fma(a, 1e6, -k)) < gap * 1e6 * (0.5 - 1.0 / 128))) return nullptr;
  char digits[20];
  int count = 0;
  for (auto K = static_cast<std::uint64_t>(k); K != 0; K /= 10) digits[count++] = static_cast<char>('0' + K % 10);
  const int point = count - 6;  // the value is 0.d1..dcount x 10^point
  int first = 0;                // digits are least significant first
  while (digits[first] == '0') ++first;
  if (std::signbit(value)) *out++ = '-';
  const auto digit = [&](int i) { return digits[count - 1 - i]; };  // the i-th most significant
  const int used = count - first;
  // nlohmann's plain layouts for 0.001 <= a < 10^9.
  if (used <= point) {
    for (int i = 0; i < point; ++i) *out++ = i < used ? digit(i) : '0';
    *out++ = '.';
    *out++ = '0';
  } else if (point > 0) {
    for (int i = 0; i < used; ++i) {
      if (i == point) *out++ = '.';
      *out++ = digit(i);
    }
  } else {
    *out++ = '0';
    *out++ = '.';
    for (int i = point; i < 0; ++i) *out++ = '0';
    for (int i = 0; i < used; ++i) *out++ = digit(i);
  }
  return out;
}

// The overshoot entries after the first, written straight to `out` in the
// writer's layout (an array two levels deep), through a buffer of their own:
// the writer's keys, indents and checks cost more than the entries' numbers.
class OvershootLines {
 public:
  explicit OvershootLines(TextOut& out) : out_(out) {}
  OvershootLines(const OvershootLines&) = delete;
  OvershootLines& operator=(const OvershootLines&) = delete;
  ~OvershootLines() {
    try {
      Flush();
    } catch (...) {
      // Unwound by an exception from `out_`: it must not throw again.
    }
  }

  void Add(const Overshoot& o) {
    if (used_ > sizeof buffer_ - kEntryMax) Flush();
    Text(",\n    {\n      \"from\": ");
    Number(o.from);
    Text(",\n      \"to\": ");
    Number(o.to);
    Text(",\n      \"value\": ");
    Number(o.value);
    Text(",\n      \"master\": ");
    Number(o.master);
    Text(o.dwell ? ",\n      \"dwell\": true\n    }" : ",\n      \"dwell\": false\n    }");
  }
  void Flush() {
    const std::size_t used = used_;
    used_ = 0;
    if (used != 0) out_.Put(buffer_, used);
  }

 private:
  static constexpr std::size_t kEntryMax = 128 + 4 * kJsonNumberMax;

  void Text(std::string_view text) {
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
  }
  void Number(double value) {
    char* at = buffer_ + used_;
    char* end = FormatSixPlaces(at, value);
    if (end == nullptr) end = FormatJsonNumber(at, value, JsonDigits::AsNlohmann);
    used_ = static_cast<std::size_t>(end - buffer_);
  }

  TextOut& out_;
  std::size_t used_ = 0;
  char buffer_[1 << 16];
};

void WriteExtreme(JsonWriter& json, const MotionExtreme& e) {
  json.BeginObject().Key("value").Number(e.value).Key("master").Number(e.master).End();
}

void WriteExtremes(JsonWriter& json, const MotionExtremes& e) {
  json.BeginObject();
  WriteExtreme(json.Key("max"), e.max);
  WriteExtreme(json.Key("min"), e.min);
  json.End();
}

// The values set at a law's knots, found by its span's masters.
void WriteSetValues(JsonWriter& json, const CamTableResult& table, const LawSpan& span) {
  const std::vector<KnotBoundary>& sets = table.knotBoundaries;
  const std::vector<double>& x = table.knotX;
  if (sets.empty()) return;
  std::size_t s = 0;
  if (table.knotsAscending) {
    s = static_cast<std::size_t>(std::lower_bound(x.begin(), x.end(), span.from) - x.begin());
  } else {
    while (s < x.size() && !(x[s] == span.from)) ++s;
  }
  if (s + 1 >= x.size() || !(x[s] == span.from && x[s + 1] == span.to)) return;
  const KnotBoundary& start = sets[s];
  const KnotBoundary& end = sets[s + 1];
  if (start.velocity) json.Key("startVelocity").Number(*start.velocity);
  if (start.acceleration) json.Key("startAcceleration").Number(*start.acceleration);
  if (end.velocity) json.Key("endVelocity").Number(*end.velocity);
  if (end.acceleration) json.Key("endAcceleration").Number(*end.acceleration);
}

}  // namespace

void WriteReport(const MotionAnalysis& a, const MotionExtreme& writtenTableError, InterpolationType type,
                 TextOut& out, const PhysicalMotion* physical, std::span<const LimitCheck> limits,
                 const ReportExtras& extras) {
  JsonWriter json(out, JsonDigits::AsNlohmann);
  const InterpolationMethod* method = FindInterpolationMethod(type);
  json.BeginObject();
  json.Key("interpolation").String(method != nullptr ? method->commandName : "?");
  json.Key("lineFallback").Bool(a.lineFallback);
  json.Key("masterRange").Number(a.masterRange);
  if (a.slavePeriod != 0.0) json.Key("slavePeriod").Number(a.slavePeriod);
  json.Key("knots").Integer(a.knots);
  WriteExtremes(json.Key("position"), a.position);
  WriteExtremes(json.Key("velocity"), a.velocity);
  WriteExtremes(json.Key("acceleration"), a.acceleration);
  WriteExtremes(json.Key("jerk"), a.jerk);
  if (extras.characteristics != nullptr) WriteCharacteristics(json, *extras.characteristics, physical);
  json.Key("knotJumps").BeginObject();
  WriteExtreme(json.Key("velocity"), a.velocityJump);
  WriteExtreme(json.Key("acceleration"), a.accelerationJump);
  json.End();
  json.Key("seam").BeginObject();
  json.Key("position").Number(a.seamPosition);
  json.Key("velocity").Number(a.seamVelocity);
  json.Key("acceleration").Number(a.seamAcceleration);
  json.End();
  json.Key("unbounded").BeginObject();
  json.Key("velocity").Bool(a.unbounded.velocity);
  json.Key("acceleration").Bool(a.unbounded.acceleration);
  json.Key("jerk").Bool(a.unbounded.jerk);
  json.End();
  WriteExtreme(json.Key("tableError"), a.tableError);
  WriteExtreme(json.Key("writtenTableError"), writtenTableError);
  json.Key("overshoots").BeginArray();
  if (!a.overshoots.empty()) {
    const Overshoot& o = a.overshoots.front();
    json.BeginObject();
    json.Key("from").Number(o.from).Key("to").Number(o.to);
    json.Key("value").Number(o.value).Key("master").Number(o.master);
    json.Key("dwell").Bool(o.dwell);
    json.End();
    json.Flush();
    OvershootLines lines(out);
    for (std::size_t i = 1; i < a.overshoots.size(); ++i) lines.Add(a.overshoots[i]);
    lines.Flush();
  }
  json.End();
  if (!a.beyondRange.empty()) {
    json.Key("beyondRange").BeginArray();
    for (const double master : a.beyondRange) json.Number(master);
    json.End();
  }
  if (!a.laws.empty()) {
    json.Key("laws").BeginArray();
    for (const LawSpan& span : a.laws) {
      const MotionLawInfo* law = FindMotionLaw(span.law);
      json.BeginObject();
      json.Key("from").Number(span.from).Key("to").Number(span.to);
      json.Key("law").String(law != nullptr ? law->commandName : "?");
      if (extras.table != nullptr) WriteSetValues(json, *extras.table, span);
      json.End();
    }
    json.End();
  }
  if (physical != nullptr) {
    json.Key("physical").BeginObject();
    json.Key("masterSpeed").Number(physical->masterSpeed);
    WriteExtremes(json.Key("velocity"), physical->velocity);
    WriteExtremes(json.Key("acceleration"), physical->acceleration);
    WriteExtremes(json.Key("jerk"), physical->jerk);
    json.End();
  }
  if (!limits.empty()) {
    json.Key("limits").BeginArray();
    for (const LimitCheck& check : limits) {
      json.BeginObject();
      json.Key("quantity").String(QuantityName(check.quantity));
      json.Key("limit").Number(check.limit);
      json.Key("peak");
      if (check.peak) {
        json.Number(*check.peak);
      } else {
        json.Null();
      }
      json.Key("master").Number(check.master);
      json.Key("unbounded").Bool(check.unbounded);
      json.Key("ok").Bool(check.ok);
      // Only where it holds, so that a report without a cycle time reads as before.
      if (check.fromStep) json.Key("fromStep").Bool(true);
      json.End();
    }
    json.End();
  }
  if (extras.headroom != nullptr) WriteHeadroom(json, *extras.headroom);
  if (!extras.exports.empty()) {
    json.Key("exports").BeginArray();
    for (const ReportedExport& e : extras.exports) {
      json.BeginObject();
      json.Key("target").String(e.target);
      json.Key("file").String(e.file);
      if (e.tolerance) json.Key("tolerance").Number(*e.tolerance);
      json.Key(e.optimised ? "points" : "entries").Integer(e.count);
      json.Key("convention").String(e.convention == TableEnds::Inclusive ? "inclusive" : "periodic");
      WriteExtreme(json.Key("error"), e.error);
      json.End();
    }
    json.End();
  }
  json.End();
  json.Flush(true);
}

void WriteReport(const ProfileResult& result, InterpolationType type, TextOut& out, bool characteristics,
                 std::span<const ReportedExport> exports) {
  const ReportExtras extras{result.headroom ? &*result.headroom : nullptr,
                            characteristics ? &result.Characteristics() : nullptr, exports, &result.Table()};
  WriteReport(result.Analysis(), result.WrittenTableError(), type, out,
              result.physical ? &*result.physical : nullptr, result.limits, extras);
}

}  // namespace orvane
