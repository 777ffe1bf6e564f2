// The cam table file, the raw point file and the points reader: exact bytes,
// the reader's acceptance and refusal rules, save-then-load round trips and
// saves that must fail without touching what is on disk.

#include "cam/formats/cam_files.h"
#include "cam/io/native_path.h"

#include <gtest/gtest.h>

#include "tests/file_test_support.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace orvane {
void PrintTo(const CamPointNode& node, std::ostream* os) {
  *os << "(" << node.master << ", " << node.slave << ")";
}
}  // namespace orvane

namespace orvane {
namespace {

namespace fs = std::filesystem;

using orvane::testing::FolderEntries;
using orvane::testing::ListOf;
using orvane::testing::ReadFile;
using orvane::testing::WriteFile;

fs::path Fixture(const std::string& name) { return testing::PointsFixture(name); }
fs::path ScratchDir() { return testing::ScratchDir("cam_files"); }

std::vector<CamPointNode> PointsOf(const CamPointList& list) {
  return {list.Points().begin(), list.Points().end()};
}

// printf itself, as the independent route; the test process never leaves the C locale
// except inside CommaDecimalLocaleChangesNothing, which restores it.
std::string CPrintfFixed(double value) {
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%f", value);
  return buffer;
}

// ------------------------------------------------------------------ writing

TEST(CamFilesFormat, NumbersAreWrittenAsCPrintfFixed) {
  const double values[] = {0.0,    -0.0,  1.0,        -1.0,     0.5,       1e20,
                           -1e-9,  1e-9,  0.0000005,  0.0000015, 2.675,    123456.0000005,
                           1e-300, -1e300, 0.1 + 0.2, 9007199254740993.0};
  std::array<double, kCamTableSize> table{};
  std::copy(std::begin(values), std::end(values), table.begin());
  std::istringstream lines(FormatCamTable(table));
  for (double value : values) {
    SCOPED_TRACE(value);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, CPrintfFixed(value) + "\r");
  }
  EXPECT_EQ(CPrintfFixed(-0.0), "-0.000000");
  EXPECT_EQ(CPrintfFixed(-1e-9), "-0.000000");
  EXPECT_EQ(CPrintfFixed(1e20), "100000000000000000000.000000");
}

// Every double as printf writes it: random bit patterns over the whole range,
// the ties half-way between two sixth decimals (odd multiples of 2^-7, which
// printf rounds to even) and the edges where the integer route gives way.
TEST(CamFilesFormat, AnyDoubleIsWrittenAsCPrintfFixed) {
  std::mt19937_64 random(7919);
  std::vector<double> values = {0x1p53, 0x1p64, std::nextafter(0x1p64, 0.0), 0x1p-53, 0x1p-74,
                                18446744073709.551, 18446744073709.553, 4.9e-324,
                                std::numeric_limits<double>::max(), 0.9999995, 0.9999994999999999,
                                -0.0078125, 1.0078125, 0.0234375, 1e15 + 0.5};
  for (int i = 0; i < 100'000; ++i) {
    // Exponents mostly where profiles live, some anywhere.
    const std::uint64_t exponent = random() % 8 == 0 ? random() % 2047 : 1023 - 60 + random() % 110;
    const std::uint64_t bits = (random() & 0x800FFFFFFFFFFFFF) | (exponent << 52);
    values.push_back(std::bit_cast<double>(bits));
    values.push_back(static_cast<double>(random() % (std::uint64_t{1} << 40) * 2 + 1) * 0x1p-7);
    const auto micros = static_cast<std::int64_t>(random() % 2'000'000'000) - 1'000'000'000;
    values.push_back(static_cast<double>(micros) * 1e-6);
  }
  for (double value : values) {
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(FormatFixed6(value), CPrintfFixed(value)) << std::hexfloat << value;
  }
}

TEST(CamFilesFormat, CamTableIsExactlyThousandCrLfLines) {
  std::array<double, kCamTableSize> table{};
  table[0] = 0.5;
  table[1] = -2.25;
  table[999] = 1234.5;
  std::string expected = "0.500000\r\n-2.250000\r\n";
  for (int k = 2; k < 999; ++k) expected += "0.000000\r\n";
  expected += "1234.500000\r\n";
  EXPECT_EQ(FormatCamTable(table), expected);
}

TEST(CamFilesFormat, RawPointsAreHeadPointsThenRange) {
  const CamPointList list = ListOf({{0.5, 1.0}, {2.0, -3.25}, {-1.0, 0.125}});
  EXPECT_EQ(FormatRawPoints(list, 4.0),
            "0.000000, 0.000000\r\n"
            "-1.000000, 0.125000\r\n"
            "0.500000, 1.000000\r\n"
            "2.000000, -3.250000\r\n"
            "4.000000, 0\r\n");
}

TEST(CamFilesFormat, FreshListWritesTwoLinesAndLoadsBackAsHeadAlone) {
  const std::string text = FormatRawPoints(CamPointList{}, 1.0);
  EXPECT_EQ(text, "0.000000, 0.000000\r\n1.000000, 0\r\n");
  const LoadResult loaded = ParsePoints(text, "fresh.csv");
  ASSERT_TRUE(loaded.ok) << loaded.error.message;
  EXPECT_EQ(loaded.value.points.RowCount(), 1u);
  EXPECT_EQ(loaded.value.masterRange, 1.0);
  EXPECT_EQ(loaded.value.selectedRow, 1.0);
}

TEST(CamFilesFormat, CommaDecimalLocaleChangesNothing) {
  const std::string before = FormatRawPoints(ListOf({{0.5, -1.25}}), 2.5);
  struct RestoreLocale {
    std::string name = std::setlocale(LC_ALL, nullptr);
    ~RestoreLocale() { std::setlocale(LC_ALL, name.c_str()); }
  } restore;
  // The same locale by its POSIX and by its Windows name.
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr ||
                      std::setlocale(LC_ALL, "German_Germany.1252") != nullptr;
  ASSERT_TRUE(german);
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");

  EXPECT_EQ(FormatRawPoints(ListOf({{0.5, -1.25}}), 2.5), before);
  EXPECT_EQ(before, "0.000000, 0.000000\r\n0.500000, -1.250000\r\n2.500000, 0\r\n");
  const LoadResult loaded = ParsePoints("0.5, -1.25\n2.5, 0\n", "de.csv");
  ASSERT_TRUE(loaded.ok) << loaded.error.message;
  EXPECT_EQ(PointsOf(loaded.value.points), (std::vector<CamPointNode>{{0.5, -1.25}}));
  EXPECT_EQ(ParseNumber("1.5"), 1.5);
}

TEST(CamFilesRawName, EveryDotTxtLeavesTheFileNameOnly) {
  struct Case {
    const char* camTable;
    const char* raw;
  };
  const Case cases[] = {
      {"/p/cam.txt", "/p/cam_raw.csv"},
      {"/p/cam", "/p/cam_raw.csv"},
      {"/p/cam.TXT", "/p/cam.TXT_raw.csv"},
      {"/p/cam.txt.txt", "/p/cam_raw.csv"},
      {"/p/old.txt/cam.txt", "/p/old.txt/cam_raw.csv"},
      {"/p/cam.dat", "/p/cam.dat_raw.csv"},
      {"/p/a.t.txtxt", "/p/a.txt_raw.csv"},  // one pass from the left, no rescan
      {"/p/cam..txtt", "/p/cam.t_raw.csv"},
      {"/p/cam.ttxt", "/p/cam.ttxt_raw.csv"},
      {"/p/.txt", "/p/_raw.csv"},
      {"/p/.txtcam.txt.dat", "/p/cam.dat_raw.csv"},
      {"cam.txt", "cam_raw.csv"},
      {"rel.txt/cam.txt", "rel.txt/cam_raw.csv"},
      {"/p/カム.txt", "/p/カム_raw.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camTable);
    EXPECT_EQ(RawPointFilePath(c.camTable), fs::path(c.raw));
  }
}

// ------------------------------------------------------------------ reading

TEST(CamFilesLoad, AcceptedLayoutsAllGiveTheSameProfile) {
  const char* fixtures[] = {
      "good_crlf.csv",         "good_lf.csv",  "good_no_final_line_end.csv",
      "good_blank_lines.csv",  "good_tabs.csv", "good_two_records_on_one_line.csv",
      "good_number_forms.csv",
      // from a spreadsheet whose decimal point is a comma
      "good_spreadsheet_semicolon.csv", "good_spreadsheet_no_header.csv",
      "good_spreadsheet_tabs.csv", "good_spreadsheet_exponents.csv",
      // one header line in any dialect; a point or a comma as the columns' decimal mark
      "good_header_line.csv", "good_tabs_decimal_point.csv", "good_tabs_decimal_comma_first.csv",
      "good_semicolon_decimal_point.csv", "good_semicolon_first_line_point.csv",
      // what spreadsheets add: empty columns and empty rows at the end
      "good_spreadsheet_empty_third_column.csv", "good_spreadsheet_trailing_empty_rows.csv",
      "good_spreadsheet_tabs_trailing_empty.csv",
  };
  for (const char* name : fixtures) {
    SCOPED_TRACE(name);
    const LoadResult loaded = LoadPointsFile(Fixture(name));
    ASSERT_TRUE(loaded.ok) << loaded.error.message;
    EXPECT_EQ(PointsOf(loaded.value.points), (std::vector<CamPointNode>{{0.5, 1.0}, {2.0, -3.0}}));
    EXPECT_EQ(loaded.value.masterRange, 4.0);
    EXPECT_EQ(loaded.value.selectedRow, 3.0);
  }
}

TEST(CamFilesLoad, BadFilesAreRefusedNamingFileAndLine) {
  struct Case {
    const char* name;
    std::size_t line;
    const char* after;  // message text after "<file>:<line>: " (or "<file>: ")
  };
  const Case cases[] = {
      {"bad_lone_number.csv", 2, "expected \"master, slave\" but found \"0.5\""},
      {"bad_three_fields.csv", 2, "expected \"master, slave\" but found \"0.5, 1, 2\""},
      {"bad_semicolon.csv", 2, "expected \"master, slave\" but found \"0.5; 1\""},
      {"bad_decimal_comma.csv", 2, "expected \"master, slave\" but found \"0,5, 1\""},
      {"bad_nan.csv", 2, "not a finite number in \"0.5, nan\""},
      {"bad_inf.csv", 3, "not a finite number in \"-inf, 1\""},
      {"bad_overflow.csv", 3, "not a finite number in \"1e999, 0\""},
      {"bad_hex.csv", 2, "expected \"master, slave\" but found \"0x10, 1\""},
      {"bad_inf_word.csv", 2, "expected \"master, slave\" but found \"infx, 1\""},
      {"bad_spreadsheet_point.csv", 3,
       "expected two numbers separated by \";\"; a decimal point and a thousands separator cannot be told "
       "apart here: \"1.234;5\""},
      {"bad_spreadsheet_three_columns.csv", 2,
       "column 3: expected two numbers separated by \";\" but found \"0,5;1;x\""},
      {"bad_spreadsheet_fourth_column.csv", 2,
       "column 4: expected two numbers separated by \";\" but found \"0,5;1;;x\""},
      {"bad_spreadsheet_empty_row_between.csv", 2,
       "expected two numbers separated by \";\" but found an empty record \";\""},
      {"bad_spreadsheet_lone_number.csv", 2, "expected two numbers separated by a tab but found \"0,5\""},
      {"bad_tabs_both_marks.csv", 3,
       "expected two numbers separated by a tab; a decimal point and a thousands separator cannot be told "
       "apart here: \"1.5<tab>2\""},
      {"bad_tabs_grouped_number.csv", 2,
       "expected two numbers separated by a tab; a decimal point and a thousands separator cannot be told "
       "apart here: \"1.234,5<tab>2\""},
      {"bad_tab_column_in_comma_file.csv", 3, "expected \"master, slave\" but found \"2,5<tab>3\""},
      {"bad_record_split_over_lines.csv", 2, "expected \"master, slave\" but found \"0.5,\""},
      {"bad_trailing_unit.csv", 2, "expected \"master, slave\" but found \"0.5, 1.0mm\""},
      {"bad_lone_cr_line_ends.csv", 3, "expected \"master, slave\" but found \"x, 2\""},
      {"bad_empty.csv", 0, "no \"master, slave\" record found"},
      {"bad_blanks_only.csv", 0, "no \"master, slave\" record found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = Fixture(c.name);
    const LoadResult loaded = LoadPointsFile(path);
    ASSERT_FALSE(loaded.ok);
    const std::string where =
        path.string() + (c.line > 0 ? ":" + std::to_string(c.line) : std::string()) + ": ";
    EXPECT_EQ(loaded.error.message, where + c.after);
    EXPECT_EQ(loaded.error.line, c.line);
    EXPECT_EQ(loaded.error.detail, "");
    EXPECT_EQ(loaded.value.points.RowCount(), 1u);
  }
}

// Texts that once lost or misread a first record: each is read whole, or
// refused at its first line, never taken for a header.
TEST(CamFilesLoad, FirstLineThatReadsAsNumbersIsARecordInEveryDialect) {
  struct Case {
    const char* name;
    std::vector<CamPointNode> points;  // when refused: none
    double range;
    const char* after;  // the refusal after "<file>:1: "; empty when read
  };
  const Case cases[] = {
      {"measured_tab_point_first.csv", {{90.5, 50}, {180, 20}}, 360, ""},
      {"measured_semicolon_point_first.csv", {{90.5, 50}}, 360, ""},
      {"measured_tab_comma_first.csv", {{90, 0}, {180.5, 50.25}}, 360, ""},
      {"measured_first_line_semicolon_point.csv", {{0.5, 10}}, 4, ""},
      {"measured_first_line_trailing_separator.csv", {{1.5, 2.5}}, 4, ""},
      {"measured_semicolon_grouped_first.csv", {}, 0,
       "expected two numbers separated by \";\"; a decimal point and a thousands separator cannot be told "
       "apart here: \"1.234;5\""},
      {"measured_first_line_both_marks.csv", {}, 0,
       "expected two numbers separated by \";\"; a decimal point and a thousands separator cannot be told "
       "apart here: \"1.000,5;2,5\""},
      {"measured_first_line_quoted.csv", {}, 0,
       "expected two numbers separated by \";\" but found \"\"1,5\";\"2,5\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = Fixture(c.name);
    const LoadResult loaded = LoadPointsFile(path);
    if (*c.after != '\0') {
      ASSERT_FALSE(loaded.ok);
      EXPECT_EQ(loaded.error.message, path.string() + ":1: " + c.after);
      EXPECT_EQ(loaded.error.line, 1u);
      continue;
    }
    ASSERT_TRUE(loaded.ok) << loaded.error.message;
    EXPECT_EQ(PointsOf(loaded.value.points), c.points);
    EXPECT_EQ(loaded.value.masterRange, c.range);
  }
}

TEST(CamFilesLoad, ColumnsTakeTheDecimalMarkTheirNumbersUse) {
  struct Case {
    const char* text;
    std::vector<CamPointNode> points;
    std::size_t badLine;  // 0: read
  };
  const Case cases[] = {
      {"1.234\t5\n", {{1.234, 5}}, 0},        // a tab file: a point reads as a point
      {"1,234\t5\n", {{1.234, 5}}, 0},        // ... and a comma as a comma
      {"1,5\t2\n3.5\t1\n", {}, 2},          // not both in one file
      {"1.5\t2\n3,5\t1\n", {}, 2},
      {"12.345.678;5\n", {}, 1},              // between ";" a grouped number is refused
      {"0.234;5\n12.34;5\n1234.5;5\n", {{0.234, 5}, {12.34, 5}, {1234.5, 5}}, 0},  // never grouped
      {"1 ; 2\t\n", {{1, 2}}, 0},              // blanks around the columns
      {"Master;Slave\n", {}, 1},                // a header without records is no header
      {"1;2;3\n", {}, 1},
      {"1;\n", {}, 1},
      {";2\n", {}, 1},
      {"1;2\n;\n \n;;\n", {{1, 2}}, 0},
      {"1;2\n;\n3;4\n", {}, 2},
      {"1.0mm, 2\n3, 4\n", {}, 1},             // starts with a number: a bad record, no header
      {"inf;1\n3;4\n", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LoadResult loaded = ParsePoints(c.text, "c.csv");
    EXPECT_EQ(loaded.ok, c.badLine == 0) << loaded.error.message;
    EXPECT_EQ(loaded.error.line, c.badLine);
    if (loaded.ok) {
      EXPECT_EQ(PointsOf(loaded.value.points), c.points);
    }
  }
}

TEST(CamFilesLoad, RecordsBecomeListAndRangeByTheClosingRule) {
  struct Case {
    const char* text;
    std::vector<CamPointNode> points;
    double range;
  };
  const Case cases[] = {
      {"5, 3\n", {{5, 3}}, 5},                        // no closing record: largest master
      {"5, 0\n", {}, 5},                              // a lone record with slave 0 closes
      {"0, 0\n0, 0\n", {}, 0},                        // closing record at master 0
      {"0, 0\n-1, 2\n-3, 4", {{-3, 4}, {-1, 2}}, 0},  // none positive: range 0
      {"1, 2\n3, 4\n2, 5", {{1, 2}, {2, 5}, {3, 4}}, 3},
      {"0, 0\n1, 2\n1, 7\n3, 0\n", {{1, 7}}, 3},       // an equal master replaces the slave
      {"0, 0\n0, 5\n0, 0\n2, 0\n", {{0, 5}}, 2},       // (0, 0) anywhere is the head's line
      {"0, 0\n3, 0\n2, 0\n", {{3, 0}}, 2},             // only the last record closes
      {"0, 0\n1, 1\n4, -0\n", {{1, 1}}, 4},            // -0 is 0
      {"0, 0\n1, 1\n-2, 0\n", {{1, 1}}, -2},           // a negative range comes back as written
      {"1e-400, 5\n", {{0, 5}}, 0},                    // underflow reads as 0
      {"1, 2\n3, 1e-400\n", {{1, 2}}, 3},
      {"\xEF\xBB\xBF" "1, 2\n3, 0\n", {{1, 2}}, 3},   // a UTF-8 byte-order mark is skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LoadResult loaded = ParsePoints(c.text, "case.csv");
    ASSERT_TRUE(loaded.ok) << loaded.error.message;
    EXPECT_EQ(PointsOf(loaded.value.points), c.points);
    EXPECT_EQ(loaded.value.masterRange, c.range);
    EXPECT_EQ(loaded.value.selectedRow, static_cast<double>(c.points.size() + 1));
  }
}

TEST(CamFilesLoad, RecordsInAnyOrderInsertLikeOneByOne) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> master(-300, 300);
  std::uniform_int_distribution<int> slave(-9, 9);
  std::string text;
  CamPointList expected;
  for (int i = 0; i < 2000; ++i) {
    const double m = master(random) / 8.0, s = slave(random) + 0.5;  // s never 0
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, m).ptr;
    end = std::to_chars(std::copy_n(", ", 2, end), buffer + sizeof buffer, s).ptr;
    *end++ = '\n';
    text.append(buffer, end);
    expected.InsertPoint(m, s);
  }
  const LoadResult loaded = ParsePoints(text, "many.csv");
  ASSERT_TRUE(loaded.ok) << loaded.error.message;
  EXPECT_EQ(loaded.value.points, expected);
  EXPECT_EQ(loaded.value.masterRange, 300.0 / 8.0);
}

TEST(CamFilesLoad, ErrorExcerptIsShortPrintableAndFromTheBadRecord) {
  struct Case {
    std::string text;
    std::size_t line;
    std::string message;
  };
  const Case cases[] = {
      {"0, 0\r\n\r\n\n1, 2\nfoo\n", 5, "f.csv:5: expected \"master, slave\" but found \"foo\""},
      {"1, 2 3; 4\n", 1, "f.csv:1: expected \"master, slave\" but found \"3; 4\""},
      {"1, 2\n\x01\xff\t,\n", 2,
       "f.csv:2: expected \"master, slave\" but found \"\\x01\\xFF<tab>,\""},
      {"1, 2\n" + std::string(60, 'x') + "\n", 2,
       "f.csv:2: expected \"master, slave\" but found \"" + std::string(40, 'x') + "...\""},
      {std::string("1, 2\n\0, 1", 9), 2, "f.csv:2: expected \"master, slave\" but found \"\\x00, 1\""},
      {"1, 2\n1,\n2\n", 2, "f.csv:2: expected \"master, slave\" but found \"1,\""},
      {"1 2\n", 1, "f.csv:1: expected \"master, slave\" but found \"1 2\""},
      {"1, 2,\n", 1, "f.csv:1: expected \"master, slave\" but found \"1, 2,\""},
      {"1, +inf\n", 1, "f.csv:1: not a finite number in \"1, +inf\""},
      {"NaN, 1\n", 1, "f.csv:1: not a finite number in \"NaN, 1\""},
      {"1, -1e999\n", 1, "f.csv:1: not a finite number in \"1, -1e999\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const LoadResult loaded = ParsePoints(c.text, "f.csv");
    ASSERT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error.message, c.message);
    EXPECT_EQ(loaded.error.line, c.line);
  }
}

TEST(CamFilesLoad, FileThatCannotBeOpenedGivesTheMessageAndTheReason) {
  const fs::path dir = ScratchDir();
  for (const fs::path& path : {dir / "missing.csv", dir}) {
    SCOPED_TRACE(path);
    const LoadResult loaded = LoadPointsFile(path);
    ASSERT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error.message, "Cannot oepn the file");
    EXPECT_EQ(loaded.error.detail.rfind(path.string() + ": ", 0), 0u) << loaded.error.detail;
    EXPECT_GT(loaded.error.detail.size(), path.string().size() + 2);
    EXPECT_EQ(loaded.error.line, 0u);
  }
}

TEST(CamFilesNumber, AcceptsWhatPercentLfReadsInDecimalOnly) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"1", 1},          {"1.", 1},          {".5", 0.5},        {"+3", 3},
      {"-3", -3},        {"1e5", 1e5},       {"1E+5", 1e5},      {"2.5e-3", 2.5e-3},
      {"007", 7},        {"1e-400", 0},      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"", {}},          {" 1", {}},         {"1 ", {}},         {"+", {}},
      {"-", {}},         {".", {}},          {"e5", {}},         {"1e", {}},
      {"1e+", {}},       {"0x10", {}},       {"inf", {}},        {"-inf", {}},
      {"nan", {}},       {"infinity", {}},   {"1e999", {}},      {"-1e999", {}},
      {"1,5", {}},       {"++1", {}},        {"+-1", {}},        {"1..2", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseNumber(c.text), c.value);
  }
  EXPECT_TRUE(std::signbit(*ParseNumber("-0")));
  EXPECT_TRUE(std::signbit(*ParseNumber("-1e-400")));
}

// ------------------------------------------------------------------ saving

struct RoundTripCase {
  const char* name;
  std::vector<CamPointNode> points;
  double range;
  std::vector<CamPointNode> expectedPoints;  // as they come back, six decimals
  double expectedRange;
};

TEST(CamFilesSave, SaveThenLoadGivesBackListAndRange) {
  const std::vector<CamPointNode> none;
  const RoundTripCase cases[] = {
      {"fresh", {}, 1, {}, 1},
      {"point at master 0", {{0, 5}, {1, 2}}, 3, {{0, 5}, {1, 2}}, 3},
      {"point at the range", {{1, 2}, {3, 7}}, 3, {{1, 2}, {3, 7}}, 3},
      {"point beyond the range", {{1, 2}, {6, 1}}, 3, {{1, 2}, {6, 1}}, 3},
      {"negative masters", {{-2, 3}, {-0.5, -1}, {1, 1}}, 2, {{-2, 3}, {-0.5, -1}, {1, 1}}, 2},
      {"points with slave 0", {{1, 0}, {2, 0}}, 3, {{1, 0}, {2, 0}}, 3},
      {"range 0", {{2, 1}}, 0, {{2, 1}}, 0},
      {"negative range", {{1, 1}}, -1, {{1, 1}}, -1},
      {"large and small", {{123456.123456, -654321.654321}, {1e12, 1e-6}}, 2e12,
       {{123456.123456, -654321.654321}, {1e12, 1e-6}}, 2e12},
      {"rounded to six decimals", {{0.1234567, 1.0000004}}, 1.9999996, {{0.123457, 1.0}}, 2.0},
  };
  const fs::path dir = ScratchDir();
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CamPointList list = ListOf(c.points);
    std::array<double, kCamTableSize> table{};
    table[3] = c.range;
    const fs::path camPath = dir / (std::string(c.name) + ".txt");
    const SaveResult saved = SaveCamFiles(camPath, table, list, c.range);
    ASSERT_TRUE(saved.ok) << saved.error.message << ": " << saved.error.detail;
    EXPECT_EQ(ReadFile(camPath), FormatCamTable(table));

    const LoadResult loaded = LoadPointsFile(RawPointFilePath(camPath));
    ASSERT_TRUE(loaded.ok) << loaded.error.message;
    EXPECT_EQ(PointsOf(loaded.value.points), c.expectedPoints);
    EXPECT_EQ(loaded.value.masterRange, c.expectedRange);
    EXPECT_EQ(loaded.value.selectedRow, static_cast<double>(c.expectedPoints.size() + 1));
  }
}

TEST(CamFilesSave, WritesBothFilesAndLeavesNoTemporaries) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "cam.txt", "old cam table");
  WriteFile(dir / "cam_raw.csv", "old raw points");
  const CamPointList list = ListOf({{0.5, 1}});
  std::array<double, kCamTableSize> table{};
  table[0] = 0.25;

  const SaveResult saved = SaveCamFiles(dir / "cam.txt", table, list, 1.0);
  ASSERT_TRUE(saved.ok) << saved.error.message;
  EXPECT_EQ(ReadFile(dir / "cam.txt"), FormatCamTable(table));
  EXPECT_EQ(ReadFile(dir / "cam_raw.csv"), FormatRawPoints(list, 1.0));
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"cam.txt", "cam_raw.csv"}));
}

// Symbolic links need a privilege on Windows, and it has no POSIX permissions.
#ifndef _WIN32
TEST(CamFilesSave, ReplacesThroughSymbolicLinksAndKeepsPermissions) {
  const fs::path dir = ScratchDir();
  fs::create_directory(dir / "real");
  WriteFile(dir / "real" / "table.txt", "old cam table");
  WriteFile(dir / "real" / "points.csv", "old raw points");
  fs::permissions(dir / "real" / "table.txt", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real/table.txt", dir / "cam.txt");
  fs::create_symlink("real/points.csv", dir / "cam_raw.csv");
  const CamPointList list = ListOf({{0.5, 1}});

  const SaveResult saved = SaveCamFiles(dir / "cam.txt", {}, list, 1.0);
  ASSERT_TRUE(saved.ok) << saved.error.message << ": " << saved.error.detail;
  EXPECT_TRUE(fs::is_symlink(dir / "cam.txt"));
  EXPECT_TRUE(fs::is_symlink(dir / "cam_raw.csv"));
  EXPECT_EQ(ReadFile(dir / "real" / "table.txt"), FormatCamTable({}));
  EXPECT_EQ(ReadFile(dir / "real" / "points.csv"), FormatRawPoints(list, 1.0));
  EXPECT_EQ(fs::status(dir / "real" / "table.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(FolderEntries(dir / "real"), (std::vector<std::string>{"points.csv", "table.txt"}));
}
#endif

// POSIX replaces a read-only file by a rename (the test above keeps its mode);
// Windows refuses to, so there either file being read-only stops the pair.
#ifdef _WIN32
TEST(CamFilesSave, ReadOnlyTargetRefusesThePairAndChangesNothing) {
  for (const char* readOnly : {"cam.txt", "cam_raw.csv"}) {
    SCOPED_TRACE(readOnly);
    const fs::path dir = ScratchDir();
    WriteFile(dir / "cam.txt", "old cam table");
    WriteFile(dir / "cam_raw.csv", "old raw points");
    fs::permissions(dir / readOnly, fs::perms::owner_write | fs::perms::group_write |
                                        fs::perms::others_write, fs::perm_options::remove);
    const SaveResult saved = SaveCamFiles(dir / "cam.txt", {}, ListOf({{0.5, 1}}), 1.0);
    ASSERT_FALSE(saved.ok);
    EXPECT_EQ(saved.error.message, (dir / readOnly).string() + ": cannot write the file");
    EXPECT_FALSE(saved.error.detail.empty());
    EXPECT_EQ(ReadFile(dir / "cam.txt"), "old cam table");
    EXPECT_EQ(ReadFile(dir / "cam_raw.csv"), "old raw points");
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"cam.txt", "cam_raw.csv"}));
    fs::permissions(dir / readOnly, fs::perms::owner_write, fs::perm_options::add);
  }
}
#endif

TEST(CamFilesSave, AnyScriptAndAnyLengthOfPath) {
  // u8 literals: a plain string names a path in the ANSI code page on Windows.
  const fs::path top = ScratchDir() / u8"カム設計 ünïcode";
  fs::path dir = top;
  for (int i = 0; i < 5; ++i) dir /= std::string(100, static_cast<char>('a' + i));
  fs::create_directories(dir);
  // Taken down level by level: the folder walk of MinGW's C library stops at
  // MAX_PATH, so remove_all could not.
  struct Cleanup {
    fs::path top, dir;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove(NativePath(dir / u8"走行.txt"), ignored);
      fs::remove(NativePath(dir / u8"走行_raw.csv"), ignored);
      for (fs::path d = dir; d != top.parent_path(); d = d.parent_path()) {
        fs::remove(NativePath(d), ignored);
      }
    }
  } cleanup{top, dir};
  ASSERT_GT(dir.u8string().size(), 500u);
  const CamPointList list = ListOf({{0.5, 1}});
  const SaveResult saved = SaveCamFiles(dir / u8"走行.txt", {}, list, 2.0);
  ASSERT_TRUE(saved.ok) << saved.error.message << ": " << saved.error.detail;
  const LoadResult loaded = LoadPointsFile(dir / u8"走行_raw.csv");
  ASSERT_TRUE(loaded.ok) << loaded.error.message;
  EXPECT_EQ(loaded.value.points, list);
  EXPECT_EQ(loaded.value.masterRange, 2.0);
}

TEST(CamFilesSave, FailureNamesTheFileAndWritesNothing) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "plain-file", "x");
  struct Case {
    fs::path camPath;
    fs::path named;  // the file the message must name
  };
  const Case cases[] = {
      {dir / "missing" / "cam.txt", dir / "missing" / "cam.txt"},
      {dir / "plain-file" / "cam.txt", dir / "plain-file" / "cam.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camPath);
    const SaveResult saved = SaveCamFiles(c.camPath, {}, CamPointList{}, 1.0);
    ASSERT_FALSE(saved.ok);
    EXPECT_EQ(saved.error.message, c.named.string() + ": cannot create the file");
    EXPECT_FALSE(saved.error.detail.empty());
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"plain-file"}));
  }
}

TEST(CamFilesSave, FailedSaveLeavesExistingFilesUntouched) {
  // A folder where one of the two files should go: neither file may change.
  const fs::path dir = ScratchDir();
  const fs::path raw = dir / "cam_raw.csv";
  WriteFile(dir / "cam.txt", "old cam table");
  fs::create_directory(raw);
  SaveResult saved = SaveCamFiles(dir / "cam.txt", {}, CamPointList{}, 1.0);
  ASSERT_FALSE(saved.ok);
  EXPECT_EQ(saved.error.message, raw.string() + ": cannot write the file");
  EXPECT_FALSE(saved.error.detail.empty());
  EXPECT_EQ(ReadFile(dir / "cam.txt"), "old cam table");
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"cam.txt", "cam_raw.csv"}));

  fs::remove(raw);
  fs::remove(dir / "cam.txt");
  fs::create_directory(dir / "cam.txt");
  WriteFile(raw, "old raw points");
  saved = SaveCamFiles(dir / "cam.txt", {}, CamPointList{}, 1.0);
  ASSERT_FALSE(saved.ok);
  EXPECT_EQ(saved.error.message, (dir / "cam.txt").string() + ": cannot write the file");
  EXPECT_EQ(ReadFile(raw), "old raw points");
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"cam.txt", "cam_raw.csv"}));
}

}  // namespace
}  // namespace orvane
