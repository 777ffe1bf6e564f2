#include "cam/formats/points_file.h"

#include <algorithm>
#include <cmath>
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

// The record's text up to the end of its line, short and printable; a tab is
// shown as "<tab>", so that the message never holds a raw one.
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
      out += "<tab>";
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

enum class RecordStatus {
  Ok,
  Malformed,
  NotFinite,
  TooLong,
  Ambiguous,    // a "." or "," that may be a thousands separator
  ExtraColumn,  // a third column that is not empty
  Empty,        // a line of separators only, as a spreadsheet ends its rows
};

// How the records of a file are written.
struct Dialect {
  char separator;    // between the two numbers
  bool onePerLine;   // one record a line, in columns; else today's free layout
  const char* form;  // what a record should be, in words
};
// Today's points file, as Save writes it: "," between the numbers, "." as
// their decimal point, records separated by any white space.
constexpr Dialect kPointsDialect{',', false, "expected \"master, slave\""};
// A spreadsheet's columns. The decimal mark is the one the numbers use.
constexpr Dialect kSemicolonDialect{';', true, "expected two numbers separated by \";\""};
constexpr Dialect kTabDialect{'\t', true, "expected two numbers separated by a tab"};

const char* LineEnd(const char* p, const char* end) {
  while (p != end && *p != '\n' && *p != '\r') ++p;
  return p;
}

// Whether the line [p, end) holds a tab between two fields: blanks with a tab
// among them, a byte that is neither a blank nor "," or ";" on either side.
// Blanks around the "," of a record do not count.
bool HasSeparatingTab(const char* p, const char* end) {
  const char* field = nullptr;  // the last byte of the field before the blanks
  bool tab = false;
  for (; p != end; ++p) {
    if (IsBlank(*p)) {
      tab = tab || *p == '\t';
      continue;
    }
    const bool separator = *p == ',' || *p == ';';
    if (tab && field != nullptr && !separator) return true;
    field = separator ? nullptr : p;
    tab = false;
  }
  return false;
}

// "1.234" or "-12.345.678": what a thousands separator "." makes of a whole
// number.
bool LooksGroupedByThousands(std::string_view field) {
  if (!field.empty() && (field.front() == '+' || field.front() == '-')) field.remove_prefix(1);
  const std::size_t point = field.find('.');
  if (point == std::string_view::npos || point == 0 || point > 3 || field.front() == '0') return false;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const bool groupMark = i >= point && (i - point) % 4 == 0;
    if (groupMark ? field[i] != '.' : (field[i] < '0' || field[i] > '9')) return false;
  }
  return (field.size() - point) % 4 == 0;
}

// Reads records in one dialect. A record is read within a window of
// kMaxRecord + kMargin bytes from its start wherever it sits, so that its
// length decides alone whether it is taken; the margin lets a number cut near
// the limit still be recognised as running past it.
class RecordReader {
 public:
  static constexpr std::size_t kMargin = 64;
  explicit RecordReader(const Dialect& dialect) : dialect_(dialect) {}
  const Dialect& dialect() const { return dialect_; }
  // The column of the last ExtraColumn, from 1.
  std::size_t column() const { return column_; }

  // Reads the record at w.p; on success (and for an Empty line) moves w.p
  // past it.
  RecordStatus Read(Window& w, CamPointNode& record) {
    const char* const start = w.p;
    const bool cut = static_cast<std::size_t>(w.end - start) > kMaxRecord + kMargin;
    const char* const end = cut ? start + kMaxRecord + kMargin : w.end;
    const char* p = start;
    RecordStatus status = dialect_.onePerLine ? ParseColumns(p, end, cut || !w.eof, record)
                                              : Parse(p, end, cut || !w.eof, record);
    // Wherever the reading stopped is part of the record's text.
    const bool taken = status == RecordStatus::Ok || status == RecordStatus::Empty;
    if (static_cast<std::size_t>(p - start) >= kMaxRecord + (taken ? 1 : 0)) return RecordStatus::TooLong;
    if (taken) w.p = p;
    return status;
  }

 private:
  // Today's grammar. `more`: text follows `end`. Leaves p where the record
  // ends or where it went wrong.
  RecordStatus Parse(const char*& p, const char* end, bool more, CamPointNode& record) {
    RecordStatus status = Number(p, end, record.master, true);
    if (status != RecordStatus::Ok) return status;
    while (p != end && IsBlank(*p)) ++p;
    if (p == end || *p != dialect_.separator) return RecordStatus::Malformed;
    ++p;
    while (p != end && IsBlank(*p)) ++p;
    status = Number(p, end, record.slave, false);
    if (status != RecordStatus::Ok) return status;
    // A record ends in white space or the end of the file.
    if (p == end ? more : !IsSpace(*p)) return RecordStatus::Malformed;
    // Another field after a tab on the same line: a tab file's column.
    bool tab = false;
    const char* q = p;
    for (; q != end && IsBlank(*q); ++q) tab = tab || *q == '\t';
    if (tab && q != end && *q != '\n' && *q != '\r') return RecordStatus::Malformed;
    return RecordStatus::Ok;
  }

  // Whether a number may end at p: the separator after the first one, white
  // space after the second, blanks and the end of the text after either.
  bool MayEndAt(const char* p, const char* end, bool first) const {
    return p == end || IsSpace(*p) || (first && *p == dialect_.separator);
  }

  // One number of today's grammar; underflow reads as a signed 0. A word such
  // as "inf" counts as a number that is not finite only where a number may
  // end after it ("infx" is no number at all).
  RecordStatus Number(const char*& p, const char* end, double& value, bool first) {
    const ScanResult r = ScanNumber(p, end);
    switch (r.status) {
      case ScanStatus::Ok:
      case ScanStatus::Underflow:
        value = r.value;
        p = r.end;
        return RecordStatus::Ok;
      case ScanStatus::NotFinite:
      case ScanStatus::Overflow:
        if (!MayEndAt(r.end, end, first) && !IsBlank(*r.end)) return RecordStatus::Malformed;
        return RecordStatus::NotFinite;
      case ScanStatus::Empty:
      case ScanStatus::NotANumber:
        return RecordStatus::Malformed;
    }
    return RecordStatus::Malformed;
  }

  // A line of columns: two numbers, then only empty columns. Leaves p at the
  // line's end.
  RecordStatus ParseColumns(const char*& p, const char* end, bool more, CamPointNode& record) {
    const char* const start = p;
    const char* const lineEnd = LineEnd(p, end);
    p = lineEnd;
    if (lineEnd == end && more) return RecordStatus::TooLong;
    std::string_view fields[2];
    std::size_t count = 0;
    std::size_t extra = 0;  // the first column after the second that is not empty
    for (const char* field = start;; ++count) {
      const char* const fieldEnd = std::find(field, lineEnd, dialect_.separator);
      const char* b = field;
      const char* e = fieldEnd;
      while (b != e && IsBlank(*b)) ++b;
      while (e != b && IsBlank(e[-1])) --e;
      if (count < 2) {
        fields[count] = std::string_view(b, static_cast<std::size_t>(e - b));
      } else if (b != e && extra == 0) {
        extra = count + 1;
      }
      if (fieldEnd == lineEnd) break;
      field = fieldEnd + 1;
    }
    ++count;
    if (extra == 0 && fields[0].empty() && fields[1].empty()) return RecordStatus::Empty;
    if (count < 2 || fields[0].empty() || fields[1].empty()) return RecordStatus::Malformed;
    for (int i = 0; i < 2; ++i) {
      const RecordStatus status = Field(fields[i], i == 0 ? record.master : record.slave);
      if (status != RecordStatus::Ok) return status;
    }
    if (extra != 0) {
      column_ = extra;
      return RecordStatus::ExtraColumn;
    }
    return RecordStatus::Ok;
  }

  // One column's number. The file's decimal mark is the first that a number
  // uses; the other mark then is, as in a field holding both, perhaps a
  // thousands separator, and refused. Between ";" (a decimal-comma
  // spreadsheet's separator) a grouped whole number such as "1.234" is
  // refused for the same reason.
  RecordStatus Field(std::string_view text, double& value) {
    const bool point = text.find('.') != std::string_view::npos;
    const bool comma = text.find(',') != std::string_view::npos;
    if ((point && comma) || (point && mark_ == ',') || (comma && mark_ == '.')) return RecordStatus::Ambiguous;
    if (point && dialect_.separator == ';' && LooksGroupedByThousands(text)) return RecordStatus::Ambiguous;
    scratch_.assign(text);
    std::replace(scratch_.begin(), scratch_.end(), ',', '.');
    const char* const first = scratch_.data();
    const char* const last = first + scratch_.size();
    const ScanResult r = ScanNumber(first, last);
    switch (r.status) {
      case ScanStatus::Ok:
      case ScanStatus::Underflow:
        if (r.end != last) return RecordStatus::Malformed;
        value = r.value;
        if (point || comma) mark_ = point ? '.' : ',';
        return RecordStatus::Ok;
      case ScanStatus::NotFinite:
      case ScanStatus::Overflow:
        return r.end == last ? RecordStatus::NotFinite : RecordStatus::Malformed;
      case ScanStatus::Empty:
      case ScanStatus::NotANumber:
        return RecordStatus::Malformed;
    }
    return RecordStatus::Malformed;
  }

  Dialect dialect_;
  char mark_ = 0;  // the decimal mark the columns' numbers use; 0 before one does
  std::size_t column_ = 0;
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

// The dialect of a line that should hold a record, at w.p: a tab between
// fields makes it a tab file; a line that begins with today's record is one
// of today's file; else a ";" makes it a ";" file.
Dialect DialectOf(const Window& w) {
  const char* const lineEnd = LineEnd(w.p, w.end);
  if (HasSeparatingTab(w.p, lineEnd)) return kTabDialect;
  if (ReadsAs(kPointsDialect, w)) return kPointsDialect;
  if (std::find(w.p, lineEnd, ';') != lineEnd) return kSemicolonDialect;
  if (std::find(w.p, lineEnd, '\t') != lineEnd) return kTabDialect;
  return kPointsDialect;
}

// A header holds a letter and does not begin with a number (so "1.0mm, 2"
// and "inf, 1" are bad records, not headers).
bool MayBeHeader(const char* p, const char* lineEnd) {
  const bool letter = std::any_of(p, lineEnd, [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
  });
  if (!letter) return false;
  const ScanStatus first = ScanNumber(p, lineEnd).status;
  return first == ScanStatus::NotANumber || first == ScanStatus::Empty;
}

// The dialect of the records at w.p, the first text of the file, and whether
// that text is a header line to skip: one that may be a header, when the
// next line holds a record.
std::pair<Dialect, bool> DetectDialect(const Window& w) {
  const char* const lineEnd = LineEnd(w.p, w.end);
  const Dialect first = DialectOf(w);
  if (lineEnd == w.end || ReadsAs(first, w) || !MayBeHeader(w.p, lineEnd)) return {first, false};
  Window next = w;
  next.p = lineEnd;
  while (next.p != next.end && IsSpace(*next.p)) ++next.p;
  if (next.p == next.end) return {first, false};
  const Dialect second = DialectOf(next);
  if (ReadsAs(second, next)) return {second, true};
  return {first, false};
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
  // Named, not bound: a lambda below refers to the dialect.
  const std::pair<Dialect, bool> detected = DetectDialect(w);
  const Dialect& dialect = detected.first;
  const bool header = detected.second;
  if (header) {
    while (*w.p != '\n' && *w.p != '\r') ++w.p;
  }
  RecordReader reader(dialect);

  auto refuse = [&](RecordStatus status, std::size_t at, const char* recordStart, const char* textEnd) {
    std::string what;
    std::string where = std::string(fileName) + ":" + std::to_string(at) + ": ";
    switch (status) {
      case RecordStatus::NotFinite: what = "not a finite number in"; break;
      case RecordStatus::TooLong: what = "a record longer than " + std::to_string(kMaxRecord) + " bytes:"; break;
      case RecordStatus::Ambiguous:
        what = std::string(dialect.form) + "; a decimal point and a thousands separator cannot be told apart here:";
        break;
      case RecordStatus::Empty: what = std::string(dialect.form) + " but found an empty record"; break;
      case RecordStatus::ExtraColumn:
        where += "column " + std::to_string(reader.column()) + ": ";
        [[fallthrough]];
      default: what = std::string(dialect.form) + " but found"; break;
    }
    LoadResult result = Failure(where + what + " \"" + Excerpt(recordStart, textEnd) + "\"");
    result.error.line = at;
    return result;
  };
  // An empty record (a line of separators) is passed over when only empty
  // records and blank lines follow it.
  std::size_t emptyLine = 0;
  std::string emptyText;
  for (;;) {
    if (!skipSpace()) return LoadResult{};
    if (w.p == w.end) break;

    const char* const recordStart = w.p;
    CamPointNode record;
    const RecordStatus status = reader.Read(w, record);
    if (status == RecordStatus::Empty) {
      if (emptyLine == 0) {
        emptyLine = line;
        emptyText.assign(recordStart, w.p);
      }
      continue;
    }
    if (status == RecordStatus::Ok && emptyLine != 0) {
      return refuse(RecordStatus::Empty, emptyLine, emptyText.data(), emptyText.data() + emptyText.size());
    }
    if (status != RecordStatus::Ok) return refuse(status, line, recordStart, w.end);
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

RecordsResult ParseRecords(std::string_view text, std::string_view fileName) {
  RecordsResult result;
  try {
    TextSource source(text);
    LoadResult read = ReadRecords(source, EscapeForMessage(fileName), result.records);
    result.ok = read.ok;
    result.error = std::move(read.error);
  } catch (const std::bad_alloc&) {
    result.error = OutOfMemory(fileName).error;
  }
  if (!result.ok) result.records.clear();
  return result;
}

LoadResult ParsePoints(std::string_view text, std::string_view fileName) {
  TextSource source(text);
  return Load(source, fileName, text.size());
}

FileError CannotOpenFileError(const std::string& fileName, int error) {
  return {.message = "Cannot oepn the file", .detail = fileName + ": " + FileProblemText(error), .line = 0};
}

LoadResult LoadPointsFile(const std::filesystem::path& path) {
  const std::string fileName = MessageName(path);
  auto cannotOpen = [&](int error) {
    LoadResult result;
    result.error = CannotOpenFileError(fileName, error);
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

RangeReading ReadMasterRange(const CamPointList& points, double masterRange) {
  RangeReading reading;
  const std::span<const CamPointNode> rows = points.Points();
  reading.closed = rows.empty() || masterRange > rows.back().master;
  // The masters in order, without a copy: the head's (unless a point sits
  // at 0), the points', a closing record's.
  const std::size_t head = rows.empty() || rows.front().master != 0.0 ? 1 : 0;
  const std::size_t count = head + rows.size() + (reading.closed ? 1 : 0);
  const auto master = [&](std::size_t i) {
    if (i < head) return 0.0;
    return i - head < rows.size() ? rows[i - head].master : masterRange;
  };
  if (count < 3) return reading;
  const double step = master(1) - master(0);
  if (!(step > 0.0) || !std::isfinite(step)) return reading;
  for (std::size_t i = 1; i < count; ++i)
    if (!(std::fabs(master(i) - master(i - 1) - step) <= 1e-6 * step)) return reading;
  // The step's decimal unit: 1 for a step of 1 or 5, 0.01 for 0.01.
  const double exponent = std::floor(std::log10(step));
  const double unit = std::pow(10.0, exponent);
  const double units = std::round((master(count - 1) + step) / unit);
  // Divided by a whole power of ten, a decimal fraction rounds correctly.
  const double next = exponent < 0 ? units / std::pow(10.0, -exponent) : units * unit;
  const bool round = std::fmod(units, 10.0) == 0.0;
  if (!reading.closed || round) reading.likely = next;
  return reading;
}

}  // namespace orvane
