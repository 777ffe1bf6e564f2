// The profile reader as it was before it read into the profile's vectors
// directly: the whole text in one string, then a JSON tree, then the checks.
// Kept only to be measured beside today's reader in the same run.
#include "bench/cam/profile_reader_before.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include <nlohmann/json.hpp>

#include "cam/formats/number_scan.h"
#include "cam/io/file_set_save.h"
#include "cam/io/native_path.h"
#include "cam/io/platform_files.h"

namespace orvane::before {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kFormat = "orvane-profile";
constexpr std::int64_t kVersion = 1;
constexpr std::string_view kCyclesPerMinute = "cycles/min";
constexpr std::string_view kUnitsPerSecond = "units/s";

// A refusal on its way out of the reader: the text after "<file>: ".
struct Refusal {
  std::string what;
};

// Text from the file as one line of a message (EscapeForMessage), at most
// 200 bytes of it.
std::string Printable(std::string_view text) {
  constexpr std::size_t kMax = 200;
  if (text.size() <= kMax) return EscapeForMessage(text);
  return EscapeForMessage(text.substr(0, kMax)) + "...";
}

// Builds the document as nlohmann's own DOM parser does, but refuses a key
// given twice (the DOM would keep the last one without a word), reads every
// number with ScanNumber, and remembers where each open container sits so
// that a message can name it.
class DomBuilder {
 public:
  Json root;
  std::string error;          // set when a callback refused
  std::size_t errorByte = 0;  // a syntax error's byte position (1-based), else 0

  bool null() { return Add(nullptr); }
  bool boolean(bool value) { return Add(value); }
  bool number_integer(Json::number_integer_t value) { return Add(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return Add(value); }
  bool number_float(Json::number_float_t, const Json::string_t& text) {
    // JSON's number grammar is part of ScanNumber's; an overflow stays ±inf
    // for the checks to refuse. nlohmann's lexer hands over its text with the
    // C library's decimal point of the moment ("," once a program has set a
    // German locale, as Qt does): the only other character is JSON's ".".
    std::string number = text;
    for (char& c : number) {
      if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == 'e' ||
            c == 'E')) {
        c = '.';
      }
    }
    return Add(ScanNumber(number.data(), number.data() + number.size()).value);
  }
  bool string(Json::string_t& value) { return Add(std::move(value)); }
  bool binary(Json::binary_t&) { return false; }  // never from JSON text
  bool start_object(std::size_t) { return Push(Json::object()); }
  bool start_array(std::size_t) { return Push(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(Json::string_t& key) {
    Json& object = *open_.back().value;
    if (object.contains(key)) {
      error = Join(Path(), "duplicate key \"" + Printable(key) + "\"");
      return false;
    }
    member_ = &object[key];
    open_.back().key = std::move(key);
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    errorByte = std::max<std::size_t>(position, 1);
    // "[json.exception.parse_error.101] parse error at line 1, column 2: what"
    // or "[json.exception.out_of_range.406] what": the what alone.
    std::string_view what = e.what();
    if (what.starts_with('[')) what.remove_prefix(std::min(what.find("] ") + 2, what.size()));
    if (what.starts_with("parse error")) what.remove_prefix(std::min(what.find(": ") + 2, what.size()));
    error = what;
    return false;
  }

  // The path of the innermost open container: "points[3]", "machine", "".
  std::string Path() const {
    std::string path;
    for (std::size_t i = 0; i + 1 < open_.size(); ++i) {
      const Json& container = *open_[i].value;
      if (container.is_array()) {
        path += '[' + std::to_string(container.size() - 1) + ']';
      } else {
        path += (path.empty() ? "" : ".") + Printable(open_[i].key);
      }
    }
    return path;
  }

  static std::string Join(const std::string& path, const std::string& what) {
    return path.empty() ? what : path + ": " + what;
  }

 private:
  struct Container {
    Json* value;
    std::string key;  // the member being read, for an object
  };

  // The place of a new value: the root, the next element, or the member named last.
  Json* Place(Json&& value) {
    if (open_.empty()) {
      root = std::move(value);
      return &root;
    }
    Json& parent = *open_.back().value;
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    *member_ = std::move(value);
    return member_;
  }
  bool Add(Json&& value) {
    Place(std::move(value));
    return true;
  }
  bool Push(Json&& container) {
    open_.push_back({Place(std::move(container)), {}});
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  std::vector<Container> open_;
  Json* member_ = nullptr;
};

// Line and column (from 1, in bytes) of the byte at `index`.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t index) {
  index = std::min(index, text.size());
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < index; ++i) {
    const bool lineEnd = text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
    if (lineEnd) {
      ++line;
      lineStart = i + 1;
    }
  }
  return {line, index - lineStart + 1};
}

// The checks of one object's members, naming them by `path`.
class Members {
 public:
  Members(const Json& object, std::string path) : object_(object), path_(std::move(path)) {}

  std::string PathOf(std::string_view key) const {
    return path_.empty() ? Printable(key) : path_ + "." + Printable(key);
  }
  [[noreturn]] void Refuse(std::string_view key, const std::string& what) const {
    throw Refusal{PathOf(key) + ": " + what};
  }
  void OnlyKeys(std::initializer_list<std::string_view> known) const {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
        Refuse(it.key(), "unknown key");
      }
    }
  }
  const Json* Find(std::string_view key) const {
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  const Json& Required(std::string_view key) const {
    const Json* value = Find(key);
    if (value == nullptr) Refuse(key, "missing");
    return *value;
  }
  double Finite(std::string_view key, const Json& value) const {
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
      Refuse(key, "must be a finite number");
    }
    return value.get<double>();
  }
  double Positive(std::string_view key, const Json& value) const {
    const double number = Finite(key, value);
    if (!(number > 0.0)) Refuse(key, "must be positive");
    return number;
  }
  const std::string& Text(std::string_view key, const Json& value) const {
    if (!value.is_string()) Refuse(key, "must be a string");
    return value.get_ref<const std::string&>();
  }
  MotionLaw Law(std::string_view key, const Json& value) const {
    const std::string& name = Text(key, value);
    const MotionLawInfo* law = FindMotionLaw(name);
    if (law == nullptr) Refuse(key, "unknown law \"" + Printable(name) + "\"");
    return law->law;
  }
  const Json& Object(std::string_view key, const Json& value) const {
    if (!value.is_object()) Refuse(key, "must be an object");
    return value;
  }

 private:
  const Json& object_;
  std::string path_;
};

// Inserts the points as InsertPoint(master, slave, law) would one by one, in
// O(m log m): the list's batch insertion, then each master's last law.
void InsertInFileOrder(CamPointList& list, std::vector<CamPointNode>& points,
                       std::vector<CamPointList::MasterLaw>& laws) {
  list.InsertPointsFrom(std::move(points));
  std::stable_sort(laws.begin(), laws.end(),
                   [](const auto& a, const auto& b) { return a.master < b.master; });
  const std::span<const CamPointNode> rows = list.Points();
  for (std::size_t i = 0; i < laws.size(); ++i) {
    if (i + 1 < laws.size() && laws[i + 1].master == laws[i].master) continue;  // a later one wins
    if (laws[i].law == MotionLaw::Interpolated) continue;
    const auto row = std::lower_bound(rows.begin(), rows.end(), laws[i].master,
                                      [](const CamPointNode& p, double m) { return p.master < m; });
    list.SetLaw(static_cast<std::size_t>(row - rows.begin()) + 1, laws[i].law);
  }
}

CamProfile ProfileFromDocument(const Json& root) {
  if (!root.is_object()) throw Refusal{"not an Orvane profile: the file is not a JSON object"};
  const Members top(root, "");
  const Json& format = top.Required("format");
  if (!format.is_string() || format.get_ref<const std::string&>() != kFormat) {
    top.Refuse("format", "must be \"orvane-profile\"");
  }
  const Json& version = top.Required("version");
  if (!version.is_number_integer()) top.Refuse("version", "must be a whole number");
  if (version.is_number_unsigned() && version.get<std::uint64_t>() > kVersion) {
    throw Refusal{"written by a newer Orvane (profile version " + version.dump() +
                  "); this one reads version 1"};
  }
  if (version.get<std::int64_t>() != kVersion) top.Refuse("version", "must be 1");
  top.OnlyKeys({"format", "version", "masterRange", "interpolation", "headLaw", "points",
                "machine", "limits"});

  CamProfile profile;
  profile.masterRange = top.Finite("masterRange", top.Required("masterRange"));
  const std::string& type = top.Text("interpolation", top.Required("interpolation"));
  const InterpolationMethod* method = FindInterpolationMethod(type);
  if (method == nullptr) {
    top.Refuse("interpolation", "unknown interpolation type \"" + Printable(type) + "\"");
  }
  profile.interpolation = method->type;
  const MotionLaw headLaw =
      top.Find("headLaw") != nullptr ? top.Law("headLaw", *top.Find("headLaw")) : MotionLaw::Interpolated;

  const Json& points = top.Required("points");
  if (!points.is_array()) top.Refuse("points", "must be an array");
  std::vector<CamPointNode> nodes;
  std::vector<CamPointList::MasterLaw> laws;
  nodes.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::string path = "points[" + std::to_string(i) + "]";
    if (!points[i].is_object()) throw Refusal{path + ": must be an object"};
    const Members point(points[i], path);
    point.OnlyKeys({"master", "slave", "law"});
    const double master = point.Finite("master", point.Required("master"));
    const double slave = point.Finite("slave", point.Required("slave"));
    nodes.push_back({master, slave});
    const Json* law = point.Find("law");
    laws.push_back({master, law != nullptr ? point.Law("law", *law) : MotionLaw::Interpolated});
  }
  InsertInFileOrder(profile.points, nodes, laws);
  profile.points.SetLaw(0, headLaw);

  if (const Json* machine = top.Find("machine")) {
    const Members m(top.Object("machine", *machine), "machine");
    m.OnlyKeys({"masterSpeed", "speedUnit", "masterUnit", "slaveUnit"});
    MachineSpeed speed;
    speed.masterSpeed = m.Positive("masterSpeed", m.Required("masterSpeed"));
    const std::string& unit = m.Text("speedUnit", m.Required("speedUnit"));
    if (unit == kCyclesPerMinute) {
      speed.unit = SpeedUnit::CyclesPerMinute;
    } else if (unit == kUnitsPerSecond) {
      speed.unit = SpeedUnit::UnitsPerSecond;
    } else {
      m.Refuse("speedUnit", "must be \"cycles/min\" or \"units/s\"");
    }
    if (const Json* label = m.Find("masterUnit")) speed.masterUnit = m.Text("masterUnit", *label);
    if (const Json* label = m.Find("slaveUnit")) speed.slaveUnit = m.Text("slaveUnit", *label);
    profile.machine = std::move(speed);
  }
  if (const Json* limits = top.Find("limits")) {
    const Members l(top.Object("limits", *limits), "limits");
    l.OnlyKeys({"velocity", "acceleration", "jerk"});
    for (auto [key, field] : {std::pair{"velocity", &MotionLimits::velocity},
                              std::pair{"acceleration", &MotionLimits::acceleration},
                              std::pair{"jerk", &MotionLimits::jerk}}) {
      if (const Json* value = l.Find(key)) profile.limits.*field = l.Positive(key, *value);
    }
    if (profile.limits.Any() && !profile.machine) {
      throw Refusal{"limits: need a master speed (\"machine\" with \"masterSpeed\")"};
    }
  }
  return profile;
}

ProfileLoadResult Failure(std::string_view fileName, const std::string& what) {
  ProfileLoadResult result;
  result.error.message = std::string(fileName) + ": " + what;
  return result;
}

ProfileLoadResult CannotOpen(std::string_view fileName, int error) {
  ProfileLoadResult result;
  result.error.message = "Cannot oepn the file";
  result.error.detail = std::string(fileName) + ": " + FileProblemText(error);
  return result;
}

// Appends up to `chunk` bytes of `file` to `text`; false at the end or on an
// error (then `error` is set).
bool ReadMore(std::FILE* file, std::string& text, std::size_t chunk, int& error) {
  const std::size_t before = text.size();
  text.resize(before + chunk);
  const std::size_t got = std::fread(text.data() + before, 1, chunk, file);
  text.resize(before + got);
  if (got == chunk) return true;
  if (std::ferror(file)) error = errno != 0 ? errno : EIO;
  return false;
}

ProfileLoadResult ReadText(const std::filesystem::path& path, std::string& text) {
  const std::string fileName = MessageName(path);
  int error = 0;
  std::FILE* file = platform::OpenRegularForReading(NativePath(path), error);
  if (file == nullptr) return CannotOpen(fileName, error);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, &std::fclose);
  constexpr std::size_t kChunk = std::size_t{1} << 16;
  errno = 0;
  while (ReadMore(file, text, kChunk, error)) {
  }
  if (error != 0) return CannotOpen(fileName, error);
  return {.ok = true, .value = {}, .error = {}};
}

}  // namespace

ProfileLoadResult ParseProfile(std::string_view text, std::string_view fileName) {
  try {
    DomBuilder builder;
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
      if (builder.errorByte == 0) return Failure(fileName, builder.error);
      const auto [line, column] = LineAndColumn(text, builder.errorByte - 1);
      return Failure(fileName, "line " + std::to_string(line) + ", column " + std::to_string(column) +
                                   ": " + Printable(builder.error));
    }
    ProfileLoadResult result;
    result.value = ProfileFromDocument(builder.root);
    result.ok = true;
    return result;
  } catch (const Refusal& refusal) {
    return Failure(fileName, refusal.what);
  } catch (const std::bad_alloc&) {
    return Failure(fileName, "not enough memory");
  }
}

ProfileLoadResult LoadProfileFile(const std::filesystem::path& path) {
  try {
    std::string text;
    ProfileLoadResult read = ReadText(path, text);
    if (!read.ok) return read;
    return ParseProfile(text, MessageName(path));
  } catch (const std::bad_alloc&) {
    return Failure(MessageName(path), "not enough memory");
  }
}


}  // namespace orvane::before
