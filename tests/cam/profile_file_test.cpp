// The profile file: its bytes, its round trip, every refusal with its
// message, the order points are taken in, and telling it from a points file.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cam/formats/drive/drive_target.h"
#include "cam/formats/profile_file.h"
#include "tests/file_test_support.h"

namespace {

namespace fs = std::filesystem;
using orvane::CamProfile;
using orvane::MotionLaw;
using orvane::testing::ReadFile;
using orvane::testing::WriteFile;

const std::string kExample = R"({
  "format": "orvane-profile",
  "version": 1,
  "masterRange": 360.0,
  "interpolation": "natural",
  "headLaw": "line",
  "points": [
    {"master": 90.0, "slave": 0.0, "law": "modified-sine"},
    {"master": 180.0, "slave": 50.0}
  ],
  "machine": {"masterSpeed": 120.0, "speedUnit": "cycles/min", "masterUnit": "deg", "slaveUnit": "mm"},
  "limits": {"velocity": 500.0, "acceleration": 20000.0, "jerk": 2000000.0}
}
)";

// Uses EXPECT and not ASSERT because gtest's fatal assertions need a function that returns void. A
// refused text is therefore reported and the test goes on with the value that came with the
// refusal, which the refusal test below shows to equal a default CamProfile.
CamProfile MustParse(const std::string& text) {
  const orvane::ProfileLoadResult read = orvane::ParseProfile(text, "p.orvane");
  EXPECT_TRUE(read.ok) << read.error.message;
  return read.value;
}

TEST(ProfileFile, TheExampleReadsAsWrittenAndWritesBackByteForByte) {
  const CamProfile p = MustParse(kExample);
  EXPECT_EQ(p.masterRange, 360.0);
  EXPECT_EQ(p.interpolation, orvane::InterpolationType::SplineNatural);
  // Two points in the file make three rows: row 0 is the head that the list holds from the start,
  // so points[i] of the file is row i + 1. The head's law comes from "headLaw" and shows up as
  // Law(0).
  ASSERT_EQ(p.points.RowCount(), 3u);
  EXPECT_EQ(p.points.Row(1), (orvane::CamPointNode{90.0, 0.0}));
  EXPECT_EQ(p.points.Row(2), (orvane::CamPointNode{180.0, 50.0}));
  EXPECT_EQ(p.points.Law(0), MotionLaw::Line);
  EXPECT_EQ(p.points.Law(1), MotionLaw::ModifiedSine);
  // The last point in the text carries no "law", and a point without one reads as Interpolated.
  EXPECT_EQ(p.points.Law(2), MotionLaw::Interpolated);
  ASSERT_TRUE(p.machine);
  EXPECT_EQ(p.machine->masterSpeed, 120.0);
  EXPECT_EQ(p.machine->unit, orvane::SpeedUnit::CyclesPerMinute);
  EXPECT_EQ(p.machine->masterUnit, "deg");
  EXPECT_EQ(p.machine->slaveUnit, "mm");
  EXPECT_EQ(p.limits, (orvane::MotionLimits{500.0, 20000.0, 2000000.0}));
  EXPECT_EQ(orvane::FormatProfile(p), kExample);
}

// What is left out differs by member. No "headLaw", "machine" or "limits" appears for a fresh
// profile, but "interpolation" is written even though nobody set it, and an empty list still gives
// "points": []. Whole numbers keep a decimal part, so 1 is written as 1.0.
TEST(ProfileFile, DefaultsAreLeftOut) {
  CamProfile p;
  p.masterRange = 1.0;
  EXPECT_EQ(orvane::FormatProfile(p),
            "{\n  \"format\": \"orvane-profile\",\n  \"version\": 1,\n  \"masterRange\": 1.0,\n"
            "  \"interpolation\": \"line\",\n  \"points\": []\n}\n");
  // Empty unit labels are defaults too: the expected text goes straight from "speedUnit" to the
  // closing brace, with no "masterUnit" or "slaveUnit".
  p.machine = orvane::MachineSpeed{.masterSpeed = 2.5, .unit = orvane::SpeedUnit::UnitsPerSecond,
                                   .masterUnit = "", .slaveUnit = "", .cycleTime = {}, .jumpTolerance = {}};
  p.limits.jerk = 7.0;
  const std::string text = orvane::FormatProfile(p);
  // The searched text runs through to the last newline, so it also proves that "limits" follows
  // "machine", that the unset velocity and acceleration are dropped, and that nothing comes after.
  EXPECT_NE(text.find("\n  \"machine\": {\"masterSpeed\": 2.5, \"speedUnit\": \"units/s\"},\n"
                      "  \"limits\": {\"jerk\": 7.0}\n}\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(MustParse(text), p);
}

// Numbers at the edges of the double range, every law, labels that need
// escapes: write, read, write gives the same bytes and the same profile.
TEST(ProfileFile, WriteReadWriteIsTheSameBytesAndTheSameProfile) {
  // A fixed seed keeps the run repeatable. The C++ standard fixes the engine's sequence, but not
  // how a distribution maps it, so the actual doubles may differ from one standard library to
  // another.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> any(-1e6, 1e6);
  // Holds the smallest subnormal and the largest finite double, plus values on both sides of where
  // a shortest-form writer may switch to an exponent. As doubles -0.0 and 0.0 compare equal, so a
  // sign lost in reading would show up in the comparison of bytes and not in one of values.
  const double edges[] = {-0.0, 5e-324, 1e-300, 0.1, 1e22, 1.7976931348623157e308, -2.5e-8, 1e15, 1e16};
  for (const orvane::InterpolationMethod& method : orvane::kInterpolationMethods) {
    SCOPED_TRACE(method.commandName);
    CamProfile p;
    // The absolute value is needed because the reader refuses a negative masterRange, and the
    // distribution covers both signs.
    p.masterRange = std::abs(any(random));
    p.interpolation = method.type;
    for (const double e : edges) p.points.InsertPoint(e, any(random));
    for (int i = 0; i < 200; ++i) p.points.InsertPoint(any(random), any(random));
    std::size_t row = 0;
    // The row is advanced before each use, so the laws land on rows 7, 14, 21 and so on, each on a
    // row of its own. The 200 random points inserted above supply the rows; a much longer law
    // table would need more of them.
    for (const orvane::MotionLawInfo& law : orvane::kMotionLaws) p.points.SetLaw(row += 7, law.law);
    // Row 0 is the head, so this covers the "headLaw" key while the loop above covers the "law" of
    // single points.
    p.points.SetLaw(0, MotionLaw::Poly4567);
    // The labels mix a two-byte UTF-8 character with a quote, a newline, a backslash, a tab and a
    // control byte, so the writer has to escape some bytes and the reader has to restore exactly
    // the same label.
    p.machine = orvane::MachineSpeed{.masterSpeed = 1e-3, .unit = orvane::SpeedUnit::CyclesPerMinute,
                                     .masterUnit = "\xC2\xB0 \"deg\"\n", .slaveUnit = "mm\\\t\x01", .cycleTime = {}, .jumpTolerance = {}};
    // The first limit stays unset between two set ones, so an absent member must come back as
    // absent and not as 0, which the reader would refuse as a limit.
    p.limits = {std::nullopt, 1e300, 5e-324};
    const std::string first = orvane::FormatProfile(p);
    const CamProfile back = MustParse(first);
    EXPECT_EQ(back, p);
    // Comparing the second text with the first catches what value equality can hide, such as a
    // changed sign of zero or another spelling of the same number.
    EXPECT_EQ(orvane::FormatProfile(back), first);
  }
}

// The drive's cycle time and the jump tolerance are written only when set, in
// their place at the end of "machine", and read back as they were.
TEST(ProfileFile, TheMachinesVerdictSettingsAreWrittenOnlyWhenSet) {
  // One profile is reused for all the cases. That works because each round assigns both settings,
  // so an empty optional clears what the round before left there.
  CamProfile p = MustParse(kExample);
  ASSERT_TRUE(p.machine);
  EXPECT_FALSE(p.machine->cycleTime);
  EXPECT_FALSE(p.machine->jumpTolerance);
  // Each tail ends with the brace that closes "machine", which pins the new keys to the end of the
  // object and shows that the unset one is missing. The numbers are in the writer's spelling: 1e-9
  // comes out as 1e-09 and 2.5e-4 as 0.00025.
  const struct {
    const char* name;
    std::optional<double> cycleTime, jumpTolerance;
    const char* tail;
  } cases[] = {
      {"neither", {}, {}, "\"slaveUnit\": \"mm\"},"},
      {"a cycle time", 0.001, {}, "\"slaveUnit\": \"mm\", \"cycleTime\": 0.001},"},
      {"a tolerance", {}, 1e-9, "\"slaveUnit\": \"mm\", \"jumpTolerance\": 1e-09},"},
      {"both", 2.5e-4, 0.5, "\"slaveUnit\": \"mm\", \"cycleTime\": 0.00025, \"jumpTolerance\": 0.5},"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    p.machine->cycleTime = c.cycleTime;
    p.machine->jumpTolerance = c.jumpTolerance;
    const std::string text = orvane::FormatProfile(p);
    EXPECT_NE(text.find(c.tail), std::string::npos) << text;
    const CamProfile back = MustParse(text);
    EXPECT_EQ(back, p);
    EXPECT_EQ(orvane::FormatProfile(back), text);
    // With neither setting the bytes must equal the example, so profiles without them are written
    // exactly as if the two keys did not exist.
    if (!c.cycleTime && !c.jumpTolerance) {
      EXPECT_EQ(text, kExample);
    }
  }
}

TEST(ProfileFile, ReadingDoesNotDependOnTheLocale) {
  // setlocale returns a pointer to storage that a later call may overwrite, so the name is copied
  // into a string before the locale is changed.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // The same locale by its POSIX and by its Windows name.
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr ||
                      std::setlocale(LC_ALL, "German_Germany.1252") != nullptr;
  // When both names fail, setlocale has left the locale as it was, so leaving the test here needs
  // no restoring.
  ASSERT_TRUE(german) << "no German locale is installed";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  // Reading and writing both happen while the decimal point is a comma; the results are kept and
  // checked after the locale has been put back.
  const CamProfile p = MustParse(kExample);
  const std::string text = orvane::FormatProfile(p);
  // Fractions too: the parser's own number text follows the C library's locale.
  std::string fractional = kExample;
  // The example's own numbers are whole and cannot show the problem alone: a conversion that
  // expects a comma would stop at the point and still get 90 from "90.0". From "90.25" it would
  // lose the 0.25, and from "-1.5e-3" it would get -1.
  fractional.replace(fractional.find("90.0"), 4, "90.25");
  fractional.replace(fractional.find("50.0"), 4, "-1.5e-3");
  const CamProfile q = MustParse(fractional);
  // Restored before the expectations run, since the locale belongs to the whole process and would
  // carry over into later tests.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(p.points.Row(1).master, 90.0);
  EXPECT_EQ(p.limits.jerk, 2000000.0);
  EXPECT_EQ(text, kExample);
  EXPECT_EQ(q.points.Row(1).master, 90.25);
  EXPECT_EQ(q.points.Row(2).slave, -1.5e-3);
  EXPECT_EQ(q.points.Law(1), MotionLaw::ModifiedSine);
}

// Points out of order and masters given twice: the same list as InsertPoint
// with each law, one by one, leaves.
TEST(ProfileFile, PointsAreTakenInFileOrderAsInsertPointTakesThem) {
  std::mt19937_64 random(3);
  // Masters are halves from -2.5 to 20, which is 46 different values. With 60 points a round, some
  // master is certain to repeat, and negative masters and 0 come up as well.
  std::uniform_int_distribution<int> master(-5, 40), law(0, static_cast<int>(std::size(orvane::kMotionLaws)) - 1);
  for (int round = 0; round < 50; ++round) {
    std::string text =
        "{\"format\": \"orvane-profile\", \"version\": 1, \"masterRange\": 30, "
        "\"interpolation\": \"line\", \"points\": [";
    orvane::CamPointList expected;
    for (int i = 0; i < 60; ++i) {
      // Multiples of 0.5 are written exactly by the six decimals of std::to_string, so -2.5
      // becomes "-2.500000" and reads back as the same double. The slave is the loop index,
      // different for each point, so the comparison shows which of two points with one master was
      // kept.
      const double m = master(random) * 0.5, s = static_cast<double>(i);
      const MotionLaw l = orvane::kMotionLaws[law(random)].law;
      // The expected list is built by the very calls the reader has to match, in the same order as
      // the text. The test therefore fixes no rule for repeats or negative masters itself:
      // whatever InsertPoint does is right.
      expected.InsertPoint(m, s, l);
      text += (i > 0 ? ", " : "") + std::string("{\"master\": ") + std::to_string(m) +
              ", \"slave\": " + std::to_string(s) + ", \"law\": \"" +
              std::string(orvane::FindMotionLaw(l)->commandName) + "\"}";
    }
    text += "]}";
    const CamProfile p = MustParse(text);
    ASSERT_EQ(p.points, expected) << text;
  }
}

TEST(ProfileFile, EveryRefusalNamesWhatIsWrongAndWhere) {
  // A valid file with one line replaced.
  const auto with = [](const std::string& from, const std::string& to) {
    std::string text = kExample;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  struct Case {
    std::string text;
    std::string message;
  };
  // A column counts bytes from 1 and points at the last byte read: masterRange's value starts at
  // column 18, so the x of "1.0x" is at 21 and the end of "1e999" at 22. Indexes such as points[1]
  // count from 0 in file order and leave out the head. The cases also fix the order of checks:
  // syntax comes before content, a newer version before an unknown key, and an unknown key before
  // a bad value, with "aa" reported ahead of "zz" although it stands later.
  const Case cases[] = {
      {"", "p.orvane: line 1, column 1: syntax error while parsing value - unexpected end of input; "
           "expected '[', '{', or a literal"},
      {"{\n  \"format\": \"orvane-profile\",\n  \"version\": 1,\n  \"masterRange\": 1.0x\n}",
       "p.orvane: line 4, column 21: syntax error while parsing object - invalid literal; last read: "
       "'1.0x'; expected '}'"},
      {"{\r\n\"a\": tru\xC3\xA9}", "p.orvane: line 2, column 9: syntax error while parsing value - "
                                    "invalid literal; last read: '\"a\": tru\\xC3'"},
      {"[]", "p.orvane: not an Orvane profile: the file is not a JSON object"},
      {with("\"format\": \"orvane-profile\"", "\"format\": \"points\""),
       "p.orvane: format: must be \"orvane-profile\""},
      {with("  \"format\": \"orvane-profile\",\n", ""), "p.orvane: format: missing"},
      {with("\"version\": 1", "\"version\": 2"),
       "p.orvane: written by a newer Orvane (profile version 2); this one reads version 1"},
      {with("\"version\": 1,", "\"version\": 7, \"curvature\": 1,"),
       "p.orvane: written by a newer Orvane (profile version 7); this one reads version 1"},
      {with("\"version\": 1", "\"version\": 0"), "p.orvane: version: must be 1"},
      {with("\"version\": 1", "\"version\": 1.0"), "p.orvane: version: must be a whole number"},
      {with("\"version\": 1", "\"version\": \"1\""), "p.orvane: version: must be a whole number"},
      {with("\"masterRange\": 360.0", "\"masterRange\": 1e999"),
       "p.orvane: line 4, column 22: number overflow parsing '1e999'"},
      {with("\"masterRange\": 360.0", "\"masterRange\": null"),
       "p.orvane: masterRange: must be a finite number"},
      {with("\"masterRange\": 360.0", "\"masterRange\": 360.0, \"masterrange\": 1"),
       "p.orvane: masterrange: unknown key"},
      {with("\"masterRange\": 360.0", "\"masterRange\": 360.0, \"masterRange\": 1"),
       "p.orvane: duplicate key \"masterRange\""},
      {with("\"natural\"", "\"cubic\""), "p.orvane: interpolation: unknown interpolation type \"cubic\""},
      {with("\"natural\"", "3"), "p.orvane: interpolation: must be a string"},
      {with("\"headLaw\": \"line\"", "\"headLaw\": \"sine\""), "p.orvane: headLaw: unknown law \"sine\""},
      {with("\"law\": \"modified-sine\"", "\"law\": \"sine\""), "p.orvane: points[0].law: unknown law \"sine\""},
      {with("{\"master\": 180.0, \"slave\": 50.0}", "{\"master\": 180.0, \"slave\": 50.0, \"lwa\": \"line\"}"),
       "p.orvane: points[1].lwa: unknown key"},
      {with("{\"master\": 180.0, \"slave\": 50.0}", "{\"master\": 180.0}"), "p.orvane: points[1].slave: missing"},
      {with("{\"master\": 180.0, \"slave\": 50.0}", "{\"master\": 180.0, \"slave\": \"50\"}"),
       "p.orvane: points[1].slave: must be a finite number"},
      {with("{\"master\": 180.0, \"slave\": 50.0}", "{\"master\": -1e400, \"slave\": 0}"),
       "p.orvane: line 9, column 21: number overflow parsing '-1e400'"},
      {with("{\"master\": 180.0, \"slave\": 50.0}", "{\"master\": 1, \"slave\": 2, \"master\": 3}"),
       "p.orvane: points[1]: duplicate key \"master\""},
      {with("{\"master\": 180.0, \"slave\": 50.0}", "[180.0, 50.0]"), "p.orvane: points[1]: must be an object"},
      {with("\"points\": [", "\"points\": {\"a\": 1}, \"x\": ["), "p.orvane: x: unknown key"},
      {with("\"points\": [\n    {\"master\": 90.0, \"slave\": 0.0, \"law\": \"modified-sine\"},\n"
            "    {\"master\": 180.0, \"slave\": 50.0}\n  ]",
            "\"points\": 3"),
       "p.orvane: points: must be an array"},
      {with("\"masterSpeed\": 120.0", "\"masterSpeed\": 0"), "p.orvane: machine.masterSpeed: must be positive"},
      {with("\"masterSpeed\": 120.0, ", ""), "p.orvane: machine.masterSpeed: missing"},
      {with("\"cycles/min\"", "\"rpm\""), "p.orvane: machine.speedUnit: must be \"cycles/min\" or \"units/s\""},
      {with("\"deg\"", "360"), "p.orvane: machine.masterUnit: must be a string"},
      {with("\"slaveUnit\": \"mm\"", "\"slaveUnit\": \"mm\", \"gear\": 2"), "p.orvane: machine.gear: unknown key"},
      {with("{\"masterSpeed\": 120.0, \"speedUnit\": \"cycles/min\", \"masterUnit\": \"deg\", \"slaveUnit\": \"mm\"}",
            "[]"),
       "p.orvane: machine: must be an object"},
      {with("\"slaveUnit\": \"mm\"", "\"slaveUnit\": \"mm\", \"cycleTime\": 0"),
       "p.orvane: machine.cycleTime: must be positive"},
      {with("\"slaveUnit\": \"mm\"", "\"slaveUnit\": \"mm\", \"cycleTime\": \"1 ms\""),
       "p.orvane: machine.cycleTime: must be a finite number"},
      {with("\"slaveUnit\": \"mm\"", "\"slaveUnit\": \"mm\", \"jumpTolerance\": -1e-6"),
       "p.orvane: machine.jumpTolerance: must be positive"},
      {with("\"slaveUnit\": \"mm\"", "\"slaveUnit\": \"mm\", \"jumpTolerance\": null"),
       "p.orvane: machine.jumpTolerance: must be a finite number"},
      {with("\"slaveUnit\": \"mm\"", "\"slaveUnit\": \"mm\", \"cycletime\": 0.001"),
       "p.orvane: machine.cycletime: unknown key"},
      {with("\"jerk\": 2000000.0", "\"jerk\": -1"), "p.orvane: limits.jerk: must be positive"},
      {with("\"jerk\": 2000000.0", "\"jerk\": 0.0"), "p.orvane: limits.jerk: must be positive"},
      {with("\"jerk\": 2000000.0", "\"jerk\": 1, \"snap\": 1"), "p.orvane: limits.snap: unknown key"},
      {with("  \"machine\": {\"masterSpeed\": 120.0, \"speedUnit\": \"cycles/min\", \"masterUnit\": \"deg\", "
            "\"slaveUnit\": \"mm\"},\n",
            ""),
       "p.orvane: limits: need a master speed (\"machine\" with \"masterSpeed\")"},
      {kExample + "{}", "p.orvane: line 14, column 1: syntax error while parsing value - unexpected '{'; "
                        "expected end of input"},
      {with("\"masterRange\": 360.0", "\"masterRange\": -1e-300"), "p.orvane: masterRange: must not be negative"},
      {with("\"masterRange\": 360.0", "\"masterRange\": -5"), "p.orvane: masterRange: must not be negative"},
      {with("\"format\": \"orvane-profile\",", "\"format\": \"orvane-profile\", \"$schema\": 1,"),
       "p.orvane: $schema: must be a string"},
      {with("\"law\": \"modified-sine\"", "\"$schema\": \"x\""), "p.orvane: points[0].$schema: unknown key"},
      {with("\"masterSpeed\": 120.0", "\"masterSpeed\": 1e307"),
       "p.orvane: machine.masterSpeed: the master would run at more units per second than a number holds"},
      // The order of the checks when there are several faults.
      {with("\"masterRange\": 360.0", "\"zz\": 1, \"masterRange\": -1, \"aa\": 2"), "p.orvane: aa: unknown key"},
      {with("\"law\": \"modified-sine\"", "\"law\": 3") + "x", "p.orvane: line 14, column 1: syntax error while "
                                                                  "parsing value - invalid literal; last read: "
                                                                  "'2000000.0}<U+000A>}<U+000A>x'; "
                                                                  "expected end of input"},
      {with("\"version\": 1,", "\"version\": 1, \"version\": 2,"), "p.orvane: duplicate key \"version\""},
      {with("{\"master\": 180.0, \"slave\": 50.0}", "{\"law\": \"x\", \"master\": \"y\"}"),
       "p.orvane: points[1].master: must be a finite number"},
      {with("\"jerk\": 2000000.0", "\"jerk\": 0").replace(kExample.find("\"masterSpeed\": 120.0"), 20,
                                                             "\"masterSpeed\": 0.0, \"q\": 1"),
       "p.orvane: machine.q: unknown key"},
  };
  // Runs every case to the end with EXPECT, so one changed message does not hide the others; the
  // whole text goes into the trace to tell the cases apart.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const orvane::ProfileLoadResult read = orvane::ParseProfile(c.text, "p.orvane");
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error.message, c.message);
    EXPECT_EQ(read.value, CamProfile{});  // nothing half-read
  }
}

// A NUL byte is no end of the text, and after the closing brace only blanks
// may follow: anything else is a syntax error with its place.
TEST(ProfileFile, ANulByteOrAnythingAfterTheClosingBraceIsASyntaxError) {
  using namespace std::string_literals;
  // The texts are built with the s suffix, which keeps the length of a literal; made from a plain
  // char pointer, a string would end at its first NUL and the cases would test nothing.
  struct Case {
    std::string text;
    std::string message;  // empty: read
  };
  const Case cases[] = {
      {kExample + "\0"s, "p.orvane: line 14, column 1: syntax error - unexpected NUL byte"},
      {kExample + " \r\n\t\0{}"s, "p.orvane: line 15, column 2: syntax error - unexpected NUL byte"},
      {"\0"s + kExample, "p.orvane: line 1, column 1: syntax error - unexpected NUL byte"},
      {kExample.substr(0, 20) + "\0"s + kExample.substr(20),
       "p.orvane: line 2, column 19: syntax error - unexpected NUL byte"},
      {"{\"a\0\": 1}"s, "p.orvane: line 1, column 4: syntax error - unexpected NUL byte"},
      {kExample + "x", "p.orvane: line 14, column 1: syntax error while parsing value - invalid literal; last "
                       "read: '2000000.0}<U+000A>}<U+000A>x'; expected end of input"},
      {kExample + "\xEF\xBB\xBF", "p.orvane: line 14, column 1: syntax error while parsing value - invalid "
                                  "literal; last read: '2000000.0}<U+000A>}<U+000A>\\xEF'; expected end of input"},
      {kExample + " \r\n\t\r\r\n  ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const orvane::ProfileLoadResult read = orvane::ParseProfile(c.text, "p.orvane");
    // An empty expected message stands for success, so this line ties the verdict to the message:
    // a text that is read must leave the error message empty.
    EXPECT_EQ(read.ok, c.message.empty());
    EXPECT_EQ(read.error.message, c.message);
  }
}

// Nesting stops at the profile's own depth and one more, however deep the
// file goes, with a message whose path stays short.
TEST(ProfileFile, NestingIsCappedAndEveryPathInAMessageIsCut) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Neither this nor the nested objects below are ever closed, yet the expected message is about
  // depth and not about an unexpected end: reading must stop at the fifth level. A reader that
  // called itself for each of the 20 million brackets would run out of stack.
  const std::string deep(20'000'000, '[');
  std::string deepObjects;
  for (int i = 0; i < 100'000; ++i) deepObjects += "{\"a\": ";
  // Two cuts apply in turn. A key of 250 bytes is first shortened to 200 plus "...", 203 in all,
  // so four of them joined by dots make 815 bytes; the path is then cut to 300 bytes and ended
  // with an ellipsis character.
  const std::string longKey(250, 'k');
  std::string longPath = "{";
  for (int i = 0; i < 4; ++i) longPath += "\"" + longKey + "\": {";
  const std::string cutKey = longKey.substr(0, 200) + "...";
  const std::string fullPath = cutKey + "." + cutKey + "." + cutKey + "." + cutKey;
  // Levels count from the outermost value. In the third case the root is 1, "points" 2, its
  // element 3, "master" 4 and "x" 5, which is one too many. An array given for "master" sits on
  // level 4, so it is still read and then refused for its kind.
  const Case cases[] = {
      {deep, "p.orvane: [0][0][0][0]: nested more than 4 levels deep"},
      {deepObjects, "p.orvane: a.a.a.a: nested more than 4 levels deep"},
      {"{\"points\": [{\"master\": {\"x\": []}}]}", "p.orvane: points[0].master.x: nested more than 4 levels deep"},
      {longPath, "p.orvane: " + fullPath.substr(0, 300) + "\xE2\x80\xA6: nested more than 4 levels deep"},
      // The wrong kind of value at the deepest place is still named as such.
      {"{\"format\": \"orvane-profile\", \"version\": 1, \"masterRange\": 1, \"interpolation\": \"line\", "
       "\"points\": [{\"master\": [1], \"slave\": 0}]}",
       "p.orvane: points[0].master: must be a finite number"},
      {kExample.substr(0, 2) + "\"" + std::string(1000, 'u') + "\": 1, " + kExample.substr(2),
       "p.orvane: " + std::string(200, 'u') + "...: unknown key"},
  };
  for (const Case& c : cases) {
    // Only the start of the text is traced, as the longest case is 20 million bytes.
    SCOPED_TRACE(c.text.substr(0, 100));
    const orvane::ProfileLoadResult read = orvane::ParseProfile(c.text, "p.orvane");
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error.message, c.message);
    // The bound leaves a little room over the longest case: 10 bytes of file name and separator,
    // 300 of path, 3 for the ellipsis in UTF-8 and 32 for the rest make 345.
    EXPECT_LE(read.error.message.size(), 360u);
  }
}

// The top level may name the profile's schema, as editors expect; it is read
// past and not written back.
TEST(ProfileFile, ASchemaNameIsReadPastAnywhereAtTheTopLevel) {
  // Ends in a comma and a space so that it can go directly before another member.
  const std::string schema = "\"$schema\": \"https://orvane.example/schema/orvane-profile-1.schema.json\", ";
  std::string first = kExample;
  first.insert(first.find('{') + 1, schema);
  std::string last = kExample;
  // At the end of the object the separator has to come first, so the trailing two bytes are
  // dropped and put in front instead. The last closing brace in the text is the outer one, which
  // makes this the final top-level member.
  last.insert(last.rfind('}'), ", " + schema.substr(0, schema.size() - 2));
  for (const std::string& text : {first, last}) {
    SCOPED_TRACE(text);
    const CamProfile p = MustParse(text);
    EXPECT_EQ(p, MustParse(kExample));
    EXPECT_EQ(orvane::FormatProfile(p), kExample);
  }
}

// The two readers behind ParseProfile give the same result and the same
// message for every text: the valid one, each of its shortenings, and it with
// each byte changed to one of a few that matter to JSON.
TEST(ProfileFile, TheFastReaderAndTheJsonLibraryAgreeOnEveryText) {
  std::string escaped = kExample;
  // The label now holds an escaped character, an escaped quote, a surrogate pair, a raw two-byte
  // character and several short escapes. Cutting or changing bytes inside it reaches half-finished
  // escapes and broken UTF-8, which the plain example cannot.
  escaped.replace(escaped.find("\"deg\""), 5, "\"\\u00b0\\\"\\ud83d\\ude00 \xC2\xB0\\/\\b\\f\\n\\r\\t\"");
  std::vector<std::string> texts;
  for (const std::string& base : {kExample, escaped}) {
    // Runs up to and including the full size, so the list holds the empty text, every cut and the
    // unchanged text itself.
    for (std::size_t n = 0; n <= base.size(); ++n) texts.push_back(base.substr(0, n));
    for (std::size_t i = 0; i < base.size(); ++i) {
      // The literal spells out 18 characters and the length is 19, so the view takes in the
      // terminating NUL as well and a NUL byte is tried at every position. Adding a character here
      // means raising the length too, or the NUL drops out of the set.
      for (const char c : std::string_view("\"\\{}[],:0-.eE \x01\x80\xC3u", 19)) {
        std::string changed = base;
        changed[i] = c;
        texts.push_back(changed);
      }
    }
  }
  // ASSERT stops at the first text on which the readers differ; with 20 texts for each byte, one
  // real difference could otherwise print thousands of failures.
  for (const std::string& text : texts) {
    const orvane::ProfileLoadResult fast = orvane::ParseProfile(text, "p.orvane");
    const orvane::ProfileLoadResult library = orvane::ParseProfileByJsonLibrary(text, "p.orvane");
    ASSERT_EQ(fast.ok, library.ok) << text;
    ASSERT_EQ(fast.error.message, library.error.message) << text;
    ASSERT_EQ(fast.value, library.value) << text;
  }
}

// A file is read through a bounded buffer: every token may straddle two reads.
TEST(ProfileFile, AFileReadsAsItsTextWhereverTheBufferEnds) {
  const fs::path dir = orvane::testing::ScratchDir("profile_file_buffers");
  std::string text = kExample;
  text.replace(text.find("\"deg\""), 5, "\"\\u00b0 \xC2\xB0 \\\"x\\\"\"");
  // Has more digits than a double can keep, and its nearest double is 90. The long token gives the
  // buffer's end many places to fall inside one number.
  text.replace(text.find("90.0"), 4, "9.0000000000000000001e1");
  const CamProfile expected = MustParse(text);
  EXPECT_EQ(expected.machine->masterUnit, "\xC2\xB0 \xC2\xB0 \"x\"");
  // 65536 bytes. If the reader took its input in pieces of another size, the loop below would
  // still pass but would no longer place the end of a piece inside the tokens.
  constexpr std::size_t kBuffer = std::size_t{1} << 16;
  // With kBuffer - shift blanks in front, exactly the first shift bytes of the text lie before the
  // boundary. At shift 0 the text starts on it, at shift 5 the first five bytes are in the earlier
  // piece, and so the boundary moves through every byte of the text.
  for (std::size_t shift = 0; shift < text.size(); ++shift) {
    SCOPED_TRACE(shift);
    WriteFile(dir / "p.orvane", std::string(kBuffer - shift, ' ') + text);
    const orvane::ProfileLoadResult read = orvane::LoadProfileFile(dir / "p.orvane");
    ASSERT_TRUE(read.ok) << read.error.message;
    ASSERT_EQ(read.value, expected);
  }
  // A syntax error's place counts the lines of the whole file.
  WriteFile(dir / "bad.orvane", std::string(kBuffer * 3, '\n') + "{\"a\": tru}");
  EXPECT_EQ(orvane::LoadDesignFile(dir / "bad.orvane").error.message,
            orvane::testing::Utf8(dir / "bad.orvane") + ": line " + std::to_string(kBuffer * 3 + 1) +
                ", column 10: syntax error while parsing value - invalid literal; last read: '\"a\": tru}'");
  WriteFile(dir / "nul-byte.orvane", std::string(kBuffer * 2, ' ') + kExample + std::string(1, '\0'));
  EXPECT_EQ(orvane::LoadDesignFile(dir / "nul-byte.orvane").error.message,
            orvane::testing::Utf8(dir / "nul-byte.orvane") + ": line 14, column 1: syntax error - unexpected NUL byte");
}

TEST(ProfileFile, OptionalPartsMayBeAbsentOrHoldTheirDefaults) {
  // Shows at the same time that a byte-order mark and a blank may come first, that the keys may
  // stand in another order than the writer's, and that an empty "limits" is allowed. SPEED is no
  // JSON; withSpeed must fill it in before the text can be read.
  const std::string minimal =
      "\xEF\xBB\xBF {\"points\": [], \"interpolation\": \"periodic\", \"masterRange\": 2, "
      "\"version\": 1, \"format\": \"orvane-profile\", \"headLaw\": \"interpolated\", "
      "\"limits\": {}, \"machine\": {\"speedUnit\": \"units/s\", \"masterSpeed\": SPEED}}";
  const auto withSpeed = [&](const std::string& speed) {
    std::string text = minimal;
    return text.replace(text.find("SPEED"), 5, speed);
  };
  // An underflow reads as 0, which is no speed.
  EXPECT_EQ(orvane::ParseProfile(withSpeed("1e-400"), "m.orvane").error.message,
            "m.orvane: machine.masterSpeed: must be positive");
  const std::string good = withSpeed("3");
  const CamProfile p = MustParse(good);
  EXPECT_EQ(p.masterRange, 2.0);
  EXPECT_EQ(p.interpolation, orvane::InterpolationType::SplinePeriodic);
  // An empty "points" still leaves one row, the head.
  EXPECT_EQ(p.points.RowCount(), 1u);
  // Naming the default law in "headLaw" is the same as leaving the key out, so the list reports no
  // laws.
  EXPECT_FALSE(p.points.HasLaws());
  EXPECT_FALSE(p.limits.Any());
  ASSERT_TRUE(p.machine);
  EXPECT_EQ(p.machine->unit, orvane::SpeedUnit::UnitsPerSecond);
  // A speed in units per second is taken as it is, so the result is 3 and the range of 2 has no
  // part in it.
  EXPECT_EQ(p.machine->MasterUnitsPerSecond(p.masterRange), 3.0);
}

TEST(ProfileFile, TheFirstByteThatIsNotWhiteSpaceTellsTheKindOfFile) {
  struct Case {
    std::string start;
    bool profile;
  };
  // What decides is the first byte after an optional byte-order mark and white space, so a brace
  // later in a line, as in "  1, {", does not count. A text with nothing but blanks, or nothing at
  // all, is not taken for a profile.
  const Case cases[] = {
      {"{", true},
      {" \t\r\n{\"format\"", true},
      {"\xEF\xBB\xBF{", true},
      {"\xEF\xBB\xBF \n{", true},
      {"0, 0\n", false},
      {"  1, {\n", false},
      {"\xEF\xBB{", false},  // not a byte-order mark
      {"", false},
      {"   ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(orvane::LooksLikeProfile(c.start), c.profile);
  }
}

TEST(ProfileFile, SaveAndLoadThroughTheFileSystemByContent) {
  const fs::path dir = orvane::testing::ScratchDir("profile_file");
  CamProfile p = MustParse(kExample);
  const fs::path file = dir / "design.csv";  // the name says nothing: the content does
  const orvane::SaveResult saved = orvane::SaveProfileFile(file, p);
  ASSERT_TRUE(saved.ok) << saved.error.message;
  EXPECT_EQ(ReadFile(file), kExample);
  EXPECT_EQ(orvane::LoadProfileFile(file).value, p);
  const orvane::ProfileLoadResult design = orvane::LoadDesignFile(file);
  ASSERT_TRUE(design.ok) << design.error.message;
  EXPECT_EQ(design.value, p);

  // White space beyond the first read is still white space.
  WriteFile(dir / "spaced.orvane", std::string(200000, ' ') + kExample);
  // 200000 blanks are more than three pieces of 65536 bytes, so telling the kind of file has to go
  // on past the first piece before it finds the brace.
  EXPECT_EQ(orvane::LoadDesignFile(dir / "spaced.orvane").value, p);

  WriteFile(dir / "points.csv", "\n 0, 0\n0.5, 2\n2, 0\n");
  const orvane::ProfileLoadResult points = orvane::LoadDesignFile(dir / "points.csv");
  ASSERT_TRUE(points.ok) << points.error.message;
  // Of the three lines in the points file, the first is the head that every list already has, and
  // the last gives the master range of 2. That leaves the middle one as the single inserted point.
  CamProfile expected;
  expected.masterRange = 2.0;
  expected.points.InsertPoint(0.5, 2.0);
  EXPECT_EQ(points.value, expected);

  WriteFile(dir / "bad.orvane", " {\"format\": 1}");
  // The brace after the blank makes this a profile, so the message is the profile reader's, with
  // the file's path in front, and not a complaint about a bad points line.
  EXPECT_EQ(orvane::LoadDesignFile(dir / "bad.orvane").error.message,
            orvane::testing::Utf8(dir / "bad.orvane") + ": format: must be \"orvane-profile\"");
  const orvane::ProfileLoadResult missing = orvane::LoadDesignFile(dir / "missing.orvane");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error.message, "Cannot oepn the file");
  EXPECT_EQ(missing.error.detail.rfind(orvane::testing::Utf8(dir / "missing.orvane") + ": ", 0), 0u);
}

}  // namespace

namespace exports {

// Velocities and accelerations set at knots: after "headLaw" and after a
// point's "law", written only where set, read back the same, refused where a
// law beside them cannot take them.
const std::string kMoving = R"({
  "format": "orvane-profile",
  "version": 1,
  "masterRange": 360.0,
  "interpolation": "natural",
  "headLaw": "poly7",
  "headVelocity": 0.5,
  "headAcceleration": -0.001,
  "points": [
    {"master": 90.0, "slave": 60.0, "law": "cycloid", "velocity": 0.75},
    {"master": 180.0, "slave": 120.0, "acceleration": 0.0},
    {"master": 270.0, "slave": 150.0, "law": "poly5", "velocity": -1e-05, "acceleration": 0.0025}
  ]
}
)";

TEST(ProfileFileBoundaries, ReadAsWrittenAndWriteBackByteForByte) {
  const CamProfile p = MustParse(kMoving);
  using orvane::KnotBoundary;
  // Row 0 takes its values from "headVelocity" and "headAcceleration"; row i + 1 takes them from
  // points[i], just as with the laws.
  EXPECT_EQ(p.points.HeadBoundary(), (KnotBoundary{0.5, -0.001}));
  EXPECT_EQ(p.points.Boundary(1), (KnotBoundary{0.75, std::nullopt}));
  // An acceleration of 0.0 that is written down is a set value and differs from an absent one. It
  // must survive the round trip, so the writer cannot leave it out as a default.
  EXPECT_EQ(p.points.Boundary(2), (KnotBoundary{std::nullopt, 0.0}));
  EXPECT_EQ(p.points.Boundary(3), (KnotBoundary{-1e-05, 0.0025}));
  EXPECT_EQ(p.points.Law(0), MotionLaw::Poly7);
  EXPECT_EQ(orvane::FormatProfile(p), kMoving);
  // A design without them writes none of the keys: today's bytes.
  CamProfile plain = p;
  // An empty boundary clears both values of a row, the head included, while the laws stay as they
  // were.
  for (std::size_t row = 0; row < plain.points.RowCount(); ++row) plain.points.SetBoundary(row, {});
  const std::string text = orvane::FormatProfile(plain);
  // Leaving off the first letter lets one search cover both "velocity" and "headVelocity", whose
  // capitals differ; the next line does the same for acceleration.
  EXPECT_EQ(text.find("elocity"), std::string::npos);
  EXPECT_EQ(text.find("cceleration"), std::string::npos);
  // The two readers agree on every cut of the text.
  for (std::size_t n = 0; n <= kMoving.size(); n += 7) {
    const std::string cut = kMoving.substr(0, n);
    const orvane::ProfileLoadResult fast = orvane::ParseProfile(cut, "p.orvane");
    const orvane::ProfileLoadResult library = orvane::ParseProfileByJsonLibrary(cut, "p.orvane");
    ASSERT_EQ(fast.ok, library.ok) << cut;
    ASSERT_EQ(fast.error.message, library.error.message) << cut;
  }
}

TEST(ProfileFileBoundaries, OutOfOrderAndRepeatedPointsKeepTheLastValues) {
  const CamProfile p = MustParse(R"({"format": "orvane-profile", "version": 1, "masterRange": 360.0,
    "interpolation": "natural", "points": [
    {"master": 180.0, "slave": 1.0, "velocity": 2.0},
    {"master": 90.0, "slave": 2.0, "velocity": 3.0},
    {"master": 180.0, "slave": 4.0},
    {"master": 90.0, "slave": 5.0, "acceleration": 1.0}]})");
  // A repeated master replaces the whole boundary and does not merge with it. At 90 the later
  // point has an acceleration of 1 and no velocity, so the earlier velocity of 3 is gone; at 180
  // the later point sets neither, which clears the velocity of 2. Rows are sorted by master, so 90
  // is row 1.
  EXPECT_EQ(p.points.Boundary(1), (orvane::KnotBoundary{std::nullopt, 1.0}));
  EXPECT_EQ(p.points.Boundary(2), orvane::KnotBoundary{});
}

TEST(ProfileFileBoundaries, EveryRefusalNamesTheKey) {
  struct Case {
    std::string from, to, message;
  };
  // A row's law covers the stretch from its knot to the next, so a moving knot can clash on either
  // side. With poly345 on points[0] the clash is at the start of its own stretch. With harmonic as
  // the head law it is at the end of the head's stretch, and the message still names
  // points[0].velocity, because that key sets the motion. The head's own values are removed there
  // so that they are not what gets refused.
  const Case cases[] = {
      {"\"headVelocity\": 0.5", "\"headVelocity\": \"fast\"", "p.orvane: headVelocity: must be a finite number"},
      {"\"velocity\": 0.75", "\"velocity\": null", "p.orvane: points[0].velocity: must be a finite number"},
      {"\"acceleration\": 0.0", "\"acceleration\": true", "p.orvane: points[1].acceleration: must be a finite number"},
      // A rest-to-rest law beside a moving knot, named by the key that sets it.
      {"\"law\": \"cycloid\"", "\"law\": \"poly345\"",
       "p.orvane: points[0].velocity: the law Poly 3-4-5 starts and ends at rest; a velocity set at its knot needs "
       "Poly5 (matched), Cycloid, Poly7 (matched) or the interpolation type"},
      {"\"headLaw\": \"poly7\",\n  \"headVelocity\": 0.5,\n  \"headAcceleration\": -0.001,",
       "\"headLaw\": \"harmonic\",",
       "p.orvane: points[0].velocity: the law Harmonic starts and ends at rest; a velocity set at its knot "
       "needs Poly5 (matched), Cycloid, Poly7 (matched) or the interpolation type"},
  };
  for (const Case& c : cases) {
    std::string text = kMoving;
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    SCOPED_TRACE(text);
    const orvane::ProfileLoadResult read = orvane::ParseProfile(text, "p.orvane");
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error.message, c.message);
    EXPECT_EQ(orvane::ParseProfileByJsonLibrary(text, "p.orvane").error.message, c.message);
  }
}

// Cuts the example's last three bytes, a newline, the closing brace and a newline, and continues
// the object with a comma. This relies on kExample standing earlier in the same source file, as
// such strings are initialised in order of definition.
const std::string kWithExports = kExample.substr(0, kExample.size() - 3) + R"(,
  "exports": [
    {"target": "codesys", "file": "knife.st", "entries": 256, "convention": "inclusive", "numberForm": "fixed", "decimals": 6},
    {"target": "galil", "file": "drive/knife.dmc", "entries": 181, "convention": "inclusive", "numberForm": "increments", "scale": 1000.0, "offset": -5.0},
    {"target": "kas", "file": "knife.csv", "tolerance": 0.001, "optimised": true, "convention": "inclusive", "numberForm": "shortest"},
    {"target": "csv", "file": "k.csv", "tolerance": 1e-09, "convention": "periodic", "numberForm": "float32"}
  ]
}
)";

TEST(ProfileFileExports, ReadAsWrittenAndWriteBackByteForByte) {
  // Checks the assumption behind kWithExports: if the example ended differently, the cut would
  // remove the wrong bytes and the failures below would be hard to explain.
  ASSERT_EQ(kExample.substr(kExample.size() - 3), "\n}\n");
  const CamProfile p = MustParse(kWithExports);
  ASSERT_EQ(p.exports.size(), 4u);
  const orvane::DriveExportChoice& codesys = p.exports[0];
  EXPECT_EQ(codesys.target, "codesys");
  EXPECT_EQ(codesys.file, "knife.st");
  EXPECT_EQ(codesys.entries, 256u);
  // An export is sized by either a number of entries or a tolerance, so the one not in the text
  // must stay unset.
  EXPECT_FALSE(codesys.tolerance);
  EXPECT_EQ(codesys.convention, orvane::TableEnds::Inclusive);
  EXPECT_EQ(codesys.number.form, orvane::NumberForm::Fixed);
  EXPECT_EQ(codesys.number.decimals, 6);
  EXPECT_EQ(p.exports[1].number.form, orvane::NumberForm::Increments);
  EXPECT_EQ(p.exports[1].number.scale, 1000.0);
  EXPECT_EQ(p.exports[1].number.offset, -5.0);
  EXPECT_EQ(p.exports[1].file, "drive/knife.dmc");
  EXPECT_EQ(p.exports[2].tolerance, 0.001);
  EXPECT_TRUE(p.exports[2].optimised);
  EXPECT_EQ(p.exports[3].convention, orvane::TableEnds::Periodic);
  EXPECT_EQ(p.exports[3].number.form, orvane::NumberForm::Float32);
  EXPECT_FALSE(p.exports[3].optimised);
  EXPECT_EQ(orvane::FormatProfile(p), kWithExports);
  // Without exports the key is not written: the profile is today's bytes.
  CamProfile none = p;
  none.exports.clear();
  EXPECT_EQ(orvane::FormatProfile(none), kExample);
  // "optimised": false and an offset of 0 are the defaults, left out.
  std::string defaults = kWithExports;
  // The lengths 16 and 19 are those of the searched strings and must change with them.
  defaults.replace(defaults.find(", \"offset\": -5.0"), 16, ", \"offset\": 0");
  defaults.replace(defaults.find("\"tolerance\": 1e-09,"), 19, "\"tolerance\": 1e-09, \"optimised\": false,");
  const CamProfile back = MustParse(defaults);
  EXPECT_EQ(back.exports[1].number.offset, 0.0);
  const std::string rewritten = orvane::FormatProfile(back);
  // Only one export in the text has an offset, now 0, and "false" appears only where it was just
  // added, so searching the whole text is enough to show that both defaults were dropped.
  EXPECT_EQ(rewritten.find("offset"), std::string::npos);
  EXPECT_EQ(rewritten.find("false"), std::string::npos);
  EXPECT_EQ(MustParse(rewritten), back);
  EXPECT_EQ(orvane::FormatProfile(MustParse(rewritten)), rewritten);
}

// Every target and number form, numbers at their edges, names that need
// escapes: write, read, write is the same bytes and the same profile.
TEST(ProfileFileExports, WriteReadWriteIsTheSameBytesForEveryTargetAndForm) {
  CamProfile p = MustParse(kExample);
  const double edges[] = {5e-324, 1e-300, 0.1, 1e22, 1.7976931348623157e308, -2.5e-8};
  // Counts across all the targets and forms and is never reset, so the remainders below give each
  // target a different mix of settings.
  std::size_t i = 0;
  for (const orvane::DriveTarget& target : orvane::DriveTargets()) {
    for (const orvane::NumberForm form : {orvane::NumberForm::Shortest, orvane::NumberForm::Fixed,
                                          orvane::NumberForm::Float32, orvane::NumberForm::Increments}) {
      orvane::DriveExportChoice e;
      e.target = target.id;
      e.file = "d\xC2\xB0/\"" + std::string(target.id) + "\" \\ " + std::to_string(i) + ".txt";
      // Takes out the one backslash put in above, because the reader refuses a backslash in a file
      // name. The quotes and the two-byte character stay, and the quotes still need escaping.
      e.file.erase(e.file.find('\\'), 1);
      if (i % 2 == 0) {
        // The remainder is at most 999998, so the result stays within the accepted 2 to 1000000.
        // For i = 2 it is 2 + 15838 = 15840.
        e.entries = 2 + i * 7919 % 999999;
      } else {
        // A tolerance must be positive and the table ends with a negative number, hence the
        // absolute value. "optimised" is set in this branch alone because the reader refuses it
        // without a tolerance.
        e.tolerance = std::abs(edges[i % 6]);
        e.optimised = i % 4 == 1;
      }
      e.convention = i % 3 == 0 ? orvane::TableEnds::Periodic : orvane::TableEnds::Inclusive;
      e.number.form = form;
      // "decimals" is accepted with the fixed form and no other, from 0 to 17, which is what the
      // remainder by 18 gives.
      if (form == orvane::NumberForm::Fixed) e.number.decimals = static_cast<int>(i % 18);
      if (form == orvane::NumberForm::Increments) {
        // A scale may be negative but not 0, so the table can be used without change. The offset
        // is sometimes 0, to mix in exports where the key is left out.
        e.number.scale = edges[i % 6];
        e.number.offset = i % 5 == 0 ? 0.0 : -edges[(i + 1) % 6];
      }
      p.exports.push_back(e);
      ++i;
    }
  }
  const std::string first = orvane::FormatProfile(p);
  const CamProfile back = MustParse(first);
  EXPECT_EQ(back, p);
  EXPECT_EQ(orvane::FormatProfile(back), first);
  EXPECT_EQ(orvane::ParseProfileByJsonLibrary(first, "p.orvane").value, p);
}

TEST(ProfileFileExports, EveryRefusalNamesTheExportAndItsMember) {
  // Works on the text with exports and changes the first match, so a key found in several exports
  // has to be searched together with its value to reach the intended one.
  const auto with = [](const std::string& from, const std::string& to) {
    std::string text = kWithExports;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const std::string inside =
      "must name a file inside the profile's folder (relative, \"/\" between names, no \"..\")";
  // The message is given without the "p.orvane: " in front, which the check adds. An empty one
  // means that the text must be refused and that both readers must say the same, whatever the
  // wording.
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {with("\"exports\": [", "\"exports\": {\"a\": ["), ""},  // a syntax error: its own message
      {with("  \"exports\": [\n", "  \"exports\": 3, \"x\": [\n"), ""},
      {with("\"target\": \"codesys\"", "\"target\": \"plc\""), "exports[0].target: unknown drive target \"plc\""},
      {with("\"target\": \"codesys\"", "\"target\": 1"), "exports[0].target: must be a string"},
      {with("\"file\": \"knife.st\", ", ""), "exports[0].file: missing"},
      {with("\"file\": \"knife.st\"", "\"file\": \"../knife.st\""), "exports[0].file: " + inside},
      {with("\"file\": \"knife.st\"", "\"file\": \"/tmp/knife.st\""), "exports[0].file: " + inside},
      {with("\"file\": \"knife.st\"", "\"file\": \"a//knife.st\""), "exports[0].file: " + inside},
      {with("\"file\": \"knife.st\"", "\"file\": \"C:knife.st\""), "exports[0].file: " + inside},
      {with("\"file\": \"knife.st\"", "\"file\": \"a\\\\knife.st\""), "exports[0].file: " + inside},
      {with("\"file\": \"knife.st\"", "\"file\": \"\""), "exports[0].file: " + inside},
      {with("\"file\": \"knife.st\"", "\"file\": \"k\\u0000.st\""), "exports[0].file: " + inside},
      {with("\"entries\": 256", "\"entries\": 1"), "exports[0].entries: must be a whole number from 2 to 1000000"},
      {with("\"entries\": 256", "\"entries\": 1000001"),
       "exports[0].entries: must be a whole number from 2 to 1000000"},
      {with("\"entries\": 256", "\"entries\": 256.0"), "exports[0].entries: must be a whole number from 2 to 1000000"},
      {with("\"entries\": 256", "\"tolerance\": 0.1, \"entries\": 256"),
       "exports[0]: needs \"entries\" or \"tolerance\", not both"},
      {with("\"entries\": 256, ", ""), "exports[0]: needs \"entries\" or \"tolerance\", not both"},
      {with("\"tolerance\": 0.001", "\"tolerance\": 0"), "exports[2].tolerance: must be positive"},
      {with("\"optimised\": true", "\"optimised\": 1"), "exports[2].optimised: must be true or false"},
      {with("\"entries\": 256", "\"entries\": 256, \"optimised\": true"),
       "exports[0]: \"optimised\" needs \"tolerance\""},
      {with("\"convention\": \"periodic\"", "\"convention\": \"closed\""),
       "exports[3].convention: must be \"periodic\" or \"inclusive\""},
      {with("\"numberForm\": \"float32\"", "\"numberForm\": \"real\""),
       "exports[3].numberForm: must be \"shortest\", \"fixed\", \"float32\" or \"increments\""},
      {with(", \"decimals\": 6", ""), "exports[0]: \"decimals\" goes with \"fixed\" and only there"},
      {with("\"decimals\": 6", "\"decimals\": 18"), "exports[0].decimals: must be a whole number from 0 to 17"},
      {with("\"numberForm\": \"float32\"", "\"numberForm\": \"float32\", \"decimals\": 2"),
       "exports[3]: \"decimals\" goes with \"fixed\" and only there"},
      {with("\"scale\": 1000.0", "\"scale\": 0"), "exports[1].scale: must be a finite number, not 0"},
      {with("\"scale\": 1000.0, ", ""), "exports[1]: \"scale\" goes with \"increments\" and only there"},
      {with("\"numberForm\": \"shortest\"", "\"numberForm\": \"shortest\", \"offset\": 1"),
       "exports[2]: \"offset\" goes with \"increments\" only"},
      {with("\"numberForm\": \"shortest\"", "\"numberForm\": \"shortest\", \"points\": 1"),
       "exports[2].points: unknown key"},
      {with("{\"target\": \"csv\"", "[\"csv\"], {\"target\": \"csv\""), "exports[3]: must be an object"},
      {with("\"exports\": [", "\"exports\": [1, "), "exports[0]: must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const orvane::ProfileLoadResult fast = orvane::ParseProfile(c.text, "p.orvane");
    const orvane::ProfileLoadResult library = orvane::ParseProfileByJsonLibrary(c.text, "p.orvane");
    EXPECT_FALSE(fast.ok);
    EXPECT_EQ(fast.error.message, library.error.message);
    if (!c.message.empty()) {
      EXPECT_EQ(fast.error.message, "p.orvane: " + c.message);
    }
  }
}

// Each byte of the exports changed: both readers give the same verdict.
TEST(ProfileFileExports, TheFastReaderAndTheJsonLibraryAgree) {
  // Starts at the exports key, since the part before it is the plain example, whose bytes the
  // earlier agreement test already changes one by one.
  const std::size_t from = kWithExports.find("\"exports\"");
  for (std::size_t i = from; i < kWithExports.size(); ++i) {
    // Here the length of 17 is exactly the number of characters spelled out, so no NUL is tried.
    // The t and f are there for the words true and false, which the plain example does not
    // contain.
    for (const char c : std::string_view("\"\\{}[],:0-.eEtf \x01", 17)) {
      std::string changed = kWithExports;
      changed[i] = c;
      const orvane::ProfileLoadResult fast = orvane::ParseProfile(changed, "p.orvane");
      const orvane::ProfileLoadResult library = orvane::ParseProfileByJsonLibrary(changed, "p.orvane");
      ASSERT_EQ(fast.ok, library.ok) << changed;
      ASSERT_EQ(fast.error.message, library.error.message) << changed;
      ASSERT_EQ(fast.value, library.value) << changed;
    }
  }
}

}  // namespace exports
