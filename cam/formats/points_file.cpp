#include "cam/formats/points_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <system_error>
#include <utility>

#include "cam/io/file_set_save.h"
#include "cam/io/native_path.h"
#include "cam/formats/number_scan.h"
#include "cam/io/platform_files.h"

namespace orvane {
namespace {

constexpr std::size_t kMaxRecord = 4096;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The text being read: [p, end) of a buffer; `eof` once nothing follows `end`.
// A file source keeps at least kMaxRecord bytes ahead of p until its end, so
// a record (which never spans lines and is at most kMaxRecord long) and its
// excerpt are always whole in the buffer.
struct Window {
  const char* p = nullptr;
  const char* end = nullptr;
  bool eof = true;
};

// The whole text in memory.
struct TextSource {
  Window window;
  explicit TextSource(std::string_view text) : window{text.data(), text.data() + text.size(), true} {}
  bool Refill() { return true; }
  int error = 0;
};

// A file read through a fixed buffer.
class FileSource {
 public:
  explicit FileSource(std::FILE* file) : file_(file) {
    window.p = window.end = buffer_.get();
    window.eof = false;
  }
  // Keeps [p, end), moves it to the front and appends what the file gives.
  // False on a read error (in `error`).
  bool Refill() {
    char* const start = buffer_.get();
    const std::size_t kept = static_cast<std::size_t>(window.end - window.p);
    std::memmove(start, window.p, kept);
    std::size_t filled = kept;
    while (filled < kCapacity && !window.eof) {
      errno = 0;
      const std::size_t got = std::fread(start + filled, 1, kCapacity - filled, file_);
      filled += got;
      if (got == 0) {
        if (std::ferror(file_) != 0) {
          error = errno != 0 ? errno : EIO;
          return false;
        }
        window.eof = true;
      }
    }
    window.p = start;
    window.end = start + filled;
    return true;
  }
  Window window;
  int error = 0;

 private:
  static constexpr std::size_t kCapacity = 1 << 16;
  std::FILE* file_;
  std::unique_ptr<char[]> buffer_{new char[kCapacity]};
};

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

enum class RecordStatus { Ok, Malformed, NotFinite, TooLong };

// How the records of a file are written.
struct Dialect {
  char separator;     // between the two numbers
  bool decimalComma;  // numbers take "," as their decimal point, and no "."
  bool blankTabs;     // a tab is a blank around the separator
  bool onePerLine;    // after a record only blanks until the line end
  const char* form;   // as messages show it
};
// Today's points file, as Save writes it.
constexpr Dialect kPointsDialect{',', false, true, false, "master, slave"};
// A spreadsheet in a locale whose decimal point is a comma.
constexpr Dialect kSemicolonDialect{';', true, true, true, "master;slave"};
constexpr Dialect kTabDialect{'\t', true, false, true, "master\\tslave"};

// Reads records in one dialect. A record is read within a window of
// kMaxRecord + kMargin bytes from its start wherever it sits, so that its
// length decides alone whether it is taken; the margin lets a number cut near
// the limit still be recognised as running past it.
class RecordReader {
 public:
  static constexpr std::size_t kMargin = 64;
  explicit RecordReader(const Dialect& dialect) : dialect_(dialect) {}
  const Dialect& dialect() const { return dialect_; }

  // Reads the record at w.p; on success moves w.p past it.
  RecordStatus Read(Window& w, CamPointNode& record) {
    const char* const start = w.p;
    const bool cut = static_cast<std::size_t>(w.end - start) > kMaxRecord + kMargin;
    const char* const end = cut ? start + kMaxRecord + kMargin : w.end;
    const char* p = start;
    RecordStatus status = Parse(p, end, cut || !w.eof, record);
    // Wherever the reading stopped is part of the record's text.
    if (static_cast<std::size_t>(p - start) >= kMaxRecord + (status == RecordStatus::Ok ? 1 : 0)) {
      return RecordStatus::TooLong;
    }
    if (status == RecordStatus::Ok) w.p = p;
    return status;
  }

 private:
  bool IsRecordBlank(char c) const { return c == ' ' || (c == '\t' && dialect_.blankTabs); }

  // `more`: text follows `end`. Leaves p where the record ends or where it
  // went wrong.
  RecordStatus Parse(const char*& p, const char* end, bool more, CamPointNode& record) {
    RecordStatus status = Number(p, end, record.master, true);
    if (status != RecordStatus::Ok) return status;
    while (p != end && IsRecordBlank(*p)) ++p;
    if (p == end || *p != dialect_.separator) return RecordStatus::Malformed;
    ++p;
    while (p != end && IsRecordBlank(*p)) ++p;
    status = Number(p, end, record.slave, false);
    if (status != RecordStatus::Ok) return status;
    const char* q = p;
    if (dialect_.onePerLine) {
      while (q != end && IsBlank(*q)) ++q;
      if (q != end && *q != '\n' && *q != '\r') return p = q, RecordStatus::Malformed;
    }
    // A record ends in white space or the end of the file.
    if (q == end ? more : !IsSpace(*q)) return p = q, RecordStatus::Malformed;
    return RecordStatus::Ok;
  }

  // Whether a number may end at p: the separator after the first one, white
  // space after the second, blanks and the end of the text after either.
  bool MayEndAt(const char* p, const char* end, bool first) const {
    return p == end || IsSpace(*p) || (first && *p == dialect_.separator);
  }

  // One number of a record; underflow reads as a signed 0. A word such as
  // "inf" counts as a number that is not finite only where a number may end
  // after it ("infx" is no number at all).
  RecordStatus Number(const char*& p, const char* end, double& value, bool first) {
    ScanResult r;
    if (dialect_.decimalComma) {
      const char* tokenEnd = p;
      while (tokenEnd != end && !MayEndAt(tokenEnd, end, first) && *tokenEnd != '.') ++tokenEnd;
      if (tokenEnd != end && *tokenEnd == '.') {  // "1.234": a thousands separator?
        p = tokenEnd;
        return RecordStatus::Malformed;
      }
      scratch_.assign(p, tokenEnd);
      std::replace(scratch_.begin(), scratch_.end(), ',', '.');
      r = ScanNumber(scratch_.data(), scratch_.data() + scratch_.size());
      r.end = p + (r.end - scratch_.data());
    } else {
      r = ScanNumber(p, end);
    }
    switch (r.status) {
      case ScanStatus::Ok:
      case ScanStatus::Underflow:
        value = r.value;
        p = r.end;
        return RecordStatus::Ok;
      case ScanStatus::NotFinite:
      case ScanStatus::Overflow:
        if (!MayEndAt(r.end, end, first) && !IsRecordBlank(*r.end)) return RecordStatus::Malformed;
        return RecordStatus::NotFinite;
      case ScanStatus::Empty:
      case ScanStatus::NotANumber:
        return RecordStatus::Malformed;
    }
    return RecordStatus::Malformed;
  }

  Dialect dialect_;
  std::string scratch_;
};

LoadResult Failure(std::string message) {
  LoadResult result;
  result.error.message = std::move(message);
  return result;
}

LoadResult OutOfMemory(std::string_view fileName) {
  return Failure(EscapeForMessage(fileName) + ": not enough memory");
}

bool ReadsAs(const Dialect& dialect, Window w) {
  RecordReader reader(dialect);
  CamPointNode ignored;
  return reader.Read(w, ignored) == RecordStatus::Ok;
}

// The dialect of the records at w.p, the first text of the file, and whether
// that text is a header line to skip. Today's points file wins wherever its
// first record reads as one; a spreadsheet's file is known by its first
// record, or by its second line when the first is a header of its columns.
std::pair<Dialect, bool> DetectDialect(const Window& w) {
  if (ReadsAs(kPointsDialect, w)) return {kPointsDialect, false};
  for (const Dialect& d : {kSemicolonDialect, kTabDialect}) {
    if (ReadsAs(d, w)) return {d, false};
  }
  const char* lineEnd = w.p;
  while (lineEnd != w.end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
  Window next = w;
  next.p = lineEnd;
  while (next.p != next.end && IsSpace(*next.p)) ++next.p;
  if (lineEnd == w.end || next.p == next.end) return {kPointsDialect, false};
  for (const Dialect& d : {kSemicolonDialect, kTabDialect}) {
    const bool columns = std::find(w.p, lineEnd, d.separator) != lineEnd;
    if (columns && ReadsAs(d, next)) return {d, true};
  }
  return {kPointsDialect, false};
}

// Reads every record into `records`; an error result, or ok with nothing else set.
template <class Source>
LoadResult ReadRecords(Source& in, std::string_view fileName, std::vector<CamPointNode>& records) {
  // Enough for a header line and the record after it.
  constexpr std::size_t kLookAhead = 2 * (kMaxRecord + RecordReader::kMargin);
  Window& w = in.window;
  auto lookAhead = [&] {
    return w.eof || static_cast<std::size_t>(w.end - w.p) >= kLookAhead || in.Refill();
  };
  if (!lookAhead()) return LoadResult{};
  if (std::string_view(w.p, static_cast<std::size_t>(w.end - w.p)).starts_with("\xEF\xBB\xBF")) {
    w.p += 3;
  }

  std::size_t line = 1;
  // Skips white space, counting lines; false on a read error.
  auto skipSpace = [&] {
    for (;;) {
      if (!lookAhead()) return false;
      if (w.p == w.end || !IsSpace(*w.p)) return true;
      // The look-ahead keeps an LF that follows a CR in the buffer.
      if (*w.p == '\n' || (*w.p == '\r' && (w.p + 1 == w.end || w.p[1] != '\n'))) ++line;
      ++w.p;
    }
  };
  if (!skipSpace()) return LoadResult{};
  const auto [dialect, header] = DetectDialect(w);
  if (header) {
    while (*w.p != '\n' && *w.p != '\r') ++w.p;
  }
  RecordReader reader(dialect);

  for (;;) {
    if (!skipSpace()) return LoadResult{};
    if (w.p == w.end) break;

    const char* const recordStart = w.p;
    CamPointNode record;
    const RecordStatus status = reader.Read(w, record);
    if (status != RecordStatus::Ok) {
      std::string what;
      switch (status) {
        case RecordStatus::NotFinite: what = "not a finite number in"; break;
        case RecordStatus::TooLong:
          what = "a record longer than " + std::to_string(kMaxRecord) + " bytes:";
          break;
        default: what = std::string("expected \"") + dialect.form + "\" but found"; break;
      }
      LoadResult result = Failure(std::string(fileName) + ":" + std::to_string(line) + ": " + what +
                                  " \"" + Excerpt(recordStart, w.end) + "\"");
      result.error.line = line;
      return result;
    }
    records.push_back(record);
  }
  if (records.empty()) return Failure(std::string(fileName) + ": no \"master, slave\" record found");
  LoadResult done;
  done.ok = true;
  return done;
}

// `sizeHint`: the text's length, to reserve the records at once instead of
// copying them as they grow. Reserved pages that no record reaches are never
// touched, so a generous guess costs address space only.
template <class Source>
LoadResult Load(Source& in, std::string_view rawName, std::uintmax_t sizeHint) {
  try {
    const std::string fileName = EscapeForMessage(rawName);
    std::vector<CamPointNode> records;
    try {
      records.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(sizeHint / 8, 1u << 27)));
    } catch (const std::bad_alloc&) {
      // grow as needed instead
    }
    LoadResult result = ReadRecords(in, fileName, records);
    if (!result.ok) return result;
    result.value = ProfileFromRecords(records);
    return result;
  } catch (const std::bad_alloc&) {
    return OutOfMemory(rawName);
  }
}

}  // namespace

LoadedPoints ProfileFromRecords(std::vector<CamPointNode>& records) {
  LoadedPoints loaded;
  std::span<const CamPointNode> body = records;
  if (!records.empty() && records.back().slave == 0.0) {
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
  records.resize(kept);
  loaded.points.InsertPointsFrom(std::move(records));
  loaded.selectedRow = static_cast<double>(loaded.points.RowCount());
  return loaded;
}

LoadResult ParsePoints(std::string_view text, std::string_view fileName) {
  TextSource source(text);
  return Load(source, fileName, text.size());
}

LoadResult LoadPointsFile(const std::filesystem::path& path) {
  const std::string fileName = MessageName(path);
  auto cannotOpen = [&](int error) {
    LoadResult result;
    result.error.message = "Cannot oepn the file";
    result.error.detail = fileName + ": " + FileProblemText(error);
    return result;
  };

  const std::filesystem::path native = NativePath(path);
  int openError = 0;
  std::FILE* file = platform::OpenRegularForReading(native, openError);
  if (file == nullptr) return cannotOpen(openError);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, &std::fclose);

  std::unique_ptr<FileSource> source;
  try {
    source = std::make_unique<FileSource>(file);
  } catch (const std::bad_alloc&) {
    return OutOfMemory(fileName);
  }
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(native, sizeError);
  LoadResult result = Load(*source, fileName, sizeError ? 0 : size);
  if (source->error != 0) return cannotOpen(source->error);
  return result;
}

}  // namespace orvane
