#include "cam/formats/drive/drive_text.h"

#include <charconv>
#include <cmath>

#include "cam/formats/number_scan.h"

namespace orvane {

std::string FormatTableValue(double value, const std::vector<std::int64_t>& counts, std::size_t k,
                             const NumberFormat& form, bool decimalComma) {
  char buffer[400];
  char* end = buffer;
  switch (form.form) {
    case NumberForm::Shortest:
      end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
      break;
    case NumberForm::Fixed:
      end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, form.decimals).ptr;
      break;
    case NumberForm::Float32:
      end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value)).ptr;
      break;
    case NumberForm::Increments:
      end = std::to_chars(buffer, buffer + sizeof buffer, k < counts.size() ? counts[k] : 0).ptr;
      break;
  }
  std::string text(buffer, end);
  if (decimalComma) {
    for (char& c : text) {
      if (c == '.') c = ',';
    }
  }
  return text;
}

std::string RealLiteral(std::string text) {
  if (text.find('.') != std::string::npos) return text;
  const std::size_t e = text.find_first_of("eE");
  text.insert(e == std::string::npos ? text.size() : e, ".0");
  return text;
}

std::string ConventionText(TableEnds convention) {
  return convention == TableEnds::Periodic
             ? "periodic: entry k at master k*R/N (k = 0..N-1), the value at R is entry 0 again"
             : "inclusive: entry k at master k*R/(N-1) (k = 0..N-1), the last at R";
}

namespace {

std::string FormText(const NumberFormat& f) {
  switch (f.form) {
    case NumberForm::Shortest: return "shortest round-trip decimals";
    case NumberForm::Fixed: return std::to_string(f.decimals) + " decimals";
    case NumberForm::Float32: return "float32 (REAL)";
    case NumberForm::Increments:
      return "increments: value*" + FormatShortest(f.scale) + " + " + FormatShortest(f.offset) +
             " rounded to the nearest integer";
  }
  return {};
}

std::string WithUnit(double v, std::string_view unit) {
  std::string text = FormatGeneral6(v);
  if (!unit.empty()) (text += ' ') += unit;
  return text;
}

}  // namespace

std::vector<std::string> DescriptionLines(const DriveExport& e) {
  const DriveTable& t = e.table;
  const TableDescription& d = e.description;
  std::vector<std::string> lines;
  lines.push_back("Cam table for " + std::string(e.targetName) + ", written by Orvane");
  if (!e.profileName.empty()) {
    std::string name(e.profileName);
    for (char& c : name) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    }
    lines.push_back("profile: " + name);
  }
  if (t.equidistant) {
    lines.push_back(std::to_string(t.size()) + " entries, " + ConventionText(t.convention));
  } else {
    lines.push_back(std::to_string(t.size()) + " points, not equidistant, the first at 0, the last at R");
  }
  lines.push_back("master range R: " + WithUnit(t.masterRange, e.masterUnit) +
                  (e.slaveUnit.empty() ? std::string() : ", slave in " + std::string(e.slaveUnit)));
  if (t.slavePeriod != 0.0) {
    lines.push_back("slave period P: " + WithUnit(t.slavePeriod, e.slaveUnit) +
                    " per cycle; the values of one cycle, each cycle starting P on");
  }
  lines.push_back("slave numbers: " + FormText(d.slave));
  if (d.masterColumn || d.master.form == NumberForm::Increments) lines.push_back("master numbers: " + FormText(d.master));
  lines.push_back("error as written: " + WithUnit(e.error.value, e.slaveUnit) + " at master " +
                  WithUnit(e.error.master, e.masterUnit));
  return lines;
}

void PutLine(TextOut& out, const std::string& line) {
  out.Put(line);
  out.Put("\r\n", 2);
}

void PutComments(TextOut& out, const std::vector<std::string>& lines, const std::string& open,
                 const std::string& close) {
  const std::size_t first = close.find_first_not_of(' ');
  const std::string mark = first == std::string::npos ? std::string() : close.substr(first);
  for (std::string line : lines) {
    if (mark.size() >= 2) {
      for (std::size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, at + 2)) {
        line.insert(at + 1, " ");
      }
    }
    PutLine(out, open + line + close);
  }
}

}  // namespace orvane
