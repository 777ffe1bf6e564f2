#include "cam/cam_files.h"

#include "cam/native_path.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orvane {
namespace {

// "%f" as printf gives it in the C locale: to_chars is specified to match.
void AppendFixed(std::string& out, double value) {
  char buffer[400];  // the longest double in fixed notation is 317 characters
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::fixed, 6);
  out.append(buffer, result.ptr);
}

// ---------------------------------------------------------------- reading

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// What C's "%lf" would read as a decimal number at p: the end of it, or null.
const char* ScanNumber(const char* p, const char* end) {
  if (p != end && (*p == '+' || *p == '-')) ++p;
  const char* const digitsStart = p;
  while (p != end && IsDigit(*p)) ++p;
  bool anyDigit = p != digitsStart;
  if (p != end && *p == '.') {
    const char* const fractionStart = ++p;
    while (p != end && IsDigit(*p)) ++p;
    anyDigit = anyDigit || p != fractionStart;
  }
  if (!anyDigit) return nullptr;
  if (p != end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != end && (*q == '+' || *q == '-')) ++q;
    if (q != end && IsDigit(*q)) {
      while (q != end && IsDigit(*q)) ++q;
      p = q;
    }
  }
  return p;
}

// Whether a well-formed number that from_chars found out of range is tiny
// (true) or huge (false): the decimal exponent of its first non-zero digit.
bool IsUnderflow(const char* p, const char* end) {
  if (*p == '+' || *p == '-') ++p;
  std::int64_t magnitude = 0;
  bool seenNonZero = false;
  bool afterPoint = false;
  for (; p != end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      afterPoint = true;
    } else if (!seenNonZero) {
      if (afterPoint) --magnitude;
      if (*p != '0') seenNonZero = true;
    } else if (!afterPoint) {
      ++magnitude;
    }
  }
  std::int64_t exponent = 0;
  if (p != end) {
    ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    for (; p != end; ++p) exponent = std::min<std::int64_t>(exponent * 10 + (*p - '0'), 1'000'000'000);
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent < 0;
}

enum class NumberStatus { kOk, kNotANumber, kNotFinite };

// Converts [p, numberEnd), which ScanNumber accepted.
NumberStatus ConvertNumber(const char* p, const char* numberEnd, double& value) {
  const char* first = *p == '+' ? p + 1 : p;  // from_chars takes no '+'
  const auto result = std::from_chars(first, numberEnd, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    if (!IsUnderflow(p, numberEnd)) return NumberStatus::kNotFinite;
    value = *p == '-' ? -0.0 : 0.0;
    return NumberStatus::kOk;
  }
  if (result.ec != std::errc() || result.ptr != numberEnd) return NumberStatus::kNotANumber;
  return NumberStatus::kOk;
}

bool StartsWithNoCase(const char* p, const char* end, std::string_view word) {
  if (static_cast<std::size_t>(end - p) < word.size()) return false;
  for (char w : word) {
    if ((*p++ | 0x20) != w) return false;
  }
  return true;
}

// inf, infinity or nan (with a sign) where a number should start.
bool LooksNonFinite(const char* p, const char* end) {
  if (p != end && (*p == '+' || *p == '-')) ++p;
  return StartsWithNoCase(p, end, "inf") || StartsWithNoCase(p, end, "nan");
}

// Reads one number at p; advances p past it on success.
NumberStatus ReadNumber(const char*& p, const char* end, double& value) {
  const char* numberEnd = ScanNumber(p, end);
  if (numberEnd == nullptr) {
    return LooksNonFinite(p, end) ? NumberStatus::kNotFinite : NumberStatus::kNotANumber;
  }
  const NumberStatus status = ConvertNumber(p, numberEnd, value);
  if (status == NumberStatus::kOk) p = numberEnd;
  return status;
}

// The record's text up to the end of its line, short and printable.
std::string Excerpt(const char* p, const char* end) {
  constexpr std::size_t kMaxBytes = 40;
  std::string out;
  std::size_t taken = 0;
  for (; p != end && *p != '\n' && *p != '\r'; ++p, ++taken) {
    if (taken == kMaxBytes) {
      out += "...";
      break;
    }
    const auto byte = static_cast<unsigned char>(*p);
    if (byte == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte > 0x7E) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

LoadResult LineError(std::string_view fileName, std::size_t line, std::string_view what,
                     const char* recordStart, const char* end) {
  LoadResult result;
  result.error.line = line;
  result.error.message = std::string(fileName) + ":" + std::to_string(line) + ": " +
                         std::string(what) + " \"" + Excerpt(recordStart, end) + "\"";
  return result;
}

// ---------------------------------------------------------------- writing

std::string SystemReason(int error) { return std::generic_category().message(error); }

// Messages are UTF-8 on every platform; path::string() would use the ANSI
// code page on Windows and fail on names it cannot spell.
std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

SaveResult SaveError(const std::filesystem::path& file, std::string_view what,
                     std::string detail) {
  SaveResult result;
  result.error.message = Utf8(file) + ": " + std::string(what);
  result.error.detail = std::move(detail);
  return result;
}

// fopen for any path: Windows spells paths in UTF-16, which only _wfopen takes.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
  wchar_t wideMode[8] = {};
  for (std::size_t i = 0; mode[i] != '\0' && i + 1 < std::size(wideMode); ++i) {
    wideMode[i] = static_cast<wchar_t>(mode[i]);
  }
  return _wfopen(path.c_str(), wideMode);
#else
  return std::fopen(path.c_str(), mode);
#endif
}

#ifdef _WIN32
// The system's text for a Windows error code, in UTF-8.
std::string WindowsReason(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason;
  if (length != 0) {
    const int wideLength = static_cast<int>(length);
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, wideLength, nullptr, 0, nullptr, nullptr);
    reason.resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, text, wideLength, reason.data(), size, nullptr, nullptr);
  }
  LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ')) {
    reason.pop_back();
  }
  return reason.empty() ? "error " + std::to_string(error) : reason;
}
#endif

// Puts `from` in the place of `to` in one step; the system's reason on failure,
// else an empty string. On Windows the C library's rename refuses an existing
// target and std::filesystem's may fall back to a copy: MoveFileExW without
// MOVEFILE_COPY_ALLOWED only ever renames, and MOVEFILE_WRITE_THROUGH returns
// once the move is on the disk.
std::string MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef _WIN32
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return {};
  }
  return WindowsReason(GetLastError());
#else
  std::error_code error;
  std::filesystem::rename(from, to, error);
  return error ? error.message() : std::string();
#endif
}

void RemoveQuietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// A fresh, exclusively created file beside `target`; its path, or the errno.
std::pair<std::filesystem::path, int> CreateTemporaryBeside(const std::filesystem::path& target,
                                                            std::FILE*& file) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  const std::filesystem::path folder = target.parent_path();
  int error = 0;
  for (int attempt = 0; attempt < 32; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, ".orvane-%016llx.tmp",
                  static_cast<unsigned long long>(random()));
    std::filesystem::path candidate = folder / name;
    errno = 0;
    file = OpenFile(candidate, "wbx");
    if (file != nullptr) return {std::move(candidate), 0};
    error = errno != 0 ? errno : EIO;
    if (error != EEXIST) break;
  }
  return {{}, error};
}

// One file Save replaces.
struct SaveTarget {
  std::filesystem::path named;      // as the caller gave it; messages name it
  std::filesystem::path written;    // where the bytes go: a symbolic link's target
  std::filesystem::path temporary;  // empty while none exists
};

SaveTarget ResolveTarget(const std::filesystem::path& named) {
  SaveTarget target{named, NativePath(named), {}};
  std::error_code error;
  if (std::filesystem::is_symlink(target.written, error)) {
    std::filesystem::path resolved = std::filesystem::canonical(target.written, error);
    if (!error) target.written = NativePath(resolved);  // a dangling link is replaced
  }
  return target;
}

// Writes `text` into a new temporary file beside the target, flushed and
// closed, with the permissions of the file it will replace.
SaveResult WriteTemporary(SaveTarget& target, const std::string& text) {
  std::FILE* file = nullptr;
  auto [path, createError] = CreateTemporaryBeside(target.written, file);
  if (file == nullptr) {
    return SaveError(target.named, "cannot create the file", SystemReason(createError));
  }
  target.temporary = std::move(path);

  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                       std::fflush(file) == 0;
  int error = written ? 0 : (errno != 0 ? errno : EIO);
  errno = 0;
  if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  if (error != 0) return SaveError(target.named, "cannot write the file", SystemReason(error));

#ifndef _WIN32
  // Windows has no mode to keep: its one such bit, read-only, refuses the
  // save, and a read-only temporary could not even be removed.
  std::error_code ignored;
  const auto existing = std::filesystem::status(target.written, ignored);
  if (std::filesystem::is_regular_file(existing)) {
    std::filesystem::permissions(target.temporary, existing.permissions(), ignored);
  }
#endif
  return {.ok = true, .error = {}};
}

}  // namespace

// ---------------------------------------------------------------- public

std::string FormatFixed6(double value) {
  std::string text;
  AppendFixed(text, value);
  return text;
}

std::optional<double> ParseNumber(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  double value = 0.0;
  if (ReadNumber(p, end, value) != NumberStatus::kOk || p != end) return std::nullopt;
  return value;
}

LoadResult ParsePoints(std::string_view text, std::string_view fileName) {
  const char* p = text.data();
  const char* const end = p + text.size();
  if (text.starts_with("\xEF\xBB\xBF")) p += 3;

  std::vector<CamPointNode> records;
  records.reserve(text.size() / 16);
  std::size_t line = 1;
  for (;;) {
    for (; p != end && IsSpace(*p); ++p) {
      if (*p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n'))) ++line;
    }
    if (p == end) break;

    const char* const recordStart = p;
    CamPointNode record;
    NumberStatus status = ReadNumber(p, end, record.master);
    if (status == NumberStatus::kOk) {
      while (p != end && IsBlank(*p)) ++p;
      if (p != end && *p == ',') {
        ++p;
        while (p != end && IsBlank(*p)) ++p;
        status = ReadNumber(p, end, record.slave);
        if (status == NumberStatus::kOk && p != end && !IsSpace(*p)) {
          status = NumberStatus::kNotANumber;
        }
      } else {
        status = NumberStatus::kNotANumber;
      }
    }
    if (status == NumberStatus::kNotFinite) {
      return LineError(fileName, line, "not a finite number in", recordStart, end);
    }
    if (status != NumberStatus::kOk) {
      return LineError(fileName, line, "expected \"master, slave\" but found", recordStart, end);
    }
    records.push_back(record);
  }

  if (records.empty()) {
    LoadResult result;
    result.error.message = std::string(fileName) + ": no \"master, slave\" record found";
    return result;
  }

  LoadResult result;
  result.ok = true;
  LoadedPoints& loaded = result.value;
  std::span<const CamPointNode> body = records;
  if (records.back().slave == 0.0) {
    loaded.masterRange = records.back().master;
    body = body.first(body.size() - 1);
  } else {
    for (const CamPointNode& r : records) loaded.masterRange = std::max(loaded.masterRange, r.master);
  }
  // Drop the head's line (and any other (0, 0)) in place, keeping file order.
  std::size_t kept = 0;
  for (const CamPointNode& r : body) {
    if (r.master == 0.0 && r.slave == 0.0) continue;
    records[kept++] = r;
  }
  loaded.points.InsertPoints(std::span<const CamPointNode>(records.data(), kept));
  loaded.selectedRow = static_cast<double>(loaded.points.RowCount());
  return result;
}

LoadResult LoadPointsFile(const std::filesystem::path& path) {
  const std::string fileName = Utf8(path);
  auto cannotOpen = [&](int error) {
    LoadResult result;
    result.error.message = "Cannot oepn the file";
    result.error.detail = fileName + ": " + SystemReason(error);
    return result;
  };

  const std::filesystem::path native = NativePath(path);
  errno = 0;
  std::FILE* file = OpenFile(native, "rb");
  if (file == nullptr) return cannotOpen(errno != 0 ? errno : EIO);

  std::string text;
  std::error_code sizeError;
  const auto size = std::filesystem::file_size(native, sizeError);
  if (!sizeError) text.reserve(static_cast<std::size_t>(size));
  char chunk[1 << 16];
  std::size_t got = 0;
  errno = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  const bool failed = std::ferror(file) != 0;
  const int error = errno != 0 ? errno : EIO;
  std::fclose(file);
  if (failed) return cannotOpen(error);

  return ParsePoints(text, fileName);
}

std::filesystem::path RawPointFilePath(const std::filesystem::path& camTablePath) {
  using String = std::filesystem::path::string_type;
  const String pattern = std::filesystem::path(".txt").native();
  const String name = camTablePath.filename().native();
  String stripped;
  stripped.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    if (name.compare(i, pattern.size(), pattern) == 0) {
      i += pattern.size();
    } else {
      stripped += name[i++];
    }
  }
  stripped += std::filesystem::path("_raw.csv").native();
  std::filesystem::path raw = camTablePath;
  raw.replace_filename(stripped);
  return raw;
}

std::string FormatCamTable(const std::array<double, kCamTableSize>& camTable) {
  std::string out;
  out.reserve(camTable.size() * 16);
  for (double value : camTable) {
    AppendFixed(out, value);
    out += "\r\n";
  }
  return out;
}

std::string FormatRawPoints(const CamPointList& points, double masterRange) {
  std::string out;
  out.reserve((points.RowCount() + 1) * 32);
  for (std::size_t row = 0; row < points.RowCount(); ++row) {
    const CamPointNode node = points.Row(row);
    AppendFixed(out, node.master);
    out += ", ";
    AppendFixed(out, node.slave);
    out += "\r\n";
  }
  AppendFixed(out, masterRange);
  out += ", 0\r\n";
  return out;
}

SaveResult SaveCamFiles(const std::filesystem::path& camTablePath,
                        const std::array<double, kCamTableSize>& camTable,
                        const CamPointList& points, double masterRange) {
  SaveTarget cam = ResolveTarget(camTablePath);
  SaveTarget raw = ResolveTarget(RawPointFilePath(camTablePath));
  auto fail = [&](SaveResult error) {
    for (const SaveTarget* t : {&cam, &raw}) {
      if (!t->temporary.empty()) RemoveQuietly(t->temporary);
    }
    return error;
  };

  if (SaveResult r = WriteTemporary(cam, FormatCamTable(camTable)); !r.ok) return fail(std::move(r));
  if (SaveResult r = WriteTemporary(raw, FormatRawPoints(points, masterRange)); !r.ok) {
    return fail(std::move(r));
  }
  // A folder in a target's place would refuse only the second rename: check first.
  for (const SaveTarget* t : {&cam, &raw}) {
    std::error_code ignored;
    if (std::filesystem::is_directory(t->written, ignored)) {
      return fail(SaveError(t->named, "cannot write the file", SystemReason(EISDIR)));
    }
#ifdef _WIN32
    // So would a read-only file on Windows, which refuses to be replaced.
    const DWORD attributes = GetFileAttributesW(t->written.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return fail(SaveError(t->named, "cannot write the file", WindowsReason(ERROR_ACCESS_DENIED)));
    }
#endif
  }

  if (std::string reason = MoveIntoPlace(cam.temporary, cam.written); !reason.empty()) {
    return fail(SaveError(cam.named, "cannot write the file", std::move(reason)));
  }
  cam.temporary.clear();
  if (std::string reason = MoveIntoPlace(raw.temporary, raw.written); !reason.empty()) {
    return fail(SaveError(raw.named, "cannot write the file (the cam table file was saved)",
                          std::move(reason)));
  }
  return {.ok = true, .error = {}};
}

}  // namespace orvane
