// The streamed JSON of the report and the profile file, held against
// nlohmann::json as the independent route: its dump(2) is the layout the
// report always had, and its parser reads the numbers back.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "cam/formats/json_text.h"
#include "cam/formats/report_json.h"
#include "tests/allocation_counter.h"

namespace {

using Json = nlohmann::ordered_json;
using orvane::JsonDigits;

std::string Format(double value, JsonDigits digits) {
  char text[orvane::kJsonNumberMax];
  return std::string(text, orvane::FormatJsonNumber(text, value, digits));
}

// Doubles of every magnitude, and the values where the layout changes.
std::vector<double> TestNumbers() {
  std::vector<double> values = {0.0,     -0.0,    1.0,    -1.0,     0.1,     1e-5,   1e-4,
                                1.5e-5,  1e15,    1e16,   9.99e15,  1e100,   1e-100, 5e-324,
                                2.5e-308, 123456789012345.0, 1234567890123456.0, 2000000.0,
                                std::numeric_limits<double>::max(), 0.30000000000000004, 360.0,
                                -917.5132360850901, 917.5132360850901, 1e22, 1e21, 1e23};
  std::mt19937_64 random(14);
  for (int i = 0; i < 100000; ++i) {
    std::uint64_t bits = random();
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    values.push_back(value);
    values.push_back(std::ldexp(static_cast<double>(bits >> 11), -53) * 1000.0);  // everyday values
  }
  return values;
}

TEST(JsonNumbers, AsNlohmannIsTheReportsFormerTextAndNonFiniteIsNull) {
  for (const double value : TestNumbers()) {
    ASSERT_EQ(Format(value, JsonDigits::AsNlohmann), Json(value).dump()) << value;
  }
  for (const double value : {std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(Format(value, JsonDigits::AsNlohmann), "null");
    EXPECT_EQ(Format(value, JsonDigits::Shortest), "null");
  }
}

// The text with every digit replaced by 'd': the layout alone.
std::string Skeleton(std::string text) {
  for (char& c : text) {
    if (c >= '0' && c <= '9') c = 'd';
  }
  return text;
}

TEST(JsonNumbers, ShortestReadsBackExactlyInNlohmannsLayoutAndIsNeverLonger) {
  int shorter = 0;
  for (const double value : TestNumbers()) {
    const std::string shortest = Format(value, JsonDigits::Shortest);
    const std::string grisu = Json(value).dump();
    const double back = Json::parse(shortest).get<double>();
    ASSERT_EQ(back, value) << shortest;
    ASSERT_EQ(std::signbit(back), std::signbit(value)) << shortest;
    ASSERT_LE(shortest.size(), grisu.size()) << shortest << " " << grisu;
    // As many digits, the same layout (Grisu2's last digit is now and then
    // not the closest one).
    if (shortest.size() < grisu.size()) {
      ++shorter;
    } else {
      ASSERT_EQ(Skeleton(shortest), Skeleton(grisu)) << shortest << " " << grisu;
    }
    // As short as std::to_chars's own shortest form, digit for digit.
    char plain[64];
    const auto r = std::to_chars(plain, plain + sizeof plain, value, std::chars_format::scientific);
    std::string digits;
    for (const char* p = plain; p < r.ptr && *p != 'e'; ++p) {
      if (*p >= '0' && *p <= '9') digits += *p;
    }
    std::string mine;
    const std::size_t e = shortest.find('e');
    for (const char c : shortest.substr(0, e)) {
      if (c >= '0' && c <= '9') mine += c;
    }
    mine.erase(0, std::min(mine.find_first_not_of('0'), mine.size()));
    while (mine.size() > 1 && mine.back() == '0') mine.pop_back();
    if (value != 0.0) {
      ASSERT_EQ(mine, digits) << shortest;
    }
  }
  EXPECT_GT(shorter, 0);  // Grisu2 is not always shortest: the two routes do differ
}

// A TextOut that keeps the text and the largest piece it was given.
class Collect final : public orvane::TextOut {
 public:
  using TextOut::Put;
  void Put(const char* text, std::size_t size) override {
    text_.append(text, size);
    largest_ = std::max(largest_, size);
  }
  std::string text_;
  std::size_t largest_ = 0;
};

TEST(JsonWriter, LaysOutAsNlohmannDumpsWithTwoSpacesAndEscapes) {
  std::string longText(5000, 'x');  // crosses the writer's buffer
  Json expected{{"a", 1.5},
                {"empty array", Json::array()},
                {"empty object", Json::object()},
                {"text", "quote \" backslash \\ \b\f\n\r\t \x01\x1f \x7f caf\xC3\xA9"},
                {"long", longText},
                {"nested", Json{{"list", Json::array({1.0, true, nullptr, Json{{"k", false}}})},
                                {"count", 42u}}}};
  Collect out;
  {
    orvane::JsonWriter json(out, JsonDigits::AsNlohmann);
    json.BeginObject();
    json.Key("a").Number(1.5);
    json.Key("empty array").BeginArray().End();
    json.Key("empty object").BeginObject().End();
    json.Key("text").String("quote \" backslash \\ \b\f\n\r\t \x01\x1f \x7f caf\xC3\xA9");
    json.Key("long").String(longText);
    json.Key("nested").BeginObject();
    json.Key("list").BeginArray().Number(1.0).Bool(true).Null();
    json.BeginObject().Key("k").Bool(false).End();
    json.End();
    json.Key("count").Integer(42);
    json.End();
    json.End();
    json.Flush(true);
  }
  EXPECT_EQ(out.text_, expected.dump(2) + "\n");
  EXPECT_LE(out.largest_, 4096u);
}

TEST(JsonWriter, InlinedContainersStayOnOneLine) {
  Collect out;
  {
    orvane::JsonWriter json(out, JsonDigits::Shortest);
    json.BeginObject();
    json.Key("rows").BeginArray();
    json.BeginObject(true).Key("a").Number(1.0).Key("b").String("x").End();
    json.BeginObject(true).End();
    json.End();
    json.Key("row").BeginArray(true).Number(0.1).Number(-0.0).End();
    json.End();
  }
  EXPECT_EQ(out.text_,
            "{\n  \"rows\": [\n    {\"a\": 1.0, \"b\": \"x\"},\n    {}\n  ],\n"
            "  \"row\": [0.1, -0.0]\n}");
}

// The report as the program built it before it was streamed: the whole tree,
// then its text.
Json Extreme(const orvane::MotionExtreme& e) { return Json{{"value", e.value}, {"master", e.master}}; }
Json Extremes(const orvane::MotionExtremes& e) {
  return Json{{"max", Extreme(e.max)}, {"min", Extreme(e.min)}};
}
constexpr orvane::MotionExtreme kWritten{4.75e-7, 317.25};

std::string TreeReport(const orvane::MotionAnalysis& a, const std::string& type,
                       const orvane::PhysicalMotion* physical,
                       const std::vector<orvane::LimitCheck>& checks,
                       std::span<const orvane::ReportedExport> exports = {}) {
  Json overshoots = Json::array();
  for (const orvane::Overshoot& o : a.overshoots) {
    overshoots.push_back(Json{{"from", o.from}, {"to", o.to}, {"value", o.value},
                              {"master", o.master}, {"dwell", o.dwell}});
  }
  Json report{
      {"interpolation", type},
      {"lineFallback", a.lineFallback},
      {"masterRange", a.masterRange},
      {"knots", a.knots},
      {"position", Extremes(a.position)},
      {"velocity", Extremes(a.velocity)},
      {"acceleration", Extremes(a.acceleration)},
      {"jerk", Extremes(a.jerk)},
      {"knotJumps", Json{{"velocity", Extreme(a.velocityJump)},
                         {"acceleration", Extreme(a.accelerationJump)}}},
      {"seam", Json{{"position", a.seamPosition},
                    {"velocity", a.seamVelocity},
                    {"acceleration", a.seamAcceleration}}},
      {"unbounded", Json{{"velocity", a.unbounded.velocity},
                         {"acceleration", a.unbounded.acceleration},
                         {"jerk", a.unbounded.jerk}}},
      {"tableError", Extreme(a.tableError)},
      {"writtenTableError", Extreme(kWritten)},
      {"overshoots", overshoots},
  };
  if (!a.beyondRange.empty()) report["beyondRange"] = a.beyondRange;
  if (!a.laws.empty()) {
    Json laws = Json::array();
    for (const orvane::LawSpan& span : a.laws) {
      laws.push_back(Json{{"from", span.from},
                          {"to", span.to},
                          {"law", orvane::FindMotionLaw(span.law)->commandName}});
    }
    report["laws"] = laws;
  }
  if (physical != nullptr) {
    report["physical"] = Json{{"masterSpeed", physical->masterSpeed},
                              {"velocity", Extremes(physical->velocity)},
                              {"acceleration", Extremes(physical->acceleration)},
                              {"jerk", Extremes(physical->jerk)}};
  }
  if (!checks.empty()) {
    Json limits = Json::array();
    for (const orvane::LimitCheck& c : checks) {
      limits.push_back(Json{{"quantity", orvane::QuantityName(c.quantity)},
                            {"limit", c.limit},
                            {"peak", c.peak ? Json(*c.peak) : Json(nullptr)},
                            {"master", c.master},
                            {"unbounded", c.unbounded},
                            {"ok", c.ok}});
    }
    report["limits"] = limits;
  }
  if (!exports.empty()) {
    Json list = Json::array();
    for (const orvane::ReportedExport& e : exports) {
      Json row{{"target", e.target}, {"file", e.file}};
      if (e.tolerance) row["tolerance"] = *e.tolerance;
      row[e.optimised ? "points" : "entries"] = e.count;
      row["convention"] = e.convention == orvane::TableEnds::Inclusive ? "inclusive" : "periodic";
      row["error"] = Extreme(e.error);
      list.push_back(row);
    }
    report["exports"] = list;
  }
  return report.dump(2) + "\n";
}

orvane::MotionAnalysis SomeAnalysis(std::size_t overshoots) {
  std::mt19937_64 random(15);
  std::uniform_real_distribution<double> any(-1e3, 1e3);
  orvane::MotionAnalysis a;
  a.masterRange = 360.0;
  a.knots = 7;
  a.position = {{any(random), any(random)}, {any(random), any(random)}};
  a.velocity = {{1e300, 1e-300}, {-0.0, 5e-324}};
  a.acceleration = {{std::numeric_limits<double>::max(), 1.0}, {-1.0, 2.0}};
  a.jerk = {{any(random), any(random)}, {any(random), any(random)}};
  a.velocityJump = {any(random), any(random)};
  a.seamPosition = 0.1;
  a.seamVelocity = -4.0;
  a.seamAcceleration = 1e-17;
  a.unbounded = {.velocity = false, .acceleration = true, .jerk = true};
  a.tableError = {9.85e-6, 137.5};
  for (std::size_t i = 0; i < overshoots; ++i) {
    a.overshoots.push_back({any(random), any(random), any(random), any(random), i % 3 == 0});
  }
  return a;
}

// An equidistant table sized for a tolerance and an optimised one of given points.
const orvane::ReportedExport kExports[] = {
    {"codesys", "knife \"1\".st", 0.01, false, 236, orvane::TableEnds::Inclusive, {0.0099, 317.3}},
    {"kas", "knife.csv", std::nullopt, true, 385, orvane::TableEnds::Periodic, {1e-6, 0.0}}};

TEST(Report, StreamedTextIsTheTreesTextForEveryCombinationOfOptionalKeys) {
  const orvane::PhysicalMotion physical{
      .masterSpeed = 6.0, .velocity = {{12.0, 90.0}, {-3.5, 270.0}},
      .acceleration = {{1e5, 1.0}, {-1e5, 2.0}}, .jerk = {{0.0, 0.0}, {-0.0, 0.0}}};
  const std::vector<orvane::LimitCheck> checks = {
      {.quantity = orvane::MotionQuantity::Velocity, .limit = 500.0, .peak = 12.0, .master = 90.0},
      {.quantity = orvane::MotionQuantity::Jerk, .limit = 2e6, .peak = std::nullopt, .master = 180.0,
       .unbounded = true, .jumping = orvane::MotionQuantity::Velocity, .ok = false}};
  for (const bool beyond : {false, true}) {
    for (const bool laws : {false, true}) {
      for (const int machine : {0, 1, 2}) {  // no speed; a speed; a speed and limits
        for (const std::size_t overshoots : {std::size_t{0}, std::size_t{1}, std::size_t{300}}) {
         for (const std::size_t exportCount : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
          SCOPED_TRACE(::testing::Message() << "beyondRange " << beyond << ", laws " << laws
                                            << ", machine " << machine << ", overshoots " << overshoots
                                            << ", exports " << exportCount);
          orvane::MotionAnalysis a = SomeAnalysis(overshoots);
          if (beyond) a.beyondRange = {-10.0, 400.0};
          if (laws) {
            a.laws = {{0.0, 90.0, orvane::MotionLaw::Line, {}, {}, {}},
                      {90.0, 180.0, orvane::MotionLaw::ModifiedSine, {}, {}, {}}};
          }
          const orvane::PhysicalMotion* speed = machine > 0 ? &physical : nullptr;
          const std::vector<orvane::LimitCheck> limits = machine > 1 ? checks : std::vector<orvane::LimitCheck>{};
          Collect out;
          const std::span<const orvane::ReportedExport> exports(kExports, exportCount);
          orvane::WriteReport(a, kWritten, orvane::InterpolationType::SplineNatural, out, speed, limits, {.exports = exports});
          EXPECT_EQ(out.text_, TreeReport(a, "natural", speed, limits, exports));
         }
        }
      }
    }
  }
}

// Masters as a points file gives them (six places at the most, every
// magnitude the report's short form takes and the edges around it) and
// random doubles, in every field of an overshoot: the text stays the tree's.
TEST(Report, OvershootsOfFileMastersAreTheTreesText) {
  std::mt19937_64 random(16);
  std::vector<double> values = {1e-4,  -1e-4, 0.0001000000000001, 9.9999e-5, 0.001, 0.1,  1.0,  10.0,
                                1e8,   1e9,   999999999.999999,   1e9 - 1e-6, 0.5,  4.0,  1024.0,
                                -0.0,  0.0,   5e-324,             0.30000000000000004, 123456.7890005};
  for (int digits = 1; digits <= 15; ++digits) {
    std::uniform_int_distribution<std::int64_t> k(1, static_cast<std::int64_t>(std::pow(10.0, digits)));
    for (int i = 0; i < 3000; ++i) {
      const double master = static_cast<double>(k(random)) / 1e6;
      values.push_back(i % 5 == 0 ? -master : master);
      values.push_back(std::nextafter(master, 2.0 * master));  // a neighbour: not the nearest double
    }
  }
  for (int i = 0; i < 2000; ++i) {  // powers of two, whose lower gap is half the upper
    const double power = std::ldexp(1.0, static_cast<int>(random() % 40) - 13);
    values.push_back(power);
    values.push_back(std::round(power * 1e6) / 1e6);
  }
  orvane::MotionAnalysis a = SomeAnalysis(0);
  std::uniform_real_distribution<double> any(-1e3, 1e3);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double next = values[(i + 1) % values.size()];
    a.overshoots.push_back({values[i], next, i % 2 == 0 ? any(random) : next, i % 3 == 0 ? values[i] : any(random),
                            i % 4 == 0});
  }
  Collect out;
  orvane::WriteReport(a, kWritten, orvane::InterpolationType::SplineNatural, out);
  EXPECT_EQ(out.text_, TreeReport(a, "natural", nullptr, {}));
}

// Counts the bytes only: the report itself must not need memory.
class Discard final : public orvane::TextOut {
 public:
  using TextOut::Put;
  void Put(const char*, std::size_t size) override { bytes += size; }
  std::size_t bytes = 0;
};

TEST(Report, ALongOvershootListIsWrittenWithoutAllocating) {
  const orvane::MotionAnalysis a = SomeAnalysis(20000);
  Discard out;
  const long before = orvane::testing::AllocationCount();
  orvane::WriteReport(a, kWritten, orvane::InterpolationType::SplineClamped, out);
  EXPECT_EQ(orvane::testing::AllocationCount(), before);
  EXPECT_GT(out.bytes, 20000u * 100);
}

}  // namespace
