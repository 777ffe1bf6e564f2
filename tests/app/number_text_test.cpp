/*
 * Runs a number parser and two formatters over fixed tables of inputs and expected results. The
 * parser's outcome is an error code plus a value, and the value counts when the code is None. The
 * formatters are checked against literal text, and the shortest form is also fed back through the
 * parser to show that no digits are lost. One test changes the process-wide numeric locale, so it
 * has to put the old one back for whatever runs after it.
 */
#include "app/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace orvane {
namespace {

// A row that expects an error carries 0 as a filler, since the loop skips the value for it.
struct ParseCase {
  const char* text;
  NumberTextError error;
  double value;  // checked when error is None
};

TEST(ParseNumberText, AcceptsOneFiniteNumberInCForm) {
  const ParseCase cases[] = {
      {"1.5", NumberTextError::None, 1.5},
      {"-2e3", NumberTextError::None, -2000.0},
      {".5", NumberTextError::None, 0.5},
      {"+1", NumberTextError::None, 1.0},
      {"+.25", NumberTextError::None, 0.25},
      {"1.", NumberTextError::None, 1.0},
      {"0", NumberTextError::None, 0.0},
      {"-0", NumberTextError::None, -0.0},
      {"  7 ", NumberTextError::None, 7.0},
      {"\t3.25\t", NumberTextError::None, 3.25},
      {"1E-3", NumberTextError::None, 0.001},
      {"0.1", NumberTextError::None, 0.1},
      {"1.7976931348623157e308", NumberTextError::None, std::numeric_limits<double>::max()},
      {"", NumberTextError::Empty, 0},
      {"   ", NumberTextError::Empty, 0},
      {"abc", NumberTextError::NotANumber, 0},
      {"1.5abc", NumberTextError::NotANumber, 0},
      {"1,5", NumberTextError::NotANumber, 0},
      {"1.5 2", NumberTextError::NotANumber, 0},
      {"0x10", NumberTextError::NotANumber, 0},
      {"0x1p3", NumberTextError::NotANumber, 0},
      {"+", NumberTextError::NotANumber, 0},
      {"-", NumberTextError::NotANumber, 0},
      {".", NumberTextError::NotANumber, 0},
      {"+-1", NumberTextError::NotANumber, 0},
      {"--1", NumberTextError::NotANumber, 0},
      {"- 1", NumberTextError::NotANumber, 0},
      {"1e", NumberTextError::NotANumber, 0},
      {"e5", NumberTextError::NotANumber, 0},
      {"nanx", NumberTextError::NotANumber, 0},
      {"\xe2\x88\x92" "1", NumberTextError::NotANumber, 0},  // U+2212 minus sign
      {"nan", NumberTextError::NotFinite, 0},
      {"-nan", NumberTextError::NotFinite, 0},
      {"NaN", NumberTextError::NotFinite, 0},
      {"inf", NumberTextError::NotFinite, 0},
      {"+inf", NumberTextError::NotFinite, 0},
      {"-Infinity", NumberTextError::NotFinite, 0},
      {"1e999", NumberTextError::OutOfRange, 0},
      {"-1e999", NumberTextError::OutOfRange, 0},
      {"1e-999", NumberTextError::None, 0.0},  // an underflow reads as 0, as --range does
      {"-1e-400", NumberTextError::None, -0.0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    const NumberTextResult r = ParseNumberText(c.text);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.ok(), c.error == NumberTextError::None);
    if (c.error == NumberTextError::None) {
      EXPECT_EQ(r.value, c.value);
      // 0.0 and -0.0 compare equal, so the line above cannot tell them apart. The sign bit does,
      // which matters for "-0" and for "-1e-400", an underflow that must keep its minus.
      EXPECT_EQ(std::signbit(r.value), std::signbit(c.value));
    }
  }
}

TEST(ParseNumberText, IgnoresTheProcessLocale) {
  const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string that the pointer refers to.
  const std::string saved = previous ? previous : "C";
  // The suite also runs under a comma-decimal locale; force one where it exists.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  // Where de_DE.UTF-8 is not installed, setlocale fails and leaves the locale as it was, so these
  // checks still run, under the suite's own locale.
  EXPECT_EQ(ParseNumberText("1.5").value, 1.5);
  EXPECT_EQ(ParseNumberText("1,5").error, NumberTextError::NotANumber);
  EXPECT_EQ(FormatFixed6(1.5), "1.500000");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FormatFixed6, WritesLikePercentF) {
  const std::pair<double, const char*> cases[] = {
      {0.0, "0.000000"},          {1.0, "1.000000"},
      {-2.5, "-2.500000"},        {0.1, "0.100000"},
      {1234567.0, "1234567.000000"},
      {0.0000015, "0.000002"},    {0.0000005, "0.000000"},  // 5e-7 lies just below the half
      {-0.0, "-0.000000"},
      {1e20, "100000000000000000000.000000"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FormatFixed6(value), text);
  }
  // The largest double has 309 digits before the point; the point and six decimals add 7. A fixed
  // buffer sized for everyday numbers would cut this off.
  EXPECT_EQ(FormatFixed6(std::numeric_limits<double>::max()).size(), 309u + 7u);
}

TEST(FormatShortest, ReadsBackAsTheSameNumber) {
  for (double v : {1.0, 2.5, 0.1, -3.0, 1e-7, 123456.789, 1.0 / 3.0}) {
    SCOPED_TRACE(v);
    // The comparison is exact, so 1.0 / 3.0 has to be written with enough digits to give the
    // identical double back.
    const NumberTextResult r = ParseNumberText(FormatShortest(v));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, v);
  }
  EXPECT_EQ(FormatShortest(1.0), "1");
  EXPECT_EQ(FormatShortest(2.5), "2.5");
}

}  // namespace
}  // namespace orvane
