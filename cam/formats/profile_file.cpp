#include "cam/formats/profile_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "cam/boundary_rules.h"
#include "cam/io/file_set_save.h"
#include "cam/formats/drive/drive_target.h"
#include "cam/formats/drive/export_choice.h"
#include "cam/formats/json_text.h"
#include "cam/io/native_path.h"
#include "cam/formats/number_scan.h"
#include "cam/io/platform_files.h"
#include "cam/formats/points_file.h"

namespace orvane {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kFormat = "orvane-profile";
constexpr std::int64_t kVersion = 1;
constexpr std::string_view kCyclesPerMinute = "cycles/min";
constexpr std::string_view kUnitsPerSecond = "units/s";
constexpr int kMaxDepth = 4;              // the profile's three levels and one for a value of the wrong kind
constexpr std::size_t kMaxKeyText = 200;  // of a key or a name from the file, in a message
constexpr std::size_t kMaxPath = 300;     // of a path in a message

// Text from the file as one line of a message (EscapeForMessage), at most
// 200 bytes of it.
std::string Printable(std::string_view text) {
  if (text.size() <= kMaxKeyText) return EscapeForMessage(text);
  return EscapeForMessage(text.substr(0, kMaxKeyText)) + "...";
}

// A path as a message shows it: at most kMaxPath bytes, cut between UTF-8
// characters and marked by "…".
std::string CutPath(std::string path) {
  if (path.size() <= kMaxPath) return path;
  std::size_t end = kMaxPath;
  while (end > 0 && (static_cast<unsigned char>(path[end]) & 0xC0) == 0x80) --end;
  path.resize(end);
  return path + "\xE2\x80\xA6";
}

std::string Join(const std::string& path, const std::string& what) {
  return path.empty() ? what : CutPath(path) + ": " + what;
}

// ---------------------------------------------------------------------------
// The bytes of a profile: a text in memory, or a file read through a fixed
// buffer. Tokens that straddle two buffers are carried over in a string of
// their own, so nothing holds more than one token of the file.

class ByteSource {
 public:
  explicit ByteSource(std::string_view text)
      : text_(text), p_(text.data()), end_(text.data() + text.size()) {}
  explicit ByteSource(std::FILE* file) : file_(file), buffer_(new char[kBuffer]) {}

  int error() const { return error_; }

  bool More() { return p_ != end_ || Refill(); }
  // The next byte; More() must be true.
  char Peek() const { return *p_; }
  void Skip() { ++p_; }
  // The next byte, or -1 at the end.
  int Get() { return More() ? static_cast<unsigned char>(*p_++) : -1; }
  std::size_t Offset() const { return consumed_ + static_cast<std::size_t>(p_ - window_); }

  // A token is the bytes from BeginToken to EndToken.
  void BeginToken() {
    token_ = p_;
    carry_.clear();
    carried_ = false;
  }
  // The token's bytes, valid until the next byte is asked for.
  std::string_view EndToken() {
    const char* first = token_;
    token_ = nullptr;
    if (!carried_) return {first, static_cast<std::size_t>(p_ - first)};
    carry_.append(first, p_);
    return carry_;
  }
  // Runs of bytes of a token, for a scan that looks at each byte.
  const char* Cursor() const { return p_; }
  const char* End() const { return end_; }
  void MoveTo(const char* p) { p_ = p; }

  // Back to the first byte.
  bool Rewind() {
    carried_ = false;
    token_ = nullptr;
    if (file_ == nullptr) {
      p_ = text_.data();
      return true;
    }
    consumed_ = 0;
    p_ = end_ = window_ = buffer_.get();
    std::clearerr(file_);
    return std::fseek(file_, 0, SEEK_SET) == 0;
  }

 private:
  static constexpr std::size_t kBuffer = std::size_t{1} << 16;

  bool Refill() {
    if (file_ == nullptr || error_ != 0) return false;
    if (token_ != nullptr) {
      carry_.append(token_, end_);
      carried_ = true;
    }
    consumed_ += static_cast<std::size_t>(end_ - window_);
    window_ = buffer_.get();
    errno = 0;
    const std::size_t got = std::fread(buffer_.get(), 1, kBuffer, file_);
    if (got == 0 && std::ferror(file_)) error_ = errno != 0 ? errno : EIO;
    p_ = window_;
    end_ = window_ + got;
    token_ = token_ != nullptr ? window_ : nullptr;
    return got != 0;
  }

  std::string_view text_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  const char* window_ = text_.data();  // the first byte of the buffer in view
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  std::size_t consumed_ = 0;  // bytes before window_
  const char* token_ = nullptr;
  std::string carry_;
  bool carried_ = false;
  int error_ = 0;
};

// Line and column (from 1, in bytes) of the byte at `index`: a line ends at
// LF, CR LF or a lone CR.
std::pair<std::size_t, std::size_t> LineAndColumn(ByteSource& source, std::size_t index) {
  if (!source.Rewind()) return {1, index + 1};
  std::size_t line = 1, lineStart = 0;
  int c = source.Get();
  for (std::size_t i = 0; i < index && c >= 0; ++i) {
    const int next = source.Get();
    if (c == '\n' || (c == '\r' && next != '\n')) {
      ++line;
      lineStart = i + 1;
    }
    c = next;
  }
  return {line, index - lineStart + 1};
}

// ---------------------------------------------------------------------------
// The profile built from the parser's events as they come, in the profile's
// own vectors. Two parsers feed it the same events: the reader below for the
// text a profile is made of, and nlohmann's for a text that reader does not
// take, whose message then names what is wrong.
//
// Refusals keep the order of the checks a profile has always had: a syntax
// error anywhere, then the document's kind, "format", "version", unknown keys
// (the smallest by byte order), "masterRange", ... Each object records the
// first failed check by its rank; the lowest rank wins when the file ends.

struct Scalar {
  enum Kind : std::uint8_t { Null, Bool, Signed, Unsigned, Float, String } kind = Null;
  std::int64_t integer = 0;
  std::uint64_t whole = 0;
  double number = 0.0;
  std::string_view text;
  bool truth = false;  // of a Bool

  static Scalar Of(Kind kind) {
    Scalar s;
    s.kind = kind;
    return s;
  }
  bool IsNumber() const { return kind == Signed || kind == Unsigned || kind == Float; }
  double AsDouble() const {
    return kind == Signed ? static_cast<double>(integer) : kind == Unsigned ? static_cast<double>(whole) : number;
  }
};

enum class Frame : std::uint8_t { Top, Points, Point, Machine, Limits, Exports, Export, Skip };

// The members of each object in the order they are checked; kUnknown is the
// rank of the unknown-key check.
enum Field : std::uint8_t {
  fFormat, fVersion, fTopUnknown, fSchema, fMasterRange, fSlavePeriod, fInterpolation, fHeadLaw,
  fHeadVelocity, fHeadAcceleration, fPoints, fMachine,
  fSpeedPerSecond, fLimits, fLimitsNeedSpeed, fExports, fTopFields,
  fPointUnknown = 0, fMaster, fSlave, fLaw, fPointVelocity, fPointAcceleration, fPointFields,
  fMachineUnknown = 0, fMasterSpeed, fSpeedUnit, fMasterUnit, fSlaveUnit, fCycleTime, fJumpTolerance, fMachineFields,
  fLimitsUnknown = 0, fVelocity, fAcceleration, fJerk, fLimitsFields,
  fExportUnknown = 0, fTarget, fFile, fEntries, fTolerance, fOptimised, fConvention, fNumberForm, fDecimals,
  fScale, fOffset, fExportShape, fExportFields,
};
constexpr std::uint8_t kNoField = 0xFF;

struct KeyName {
  std::string_view name;
  std::uint8_t field;
  bool required;
};
constexpr KeyName kTopKeys[] = {{"format", fFormat, true},         {"version", fVersion, true},
                                {"$schema", fSchema, false},       {"masterRange", fMasterRange, true},
                                {"slavePeriod", fSlavePeriod, false},
                                {"interpolation", fInterpolation, true}, {"headLaw", fHeadLaw, false},
                                {"headVelocity", fHeadVelocity, false},
                                {"headAcceleration", fHeadAcceleration, false},
                                {"points", fPoints, true},         {"machine", fMachine, false},
                                {"limits", fLimits, false},        {"exports", fExports, false}};
constexpr KeyName kPointKeys[] = {{"master", fMaster, true}, {"slave", fSlave, true}, {"law", fLaw, false},
                                  {"velocity", fPointVelocity, false},
                                  {"acceleration", fPointAcceleration, false}};
constexpr KeyName kMachineKeys[] = {{"masterSpeed", fMasterSpeed, true}, {"speedUnit", fSpeedUnit, true},
                                    {"masterUnit", fMasterUnit, false}, {"slaveUnit", fSlaveUnit, false},
                                    {"cycleTime", fCycleTime, false}, {"jumpTolerance", fJumpTolerance, false}};
constexpr KeyName kExportKeys[] = {{"target", fTarget, true},       {"file", fFile, true},
                                   {"entries", fEntries, false},    {"tolerance", fTolerance, false},
                                   {"optimised", fOptimised, false}, {"convention", fConvention, true},
                                   {"numberForm", fNumberForm, true}, {"decimals", fDecimals, false},
                                   {"scale", fScale, false},        {"offset", fOffset, false}};
constexpr KeyName kLimitsKeys[] = {{"velocity", fVelocity, false}, {"acceleration", fAcceleration, false},
                                   {"jerk", fJerk, false}};

std::span<const KeyName> KeysOf(Frame frame) {
  switch (frame) {
    case Frame::Top: return kTopKeys;
    case Frame::Point: return kPointKeys;
    case Frame::Machine: return kMachineKeys;
    case Frame::Limits: return kLimitsKeys;
    case Frame::Export: return kExportKeys;
    default: return {};
  }
}

std::string_view NameOf(Frame frame, std::uint8_t field) {
  for (const KeyName& key : KeysOf(frame)) {
    if (key.field == field) return key.name;
  }
  return {};
}

class ProfileBuilder {
 public:
  // Whether the parse goes on; false once a refusal that ends it was met
  // (a key given twice, nesting too deep): `stop` holds it.
  bool BeginContainer(bool object);
  bool EndContainer();
  bool Key(std::string_view key);
  void Value(const Scalar& value);

  std::string stop;

  // The profile, or the refusal, once the whole text was taken.
  std::optional<std::string> Finish(CamProfile& profile);

 private:
  struct Level {
    Frame frame = Frame::Skip;
    bool object = false;
    std::uint8_t field = kNoField;  // the member being read
    std::uint32_t seen = 0;         // the profile's members met so far
    std::size_t elements = 0;       // of an array
    std::string memberName;         // an unknown member's key (at most 201 bytes), for a path
    bool hasUnknown = false;
    std::string smallestUnknown;    // at most 201 bytes: enough to order and to print
    std::uint8_t errorRank = kNoField;
    std::string error;
    // A point's numbers.
    double master = 0.0, slave = 0.0;
    MotionLaw law = MotionLaw::Interpolated;
    KnotBoundary boundary;
  };

  Level& Top() { return levels_[0]; }
  Level& Parent() { return levels_[depth_ - 1]; }
  // The path of the value being read inside level `depth`: "points[3].law".
  std::string PathAt(int depth) const;
  std::string MemberPath(std::string_view key) const {
    const std::string path = PathAt(depth_);
    return path.empty() ? Printable(key) : path + "." + Printable(key);
  }
  void Fail(Level& level, std::uint8_t rank, std::string what) {
    if (rank >= level.errorRank) return;
    level.errorRank = rank;
    level.error = std::move(what);
    refused_ = true;
  }
  // A member's check failed: "<path>.<key>: what".
  void FailMember(std::string_view what) {
    Level& level = Parent();
    Fail(level, level.field, Join(MemberPath(NameOf(level.frame, level.field)), std::string(what)));
  }
  // The first failed check of a finished object, by rank.
  std::optional<std::string> Resolve(Level& level, std::uint8_t unknownRank);
  void TopValue(const Scalar& value);
  void MemberValue(const Scalar& value);
  bool PositiveMember(const Scalar& value, double& out);
  void BoundaryMember(const Scalar& value, std::optional<double>& out);
  std::optional<MotionLaw> LawMember(const Scalar& value);

  Level levels_[kMaxDepth + 1];
  int depth_ = 0;
  bool rootIsObject_ = false;
  bool refused_ = false;

  CamProfile profile_;
  bool hasRange_ = false;
  MotionLaw headLaw_ = MotionLaw::Interpolated;
  std::vector<CamPointNode> nodes_;
  std::vector<MotionLaw> laws_;  // each node's law, in file order
  KnotBoundary headBoundary_;
  // Each node's master, values set and place in the file, once any node set
  // a value (else empty).
  struct NodeBoundary {
    double master;
    KnotBoundary boundary;
    std::size_t index;
  };
  std::vector<NodeBoundary> boundaries_;
  bool boundariesSet_ = false;
  void SetBoundaries(CamPointList& list);
  std::optional<std::string> BoundaryRefusal(const CamPointList& list) const;
  std::optional<MachineSpeed> machine_;
  DriveExportChoice export_;  // the export being read
  std::vector<DriveExportChoice> exports_;
  void ExportValue(const Scalar& value);
  std::optional<std::string> ExportShape(const Level& level);
};

std::string ProfileBuilder::PathAt(int depth) const {
  std::string path;
  for (int i = 1; i < depth; ++i) {
    const Level& level = levels_[i - 1];
    if (!level.object) {
      path += '[' + std::to_string(level.elements - 1) + ']';
      continue;
    }
    const std::string_view name =
        level.field == kNoField ? std::string_view(level.memberName) : NameOf(level.frame, level.field);
    if (!path.empty()) path += '.';
    path += Printable(name);
  }
  return path;
}

bool ProfileBuilder::BeginContainer(bool object) {
  Frame frame = Frame::Skip;
  if (depth_ == 0) {
    rootIsObject_ = object;
    if (object) frame = Frame::Top;
  } else {
    Level& parent = Parent();
    if (!parent.object) ++parent.elements;
    if (parent.frame == Frame::Top) {
      if (parent.field == fPoints && !object) frame = Frame::Points;
      if (parent.field == fMachine && object) frame = Frame::Machine;
      if (parent.field == fLimits && object) frame = Frame::Limits;
      if (parent.field == fExports && !object) frame = Frame::Exports;
      if (frame == Frame::Skip) {
        if (parent.field == fPoints || parent.field == fExports) {
          FailMember("must be an array");
        } else if (parent.field == fMachine || parent.field == fLimits) {
          FailMember("must be an object");
        } else {
          TopValue(Scalar{});
        }
      }
    } else if (parent.frame == Frame::Points) {
      if (object) {
        frame = Frame::Point;
      } else {
        Fail(Top(), fPoints, PathAt(depth_ + 1) + ": must be an object");
      }
    } else if (parent.frame == Frame::Exports) {
      if (object) {
        frame = Frame::Export;
        export_ = {};
      } else {
        Fail(Top(), fExports, PathAt(depth_ + 1) + ": must be an object");
      }
    } else if (parent.frame != Frame::Skip) {
      MemberValue(Scalar{});
    }
  }
  if (depth_ == kMaxDepth) {
    stop = Join(PathAt(depth_ + 1), "nested more than " + std::to_string(kMaxDepth) + " levels deep");
    return false;
  }
  Level& level = levels_[depth_++];
  level.frame = frame;
  level.object = object;
  level.field = kNoField;
  level.seen = 0;
  level.elements = 0;
  level.memberName.clear();
  level.hasUnknown = false;
  level.errorRank = kNoField;
  level.error.clear();
  level.law = MotionLaw::Interpolated;
  level.boundary = {};
  return true;
}

bool ProfileBuilder::Key(std::string_view key) {
  Level& level = Parent();
  level.field = kNoField;
  for (const KeyName& known : KeysOf(level.frame)) {
    if (known.name.size() != key.size() || known.name[0] != key[0] || known.name != key) continue;
    const std::uint32_t bit = std::uint32_t{1} << known.field;
    if ((level.seen & bit) != 0) {
      stop = Join(PathAt(depth_), "duplicate key \"" + Printable(key) + "\"");
      return false;
    }
    level.seen |= bit;
    level.field = known.field;
    return true;
  }
  // Unknown members are refused; only their name is kept, cut to what a
  // message shows, and the smallest one for the message.
  const std::string_view kept = key.substr(0, kMaxKeyText + 1);
  level.memberName.assign(kept);
  if (level.frame != Frame::Skip && (!level.hasUnknown || kept < level.smallestUnknown)) {
    level.hasUnknown = true;
    level.smallestUnknown.assign(kept);
    refused_ = true;
  }
  return true;
}

bool ProfileBuilder::PositiveMember(const Scalar& value, double& out) {
  if (!value.IsNumber()) {
    FailMember("must be a finite number");
    return false;
  }
  out = value.AsDouble();
  if (!(out > 0.0)) {
    FailMember("must be positive");
    return false;
  }
  return true;
}

void ProfileBuilder::BoundaryMember(const Scalar& value, std::optional<double>& out) {
  if (!value.IsNumber()) {
    FailMember("must be a finite number");
  } else {
    out = value.AsDouble();
  }
}

std::optional<MotionLaw> ProfileBuilder::LawMember(const Scalar& value) {
  if (value.kind != Scalar::String) {
    FailMember("must be a string");
    return std::nullopt;
  }
  const MotionLawInfo* law = FindMotionLaw(value.text);
  if (law == nullptr) {
    FailMember("unknown law \"" + Printable(value.text) + "\"");
    return std::nullopt;
  }
  return law->law;
}

void ProfileBuilder::TopValue(const Scalar& value) {
  Level& top = Parent();
  switch (top.field) {
    case fFormat:
      if (value.kind != Scalar::String || value.text != kFormat) FailMember("must be \"orvane-profile\"");
      break;
    case fVersion:
      if (value.kind == Scalar::Unsigned && value.whole > static_cast<std::uint64_t>(kVersion)) {
        Fail(top, fVersion,
             "written by a newer Orvane (profile version " + std::to_string(value.whole) +
                 "); this one reads version 1");
      } else if (value.kind != Scalar::Signed && value.kind != Scalar::Unsigned) {
        FailMember("must be a whole number");
      } else if (value.kind == Scalar::Signed || value.whole != static_cast<std::uint64_t>(kVersion)) {
        FailMember("must be 1");
      }
      break;
    case fSchema:
      if (value.kind != Scalar::String) FailMember("must be a string");
      break;
    case fMasterRange:
      if (!value.IsNumber()) {
        FailMember("must be a finite number");
      } else if (!MasterRangeAllowed(value.AsDouble())) {
        FailMember("must not be negative");
      } else {
        profile_.masterRange = value.AsDouble();
        hasRange_ = true;
      }
      break;
    case fSlavePeriod:
      if (!value.IsNumber()) {
        FailMember("must be a finite number");
      } else {
        profile_.slavePeriod = value.AsDouble() == 0.0 ? 0.0 : value.AsDouble();  // -0 is none
      }
      break;
    case fInterpolation: {
      if (value.kind != Scalar::String) {
        FailMember("must be a string");
        break;
      }
      const InterpolationMethod* method = FindInterpolationMethod(value.text);
      if (method == nullptr) {
        FailMember("unknown interpolation type \"" + Printable(value.text) + "\"");
      } else {
        profile_.interpolation = method->type;
      }
      break;
    }
    case fHeadLaw:
      if (const std::optional<MotionLaw> law = LawMember(value)) headLaw_ = *law;
      break;
    case fHeadVelocity: BoundaryMember(value, headBoundary_.velocity); break;
    case fHeadAcceleration: BoundaryMember(value, headBoundary_.acceleration); break;
    case fPoints:
    case fExports: FailMember("must be an array"); break;
    case fMachine:
    case fLimits: FailMember("must be an object"); break;
    default: break;  // an unknown member: refused by its key
  }
}

void ProfileBuilder::MemberValue(const Scalar& value) {
  Level& level = Parent();
  switch (level.frame) {
    case Frame::Top: TopValue(value); return;
    case Frame::Points:
      ++level.elements;
      Fail(Top(), fPoints, PathAt(depth_ + 1) + ": must be an object");
      return;
    case Frame::Point:
      if (level.field == fMaster || level.field == fSlave) {
        if (!value.IsNumber()) {
          FailMember("must be a finite number");
        } else {
          (level.field == fMaster ? level.master : level.slave) = value.AsDouble();
        }
      } else if (level.field == fLaw) {
        if (const std::optional<MotionLaw> law = LawMember(value)) level.law = *law;
      } else if (level.field == fPointVelocity) {
        BoundaryMember(value, level.boundary.velocity);
      } else if (level.field == fPointAcceleration) {
        BoundaryMember(value, level.boundary.acceleration);
      }
      return;
    case Frame::Machine: {
      if (!machine_) machine_.emplace();
      MachineSpeed& m = *machine_;
      if (level.field == fMasterSpeed) {
        PositiveMember(value, m.masterSpeed);
      } else if (level.field == fSpeedUnit) {
        if (value.kind != Scalar::String) {
          FailMember("must be a string");
        } else if (value.text == kCyclesPerMinute) {
          m.unit = SpeedUnit::CyclesPerMinute;
        } else if (value.text == kUnitsPerSecond) {
          m.unit = SpeedUnit::UnitsPerSecond;
        } else {
          FailMember("must be \"cycles/min\" or \"units/s\"");
        }
      } else if (level.field == fMasterUnit || level.field == fSlaveUnit) {
        if (value.kind != Scalar::String) {
          FailMember("must be a string");
        } else {
          (level.field == fMasterUnit ? m.masterUnit : m.slaveUnit).assign(value.text);
        }
      } else if (level.field == fCycleTime || level.field == fJumpTolerance) {
        double positive = 0.0;
        if (PositiveMember(value, positive)) (level.field == fCycleTime ? m.cycleTime : m.jumpTolerance) = positive;
      }
      return;
    }
    case Frame::Limits: {
      double limit = 0.0;
      if (level.field == kNoField || !PositiveMember(value, limit)) return;
      (level.field == fVelocity ? profile_.limits.velocity
                                : level.field == fAcceleration ? profile_.limits.acceleration
                                                               : profile_.limits.jerk) = limit;
      return;
    }
    case Frame::Exports:
      ++level.elements;
      Fail(Top(), fExports, PathAt(depth_ + 1) + ": must be an object");
      return;
    case Frame::Export: ExportValue(value); return;
    case Frame::Skip: return;
  }
}

// A name from the profile for a file beside it: relative, "/" between names,
// never climbing out of the profile's folder (a profile from elsewhere must
// not write anywhere else).
bool SafeRelativeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t slash = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  return true;
}

void ProfileBuilder::ExportValue(const Scalar& value) {
  const Level& level = Parent();
  DriveExportChoice& e = export_;
  const auto wantString = [&]() {
    if (value.kind == Scalar::String) return true;
    FailMember("must be a string");
    return false;
  };
  switch (level.field) {
    case fTarget:
      if (!wantString()) return;
      if (FindDriveTarget(value.text) == nullptr) {
        FailMember("unknown drive target \"" + Printable(value.text) + "\"");
      } else {
        e.target.assign(value.text);
      }
      return;
    case fFile:
      if (!wantString()) return;
      if (!SafeRelativeName(value.text)) {
        FailMember("must name a file inside the profile's folder (relative, \"/\" between names, no \"..\")");
      } else {
        e.file.assign(value.text);
      }
      return;
    case fEntries:
      if (value.kind != Scalar::Unsigned || value.whole < kMinTableEntries || value.whole > kMaxTableEntries) {
        FailMember("must be a whole number from 2 to 1000000");
      } else {
        e.entries = static_cast<std::size_t>(value.whole);
      }
      return;
    case fTolerance: {
      double t = 0.0;
      if (PositiveMember(value, t)) e.tolerance = t;
      return;
    }
    case fOptimised:
      if (value.kind != Scalar::Bool) {
        FailMember("must be true or false");
      } else {
        e.optimised = value.truth;
      }
      return;
    case fConvention:
      if (!wantString()) return;
      if (const std::optional<TableEnds> c = ConventionFromName(value.text)) {
        e.convention = *c;
      } else {
        FailMember("must be \"periodic\" or \"inclusive\"");
      }
      return;
    case fNumberForm:
      if (!wantString()) return;
      if (const std::optional<NumberForm> f = NumberFormFromName(value.text)) {
        e.number.form = *f;
      } else {
        FailMember("must be \"shortest\", \"fixed\", \"float32\" or \"increments\"");
      }
      return;
    case fDecimals:
      if (value.kind != Scalar::Unsigned || value.whole > static_cast<std::uint64_t>(kMaxDecimals)) {
        FailMember("must be a whole number from 0 to 17");
      } else {
        e.number.decimals = static_cast<int>(value.whole);
      }
      return;
    case fScale:
      if (!value.IsNumber() || value.AsDouble() == 0.0) {
        FailMember("must be a finite number, not 0");
      } else {
        e.number.scale = value.AsDouble();
      }
      return;
    case fOffset:
      if (!value.IsNumber()) {
        FailMember("must be a finite number");
      } else {
        e.number.offset = value.AsDouble();
      }
      return;
    default: return;  // an unknown member: refused by its key
  }
}

// The members that go together: entries or a tolerance, "optimised" only
// with a tolerance, "decimals" with "fixed", "scale" (and "offset") with
// "increments".
std::optional<std::string> ProfileBuilder::ExportShape(const Level& level) {
  const auto has = [&](std::uint8_t field) { return (level.seen & (std::uint32_t{1} << field)) != 0; };
  const std::string path = PathAt(depth_);
  const auto fail = [&](const std::string& what) { return std::optional<std::string>(Join(path, what)); };
  if (has(fEntries) == has(fTolerance)) return fail("needs \"entries\" or \"tolerance\", not both");
  if (has(fOptimised) && !has(fTolerance)) return fail("\"optimised\" needs \"tolerance\"");
  const NumberForm form = export_.number.form;
  if (has(fDecimals) != (form == NumberForm::Fixed)) return fail("\"decimals\" goes with \"fixed\" and only there");
  if (has(fScale) != (form == NumberForm::Increments)) {
    return fail("\"scale\" goes with \"increments\" and only there");
  }
  if (has(fOffset) && form != NumberForm::Increments) return fail("\"offset\" goes with \"increments\" only");
  return std::nullopt;
}

void ProfileBuilder::Value(const Scalar& value) {
  if (depth_ == 0) return;  // a document of one scalar: not an object
  Level& level = Parent();
  if (level.frame == Frame::Skip) {
    if (!level.object) ++level.elements;
    return;
  }
  MemberValue(value);
}

std::optional<std::string> ProfileBuilder::Resolve(Level& level, std::uint8_t unknownRank) {
  for (const KeyName& key : KeysOf(level.frame)) {
    if (key.required && (level.seen & (std::uint32_t{1} << key.field)) == 0) {
      Fail(level, key.field, Join(MemberPath(key.name), "missing"));
    }
  }
  if (level.hasUnknown) Fail(level, unknownRank, Join(MemberPath(level.smallestUnknown), "unknown key"));
  if (level.errorRank == kNoField) return std::nullopt;
  return std::move(level.error);
}

bool ProfileBuilder::EndContainer() {
  Level& level = levels_[depth_ - 1];
  switch (level.frame) {
    case Frame::Point: {
      if (std::optional<std::string> error = Resolve(level, fPointUnknown)) {
        --depth_;
        Fail(Top(), fPoints, std::move(*error));
        return true;
      }
      if (!refused_) {
        nodes_.push_back({level.master, level.slave});
        laws_.push_back(level.law);
        if (level.boundary.Any() && boundaries_.empty()) {
          for (std::size_t i = 0; i + 1 < nodes_.size(); ++i) boundaries_.push_back({nodes_[i].master, {}, i});
          boundariesSet_ = true;
        }
        if (boundariesSet_) boundaries_.push_back({level.master, level.boundary, nodes_.size() - 1});
      }
      break;
    }
    case Frame::Export: {
      std::optional<std::string> error = Resolve(level, fExportUnknown);
      if (!error) error = ExportShape(level);
      if (error) {
        --depth_;
        Fail(Top(), fExports, std::move(*error));
        return true;
      }
      if (!refused_) exports_.push_back(std::move(export_));
      break;
    }
    case Frame::Machine:
    case Frame::Limits: {
      const Frame frame = level.frame;
      if (std::optional<std::string> error = Resolve(level, 0)) {
        --depth_;
        Fail(Top(), frame == Frame::Machine ? fMachine : fLimits, std::move(*error));
        return true;
      }
      if (frame == Frame::Machine && !machine_) machine_.emplace();
      break;
    }
    default: break;
  }
  --depth_;
  return true;
}

// Inserts the points as InsertPoint(master, slave, law) would one by one, in
// O(m log m): the list's batch insertion, then each master's last law.
void InsertInFileOrder(CamPointList& list, std::vector<CamPointNode>& points, std::vector<MotionLaw>& pointLaws) {
  const bool ascending = std::adjacent_find(points.begin(), points.end(), [](const auto& a, const auto& b) {
                           return !(a.master < b.master);
                         }) == points.end();
  if (ascending) {
    // A file written by Save: taken over, the laws set in row order.
    if (points.capacity() > points.size() + points.size() / 4) points.shrink_to_fit();
    list.InsertPointsFrom(std::move(points));
    for (std::size_t i = 0; i < pointLaws.size(); ++i) {
      if (pointLaws[i] != MotionLaw::Interpolated) list.SetLaw(i + 1, pointLaws[i]);
    }
    return;
  }
  std::vector<CamPointList::MasterLaw> laws;
  laws.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) laws.push_back({points[i].master, pointLaws[i]});
  pointLaws = {};
  list.InsertPointsFrom(std::move(points));
  std::stable_sort(laws.begin(), laws.end(), [](const auto& a, const auto& b) { return a.master < b.master; });
  const std::span<const CamPointNode> rows = list.Points();
  for (std::size_t i = 0; i < laws.size(); ++i) {
    if (i + 1 < laws.size() && laws[i + 1].master == laws[i].master) continue;  // a later one wins
    if (laws[i].law == MotionLaw::Interpolated) continue;
    const auto row = std::lower_bound(rows.begin(), rows.end(), laws[i].master,
                                      [](const CamPointNode& p, double m) { return p.master < m; });
    list.SetLaw(static_cast<std::size_t>(row - rows.begin()) + 1, laws[i].law);
  }
}

std::optional<std::string> ProfileBuilder::Finish(CamProfile& profile) {
  if (!rootIsObject_) return "not an Orvane profile: the file is not a JSON object";
  Level& top = levels_[0];
  depth_ = 1;
  if (hasRange_ && top.errorRank > fMachine && !MasterSpeedFits(machine_, profile_.masterRange)) {
    Fail(top, fSpeedPerSecond,
         "machine.masterSpeed: the master would run at more units per second than a number holds");
  }
  if (profile_.limits.Any() && !machine_) {
    Fail(top, fLimitsNeedSpeed, "limits: need a master speed (\"machine\" with \"masterSpeed\")");
  }
  if (std::optional<std::string> error = Resolve(top, fTopUnknown)) return error;
  profile_.machine = std::move(machine_);
  profile_.exports = std::move(exports_);
  InsertInFileOrder(profile_.points, nodes_, laws_);
  profile_.points.SetLaw(0, headLaw_);
  SetBoundaries(profile_.points);
  if (std::optional<std::string> refusal = BoundaryRefusal(profile_.points)) return refusal;
  profile = std::move(profile_);
  return std::nullopt;
}

// As the laws: the last point of each master gives its values (or none).
void ProfileBuilder::SetBoundaries(CamPointList& list) {
  list.SetBoundary(0, headBoundary_);
  if (boundaries_.empty()) return;
  std::stable_sort(boundaries_.begin(), boundaries_.end(),
                   [](const NodeBoundary& a, const NodeBoundary& b) { return a.master < b.master; });
  const std::span<const CamPointNode> rows = list.Points();
  for (std::size_t i = 0; i < boundaries_.size(); ++i) {
    if (i + 1 < boundaries_.size() && boundaries_[i + 1].master == boundaries_[i].master) continue;
    if (!boundaries_[i].boundary.Any()) continue;
    const auto row = std::lower_bound(rows.begin(), rows.end(), boundaries_[i].master,
                                      [](const CamPointNode& p, double m) { return p.master < m; });
    list.SetBoundary(static_cast<std::size_t>(row - rows.begin()) + 1, boundaries_[i].boundary);
  }
}

// A value set where a law beside it cannot honour it, named by the key that
// sets it: "headVelocity: …" or "points[i].velocity: …" (i the point's place
// in the file).
std::optional<std::string> ProfileBuilder::BoundaryRefusal(const CamPointList& list) const {
  const RowConflict conflict = FirstBoundaryConflict(list);
  if (conflict.reason.empty()) return std::nullopt;
  const bool velocity = !conflict.acceleration;
  if (conflict.row == 0) return Join(velocity ? "headVelocity" : "headAcceleration", conflict.reason);
  const double master = list.Row(conflict.row).master;
  std::size_t index = 0;
  for (const NodeBoundary& node : boundaries_) {
    if (node.master == master) index = node.index;  // sorted stably: the last one
  }
  return Join("points[" + std::to_string(index) + "]." + (velocity ? "velocity" : "acceleration"),
              conflict.reason);
}

// ---------------------------------------------------------------------------
// The reader of the JSON a profile is made of, in one pass and without a tree.
// It takes what JSON allows and gives the events nlohmann's parser gives;
// anything else (an error, or a rare form such as a number beyond the double
// range) it hands back as Bail, and nlohmann's parser then reads the text
// again for its verdict and its message.

// The bytes that stand for themselves inside a JSON string.
constexpr auto kPlainInString = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

// The end of the number by JSON's grammar that starts at `first`, or
// nullptr; `whole` when it has neither a fraction nor an exponent.
const char* JsonNumberEnd(const char* first, const char* last, bool& whole) {
  const auto digits = [&] {
    const char* start = first;
    while (first != last && *first >= '0' && *first <= '9') ++first;
    return first != start;
  };
  whole = true;
  if (first != last && *first == '-') ++first;
  if (first != last && *first == '0') {
    ++first;
  } else if (!digits()) {
    return nullptr;
  }
  if (first != last && *first == '.') {
    ++first;
    whole = false;
    if (!digits()) return nullptr;
  }
  if (first != last && (*first == 'e' || *first == 'E')) {
    ++first;
    whole = false;
    if (first != last && (*first == '+' || *first == '-')) ++first;
    if (!digits()) return nullptr;
  }
  return first;
}

// Whether [first, last) is one number by JSON's grammar.
bool JsonNumber(const char* first, const char* last, bool& whole) {
  return JsonNumberEnd(first, last, whole) == last;
}

constexpr bool NumberByte(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

class FastReader {
 public:
  enum class Outcome { Done, Stopped, Bail };

  FastReader(ByteSource& source, ProfileBuilder& builder) : in_(source), out_(builder) {}

  Outcome Read() {
    if (in_.More() && in_.Peek() == '\xEF') {  // a byte-order mark
      if (!(Literal("\xEF\xBB\xBF"))) return Outcome::Bail;
    }
    Outcome outcome = ReadValue();
    if (outcome != Outcome::Done) return outcome;
    SkipBlanks();
    return in_.More() ? Outcome::Bail : Outcome::Done;
  }

 private:
  static bool Blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
  void SkipBlanks() {
    if (in_.Cursor() != in_.End() && !Blank(*in_.Cursor())) return;
    do {
      const char* p = in_.Cursor();
      const char* end = in_.End();
      while (p != end && Blank(*p)) ++p;
      in_.MoveTo(p);
      if (p != end) return;
    } while (in_.More());
  }
  bool Expect(char c) {
    SkipBlanks();
    if (!in_.More() || in_.Peek() != c) return false;
    in_.Skip();
    return true;
  }
  bool Literal(std::string_view word) {
    for (const char c : word) {
      if (!in_.More() || in_.Peek() != c) return false;
      in_.Skip();
    }
    return true;
  }

  Outcome ReadValue() {
    SkipBlanks();
    if (!in_.More()) return Outcome::Bail;
    Scalar value;
    switch (in_.Peek()) {
      case '{': return ReadObject();
      case '[': return ReadArray();
      case '"':
        if (!ReadString(value.text)) return Outcome::Bail;
        value.kind = Scalar::String;
        break;
      case 't':
        if (!Literal("true")) return Outcome::Bail;
        value.kind = Scalar::Bool;
        value.truth = true;
        break;
      case 'f':
        if (!Literal("false")) return Outcome::Bail;
        value.kind = Scalar::Bool;
        break;
      case 'n':
        if (!Literal("null")) return Outcome::Bail;
        break;
      default:
        if (!ReadNumber(value)) return Outcome::Bail;
    }
    out_.Value(value);
    return Outcome::Done;
  }

  Outcome ReadObject() {
    in_.Skip();
    if (!out_.BeginContainer(true)) return Outcome::Stopped;
    SkipBlanks();
    if (in_.More() && in_.Peek() == '}') {
      in_.Skip();
      return out_.EndContainer() ? Outcome::Done : Outcome::Stopped;
    }
    while (true) {
      std::string_view key;
      SkipBlanks();
      if (!in_.More() || in_.Peek() != '"' || !ReadString(key)) return Outcome::Bail;
      if (!out_.Key(key)) return Outcome::Stopped;
      if (!Expect(':')) return Outcome::Bail;
      const Outcome member = ReadValue();
      if (member != Outcome::Done) return member;
      SkipBlanks();
      if (!in_.More()) return Outcome::Bail;
      const char c = in_.Peek();
      in_.Skip();
      if (c == '}') return out_.EndContainer() ? Outcome::Done : Outcome::Stopped;
      if (c != ',') return Outcome::Bail;
    }
  }

  Outcome ReadArray() {
    in_.Skip();
    if (!out_.BeginContainer(false)) return Outcome::Stopped;
    SkipBlanks();
    if (in_.More() && in_.Peek() == ']') {
      in_.Skip();
      return out_.EndContainer() ? Outcome::Done : Outcome::Stopped;
    }
    while (true) {
      const Outcome element = ReadValue();
      if (element != Outcome::Done) return element;
      SkipBlanks();
      if (!in_.More()) return Outcome::Bail;
      const char c = in_.Peek();
      in_.Skip();
      if (c == ']') return out_.EndContainer() ? Outcome::Done : Outcome::Stopped;
      if (c != ',') return Outcome::Bail;
    }
  }

  // A string at the opening quote. Plain text is given as it stands in the
  // file; escapes and bytes beyond ASCII go through Decode.
  bool ReadString(std::string_view& text) {
    in_.Skip();
    in_.BeginToken();
    bool plain = true, escaped = false;
    while (true) {
      const char* p = in_.Cursor();
      const char* end = in_.End();
      for (; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (!escaped && kPlainInString[c]) continue;
        if (c < 0x20) return false;
        if (escaped) {
          escaped = false;
        } else if (c == '"') {
          break;
        } else if (c == '\\') {
          plain = false;
          escaped = true;
        } else if (c >= 0x80) {
          plain = false;
        }
      }
      in_.MoveTo(p);
      if (p != end) break;  // at the closing quote
      if (!in_.More()) return false;
    }
    text = in_.EndToken();
    in_.Skip();
    if (plain) return true;
    if (!Decode(text)) return false;
    text = decoded_;
    return true;
  }

  // Escapes resolved and the UTF-8 checked, as nlohmann's lexer does.
  bool Decode(std::string_view raw) {
    decoded_.clear();
    for (std::size_t i = 0; i < raw.size();) {
      const auto c = static_cast<unsigned char>(raw[i]);
      if (c == '\\') {
        if (i + 1 >= raw.size()) return false;
        const char e = raw[i + 1];
        i += 2;
        switch (e) {
          case '"': decoded_ += '"'; break;
          case '\\': decoded_ += '\\'; break;
          case '/': decoded_ += '/'; break;
          case 'b': decoded_ += '\b'; break;
          case 'f': decoded_ += '\f'; break;
          case 'n': decoded_ += '\n'; break;
          case 'r': decoded_ += '\r'; break;
          case 't': decoded_ += '\t'; break;
          case 'u': {
            std::uint32_t code = 0;
            if (!Hex4(raw, i, code)) return false;
            if (code >= 0xDC00 && code <= 0xDFFF) return false;
            if (code >= 0xD800 && code <= 0xDBFF) {
              std::uint32_t low = 0;
              if (!(i + 1 < raw.size() && raw[i] == '\\' && raw[i + 1] == 'u')) return false;
              i += 2;
              if (!Hex4(raw, i, low) || low < 0xDC00 || low > 0xDFFF) return false;
              code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(code);
            break;
          }
          default: return false;
        }
        continue;
      }
      const std::size_t length = Utf8Length(raw, i);
      if (length == 0) return false;
      decoded_.append(raw.substr(i, length));
      i += length;
    }
    return true;
  }
  static bool Hex4(std::string_view raw, std::size_t& i, std::uint32_t& code) {
    if (i + 4 > raw.size()) return false;
    const auto [end, ec] = std::from_chars(raw.data() + i, raw.data() + i + 4, code, 16);
    if (ec != std::errc() || end != raw.data() + i + 4 || raw[i] == '+' || raw[i] == '-') return false;
    i += 4;
    return true;
  }
  void AppendUtf8(std::uint32_t code) {
    if (code < 0x80) {
      decoded_ += static_cast<char>(code);
    } else if (code < 0x800) {
      decoded_ += static_cast<char>(0xC0 | (code >> 6));
      decoded_ += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      decoded_ += static_cast<char>(0xE0 | (code >> 12));
      decoded_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      decoded_ += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      decoded_ += static_cast<char>(0xF0 | (code >> 18));
      decoded_ += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      decoded_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      decoded_ += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  // The length of the well-formed UTF-8 character at `i` (RFC 3629), else 0.
  static std::size_t Utf8Length(std::string_view raw, std::size_t i) {
    const auto at = [&](std::size_t k) { return i + k < raw.size() ? static_cast<unsigned char>(raw[i + k]) : 0u; };
    const unsigned c = at(0);
    if (c < 0x80) return 1;
    const auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
    if (in(c, 0xC2, 0xDF)) return in(at(1), 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
      const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
      return in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
      const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
      return in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
  }

  // A number by JSON's grammar; whole numbers as nlohmann gives them (signed
  // below 0, unsigned from 0, a double beyond 64 bits), others by ScanNumber.
  // In valid JSON no byte of a number's kind follows a number, so the run of
  // such bytes is the number.
  bool ReadNumber(Scalar& value) {
    in_.BeginToken();
    bool whole = false;
    {
      // Most numbers lie inside the buffer: checked as they are scanned.
      const char* p = in_.Cursor();
      const char* end = in_.End();
      const char* stop = JsonNumberEnd(p, end, whole);
      if (stop != nullptr && stop != end) {
        if (NumberByte(*stop)) return false;  // "01", "1.5.2", "1-2": not one number
        in_.MoveTo(stop);
        return Convert({p, static_cast<std::size_t>(stop - p)}, whole, value);
      }
    }
    do {
      const char* p = in_.Cursor();
      const char* end = in_.End();
      while (p != end && NumberByte(*p)) ++p;
      in_.MoveTo(p);
      if (p != end) break;
    } while (in_.More());
    const std::string_view text = in_.EndToken();
    if (!JsonNumber(text.data(), text.data() + text.size(), whole)) return false;
    return Convert(text, whole, value);
  }

  static bool Convert(std::string_view text, bool whole, Scalar& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (whole) {
      if (text[0] == '-') {
        if (std::from_chars(first, last, value.integer).ec == std::errc()) {
          value.kind = Scalar::Signed;
          return true;
        }
      } else if (std::from_chars(first, last, value.whole).ec == std::errc()) {
        value.kind = Scalar::Unsigned;
        return true;
      }
    }
    const ScanResult scanned = ScanNumber(first, last);
    if (scanned.status != ScanStatus::Ok && scanned.status != ScanStatus::Underflow) return false;
    value.kind = Scalar::Float;
    value.number = scanned.value;
    return true;
  }

  ByteSource& in_;
  ProfileBuilder& out_;
  std::string decoded_;
};

// ---------------------------------------------------------------------------
// nlohmann's parser over the same bytes, for the texts FastReader hands back.

// The bytes as an input iterator. A NUL byte ends them, as it ends
// nlohmann's input anyway; where it stood is kept, for it is an error.
class SourceIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  struct State {
    ByteSource* source;
    std::optional<std::size_t> nulAt;
    bool ended = false;
    char current = 0;
    bool loaded = false;
    void Load() {
      if (loaded || ended) return;
      const int c = source->Get();
      if (c <= 0) {
        if (c == 0) nulAt = source->Offset() - 1;
        ended = true;
        return;
      }
      current = static_cast<char>(c);
      loaded = true;
    }
  };

  SourceIterator() = default;
  explicit SourceIterator(State* state) : state_(state) {}
  const char& operator*() const {
    state_->Load();
    return state_->current;
  }
  SourceIterator& operator++() {
    state_->Load();
    state_->loaded = false;
    return *this;
  }
  bool operator==(const SourceIterator& other) const { return AtEnd() == other.AtEnd(); }
  bool operator!=(const SourceIterator& other) const { return !(*this == other); }

 private:
  bool AtEnd() const {
    if (state_ == nullptr) return true;
    state_->Load();
    return state_->ended;
  }
  State* state_ = nullptr;
};

class NlohmannEvents {
 public:
  explicit NlohmannEvents(ProfileBuilder& builder) : out_(builder) {}
  std::optional<std::size_t> errorByte;  // a syntax error's byte position (1-based)
  std::string error;

  bool null() { return Put(Scalar{}); }
  bool boolean(bool value) {
    Scalar s = Scalar::Of(Scalar::Bool);
    s.truth = value;
    return Put(s);
  }
  bool number_integer(Json::number_integer_t value) {
    Scalar s = Scalar::Of(Scalar::Signed);
    s.integer = value;
    return Put(s);
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    Scalar s = Scalar::Of(Scalar::Unsigned);
    s.whole = value;
    return Put(s);
  }
  bool number_float(Json::number_float_t, const Json::string_t& text) {
    // JSON's number grammar is part of ScanNumber's. nlohmann's lexer hands
    // over its text with the C library's decimal point of the moment (","
    // once a program has set a German locale, as Qt does): the only other
    // character is JSON's ".".
    std::string number = text;
    for (char& c : number) {
      if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == 'e' || c == 'E')) c = '.';
    }
    Scalar s = Scalar::Of(Scalar::Float);
    s.number = ScanNumber(number.data(), number.data() + number.size()).value;
    return Put(s);
  }
  bool string(Json::string_t& value) {
    Scalar s = Scalar::Of(Scalar::String);
    s.text = value;
    return Put(s);
  }
  bool binary(Json::binary_t&) { return false; }  // never from JSON text
  bool start_object(std::size_t) { return out_.BeginContainer(true); }
  bool start_array(std::size_t) { return out_.BeginContainer(false); }
  bool end_object() { return out_.EndContainer(); }
  bool end_array() { return out_.EndContainer(); }
  bool key(Json::string_t& key) { return out_.Key(key); }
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

 private:
  bool Put(const Scalar& value) {
    out_.Value(value);
    return true;
  }
  ProfileBuilder& out_;
};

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

ProfileLoadResult SyntaxError(ByteSource& source, std::string_view fileName, std::size_t index,
                              const std::string& what) {
  const auto [line, column] = LineAndColumn(source, index);
  return Failure(fileName, "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what);
}

// The whole read of a profile from `source`; `fast` tries FastReader first.
ProfileLoadResult Parse(ByteSource& source, std::string_view fileName, bool fast = true) {
  std::optional<std::string> refusal;
  CamProfile profile;
  if (fast) {
    ProfileBuilder builder;
    const FastReader::Outcome outcome = FastReader(source, builder).Read();
    if (source.error() != 0) return CannotOpen(fileName, source.error());
    if (outcome == FastReader::Outcome::Stopped) return Failure(fileName, builder.stop);
    if (outcome == FastReader::Outcome::Done) {
      refusal = builder.Finish(profile);
      if (!refusal) return {.ok = true, .value = std::move(profile), .error = {}};
      return Failure(fileName, *refusal);
    }
  }
  if (!source.Rewind()) return CannotOpen(fileName, errno != 0 ? errno : EIO);
  ProfileBuilder builder;
  NlohmannEvents events(builder);
  SourceIterator::State state{.source = &source, .nulAt = std::nullopt};
  const bool parsed = Json::sax_parse(SourceIterator(&state), SourceIterator(), &events);
  if (source.error() != 0) return CannotOpen(fileName, source.error());
  if (!parsed && events.errorByte) {
    const std::size_t at = *events.errorByte - 1;
    if (!(state.nulAt && at >= *state.nulAt)) return SyntaxError(source, fileName, at, Printable(events.error));
  } else if (!parsed) {
    return Failure(fileName, builder.stop);
  }
  if (state.nulAt) return SyntaxError(source, fileName, *state.nulAt, "syntax error - unexpected NUL byte");
  refusal = builder.Finish(profile);
  if (!refusal) return {.ok = true, .value = std::move(profile), .error = {}};
  return Failure(fileName, *refusal);
}

enum class Kind { Profile, Points, Undecided };

Kind Classify(std::string_view start) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (start.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(start)) return Kind::Undecided;
  if (start.starts_with(kByteOrderMark)) start.remove_prefix(kByteOrderMark.size());
  const std::size_t first = start.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return Kind::Undecided;
  return start[first] == '{' ? Kind::Profile : Kind::Points;
}

// The kind of the file from its first bytes, read as far as they decide it;
// Undecided counts as a points file, as a text without a "{" is not a profile.
Kind ClassifyStream(ByteSource& source) {
  int c = source.Get();
  if (c == 0xEF) {  // a byte-order mark, or not a profile
    if (source.Get() != 0xBB || source.Get() != 0xBF) return Kind::Points;
    c = source.Get();
  }
  for (; c >= 0; c = source.Get()) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return c == '{' ? Kind::Profile : Kind::Points;
  }
  return Kind::Undecided;
}

using FileCloser = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

}  // namespace

ProfileLoadResult ParseProfile(std::string_view text, std::string_view fileName) {
  try {
    ByteSource source(text);
    return Parse(source, fileName);
  } catch (const std::bad_alloc&) {
    return Failure(fileName, "not enough memory");
  }
}

ProfileLoadResult ParseProfileByJsonLibrary(std::string_view text, std::string_view fileName) {
  try {
    ByteSource source(text);
    return Parse(source, fileName, false);
  } catch (const std::bad_alloc&) {
    return Failure(fileName, "not enough memory");
  }
}

namespace {

// Opens the file and reads it as a profile; with `orPoints`, a file that is
// not one is read as a points file instead.
ProfileLoadResult LoadFile(const std::filesystem::path& path, bool orPoints) {
  // Named once: where memory ran out, naming the file again may need more than is left.
  std::string fileName;
  try {
    fileName = MessageName(path);
    int error = 0;
    std::FILE* file = platform::OpenRegularForReading(NativePath(path), error);
    if (file == nullptr) return CannotOpen(fileName, error);
    FileCloser closer(file, &std::fclose);
    ByteSource source(file);
    if (orPoints) {
      const Kind kind = ClassifyStream(source);
      if (source.error() != 0) return CannotOpen(fileName, source.error());
      if (kind != Kind::Profile) {
        closer.reset();  // the points reader reads the file again, through its own buffer
        LoadResult loaded = LoadPointsFile(path);
        ProfileLoadResult result;
        result.ok = loaded.ok;
        result.pointsFile = true;
        result.error = std::move(loaded.error);
        result.value.points = std::move(loaded.value.points);
        result.value.masterRange = loaded.value.masterRange;
        return result;
      }
      if (!source.Rewind()) return CannotOpen(fileName, errno != 0 ? errno : EIO);
    }
    return Parse(source, fileName);
  } catch (const std::bad_alloc&) {
    try {
      if (fileName.empty()) fileName = MessageName(path);
    } catch (const std::bad_alloc&) {
      // named by what was made of it, if anything
    }
    return Failure(fileName, "not enough memory");
  }
}

}  // namespace

ProfileLoadResult LoadProfileFile(const std::filesystem::path& path) { return LoadFile(path, false); }

bool LooksLikeProfile(std::string_view start) { return Classify(start) == Kind::Profile; }

ProfileLoadResult LoadDesignFile(const std::filesystem::path& path) { return LoadFile(path, true); }

void WriteProfile(const CamProfile& profile, TextOut& out) {
  JsonWriter json(out, JsonDigits::Shortest);
  const InterpolationMethod* method = FindInterpolationMethod(profile.interpolation);
  const auto lawName = [](MotionLaw law) {
    const MotionLawInfo* info = FindMotionLaw(law);
    return info != nullptr ? info->commandName : "?";
  };
  json.BeginObject();
  json.Key("format").String(kFormat);
  json.Key("version").Integer(kVersion);
  json.Key("masterRange").Number(profile.masterRange);
  if (profile.slavePeriod != 0.0) json.Key("slavePeriod").Number(profile.slavePeriod);
  json.Key("interpolation").String(method != nullptr ? method->commandName : "?");
  const CamPointList& list = profile.points;
  if (list.HeadLaw() != MotionLaw::Interpolated) json.Key("headLaw").String(lawName(list.HeadLaw()));
  const KnotBoundary head = list.HeadBoundary();
  if (head.velocity) json.Key("headVelocity").Number(*head.velocity);
  if (head.acceleration) json.Key("headAcceleration").Number(*head.acceleration);
  json.Key("points").BeginArray();
  const std::span<const CamPointNode> points = list.Points();
  const std::span<const CamPointList::MasterLaw> laws = list.PointLaws();
  const std::span<const CamPointList::MasterBoundary> boundaries = list.PointBoundaries();
  std::size_t nextLaw = 0, nextBoundary = 0;  // all ascending: one walk finds every row's law
  for (const CamPointNode& p : points) {
    json.BeginObject(true).Key("master").Number(p.master).Key("slave").Number(p.slave);
    while (nextLaw < laws.size() && laws[nextLaw].master < p.master) ++nextLaw;
    if (nextLaw < laws.size() && laws[nextLaw].master == p.master) {
      json.Key("law").String(lawName(laws[nextLaw].law));
    }
    while (nextBoundary < boundaries.size() && boundaries[nextBoundary].master < p.master) ++nextBoundary;
    if (nextBoundary < boundaries.size() && boundaries[nextBoundary].master == p.master) {
      const KnotBoundary& set = boundaries[nextBoundary].boundary;
      if (set.velocity) json.Key("velocity").Number(*set.velocity);
      if (set.acceleration) json.Key("acceleration").Number(*set.acceleration);
    }
    json.End();
  }
  json.End();
  if (profile.machine) {
    const MachineSpeed& m = *profile.machine;
    json.Key("machine").BeginObject(true);
    json.Key("masterSpeed").Number(m.masterSpeed);
    json.Key("speedUnit").String(m.unit == SpeedUnit::CyclesPerMinute ? kCyclesPerMinute : kUnitsPerSecond);
    if (!m.masterUnit.empty()) json.Key("masterUnit").String(m.masterUnit);
    if (!m.slaveUnit.empty()) json.Key("slaveUnit").String(m.slaveUnit);
    if (m.cycleTime) json.Key("cycleTime").Number(*m.cycleTime);
    if (m.jumpTolerance) json.Key("jumpTolerance").Number(*m.jumpTolerance);
    json.End();
  }
  if (profile.limits.Any()) {
    json.Key("limits").BeginObject(true);
    if (profile.limits.velocity) json.Key("velocity").Number(*profile.limits.velocity);
    if (profile.limits.acceleration) json.Key("acceleration").Number(*profile.limits.acceleration);
    if (profile.limits.jerk) json.Key("jerk").Number(*profile.limits.jerk);
    json.End();
  }
  if (!profile.exports.empty()) {
    json.Key("exports").BeginArray();
    for (const DriveExportChoice& e : profile.exports) {
      json.BeginObject(true).Key("target").String(e.target).Key("file").String(e.file);
      if (e.tolerance) {
        json.Key("tolerance").Number(*e.tolerance);
        if (e.optimised) json.Key("optimised").Bool(true);
      } else {
        json.Key("entries").Integer(e.entries);
      }
      json.Key("convention").String(ConventionName(e.convention));
      json.Key("numberForm").String(NumberFormName(e.number.form));
      if (e.number.form == NumberForm::Fixed) json.Key("decimals").Integer(static_cast<std::uint64_t>(e.number.decimals));
      if (e.number.form == NumberForm::Increments) {
        json.Key("scale").Number(e.number.scale);
        if (e.number.offset != 0.0) json.Key("offset").Number(e.number.offset);
      }
      json.End();
    }
    json.End();
  }
  json.End();
  json.Flush(true);
}

std::string FormatProfile(const CamProfile& profile) {
  StringOut out;
  WriteProfile(profile, out);
  return std::move(out.text());
}

SaveResult SaveProfileFile(const std::filesystem::path& path, const CamProfile& profile,
                           const std::filesystem::path& pointsFile) {
  try {
    const FileToSave files[] = {{path, [&](TextOut& out) { WriteProfile(profile, out); }}};
    const std::span<const std::filesystem::path> inputs(&pointsFile, pointsFile.empty() ? 0 : 1);
    FileSetSaveResult saved = SaveFileSet(files, inputs);
    if (saved.ok) return {.ok = true, .error = {}};
    return {.ok = false, .error = std::move(saved.error)};
  } catch (const std::bad_alloc&) {
    return {.ok = false,
            .error = {.message = MessageName(path) + ": cannot write the file", .detail = "not enough memory"}};
  }
}

}  // namespace orvane
