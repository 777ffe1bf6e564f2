#include "cam/formats/file_formats.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <system_error>

#include "cam/formats/cam_files.h"
#include "cam/formats/number_scan.h"
#include "cam/formats/points_file.h"
#include "cam/formats/profile_file.h"
#include "cam/formats/samples_csv.h"
#include "cam/io/native_path.h"

namespace orvane {
namespace {

DesignLoadResult FromProfile(ProfileLoadResult&& read, FileFormatId format) {
  DesignLoadResult result;
  result.ok = read.ok;
  result.value = std::move(read.value);
  result.error = std::move(read.error);
  result.format = format;
  return result;
}

DesignLoadResult FromPoints(LoadResult&& read, FileFormatId format) {
  DesignLoadResult result;
  result.ok = read.ok;
  result.error = std::move(read.error);
  result.value.points = std::move(read.value.points);
  result.value.masterRange = read.value.masterRange;
  result.format = format;
  result.pointsFile = true;
  return result;
}

DesignLoadResult ReadProfile(const std::filesystem::path& path) {
  return FromProfile(LoadProfileFile(path), FileFormatId::Profile);
}
DesignLoadResult ReadPoints(const std::filesystem::path& path) {
  return FromPoints(LoadPointsFile(path), FileFormatId::Points);
}
// A cam table holds only samples; the design it was made from is its raw
// point file, which Save writes beside it.
DesignLoadResult ReadCamTable(const std::filesystem::path& path) {
  DesignLoadResult result = FromPoints(LoadPointsFile(RawPointFilePath(path)), FileFormatId::CamTable);
  if (!result.ok) {
    result.error.message = MessageName(path) + ": a cam table, read through its points file: " + result.error.message;
  }
  return result;
}

SaveResult WriteProfile(const std::filesystem::path& path, const DesignToSave& design) {
  return SaveProfileFile(path, design.profile, design.input);
}
SaveResult WriteCamTable(const std::filesystem::path& path, const DesignToSave& design) {
  return SaveCamFiles(path, design.camTable, design.profile.points, design.profile.masterRange, design.input);
}
SaveResult WriteSamples(const std::filesystem::path& path, const DesignToSave& design) {
  if (design.result == nullptr) {
    return {.ok = false, .error = {.message = MessageName(path) + ": cannot write the file",
                                   .detail = "the design has not been evaluated"}};
  }
  return SaveSamplesCsv(path, *design.result, design.profile, design.input);
}

void WriteSamplesText(const DesignToSave& design, TextOut& out) {
  WriteSamplesCsv(*design.result, design.profile, out);
}

std::vector<std::filesystem::path> OneFile(const std::filesystem::path& path) { return {path}; }
std::vector<std::filesystem::path> CamTableFiles(const std::filesystem::path& path) {
  return {path, RawPointFilePath(path)};
}

constexpr std::string_view kCamTableSuffixes[] = {"txt"};
constexpr std::string_view kProfileSuffixes[] = {"orvane"};
constexpr std::string_view kPointsSuffixes[] = {"csv"};
constexpr std::string_view kSamplesSuffixes[] = {"csv"};

// In the order the Open dialog lists them.
const FileFormat kFormats[] = {
    {FileFormatId::Profile, "Orvane profile", kProfileSuffixes, &ReadProfile, &WriteProfile, &OneFile},
    {FileFormatId::Points, "Cam points", kPointsSuffixes, &ReadPoints, nullptr, &OneFile},
    {FileFormatId::CamTable, "Cam table", kCamTableSuffixes, &ReadCamTable, &WriteCamTable, &CamTableFiles},
    {FileFormatId::Samples, "CSV files", kSamplesSuffixes, nullptr, &WriteSamples, &OneFile, true,
     "CSV files(*.csv)", "Export Sa&mples as CSV...", "cam_samples.csv", "samples", &WriteSamplesText, true},
};

std::string Patterns(const FileFormat& format) {
  std::string patterns;
  for (std::string_view suffix : format.suffixes) {
    if (!patterns.empty()) patterns += ' ';
    patterns += "*.";
    patterns += suffix;
  }
  return patterns;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

SniffResult Decided(FileFormatId format) { return {.ok = true, .format = format, .error = {}}; }

SniffResult Refused(std::string_view fileName, const char* encoding) {
  SniffResult result;
  result.error.message = std::string(fileName) + ": the file is " + encoding + "; save it as UTF-8";
  return result;
}

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsAsciiText(unsigned char c) { return c >= 0x20 ? c < 0x7F : IsWhite(static_cast<char>(c)); }

// UTF-16 or UTF-32 by its byte-order mark, or by the zero bytes that such a
// text puts around an ASCII character; "" when neither or undecided.
const char* WideEncoding(std::string_view s) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.starts_with(std::string_view("\xFF\xFE\0\0", 4)) || s.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
    return "UTF-32";
  if (s.starts_with("\xFF\xFE") || s.starts_with("\xFE\xFF")) return "UTF-16";
  if (s.size() < 4) return "";
  if (IsAsciiText(at(0)) && at(0) != 0 && at(1) == 0 && at(2) == 0 && at(3) == 0) return "UTF-32";
  if (at(0) == 0 && at(1) == 0 && at(2) == 0 && IsAsciiText(at(3)) && at(3) != 0) return "UTF-32";
  if (IsAsciiText(at(0)) && at(1) == 0 && IsAsciiText(at(2)) && at(2) != 0 && at(3) == 0) return "UTF-16";
  if (at(0) == 0 && IsAsciiText(at(1)) && at(2) == 0 && IsAsciiText(at(3)) && at(3) != 0) return "UTF-16";
  return "";
}

bool IsLoneNumber(std::string_view line) {
  const ScanResult number = ScanNumber(line.data(), line.data() + line.size());
  if (number.status != ScanStatus::Ok && number.status != ScanStatus::Underflow) return false;
  const char* p = number.end;
  while (p != line.data() + line.size() && (*p == ' ' || *p == '\t')) ++p;
  return p == line.data() + line.size();
}

// How much of a line the cam table's test looks at before it calls the file
// a points file.
constexpr std::size_t kLongestSample = 4096;

}  // namespace

std::string FileFormat::DialogFilter() const {
  if (!filter.empty()) return std::string(filter);
  return std::string(description) + " (" + Patterns(*this) + ")";
}

bool FileFormat::HasSuffix(const std::filesystem::path& path) const {
  const std::u8string extension = path.extension().u8string();  // never throws for a name Windows holds
  if (extension.size() < 2) return false;
  const std::string_view given(reinterpret_cast<const char*>(extension.data()) + 1, extension.size() - 1);
  return std::any_of(suffixes.begin(), suffixes.end(),
                     [&](std::string_view suffix) { return EqualsIgnoringAsciiCase(given, suffix); });
}

std::span<const FileFormat> FileFormats() { return kFormats; }

const FileFormat& FormatOf(FileFormatId id) {
  return *std::find_if(std::begin(kFormats), std::end(kFormats), [&](const FileFormat& f) { return f.id == id; });
}

std::vector<const FileFormat*> ExportFormats() {
  std::vector<const FileFormat*> exports;
  for (const FileFormat& format : kFormats) {
    if (format.exportOnly && !format.menuText.empty() && !format.exportName.empty()) exports.push_back(&format);
  }
  return exports;
}

const FileFormat* ExportFormatNamed(std::string_view exportName) {
  for (const FileFormat* format : ExportFormats())
    if (format->exportName == exportName) return format;
  return nullptr;
}

const FileFormat* WritableFormatBySuffix(const std::filesystem::path& path) {
  for (const FileFormat& format : kFormats)
    if (format.Writable() && format.HasSuffix(path)) return &format;
  return nullptr;
}

std::string OpenDialogFilter() {
  std::string all, entries;
  for (const FileFormat& format : kFormats) {
    if (format.read == nullptr) continue;
    if (!all.empty()) all += ' ';
    all += Patterns(format);
    entries += ";;" + format.DialogFilter();
  }
  return "All supported files (" + all + ")" + entries + ";;All files (*)";
}

std::string SaveDialogFilter() {
  std::string filter = FormatOf(kDefaultSaveFormat).DialogFilter();
  for (const FileFormat& format : kFormats)
    if (format.Writable() && format.id != kDefaultSaveFormat) filter += ";;" + format.DialogFilter();
  return filter;
}

std::optional<SniffResult> SniffText(std::string_view start, bool whole, std::string_view fileName) {
  if (const char* encoding = WideEncoding(start); *encoding != '\0') return Refused(fileName, encoding);
  if (!whole && start.size() < 4) return std::nullopt;  // a byte-order mark or the zeros of a wide text
  std::string_view text = start;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t first = 0;
  while (first < text.size() && IsWhite(text[first])) ++first;
  if (first == text.size()) return whole ? std::optional(Decided(FileFormatId::Points)) : std::nullopt;
  const std::string_view rest = text.substr(first);
  if (rest[0] == '{' || rest[0] == '[') return Decided(FileFormatId::Profile);
  if (rest[0] == '/') {
    if (rest.size() == 1 && !whole) return std::nullopt;
    return Decided(rest.starts_with("//") ? FileFormatId::Profile : FileFormatId::Points);
  }
  // A cam table: one number alone on each of its first two lines (it has
  // 1000), so that a points file that starts with a lone number is left to
  // the points reader to refuse.
  std::string_view lines = rest;
  for (int i = 0; i < 2; ++i) {
    const std::size_t lineEnd = lines.find_first_of("\r\n");
    if (lineEnd == std::string_view::npos && !whole && lines.size() <= kLongestSample) return std::nullopt;
    const std::string_view line = lines.substr(0, std::min(lineEnd, lines.size()));
    if (line.size() > kLongestSample || !IsLoneNumber(line)) return Decided(FileFormatId::Points);
    lines.remove_prefix(line.size());
    while (!lines.empty() && IsWhite(lines.front())) lines.remove_prefix(1);
    if (lines.empty()) {
      if (!whole) return std::nullopt;
      break;  // a table of one line
    }
  }
  return Decided(FileFormatId::CamTable);
}

SniffResult SniffDesignFile(const std::filesystem::path& path) {
  const std::string fileName = MessageName(path);
  auto cannotOpen = [&](int error) {
    SniffResult result;
    result.error = CannotOpenFileError(fileName, error);
    return result;
  };
  int error = 0;
  std::FILE* file = platform::OpenRegularForReading(NativePath(path), error);
  if (file == nullptr) return cannotOpen(error);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, &std::fclose);
  std::string start;
  constexpr std::size_t kChunk = std::size_t{1} << 16;
  for (;;) {
    const std::size_t before = start.size();
    start.resize(before + kChunk);
    errno = 0;
    const std::size_t got = std::fread(start.data() + before, 1, kChunk, file);
    start.resize(before + got);
    const bool whole = got < kChunk;
    if (whole && std::ferror(file) != 0) return cannotOpen(errno != 0 ? errno : EIO);
    if (const std::optional<SniffResult> decided = SniffText(start, whole, fileName)) return *decided;
    // Undecided: white space, then at most two short lines. Drop the white
    // space but one byte, so that blanks of any length cost no memory.
    const std::size_t text = std::min(start.find_first_not_of(" \t\r\n\v\f", 3), start.size());
    if (text > kChunk) start.erase(0, text - 1);
  }
}

DesignLoadResult LoadDesign(const std::filesystem::path& path) {
  try {
    SniffResult sniffed = SniffDesignFile(path);
    if (!sniffed.ok) {
      DesignLoadResult result;
      result.error = std::move(sniffed.error);
      return result;
    }
    return FormatOf(sniffed.format).read(path);
  } catch (const std::bad_alloc&) {
    DesignLoadResult result;
    result.error.message = MessageName(path) + ": not enough memory";
    return result;
  }
}

FileStamp StampOf(const std::filesystem::path& path) {
  FileStamp stamp;
  const std::filesystem::path native = NativePath(path);
  std::error_code error;
  if (!std::filesystem::is_regular_file(native, error)) return stamp;
  stamp.exists = true;
  stamp.id = platform::IdentifyFile(native);
  stamp.size = std::filesystem::file_size(native, error);
  stamp.modified = std::filesystem::last_write_time(native, error);
  return stamp;
}

}  // namespace orvane
