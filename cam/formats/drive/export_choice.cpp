#include "cam/formats/drive/export_choice.h"

#include <algorithm>
#include <charconv>

namespace orvane {
namespace {

constexpr NumberForm kForms[] = {NumberForm::Shortest, NumberForm::Fixed, NumberForm::Float32,
                                 NumberForm::Increments};

}  // namespace

std::string FigureText(double value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6).ptr);
}

TableDescription DescribeExport(const DriveExportChoice& choice) {
  TableDescription d;
  d.entries = choice.entries;
  d.tolerance = choice.tolerance;
  d.optimised = choice.optimised;
  d.convention = choice.convention;
  d.slave = choice.number;
  return d;
}

DriveExportChoice DefaultExportChoice(const DriveTarget& target) {
  DriveExportChoice c;
  c.target = target.id;
  c.entries = std::min<std::size_t>(1000, target.maxEntries);
  c.convention = target.convention == ConventionRule::InclusiveOnly ? TableEnds::Inclusive : TableEnds::Periodic;
  c.number.form = TargetTakes(target, NumberForm::Fixed)     ? NumberForm::Fixed
                  : TargetTakes(target, NumberForm::Float32) ? NumberForm::Float32
                                                             : NumberForm::Increments;
  return c;
}

std::string_view ConventionName(TableEnds convention) {
  return convention == TableEnds::Inclusive ? "inclusive" : "periodic";
}

std::optional<TableEnds> ConventionFromName(std::string_view name) {
  if (name == "periodic") return TableEnds::Periodic;
  if (name == "inclusive") return TableEnds::Inclusive;
  return std::nullopt;
}

std::string_view NumberFormName(NumberForm form) {
  switch (form) {
    case NumberForm::Shortest: return "shortest";
    case NumberForm::Fixed: return "fixed";
    case NumberForm::Float32: return "float32";
    case NumberForm::Increments: return "increments";
  }
  return "?";
}

std::optional<NumberForm> NumberFormFromName(std::string_view name) {
  for (const NumberForm f : kForms) {
    if (NumberFormName(f) == name) return f;
  }
  return std::nullopt;
}

bool TargetTakes(const DriveTarget& target, NumberForm form) { return (target.numberForms & FormBit(form)) != 0; }

bool TargetTakes(const DriveTarget& target, TableEnds convention) {
  return target.convention == ConventionRule::Either ||
         (target.convention == ConventionRule::InclusiveOnly) == (convention == TableEnds::Inclusive);
}

std::string ExportFigures(const PreparedExport& p) {
  std::string line = std::to_string(p.table.size());
  line += p.table.equidistant ? " entries, " : " points, ";
  line += ConventionName(p.table.convention);
  line += ", error as written ";
  line += FigureText(p.writtenError.value);
  line += " at master ";
  line += FigureText(p.writtenError.master);
  return line;
}

std::string TargetList() {
  std::string out = "id\tname\tentries\tcap\tconvention\tnumbers\ttables\tdrive runs\n";
  for (const DriveTarget& t : DriveTargets()) {
    out += t.id;
    out += '\t';
    out += t.name;
    out += '\t' + std::to_string(t.minEntries) + " to " + std::to_string(t.maxEntries) + '\t';
    out += t.capText;
    out += '\t';
    out += t.convention == ConventionRule::Either        ? "periodic, inclusive"
           : t.convention == ConventionRule::InclusiveOnly ? "inclusive"
                                                           : "periodic";
    out += '\t';
    bool first = true;
    for (const NumberForm f : kForms) {
      if (!TargetTakes(t, f)) continue;
      if (!first) out += ", ";
      out += NumberFormName(f);
      first = false;
    }
    out += '\t';
    out += t.equidistant && t.nonEquidistant ? "equidistant, optimised" : t.nonEquidistant ? "optimised" : "equidistant";
    out += '\t';
    out += t.interpolationText;
    out += '\n';
  }
  return out;
}

}  // namespace orvane
