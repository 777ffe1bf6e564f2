#include "cam/points_file.h"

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

#include "cam/file_set_save.h"
#include "cam/native_path.h"
#include "cam/number_scan.h"
#include "cam/platform_files.h"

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

enum class RecordStatus { Ok, Malformed, NotFinite };

// One number of a record; underflow reads as a signed 0.
RecordStatus ReadNumber(const char*& p, const char* end, double& value) {
  const ScanResult r = ScanNumber(p, end);
  switch (r.status) {
    case ScanStatus::Ok:
    case ScanStatus::Underflow:
      value = r.value;
      p = r.end;
      return RecordStatus::Ok;
    case ScanStatus::NotFinite:
    case ScanStatus::Overflow:
      return RecordStatus::NotFinite;
    case ScanStatus::Empty:
    case ScanStatus::NotANumber:
      return RecordStatus::Malformed;
  }
  return RecordStatus::Malformed;
}

// Reads the record at w.p; on success moves w.p past it.
RecordStatus ReadRecord(Window& w, CamPointNode& record) {
  const char* p = w.p;
  const char* const end = w.end;
  RecordStatus status = ReadNumber(p, end, record.master);
  if (status != RecordStatus::Ok) return status;
  while (p != end && IsBlank(*p)) ++p;
  if (p == end || *p != ',') return RecordStatus::Malformed;
  ++p;
  while (p != end && IsBlank(*p)) ++p;
  status = ReadNumber(p, end, record.slave);
  if (status != RecordStatus::Ok) return status;
  // A record must end in white space or the end of the file; one that runs to
  // the end of a full buffer is longer than any record needs to be.
  if (p == end ? !w.eof : !IsSpace(*p)) return RecordStatus::Malformed;
  w.p = p;
  return RecordStatus::Ok;
}

LoadResult Failure(std::string message) {
  LoadResult result;
  result.error.message = std::move(message);
  return result;
}

LoadResult OutOfMemory(std::string_view fileName) {
  return Failure(std::string(fileName) + ": not enough memory");
}

// Reads every record into `records`; an error result, or ok with nothing else set.
template <class Source>
LoadResult ReadRecords(Source& in, std::string_view fileName, std::vector<CamPointNode>& records) {
  Window& w = in.window;
  auto lookAhead = [&] {
    return w.eof || static_cast<std::size_t>(w.end - w.p) >= kMaxRecord || in.Refill();
  };
  if (!lookAhead()) return LoadResult{};
  if (std::string_view(w.p, static_cast<std::size_t>(w.end - w.p)).starts_with("\xEF\xBB\xBF")) {
    w.p += 3;
  }

  std::size_t line = 1;
  for (;;) {
    for (;;) {
      if (!lookAhead()) return LoadResult{};
      if (w.p == w.end || !IsSpace(*w.p)) break;
      // The look-ahead keeps an LF that follows a CR in the buffer.
      if (*w.p == '\n' || (*w.p == '\r' && (w.p + 1 == w.end || w.p[1] != '\n'))) ++line;
      ++w.p;
    }
    if (w.p == w.end) break;

    const char* const recordStart = w.p;
    CamPointNode record;
    const RecordStatus status = ReadRecord(w, record);
    if (status != RecordStatus::Ok) {
      const char* what = status == RecordStatus::NotFinite ? "not a finite number in"
                                                            : "expected \"master, slave\" but found";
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
LoadResult Load(Source& in, std::string_view fileName, std::uintmax_t sizeHint) {
  try {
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
    return OutOfMemory(fileName);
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
  const std::string fileName = Utf8(path);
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
