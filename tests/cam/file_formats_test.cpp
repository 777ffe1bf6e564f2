// The format table: the dialogs' filters, the one sniff that decides a file's
// format by content (without waiting on what is not a regular file), the
// reader each row gives, and the stamps that tell a file changed on disk.
#include "cam/formats/file_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cam/formats/cam_files.h"
#include "cam/formats/profile_file.h"
#include "cam/formats/samples_csv.h"
#include "cam/profile_result.h"
#include "tests/file_test_support.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace orvane {
namespace {

namespace fs = std::filesystem;
using orvane::testing::ListOf;
using orvane::testing::ReadFile;
using orvane::testing::WriteFile;

fs::path ScratchDir() { return testing::ScratchDir("file_formats"); }

const char kProfile[] =
    "{\n  \"format\": \"orvane-profile\",\n  \"version\": 1,\n  \"masterRange\": 360.0,\n"
    "  \"interpolation\": \"natural\",\n  \"points\": [\n    {\"master\": 90.0, \"slave\": 5.0}\n  ]\n}\n";

TEST(FileFormats, DialogFiltersComeFromTheRows) {
  EXPECT_EQ(OpenDialogFilter(),
            "All supported files (*.orvane *.csv *.txt);;Orvane profile (*.orvane);;Cam points (*.csv);;"
            "Cam table (*.txt);;All files (*)");
  EXPECT_EQ(SaveDialogFilter(), "Cam table (*.txt);;Orvane profile (*.orvane)");
  EXPECT_EQ(FormatOf(FileFormatId::CamTable).outputs("/p/cam.txt"),
            (std::vector<fs::path>{"/p/cam.txt", "/p/cam_raw.csv"}));
  EXPECT_EQ(FormatOf(FileFormatId::Profile).outputs("/p/d.orvane"), (std::vector<fs::path>{"/p/d.orvane"}));
  struct Case {
    const char* path;
    const FileFormat* format;
  } cases[] = {
      {"a/cam.txt", &FormatOf(FileFormatId::CamTable)},  {"d.ORVANE", &FormatOf(FileFormatId::Profile)},
      {"design.json", nullptr},                          {"points.csv", nullptr},  // not written by Save
      {"noext", nullptr},                                {"x.orvane.bak", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(WritableFormatBySuffix(c.path), c.format);
  }
}

// The samples CSV is an export: a row with its writer, never read, never
// offered by Save nor chosen there by its suffix.
TEST(FileFormats, TheSamplesRowIsAnExportThatSaveNeverWrites) {
  const FileFormat& samples = FormatOf(FileFormatId::Samples);
  EXPECT_EQ(samples.DialogFilter(), "CSV files(*.csv)");
  EXPECT_EQ(samples.suffixes.front(), "csv");
  EXPECT_EQ(samples.read, nullptr);
  EXPECT_NE(samples.write, nullptr);
  EXPECT_FALSE(samples.Writable());
  EXPECT_EQ(samples.outputs("/p/s.csv"), (std::vector<fs::path>{"/p/s.csv"}));
  EXPECT_EQ(WritableFormatBySuffix("samples.csv"), nullptr);
  EXPECT_EQ(SaveDialogFilter().find("CSV files"), std::string::npos);
  EXPECT_EQ(OpenDialogFilter().find("CSV files"), std::string::npos);
}

// The export rows, as the window's export menu and orvane-table's --write
// take them: every exportOnly row with its menu entry, its suggested name
// (with its own suffix) and its text writer, found by its export name.
TEST(FileFormats, ExportRowsCarryWhatTheMenuAndWriteNeed) {
  const std::vector<const FileFormat*> exports = ExportFormats();
  ASSERT_EQ(exports, (std::vector<const FileFormat*>{&FormatOf(FileFormatId::Samples)}));
  for (const FileFormat& format : FileFormats()) {
    SCOPED_TRACE(std::string(format.description));
    const bool listed = std::find(exports.begin(), exports.end(), &format) != exports.end();
    EXPECT_EQ(listed, format.exportOnly);
    if (!listed) continue;
    EXPECT_NE(format.menuText.find('&'), std::string_view::npos);  // a mnemonic
    EXPECT_TRUE(format.HasSuffix(fs::path(std::string(format.suggestedName))));
    EXPECT_NE(format.write, nullptr);
    EXPECT_NE(format.writeText, nullptr);
    EXPECT_EQ(ExportFormatNamed(format.exportName), &format);
  }
  EXPECT_EQ(FormatOf(FileFormatId::Samples).menuText, "Export Sa&mples as CSV...");
  EXPECT_EQ(FormatOf(FileFormatId::Samples).suggestedName, "cam_samples.csv");
  EXPECT_EQ(ExportFormatNamed("samples"), &FormatOf(FileFormatId::Samples));
  EXPECT_EQ(ExportFormatNamed("Samples"), nullptr);
  EXPECT_EQ(ExportFormatNamed(""), nullptr);
  EXPECT_EQ(ExportFormatNamed("profile"), nullptr);  // Save's rows are no exports
}

TEST(FileFormats, TheSamplesRowWritesTheSamplesCsvWholeOrRefusesIt) {
  const fs::path dir = ScratchDir();
  CamProfile profile;
  profile.points = ListOf({{90, 50}, {200, 10}});
  profile.masterRange = 360;
  profile.interpolation = InterpolationType::SplineNatural;
  profile.machine = MachineSpeed{60.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
  ProfileEvaluator evaluator;
  const ProfileResult& result = evaluator.Evaluate(profile);
  StringOut expected;
  WriteSamplesCsv(result, profile, expected);
  const FileFormat& samples = FormatOf(FileFormatId::Samples);
  const DesignToSave design{profile, result.Table().camTable, {}, &result};
  const SaveResult saved = samples.write(dir / "s.csv", design);
  ASSERT_TRUE(saved.ok) << saved.error.message;
  EXPECT_EQ(ReadFile(dir / "s.csv"), expected.text());
  EXPECT_TRUE(expected.text().starts_with("master (deg),position (mm),velocity (mm/s),"));
  // The text writer, for a set of files, writes the same bytes.
  StringOut text;
  samples.writeText(design, text);
  EXPECT_EQ(text.text(), expected.text());

  // Without the evaluation, or onto the file the design came from: refused,
  // and the file there stays as it was.
  const SaveResult unevaluated = samples.write(dir / "s.csv", {profile, result.Table().camTable, {}});
  EXPECT_FALSE(unevaluated.ok);
  EXPECT_NE(unevaluated.error.message.find("s.csv"), std::string::npos) << unevaluated.error.message;
  const SaveResult ontoInput = samples.write(dir / "s.csv", {profile, result.Table().camTable, dir / "s.csv", &result});
  EXPECT_FALSE(ontoInput.ok);
  EXPECT_EQ(ReadFile(dir / "s.csv"), expected.text());
  // A folder that is not there: nothing written, the reason named.
  const SaveResult missing = samples.write(dir / "none" / "s.csv", design);
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(fs::exists(dir / "none"));
}

TEST(FileFormats, SniffDecidesByContentOnly) {
  struct Case {
    std::string text;
    std::optional<FileFormatId> format;  // none: refused
    const char* message;
  };
  const Case cases[] = {
      {"{", FileFormatId::Profile, ""},
      {" \r\n\t{}", FileFormatId::Profile, ""},
      {"\xEF\xBB\xBF  {", FileFormatId::Profile, ""},
      {"\v{", FileFormatId::Profile, ""},
      {"[1, 2]", FileFormatId::Profile, ""},
      {"// a comment\n{", FileFormatId::Profile, ""},
      {"/x", FileFormatId::Points, ""},
      {"0, 0\n1, 2\n", FileFormatId::Points, ""},
      {"Master;Slave\n1;2\n", FileFormatId::Points, ""},
      {"", FileFormatId::Points, ""},
      {"0.000000\r\n0.001000\r\n", FileFormatId::CamTable, ""},
      {"  -1.5 \n", FileFormatId::CamTable, ""},
      {"5", FileFormatId::CamTable, ""},
      {"5\n1, 2\n", FileFormatId::Points, ""},  // a lone number, then records: a bad points file
      {"\xFF\xFE{\0\"\0", std::nullopt, "f: the file is UTF-16; save it as UTF-8"},
      {std::string("\xFE\xFF\0{", 4), std::nullopt, "f: the file is UTF-16; save it as UTF-8"},
      {std::string("{\0\n\0", 4), std::nullopt, "f: the file is UTF-16; save it as UTF-8"},
      {std::string("\0" "0\0,", 4), std::nullopt, "f: the file is UTF-16; save it as UTF-8"},
      {std::string("\xFF\xFE\0\0{\0\0\0", 8), std::nullopt, "f: the file is UTF-32; save it as UTF-8"},
      {std::string("\0\0\xFE\xFF", 4), std::nullopt, "f: the file is UTF-32; save it as UTF-8"},
      {std::string("{\0\0\0", 4), std::nullopt, "f: the file is UTF-32; save it as UTF-8"},
      {std::string("\0\0\0\0", 4), FileFormatId::Points, ""},  // no text at all: the points reader says why
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    const std::optional<SniffResult> sniffed = SniffText(c.text, true, "f");
    ASSERT_TRUE(sniffed.has_value());
    EXPECT_EQ(sniffed->ok, c.format.has_value());
    if (c.format) {
      EXPECT_EQ(sniffed->format, *c.format);
    } else {
      EXPECT_EQ(sniffed->error.message, c.message);
    }
  }
  // A start that cannot decide yet asks for more.
  for (const char* start : {"", "\xEF\xBB", "   ", "/", "12.5", "1.0\r\n", "1.0\r\n2.0"}) {
    SCOPED_TRACE(start);
    EXPECT_FALSE(SniffText(start, false, "f").has_value());
  }
}

// The window once sniffed only 4096 bytes and took such a profile for points.
TEST(FileFormats, AProfileAfterManyBlanksLoadsAsOrvaneTableReadsIt) {
  const fs::path dir = ScratchDir();
  for (std::size_t blanks : {std::size_t{4095}, std::size_t{4096}, std::size_t{70'000}, std::size_t{200'001}}) {
    SCOPED_TRACE(blanks);
    WriteFile(dir / "p.orvane", std::string(blanks, ' ') + kProfile);
    const DesignLoadResult loaded = LoadDesign(dir / "p.orvane");
    ASSERT_TRUE(loaded.ok) << loaded.error.message;
    EXPECT_EQ(loaded.format, FileFormatId::Profile);
    EXPECT_FALSE(loaded.pointsFile);
    const ProfileLoadResult direct = LoadDesignFile(dir / "p.orvane");
    ASSERT_TRUE(direct.ok);
    EXPECT_EQ(loaded.value.points, direct.value.points);
    EXPECT_EQ(loaded.value.masterRange, 360.0);
  }
}

TEST(FileFormats, ProfileLookingAndWideFilesGetTheirOwnMessages) {
  const fs::path dir = ScratchDir();
  WriteFile(dir / "wide.orvane", std::string("\xFF\xFE{\0\n\0", 6));
  const DesignLoadResult wide = LoadDesign(dir / "wide.orvane");
  ASSERT_FALSE(wide.ok);
  EXPECT_EQ(wide.error.message, (dir / "wide.orvane").string() + ": the file is UTF-16; save it as UTF-8");
  for (const char* text : {"// comment\n{}", "[1]", "\v{}"}) {
    SCOPED_TRACE(text);
    WriteFile(dir / "p.json", text);
    const DesignLoadResult loaded = LoadDesign(dir / "p.json");
    ASSERT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error.message, LoadProfileFile(dir / "p.json").error.message);
    EXPECT_EQ(loaded.error.message.find("master, slave"), std::string::npos);
  }
}

TEST(FileFormats, EachRowReadsWhatItsWriterWrote) {
  const fs::path dir = ScratchDir();
  CamProfile profile;
  profile.points = ListOf({{0.5, 1}, {2, -3}});
  profile.masterRange = 4;
  std::array<double, kCamTableSize> table{};
  table[1] = 0.25;
  const DesignToSave design{profile, table, {}};
  ASSERT_TRUE(FormatOf(FileFormatId::CamTable).write(dir / "cam.txt", design).ok);
  const DesignLoadResult camTable = LoadDesign(dir / "cam.txt");
  ASSERT_TRUE(camTable.ok) << camTable.error.message;
  EXPECT_EQ(camTable.format, FileFormatId::CamTable);
  EXPECT_TRUE(camTable.pointsFile);
  EXPECT_EQ(camTable.value.points, profile.points);
  EXPECT_EQ(camTable.value.masterRange, 4.0);

  const DesignLoadResult raw = LoadDesign(dir / "cam_raw.csv");
  ASSERT_TRUE(raw.ok);
  EXPECT_EQ(raw.format, FileFormatId::Points);
  EXPECT_EQ(raw.value.points, profile.points);

  ASSERT_TRUE(FormatOf(FileFormatId::Profile).write(dir / "design.json", design).ok);
  const DesignLoadResult json = LoadDesign(dir / "design.json");
  ASSERT_TRUE(json.ok) << json.error.message;
  EXPECT_EQ(json.format, FileFormatId::Profile);  // by content, whatever the suffix

  fs::remove(dir / "cam_raw.csv");
  const DesignLoadResult lost = LoadDesign(dir / "cam.txt");
  ASSERT_FALSE(lost.ok);
  EXPECT_NE(lost.error.message.find("cam.txt"), std::string::npos) << lost.error.message;
  EXPECT_NE(lost.error.detail.find("cam_raw.csv"), std::string::npos) << lost.error.detail;
}

#ifndef _WIN32
// Open of a FIFO once blocked the window for good: the sniff opened it first.
TEST(FileFormats, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  const fs::path dir = ScratchDir();
  ASSERT_EQ(::mkfifo((dir / "fifo.csv").c_str(), 0644), 0);
  for (const fs::path& path : {dir / "fifo.csv", dir, fs::path("/dev/null")}) {
    SCOPED_TRACE(path);
    const DesignLoadResult loaded = LoadDesign(path);
    ASSERT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error.message, "Cannot oepn the file");
    EXPECT_EQ(loaded.error.detail.rfind(path.string() + ": ", 0), 0u) << loaded.error.detail;
  }
}
#endif

TEST(FileFormats, AStampChangesWhenTheFileIsReplacedOrWritten) {
  const fs::path dir = ScratchDir();
  const fs::path path = dir / "d.orvane";
  EXPECT_FALSE(StampOf(path).exists);
  WriteFile(path, "one");
  const FileStamp first = StampOf(path);
  EXPECT_TRUE(first.exists);
  EXPECT_EQ(StampOf(path), first);
  WriteFile(dir / "other", "one");
  fs::rename(dir / "other", path);  // same size and content, another file
  EXPECT_NE(StampOf(path), first);
  const FileStamp second = StampOf(path);
  fs::last_write_time(path, second.modified + std::chrono::seconds(1));
  EXPECT_NE(StampOf(path), second);
  fs::remove(path);
  EXPECT_NE(StampOf(path), second);
}

}  // namespace
}  // namespace orvane
