// Numbers as text: the one scanner (what it takes, where it stops, what it
// reports) and the formats, against C's printf and by reading them back.

#include "cam/formats/number_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <random>
#include <system_error>
#include <vector>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace orvane {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ScanNumber, ValueEndAndStatus) {
  struct Case {
    const char* text;
    ScanStatus status;
    std::size_t taken;  // characters before `end`
    double value;       // compared bit for bit (sign of 0 included) unless NaN status
  };
  const Case cases[] = {
      {"1.5", ScanStatus::Ok, 3, 1.5},
      {"-2e3,", ScanStatus::Ok, 4, -2000.0},
      {"+.5 ", ScanStatus::Ok, 3, 0.5},
      {"1.", ScanStatus::Ok, 2, 1.0},
      {"007", ScanStatus::Ok, 3, 7.0},
      {"-0", ScanStatus::Ok, 2, -0.0},
      {"1e", ScanStatus::Ok, 1, 1.0},        // an exponent needs a digit
      {"1e+", ScanStatus::Ok, 1, 1.0},
      {"2.5E-3x", ScanStatus::Ok, 6, 2.5e-3},
      {"0x10", ScanStatus::Ok, 1, 0.0},      // hexadecimal is not read
      {"1,5", ScanStatus::Ok, 1, 1.0},       // nor a decimal comma
      {"4.9406564584124654e-324", ScanStatus::Ok, 23, 4.9406564584124654e-324},
      {"1.7976931348623157e308", ScanStatus::Ok, 22, 1.7976931348623157e308},
      {"", ScanStatus::Empty, 0, 0.0},
      {" 1", ScanStatus::NotANumber, 0, 0.0},  // no blanks skipped
      {"+", ScanStatus::NotANumber, 0, 0.0},
      {".", ScanStatus::NotANumber, 0, 0.0},
      {"-.e5", ScanStatus::NotANumber, 0, 0.0},
      {"e5", ScanStatus::NotANumber, 0, 0.0},
      {"++1", ScanStatus::NotANumber, 0, 0.0},
      {"in", ScanStatus::NotANumber, 0, 0.0},
      {"inf", ScanStatus::NotFinite, 3, 0.0},
      {"-Infinity!", ScanStatus::NotFinite, 9, 0.0},
      {"+INFx", ScanStatus::NotFinite, 4, 0.0},
      {"nan(1)", ScanStatus::NotFinite, 3, 0.0},
      {"1e999", ScanStatus::Overflow, 5, kInf},
      {"-18e307", ScanStatus::Overflow, 7, -kInf},
      {"1e-400", ScanStatus::Underflow, 6, 0.0},
      {"-0.0001e-320", ScanStatus::Underflow, 12, -0.0},
      {"2e-324", ScanStatus::Underflow, 6, 0.0},
      {"0e999999", ScanStatus::Ok, 8, 0.0},  // zero is never out of range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    const char* first = c.text;
    const ScanResult r = ScanNumber(first, first + std::strlen(first));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(static_cast<std::size_t>(r.end - first), c.taken);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(std::signbit(r.value), std::signbit(c.value));
  }
}

TEST(ScanNumber, StopsAtTheEndItIsGiven) {
  const char text[] = "12345";
  const ScanResult r = ScanNumber(text, text + 3);
  EXPECT_EQ(r.status, ScanStatus::Ok);
  EXPECT_EQ(r.value, 123.0);
  EXPECT_EQ(r.end, text + 3);
}

TEST(ScanNumber, IgnoresTheProcessLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  const char text[] = "1.25";
  const ScanResult r = ScanNumber(text, text + 4);
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(r.value, 1.25);
  EXPECT_EQ(r.end, text + 4);
}

// Every well-formed number reads as from_chars rounds it, whichever way the
// scanner takes: short decimals such as a saved file holds, long mantissas,
// exponents at and beyond the exact powers of ten, and mantissas around 2^53.
TEST(ScanNumber, CorrectlyRoundedLikeFromChars) {
  std::mt19937_64 random(20261216);
  auto digits = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  std::vector<std::string> texts = {"9007199254740992", "9007199254740993", "9007199254740993e-22",
                                    "0.9007199254740993", "1e22", "1e23", "4.35e-22",
                                    "123456789012345678.9", "1844674407370955161.5", "0.000000",
                                    "-0.000000", "12.3e+21", "7e-0", "0.0000000000000000000000001",
                                    // the borders of the saved files' own shape
                                    "0000000000000000001.5", "000000000000000001.5", "5.", ".5",
                                    "1.5E3", "900719925474099.3", "-900719925474099.25",
                                    "9007199254.740992", "9007199254.740993", "-4294967296.000000",
                                    // the longest plain numbers taken straight to from_chars and beyond
                                    std::string(300, '7'), std::string(301, '7'), "-" + std::string(300, '9'),
                                    "0." + std::string(297, '0') + "12", "0." + std::string(298, '0') + "12",
                                    "0.00035999964000035997", "-359.99964000036"};
  for (int i = 0; i < 200'000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : random() % 8 == 0 ? "+" : "";
    const int whole = static_cast<int>(random() % 21);
    const int fraction = static_cast<int>(random() % 21);
    text += digits(whole);
    if (fraction > 0 || whole == 0) text += "." + digits(std::max(fraction, 1));
    if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
    texts.push_back(std::move(text));
  }
  for (const std::string& text : texts) {
    const char* const first = text.data();
    const char* const last = first + text.size();
    double expected = 0.0;
    const char* digitsStart = text[0] == '+' ? first + 1 : first;
    const auto reference = std::from_chars(digitsStart, last, expected);
    ASSERT_EQ(reference.ec, std::errc()) << text;
    const ScanResult r = ScanNumber(first, last);
    ASSERT_EQ(r.status, ScanStatus::Ok) << text;
    ASSERT_EQ(r.end, last) << text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(r.value), std::bit_cast<std::uint64_t>(expected))
        << text;
  }
}

// The points file's and --range's policy: one whole number, an underflow as 0.
TEST(ParseNumber, WholeTextFiniteUnderflowAsZero) {
  EXPECT_EQ(ParseNumber("2.5"), 2.5);
  EXPECT_EQ(ParseNumber("1e-400"), 0.0);
  EXPECT_TRUE(std::signbit(*ParseNumber("-1e-400")));
  for (const char* refused : {"", " 1", "1 ", "1e999", "inf", "nan", "0x1", "1.5abc"}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(ParseNumber(refused), std::nullopt);
  }
}

// "%.6g" and "%f" as C's printf writes them in the C locale, even while the
// process runs in a locale with a decimal comma; the shortest form reads back
// as the same double. Random doubles of every magnitude plus the edges.
TEST(NumberFormats, MatchPrintfInTheCLocaleAndReadBack) {
  std::mt19937_64 random(7);
  std::vector<double> values = {0.0,    -0.0,    1.0,     -1.5,   1e-5,   123456.5, 1234567.0,
                                0.1,    1e300,   -1e-300, 5e-324, std::numeric_limits<double>::max(),
                                999999.5, 0.0001, 100000.0};
  for (int i = 0; i < 20'000; ++i) {
    const double v = std::bit_cast<double>(random());
    if (std::isfinite(v)) values.push_back(v);
  }
  // The magnitudes files hold, and exact ties of the sixth decimal (k / 2^n).
  for (int i = 0; i < 20'000; ++i) {
    const auto whole = static_cast<double>(random() % 20'000'000'000) - 1e10;
    values.push_back(whole * std::ldexp(1.0, -static_cast<int>(random() % 40)));
  }
  char c[400];
  for (double v : values) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << v);
    std::snprintf(c, sizeof c, "%.6g", v);
    EXPECT_EQ(FormatGeneral6(v), c);
    std::snprintf(c, sizeof c, "%f", v);
    EXPECT_EQ(FormatFixed6(v), c);
    const std::string shortest = FormatShortest(v);
    const ScanResult back = ScanNumber(shortest.data(), shortest.data() + shortest.size());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.value), std::bit_cast<std::uint64_t>(v)) << shortest;
    EXPECT_EQ(back.end, shortest.data() + shortest.size());
  }
  const char* previous = std::setlocale(LC_ALL, nullptr);
  const std::string saved = previous ? previous : "C";
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {
    EXPECT_EQ(FormatGeneral6(1234.5), "1234.5");
    EXPECT_EQ(FormatFixed6(-0.5), "-0.500000");
    EXPECT_EQ(FormatShortest(2.5), "2.5");
    std::setlocale(LC_ALL, saved.c_str());
  }
}

}  // namespace
}  // namespace orvane
