// The drive targets: each file read back by a small reader that follows the
// vendor's documented layout gives the values, N and convention asked for;
// each cap is refused at the cap plus one and taken at the cap; every rule
// refused before anything is written; the text target's default is Save's file.
#include "cam/formats/drive/drive_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cam/cam_table.h"
#include "cam/formats/cam_writers.h"
#include "tests/cam/drive_test_support.h"
#include "tests/interpolation_types_support.h"

namespace orvane {
namespace {

// A cam with a known shape for the tests to share. The points sit at quarters of the range, so the
// shape stretches with it: at 360 they are at 90, 180 and 270 with slave values 0, 50 and 50. The
// peak of 50 matters to the KAS note, which is expected to name it as the output scale.
CamTableResult Knife(double range = 360.0) {
  CamPointList list;
  const double q = range / 4.0;
  list.InsertPoint(q, 0.0, MotionLaw::ModifiedSine);
  list.InsertPoint(2 * q, 50.0, MotionLaw::Line);
  list.InsertPoint(3 * q, 50.0, MotionLaw::ModifiedSine);
  list.SetLaw(0, MotionLaw::Line);
  return ComputeCamTable(list, range, InterpolationType::SplineNatural);
}

// What a reader gets back from a file.
struct Read {
  // A reader fills only what its format carries. Masters stay empty for the text format, and
  // velocity and acceleration are filled only by four-column CSV and by CODESYS rows with dX, dY,
  // dV and dA, so callers test for empty before comparing.
  std::vector<double> masters, values, velocity, acceleration;
  std::optional<double> xEnd;          // where the format states the master range
  std::optional<std::size_t> declared;  // the count the file states
};

// Splits on CR LF only, so a bare LF stays inside its line. The last line needs its terminator
// too: an unterminated tail fails the expectation and is not returned.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
    // The expectation above does not stop the function, so this break is needed: npos + 2 wraps
    // round to 1 and the loop would start again near the front of the text.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Parses the number at the front of the text and ignores what follows it, so "0.5]," gives 0.5.
// Blanks and tabs are skipped first because from_chars does not skip them. Text that holds no
// number fails the running test and returns 0.0.
double Number(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  double v = 0.0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  EXPECT_EQ(ec, std::errc()) << std::string(s);
  return v;
}

// The number after `key` in `line` (up to the next ',', ';', ')', ']' or blank).
std::optional<double> After(const std::string& line, const std::string& key) {
  // Only the first occurrence of the key counts. A missing key gives nullopt, which the readers
  // use to tell kinds of line apart, while a key with no number behind it fails the test inside
  // Number.
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return std::nullopt;
  return Number(std::string_view(line).substr(at + key.size()));
}

// getline yields no part after a final separator, so "CYCLIC;YES;" gives two parts. Two separators
// in a row do give an empty part, so a row split on blanks must have exactly one between its
// numbers or Number fails on the empty part.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, sep)) parts.push_back(part);
  return parts;
}

// The header line decides the dialect: a semicolon in it means semicolons separate the fields and
// a comma is the decimal sign. Rows then have two columns, or four when the derivatives are
// written.
Read ReadCsv(const std::string& text) {
  Read r;
  const auto lines = Lines(text);
  const bool semicolon = lines.at(0).find(';') != std::string::npos;
  EXPECT_EQ(lines[0].substr(0, semicolon ? 12 : 12), semicolon ? "master;slave" : "master,slave");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string row = lines[i];
    auto parts = Split(row, semicolon ? ';' : ',');
    for (auto& p : parts) {
      for (char& c : p) {
        // Number reads only a decimal point, so in the semicolon dialect "1,5;2,25" has to become
        // 1.5 and 2.25. In the comma dialect the commas are separators and are already gone after
        // the split.
        if (semicolon && c == ',') c = '.';
      }
    }
    r.masters.push_back(Number(parts.at(0)));
    r.values.push_back(Number(parts.at(1)));
    if (parts.size() == 4) {
      r.velocity.push_back(Number(parts[2]));
      r.acceleration.push_back(Number(parts[3]));
    }
  }
  return r;
}

// One value to a line and no header, so the masters stay empty and the round-trip test skips its
// master checks for this format.
Read ReadText(const std::string& text) {
  Read r;
  for (const auto& line : Lines(text)) r.values.push_back(Number(line));
  return r;
}

// CODESYS: SMC_CAMTable_LREAL_<N>_1/_2 or ARRAY OF SMC_CAMXYVA and its MC_CAM_REF.
Read ReadCodesys(const std::string& text) {
  Read r;
  // Set by the line that opens an array and cleared by its closing bracket. While it is set, each
  // line that is not a comment, an opening or a closing is read as one table row.
  bool inTable = false;
  for (const auto& line : Lines(text)) {
    if (line.rfind("(*", 0) == 0) continue;
    if (line.find("Table := [") != std::string::npos || line.find(":= [") != std::string::npos) {
      inTable = true;
      continue;
    }
    // A closing line has a bracket but no digit and no parenthesis. Without those extra conditions
    // a row such as "[0.0, 1.0]," would also look like the end, and the table would be cut at its
    // first row.
    if (inTable && (line.find("],") != std::string::npos || line.find("];") != std::string::npos) &&
        line.find('(') == std::string::npos && line.find("[0") == std::string::npos && line.find_first_of("0123456789") == std::string::npos) {
      inTable = false;
      continue;
    }
    if (inTable) {
      // Three row shapes are told apart here: a structure with dX, dY, dV and dA all on one line,
      // a bracketed master and slave pair, and a bare slave value. The structure must be tried
      // first, and the bare value is what remains.
      if (auto x = After(line, "dX := ")) {
        r.masters.push_back(*x);
        r.values.push_back(*After(line, "dY := "));
        r.velocity.push_back(*After(line, "dV := "));
        r.acceleration.push_back(*After(line, "dA := "));
      } else if (line.find('[') != std::string::npos) {
        // Cutting after the bracket leaves "0.0, 1.0],", whose parts start with a blank or a
        // digit. Number skips the blank and stops at the closing bracket, so no further trimming
        // is needed.
        const auto parts = Split(line.substr(line.find('[') + 1), ',');
        r.masters.push_back(Number(parts.at(0)));
        r.values.push_back(Number(parts.at(1)));
      } else {
        EXPECT_NE(line.find('.'), std::string::npos) << "an IEC real literal has a decimal point: " << line;
        r.values.push_back(Number(line));
      }
    }
    // The reference to the table carries the count and the range. A field that is missing from the
    // line gives nullopt, which is not equal to any number, so the expectations below fail for an
    // absent field as well as for a wrong one.
    if (auto n = After(line, "nElements := ")) {
      r.declared = static_cast<std::size_t>(*n);
      r.xEnd = After(line, "xEnd := ");
      EXPECT_EQ(After(line, "xStart := "), 0.0);
      EXPECT_EQ(After(line, "byVarType := "), 6.0);
      EXPECT_EQ(After(line, "byInterpolationQuality := "), 1.0);
    }
  }
  return r;
}

Read ReadTwincat(const std::string& text) {
  Read r;
  bool inTable = false;
  for (const auto& line : Lines(text)) {
    if (line.find("OF LREAL := [") != std::string::npos) {
      inTable = true;
      EXPECT_NE(line.find(", 0..1]"), std::string::npos);
      continue;
    }
    // The flag has to drop before the row test below, or the closing line itself would be split
    // and parsed as a row. The match is exact, indentation included.
    if (line == "  ];") inTable = false;
    if (inTable) {
      const auto parts = Split(line, ',');
      r.masters.push_back(Number(parts.at(0)));
      r.values.push_back(Number(parts.at(1)));
    }
    if (auto n = After(line, "NoOfRows := ")) r.declared = static_cast<std::size_t>(*n);
    if (line.find("NoOfColumns") != std::string::npos) { EXPECT_EQ(After(line, "NoOfColumns := "), 2.0); }
  }
  return r;
}

// Keeps no state: the declared count is the array's upper bound, where "Array[1..1000]" gives
// 1000, and each x or y assignment is recognised by its own text. Values are taken in file order,
// and the written indices are not compared with it.
Read ReadS7(const std::string& text) {
  Read r;
  for (const auto& line : Lines(text)) {
    if (auto n = After(line, "Array[1..")) r.declared = static_cast<std::size_t>(*n);
    if (line.find("].x := ") != std::string::npos) r.masters.push_back(*After(line, "].x := "));
    if (line.find("].y := ") != std::string::npos) r.values.push_back(*After(line, "].y := "));
  }
  return r;
}

// Master, slave and segment type are looked for separately, so they may share a line or stand on
// lines of their own. Each segment type found must be 0.
Read ReadLogix(const std::string& text) {
  Read r;
  for (const auto& line : Lines(text)) {
    if (line.rfind("(*", 0) == 0) continue;
    if (auto m = After(line, "].Master := ")) r.masters.push_back(*m);
    if (auto s = After(line, "].Slave := ")) r.values.push_back(*s);
    if (auto t = After(line, "].SegmentType := ")) { EXPECT_EQ(*t, 0.0); }
  }
  return r;
}

Read ReadKas(const std::string& text) {
  Read r;
  // The frame is checked by position: two fixed lines at the top and one at the bottom, with the
  // rows between them. The loop tests i + 1 against the size so that the closing line is left out.
  const auto lines = Lines(text);
  EXPECT_EQ(lines.at(0), "CYCLIC;YES;");
  EXPECT_EQ(lines.at(1), "TABLE_BEGIN;;");
  EXPECT_EQ(lines.back(), "TABLE_END;;");
  for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
    const auto parts = Split(lines[i], ';');
    EXPECT_EQ(parts.at(2), "SPLINE");
    r.masters.push_back(Number(parts[0]));
    r.values.push_back(Number(parts[1]));
  }
  return r;
}

Read ReadSew(const std::string& text) {
  Read r;
  const auto lines = Lines(text);
  // The count stands alone on the first line and every later line is a row, so a count that
  // disagrees with the rows shows up when the caller compares it with the entries asked for.
  r.declared = static_cast<std::size_t>(Number(lines.at(0)));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto parts = Split(lines[i], ';');
    r.masters.push_back(Number(parts.at(0)));
    r.values.push_back(Number(parts.at(1)));
  }
  return r;
}

Read ReadLenze(const std::string& text) {
  Read r;
  for (std::string line : Lines(text)) {
    const std::size_t comment = line.find("//");
    if (comment != std::string::npos) {
      // A comment must have a blank before it, which also means that one taking a whole line
      // starts with a blank. After the cut, a line of blanks is skipped, and the blank left behind
      // a row does no harm because Split yields nothing after a final separator.
      EXPECT_TRUE(comment > 0 && line[comment - 1] == ' ');
      line.resize(comment);
    }
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    const auto parts = Split(line, ' ');
    r.masters.push_back(Number(parts.at(0)));
    r.values.push_back(Number(parts.at(1)));
  }
  return r;
}

// Galil: EM cycle,change; EP m,n; ET[k]=,counts. Masters are k·m counts.
Read ReadGalil(const std::string& text) {
  Read r;
  double m = 0.0;
  for (const auto& line : Lines(text)) {
    if (line.rfind("'", 0) == 0) continue;
    if (line.rfind("EM ", 0) == 0) r.xEnd = Number(line.substr(3));
    if (line.rfind("EP ", 0) == 0) m = Number(line.substr(3));
    if (line.rfind("ET[", 0) == 0) {
      const std::size_t k = static_cast<std::size_t>(Number(line.substr(3)));
      // The index in brackets must equal the number of values read so far, so a gap, a repeat or a
      // start other than 0 fails.
      EXPECT_EQ(k, r.values.size());
      r.masters.push_back(static_cast<double>(k) * m);
      r.values.push_back(Number(line.substr(line.find("=,") + 2)));
    }
  }
  return r;
}

Read ReadTechnosoft(const std::string& text) {
  Read r;
  for (const auto& line : Lines(text)) {
    const auto parts = Split(line, '\t');
    r.masters.push_back(Number(parts.at(0)));
    r.values.push_back(Number(parts.at(1)));
  }
  return r;
}

// Everything from a hash on is dropped and blank lines are skipped before a line is looked at, so
// the keywords are matched on what is left. EndTable clears the flag ahead of the row branch,
// which keeps that line from being parsed as numbers.
Read ReadIsg(const std::string& text) {
  Read r;
  bool inTable = false;
  for (std::string line : Lines(text)) {
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    if (line.rfind("Lines = ", 0) == 0) r.declared = static_cast<std::size_t>(Number(line.substr(8)));
    if (line == "Begintable") {
      inTable = true;
      continue;
    }
    if (line == "EndTable") inTable = false;
    if (inTable) {
      const auto parts = Split(line, ' ');
      r.masters.push_back(Number(parts.at(0)));
      r.values.push_back(Number(parts.at(1)));
    }
  }
  return r;
}

// One round trip: the target's id, the reader for its layout, the table to ask for and the master
// range of the cam. Targets with a rule on the master step override the range to get a step they
// accept.
struct Case {
  const char* id;
  Read (*read)(const std::string&);
  TableDescription d;
  double range = 360.0;
};

TableDescription Described(std::size_t entries, TableEnds ends, NumberFormat slave, NumberFormat master = {}) {
  TableDescription d;
  d.entries = entries;
  d.convention = ends;
  d.slave = slave;
  d.master = master;
  return d;
}

std::vector<Case> Cases() {
  const NumberFormat shortest{NumberForm::Shortest}, fixed4{NumberForm::Fixed, 4}, real{NumberForm::Float32};
  // Written as value times 1000 plus 3, so a slave of 50 becomes 50003. The offset is not zero so
  // that a writer or reader that drops it is caught, and the round-trip test undoes exactly these
  // two constants.
  const NumberFormat micro{NumberForm::Increments, 0, 1000.0, 3.0};
  TableDescription csvComma = Described(101, TableEnds::Periodic, fixed4);
  csvComma.decimalComma = true;
  TableDescription csvDerivatives = Described(50, TableEnds::Inclusive, shortest);
  csvDerivatives.values = TableValues::WithDerivatives;
  TableDescription xyva = Described(64, TableEnds::Inclusive, shortest);
  xyva.values = TableValues::WithDerivatives;
  // The sizes suit each target's step rule. Galil has 2560 * 10 = 25600 counts over 256 intervals,
  // so 100 counts each; Technosoft has 512 * 16 = 8192 counts over 2048 periodic entries, so a
  // step of 4, which is a power of two.
  return {
      {"csv", ReadCsv, Described(100, TableEnds::Periodic, shortest)},
      {"csv", ReadCsv, csvComma},
      {"csv", ReadCsv, csvDerivatives},
      {"csv", ReadCsv, Described(37, TableEnds::Inclusive, micro, {NumberForm::Increments, 0, 100.0})},
      {"text", ReadText, Described(1000, TableEnds::Periodic, NumberFormat{})},
      {"text", ReadText, Described(333, TableEnds::Inclusive, real)},
      {"codesys", ReadCodesys, Described(256, TableEnds::Inclusive, shortest)},
      {"codesys", ReadCodesys, Described(300, TableEnds::Inclusive, fixed4)},
      {"codesys-2d", ReadCodesys, Described(128, TableEnds::Inclusive, shortest)},
      {"codesys-xyva", ReadCodesys, xyva},
      {"twincat", ReadTwincat, Described(361, TableEnds::Inclusive, shortest)},
      {"s7-1500t", ReadS7, Described(1000, TableEnds::Inclusive, fixed4)},
      {"logix", ReadLogix, Described(720, TableEnds::Inclusive, real)},
      {"kas", ReadKas, Described(200, TableEnds::Inclusive, shortest)},
      {"sew", ReadSew, Described(1024, TableEnds::Inclusive, fixed4)},
      {"lenze", ReadLenze, Described(90, TableEnds::Inclusive, shortest)},
      {"galil", ReadGalil, Described(257, TableEnds::Inclusive, micro, {NumberForm::Increments, 0, 10.0}), 2560.0},
      {"technosoft", ReadTechnosoft, Described(2048, TableEnds::Periodic, micro, {NumberForm::Increments, 0, 16.0}),
       512.0},
      {"isg", ReadIsg, Described(360, TableEnds::Periodic, micro, {NumberForm::Increments, 0, 10000.0})},
  };
}

// Runs the whole path for each case: compute the cam, prepare the table, format it, read the text
// back. The result is compared with the values the prepared table says it wrote, and the masters
// with positions worked out here from the range and the convention.
TEST(DriveTargets, EachFileReadBackGivesTheValuesEntriesAndConvention) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(::testing::Message() << c.id << " " << c.d.entries << " entries");
    const DriveTarget* target = FindDriveTarget(c.id);
    ASSERT_NE(target, nullptr);
    const CamTableResult r = Knife(c.range);
    const PreparedExport prepared = PrepareDriveExport(*target, r, c.d);
    ASSERT_TRUE(prepared.ok) << prepared.error;
    const DriveTable& t = prepared.table;
    const DriveExport e{t, prepared.description, "knife.orvane", "deg", "mm", prepared.writtenError, target->name};
    const std::string text = FormatDriveExport(*target, e);
    const Read back = c.read(text);
    // An assertion and not an expectation, because the loop below indexes the values read back by
    // the table's own size.
    ASSERT_EQ(back.values.size(), c.d.entries);
    if (back.declared) { EXPECT_EQ(*back.declared, c.d.entries); }
    const bool counts = !t.positionCounts.empty();
    for (std::size_t k = 0; k < t.size(); ++k) {
      SCOPED_TRACE(k);
      if (counts) {
        // Counts are whole numbers and compare exactly. The next check undoes the offset and scale
        // of the case, (50003 - 3) / 1000 = 50, and must land on the very value the table reports
        // as written.
        ASSERT_EQ(back.values[k], static_cast<double>(t.positionCounts[k]));
        EXPECT_EQ((back.values[k] - 3.0) / 1000.0, t.writtenPosition[k]);
      } else if (prepared.description.slave.form == NumberForm::Float32) {
        // The text carries only enough digits for a float, so parsing it as a double gives a
        // slightly different number. Narrowing to float first, as a controller with 32-bit reals
        // would, restores the value that was written.
        ASSERT_EQ(static_cast<double>(static_cast<float>(back.values[k])), t.writtenPosition[k]);
      } else {
        ASSERT_EQ(back.values[k], t.writtenPosition[k]);
      }
      if (!t.writtenVelocity.empty()) {
        EXPECT_EQ(back.velocity.at(k), t.writtenVelocity[k]);
        EXPECT_EQ(back.acceleration.at(k), t.writtenAcceleration[k]);
      }
    }
    // The convention, as the masters (or the format's own range) say it.
    const double divisor = static_cast<double>(c.d.convention == TableEnds::Inclusive ? c.d.entries - 1 : c.d.entries);
    if (!back.masters.empty()) {
      ASSERT_EQ(back.masters.size(), c.d.entries);
      // Masters in counts where the file holds counts (Galil's k·m included),
      // each within its number form's rounding of k·R/N or k·R/(N−1).
      const bool masterCounts = !t.masterCounts.empty() || std::string(c.id) == "galil";
      const NumberFormat& form = prepared.description.master;
      const double scale = masterCounts ? form.scale : 1.0;
      // Half a unit of the last place the form can write: at 100 counts per unit 0.005, with 4
      // decimals 0.00005. Float32 gets a margin relative to the range, 3.6e-5 at 360, and full
      // doubles 3.6e-10.
      const double margin = masterCounts                            ? 0.5 / scale
                            : form.form == NumberForm::Fixed         ? 0.5 * std::pow(10.0, -form.decimals)
                            : form.form == NumberForm::Float32       ? 1e-7 * c.range
                                                                     : 1e-12 * c.range;
      for (std::size_t k = 0; k < t.size(); ++k) {
        SCOPED_TRACE(k);
        const double expected = static_cast<double>(k) * c.range / divisor;
        // The margin is widened by a hair because a master that falls midway between two counts is
        // off by exactly half a count, and rounding in this division could push it just over.
        ASSERT_NEAR(back.masters[k] / scale, expected, margin * (1 + 1e-9));
        if (!masterCounts && form.form != NumberForm::Float32) {
          ASSERT_EQ(back.masters[k], t.writtenMaster[k]);
        }
      }
      // The last master is where the conventions differ most plainly: inclusive ends on the range
      // itself, while periodic stops one step short, at 360 - 3.6 = 356.4 for 100 entries.
      EXPECT_NEAR(back.masters.back() / scale,
                  c.d.convention == TableEnds::Inclusive ? c.range : c.range - c.range / divisor, margin * (1 + 1e-9));
    }
    // Galil is left out because its reader returns the cycle in counts, not in units of the range.
    if (back.xEnd && std::string(c.id) != "galil") { EXPECT_EQ(*back.xEnd, c.range); }
  }
}

// The file's header states what it holds, where the format allows one.
TEST(DriveTargets, HeadersStateTheTable) {
  const CamTableResult r = Knife();
  const TableDescription d = Described(256, TableEnds::Inclusive, {NumberForm::Shortest});
  const DriveTarget& codesys = *FindDriveTarget("codesys");
  const PreparedExport p = PrepareDriveExport(codesys, r, d);
  ASSERT_TRUE(p.ok);
  // The profile name contains the characters that close an IEC comment. Written as they are, they
  // would end the header early and leave the rest of the name as program text, so a blank is
  // expected between them.
  const std::string text =
      FormatDriveExport(codesys, {p.table, p.description, "kn*)ife.orvane", "deg", "mm", p.writtenError, codesys.name});
  EXPECT_NE(text.find("(* profile: kn* )ife.orvane *)"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("256 entries, inclusive: entry k at master k*R/(N-1)"), std::string::npos);
  EXPECT_NE(text.find("error as written: "), std::string::npos);
  EXPECT_EQ(text.find("TYPE "), std::string::npos) << "256 is a predefined type";
}

// Today's Save is the text target's default, byte for byte.
TEST(DriveTargets, TextDefaultIsTheSavedCamTable) {
  // Ranges that are large, whole, tiny and fractional, so that agreement does not depend on
  // masters that happen to be round numbers.
  for (const double range : {360.0, 1.0, 1e-3, 7.25}) {
    SCOPED_TRACE(range);
    const CamTableResult r = Knife(range);
    const DriveTable saved = SavedCamTable(r);
    const DriveTarget& text = *FindDriveTarget("text");
    const TableDescription d;
    const std::string written = FormatDriveExport(text, {saved, d, "", "", "", {}, text.name});
    EXPECT_EQ(written, FormatCamTable(r.camTable));
    // Built afresh from the description, the same bytes here too.
    const PreparedExport p = PrepareDriveExport(text, r, d);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(FormatDriveExport(text, {p.table, p.description, "", "", "", {}, text.name}), written);
  }
}

// Goes through the registered targets, so a new one with a cap is covered without being named
// here, as long as its other rules accept the table built below. The special cases by id exist to
// satisfy step rules that would otherwise refuse the table before the cap is reached.
TEST(DriveTargets, EachCapRefusedAtCapPlusOneAndTakenAtTheCap) {
  const NumberFormat shortest{NumberForm::Shortest};
  for (const DriveTarget& target : DriveTargets()) {
    // A target bound only by the general limits has no cap or minimum of its own to test.
    if (target.maxEntries >= kMaxTableEntries && target.minEntries <= 2) continue;
    SCOPED_TRACE(target.id);
    TableDescription d = Described(target.maxEntries, TableEnds::Inclusive, shortest);
    if (target.convention == ConventionRule::PeriodicOnly) d.convention = TableEnds::Periodic;
    double range = 360.0;
    // The slave form must be one the target takes, or the refusal would be about the form and not
    // the cap: shortest decimals if allowed, then float32, then increments.
    if ((target.numberForms & FormBit(NumberForm::Shortest)) == 0) {
      d.slave = (target.numberForms & FormBit(NumberForm::Float32)) != 0 ? NumberFormat{NumberForm::Float32}
                                                                         : NumberFormat{NumberForm::Increments, 0, 1000.0, 3.0};
    }
    if (target.id == "galil") {
      range = 256.0;  // one count per interval at 257 entries
    } else if (target.id == "technosoft") {
      d.convention = TableEnds::Periodic;
      range = 8192.0;
    } else if (target.id == "isg") {
      d.convention = TableEnds::Periodic;
      d.master.scale = 10000.0;
    }
    const CamTableResult r = Knife(range);
    if (target.maxEntries < kMaxTableEntries) {
      const PreparedExport at = PrepareDriveExport(target, r, d);
      EXPECT_TRUE(at.ok) << at.error;
      EXPECT_EQ(at.table.size(), target.maxEntries);
      d.entries = target.maxEntries + 1;
      const PreparedExport over = PrepareDriveExport(target, r, d);
      EXPECT_FALSE(over.ok);
      // One entry over the cap can break a step rule as well: Galil's 256 counts do not split into
      // 257 intervals. The words looked for are the cap's, so the cap has to be what the error
      // reports.
      EXPECT_NE(over.error.find(std::string(target.id) + ": takes"), std::string::npos) << over.error;
      EXPECT_NE(over.error.find(std::string(target.capText)), std::string::npos) << over.error;
    }
    if (target.minEntries > 2) {
      // Tests the lower limit on both sides with everything else unchanged. For KAS, 5 entries are
      // taken and 4 refused.
      d.entries = target.minEntries;
      EXPECT_TRUE(PrepareDriveExport(target, r, d).ok);
      d.entries = target.minEntries - 1;
      EXPECT_FALSE(PrepareDriveExport(target, r, d).ok);
    }
  }
}

TEST(DriveTargets, RefusesWhatBreaksItsRulesNamingTheRule) {
  const CamTableResult r = Knife();
  const NumberFormat shortest{NumberForm::Shortest};
  const NumberFormat counts{NumberForm::Increments, 0, 1000.0};
  struct Refusal {
    const char* id;
    TableDescription d;
    const char* words;
    double range = 360.0;
  };
  TableDescription optimisedGalil = Described(100, TableEnds::Inclusive, counts);
  optimisedGalil.tolerance = 0.01;
  optimisedGalil.optimised = true;
  TableDescription xyvaCounts = Described(20, TableEnds::Inclusive, counts);
  // Each row breaks one rule with numbers picked for it. Galil at 100 entries has 360 / 99 counts
  // per interval, not whole; at 37 entries it has 32768000, far too many; and a slave of 50 at
  // scale 1e8 is 5000000000 counts. Technosoft gives 3.6 and 180 counts per step, neither an
  // allowed power of two.
  const Refusal refusals[] = {
      {"codesys", Described(100, TableEnds::Periodic, shortest), "takes inclusive tables only"},
      {"codesys", Described(100, TableEnds::Inclusive, {NumberForm::Float32}), "does not take float32"},
      {"logix", Described(100, TableEnds::Inclusive, shortest), "does not take shortest decimals"},
      {"galil", Described(100, TableEnds::Inclusive, shortest), "does not take shortest decimals"},
      {"galil", Described(100, TableEnds::Inclusive, counts, {NumberForm::Increments, 0, 1.0}),
       "whole number of counts from 1 to 32767"},
      {"galil", Described(37, TableEnds::Inclusive, counts, {NumberForm::Increments, 0, 3276800.0}),
       "whole number of counts from 1 to 32767"},
      {"galil", Described(257, TableEnds::Inclusive, {NumberForm::Increments, 0, 1e8}, {NumberForm::Increments, 0, 1.0}),
       "beyond the target's integer range", 256.0},
      {"galil", optimisedGalil, "takes equidistant tables only"},
      {"technosoft", Described(100, TableEnds::Periodic, counts, {NumberForm::Increments, 0, 1.0}),
       "power of two from 1 to 128"},
      {"technosoft", Described(2, TableEnds::Periodic, counts, {NumberForm::Increments, 0, 1.0}),
       "power of two from 1 to 128"},
      {"kas", Described(4, TableEnds::Inclusive, shortest), "takes 5 to"},
      {"codesys-xyva", xyvaCounts, "does not take increments"},
      {"codesys", Described(1, TableEnds::Inclusive, shortest), "2 to 1000000 entries"},
  };
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(::testing::Message() << c.id << " " << c.words);
    const PreparedExport p = PrepareDriveExport(*FindDriveTarget(c.id), c.range == 360.0 ? r : Knife(c.range), c.d);
    EXPECT_FALSE(p.ok);
    EXPECT_NE(p.error.find(c.words), std::string::npos) << p.error;
    // Every refusal must open with the target's id and leave the table empty, so a caller that
    // misses the flag has nothing to write.
    EXPECT_EQ(p.error.rfind(std::string(c.id) + ": ", 0), 0u) << p.error;
    EXPECT_EQ(p.table.size(), 0u);
  }
  // A cam all below 0 cannot be normalised by KAS's import.
  CamPointList below;
  below.InsertPoint(180.0, -5.0);
  const CamTableResult negative = ComputeCamTable(below, 360.0, InterpolationType::SplineNatural);
  const PreparedExport kas = PrepareDriveExport(*FindDriveTarget("kas"), negative, Described(50, TableEnds::Inclusive, shortest));
  EXPECT_FALSE(kas.ok);
  EXPECT_NE(kas.error.find("largest slave"), std::string::npos) << kas.error;
  // ISG: optimised points closer than 0.1 degrees are refused.
  TableDescription isgFine = Described(2, TableEnds::Inclusive, counts, {NumberForm::Increments, 0, 10000.0});
  // The tight tolerance is what crowds the optimised points together; with a tolerance set, the
  // entry count of 2 given above does not decide the size.
  isgFine.tolerance = 1e-6;
  isgFine.optimised = true;
  const PreparedExport isg = PrepareDriveExport(*FindDriveTarget("isg"), r, isgFine);
  EXPECT_FALSE(isg.ok);
}

// Sizing for a tolerance takes only the N a target's step rules take, the
// rules written out here: Galil's master interval EP m = C/(N - 1) a whole
// number of counts from 1 to 32767, Technosoft's master step C/N a power of
// two from 1 to 128 (C = R·scale counts). At each boundary (the tolerance
// the error of an accepted N) the chosen N meets it, the accepted N before it
// does not, and it is the first accepted N at or above the bare smallest N.
TEST(DriveTargets, ToleranceSizesOnlyToEntriesTheStepRulesTake) {
  const NumberFormat slave{NumberForm::Increments, 0, 10000.0};
  // Takes N as for an inclusive table and divides by N - 1, while the Technosoft check below takes
  // the number of steps directly. The loop that calls them adjusts its argument for this
  // difference.
  const auto galil = [](double counts, std::size_t n) {
    const double m = counts / static_cast<double>(n - 1);
    return m == std::floor(m) && m >= 1.0 && m <= 32767.0;
  };
  const auto technosoft = [](double counts, std::size_t n) {
    const double step = counts / static_cast<double>(n);
    for (double p = 1.0; p <= 128.0; p *= 2.0)
      if (step == p) return true;
    return false;
  };
  struct Boundary {
    const char* id;
    double range;
    TableEnds ends;
    double masterScale;
    std::size_t boundary;  // the accepted N whose error is the tolerance
  };
  const Boundary cases[] = {
      {"galil", 360.0, TableEnds::Inclusive, 100.0, 10},  // m = 36000/9 = 4000 counts
      {"galil", 360.0, TableEnds::Inclusive, 100.0, 61},
      {"galil", 360.0, TableEnds::Inclusive, 100.0, 145},
      {"galil", 360.0, TableEnds::Inclusive, 100.0, 241},  // m = 150
      {"galil", 360.0, TableEnds::Inclusive, 100.0, 251},  // the largest it takes: m = 144
      {"technosoft", 4096.0, TableEnds::Periodic, 1.0, 32},  // step 128, the smallest it takes
      {"technosoft", 4096.0, TableEnds::Periodic, 1.0, 256},
      {"technosoft", 4096.0, TableEnds::Periodic, 1.0, 4096},  // step 1
      {"technosoft", 4096.0, TableEnds::Inclusive, 1.0, 513},  // step 4096/512 = 8
  };
  for (const Boundary& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(c.boundary));
    const DriveTarget& target = *FindDriveTarget(c.id);
    const CamTableResult r = Knife(c.range);
    TableDescription d = Described(2, c.ends, slave, {NumberForm::Increments, 0, c.masterScale});
    const double counts = c.range * c.masterScale;
    std::vector<std::size_t> accepted;
    for (std::size_t n = target.minEntries; n <= target.maxEntries; ++n) {
      // For an inclusive table this is N and for a periodic one N + 1, so that subtracting 1 gives
      // the number of steps either way. Inclusive 513 gives 512 steps of 8 counts, and periodic
      // 256 gives 256 steps of 16.
      const std::size_t intervals = c.ends == TableEnds::Inclusive ? n : n + 1;  // the rule's N − 1 or N
      if (std::string(c.id) == "galil" ? galil(counts, intervals) : technosoft(counts, intervals - 1)) {
        accepted.push_back(n);
      }
    }
    // Compares whole lists, so an N that is missing, extra or out of order fails. The list
    // collected here ascends, which the lower_bound search further down depends on.
    EXPECT_EQ(AcceptedEntries(target, d, c.range), accepted);
    // Measures the error at one fixed N. The tolerance must be cleared in the copy, because d
    // carries one by the time of the later calls and the size would then be chosen from it.
    const auto errorOf = [&](std::size_t n) {
      TableDescription at = d;
      at.entries = n;
      at.tolerance.reset();
      const PreparedExport e = PrepareDriveExport(target, r, at);
      EXPECT_TRUE(e.ok) << e.error;
      return e.writtenError.value;
    };
    // The sizing measures as the written error does, to 1e-9 relative.
    const double tolerance = errorOf(c.boundary) * (1.0 + 1e-9);
    d.tolerance = tolerance;
    const PreparedExport sized = PrepareDriveExport(target, r, d);
    ASSERT_TRUE(sized.ok) << sized.error;
    const std::size_t n = sized.table.size();
    const auto at = std::find(accepted.begin(), accepted.end(), n);
    ASSERT_NE(at, accepted.end()) << n;
    // An upper bound and not an equality: the boundary N meets the tolerance by construction, but
    // a smaller accepted N might do so too.
    EXPECT_LE(n, c.boundary);
    EXPECT_LE(sized.writtenError.value, tolerance);
    // The first accepted N has no predecessor to compare with, as with 32 for Technosoft, where
    // the step is already the largest allowed.
    if (at != accepted.begin()) {
      EXPECT_GT(errorOf(*(at - 1)), tolerance) << *(at - 1);
    }
    // The bare smallest N, rules aside, and the next one up that they take.
    // (Past Technosoft's 4096 entries the masters round to whole counts: the
    // bare search, which takes the error to fall with N, then finds none.)
    const TableSize bare = SizeForTolerance(r, sized.description, tolerance, target.maxEntries, target.interpolation);
    if (bare.reached) {
      // The rules can only push the size up from the bare one. With Galil's 36000 counts no N
      // between 241 and 251 divides evenly, so a bare 242 would have to become 251.
      EXPECT_EQ(n, *std::lower_bound(accepted.begin(), accepted.end(), bare.entries)) << bare.entries;
    }

    // Beyond the best the rules take: refused, naming that N and its error.
    const double best = errorOf(accepted.back());
    // Half the error of the largest accepted N is meant to be out of reach, so the export must be
    // refused. The error figure in the message is parsed back and compared with the one measured
    // here.
    d.tolerance = best * 0.5;
    const PreparedExport refused = PrepareDriveExport(target, r, d);
    EXPECT_FALSE(refused.ok);
    const std::string named = "the best it takes, " + std::to_string(accepted.back()) + " entries, gives ";
    const std::size_t figure = refused.error.find(named);
    ASSERT_NE(figure, std::string::npos) << refused.error;
    EXPECT_NEAR(Number(std::string_view(refused.error).substr(figure + named.size())), best, best * 1e-9);
    EXPECT_NE(refused.error.find(" at master ", figure), std::string::npos) << refused.error;
  }
  // A master range no whole number of counts can split: nothing to choose.
  TableDescription none = Described(2, TableEnds::Inclusive, slave, {NumberForm::Increments, 0, 0.01});
  none.tolerance = 1.0;
  const PreparedExport nothing = PrepareDriveExport(*FindDriveTarget("galil"), Knife(360.0), none);
  EXPECT_FALSE(nothing.ok);
  EXPECT_NE(nothing.error.find("galil: no number of entries from 2 to 257 meets its rules: the master interval"),
            std::string::npos)
      << nothing.error;
}

TEST(DriveTargets, ToleranceSizesWithinTheCapOrSaysWhyNot) {
  const CamTableResult r = Knife();
  TableDescription d = Described(2, TableEnds::Inclusive, {NumberForm::Shortest});
  d.tolerance = 0.01;
  const PreparedExport codesys = PrepareDriveExport(*FindDriveTarget("codesys"), r, d);
  ASSERT_TRUE(codesys.ok) << codesys.error;
  EXPECT_LE(codesys.writtenError.value, 0.01);
  // Without optimisation the table is the equidistant one, so both counts must agree. The
  // optimised case further down separates them and expects fewer points for the same tolerance.
  EXPECT_EQ(codesys.table.size(), codesys.equidistantEntries);
  d.tolerance = 1e-5;
  const PreparedExport sew = PrepareDriveExport(*FindDriveTarget("sew"), r, d);
  EXPECT_FALSE(sew.ok);
  EXPECT_NE(sew.error.find("not reached within 1024 points"), std::string::npos) << sew.error;
  // An optimised table reports its points beside the equidistant N.
  d.tolerance = 0.001;
  d.optimised = true;
  const PreparedExport twincat = PrepareDriveExport(*FindDriveTarget("twincat"), r, d);
  ASSERT_TRUE(twincat.ok) << twincat.error;
  EXPECT_FALSE(twincat.table.equidistant);
  EXPECT_LT(twincat.table.size(), twincat.equidistantEntries);
  EXPECT_LE(twincat.writtenError.value, 0.001);
  // KAS fits its own spline: the figure says so, and what to set in KAS.
  d.optimised = false;
  const PreparedExport kas = PrepareDriveExport(*FindDriveTarget("kas"), r, d);
  ASSERT_TRUE(kas.ok);
  EXPECT_NE(kas.note.find("recomputes its curve"), std::string::npos);
  // The 50 is the peak of the shared cam.
  EXPECT_NE(kas.note.find("Slave/Output scale 50"), std::string::npos) << kas.note;
}

// Every target and every number form it takes, on profiles with every law
// and type: the error it reports is the brute force's over what it writes.
TEST(DriveTargets, ErrorAsWrittenAgreesWithADenseBruteForce) {
  // A fixed seed keeps the random profiles the same from run to run, so a failure named by its
  // trial number can be repeated.
  std::mt19937 rng(41);
  const NumberFormat forms[] = {{NumberForm::Shortest}, {NumberForm::Fixed, 3}, {NumberForm::Float32},
                                {NumberForm::Increments, 0, 1000.0, 3.0}};
  for (int trial = 0; trial < 8; ++trial) {
    const InterpolationType type = testing::AllTypes()[static_cast<std::size_t>(trial) % testing::AllTypes().size()];
    const CamTableResult r = ComputeCamTable(testing::RandomList(rng, trial % 2 == 1), 360.0, type);
    for (const DriveTarget& target : DriveTargets()) {
      for (const NumberFormat& form : forms) {
        if ((target.numberForms & FormBit(form.form)) == 0) continue;
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " " << type << " " << target.id << " form "
                                          << static_cast<int>(form.form));
        TableDescription d = Described(41, TableEnds::Inclusive, form, {NumberForm::Increments, 0, 100.0});
        // Trials 0, 1, 4 and 5 are periodic where the target allows a choice, and the others
        // inclusive. The list's own flag alternates on odd trials, so both of its settings meet
        // both conventions.
        if (target.convention == ConventionRule::Either && trial % 4 < 2) d.convention = TableEnds::Periodic;
        if (target.id == "galil") d.master.scale = 1.0;  // 9 counts per interval
        if (target.id == "technosoft") {
          d.master.scale = 1.0;
          // Both give 45 steps over 360 counts, so 8 counts each, a power of two as the step rule
          // demands; the 41 entries used elsewhere would be refused.
          d.entries = d.convention == TableEnds::Periodic ? 45 : 46;  // 8 increments per step
        }
        if (target.id == "isg") d.master.scale = 10000.0;
        const PreparedExport p = PrepareDriveExport(target, r, d);
        // A profile with no positive value is refused for KAS by design, so the refusal is checked
        // and the trial moves on instead of failing.
        if (target.id == "kas" && !(r.positionMax > 0.0)) {  // nothing for its import to divide by
          EXPECT_FALSE(p.ok);
          continue;
        }
        ASSERT_TRUE(p.ok) << p.error;
        // The brute force is told whether the target interpolates with quintics, since the error
        // depends on the curve the drive draws between entries and not only on the entries.
        const double brute =
            testing::DenseWrittenError(r, p.table, target.interpolation == TableInterpolation::Quintic);
        // Relative to the error itself but with a floor: errors under 0.001 are compared to within
        // 1e-12, so a nearly exact table does not demand agreement below rounding noise.
        EXPECT_NEAR(p.writtenError.value, brute, 1e-9 * std::max(brute, 1e-3));
      }
    }
  }
}

TEST(DriveTargets, RowsAreComplete) {
  const char* ids[] = {"csv", "text", "codesys", "codesys-2d", "codesys-xyva", "twincat", "s7-1500t",
                       "logix", "kas", "sew", "lenze", "galil", "technosoft", "isg"};
  // Must hold before the loop indexes the targets. Order counts as well as membership, so adding
  // or moving a target means changing this list with it.
  ASSERT_EQ(DriveTargets().size(), std::size(ids));
  for (std::size_t i = 0; i < std::size(ids); ++i) {
    SCOPED_TRACE(ids[i]);
    const DriveTarget& t = DriveTargets()[i];
    EXPECT_EQ(t.id, ids[i]);
    // Compares addresses: the lookup has to return the registered row itself and not a copy.
    EXPECT_EQ(FindDriveTarget(ids[i]), &t);
    EXPECT_NE(t.write, nullptr);
    EXPECT_FALSE(t.name.empty());
    EXPECT_FALSE(t.source.empty());
    EXPECT_FALSE(t.capText.empty());
  }
  // An unknown id gives null. Several tests above dereference the lookup without checking, which
  // relies on their ids being in the list here.
  EXPECT_EQ(FindDriveTarget("nope"), nullptr);
}

}  // namespace
}  // namespace orvane
