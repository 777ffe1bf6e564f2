#include "cam/formats/drive/drive_target.h"

#include <algorithm>
#include <array>
#include <vector>

#include "cam/formats/drive/drive_text.h"
#include "cam/formats/drive/drive_writers.h"
#include "cam/formats/number_scan.h"

namespace orvane {
namespace {

constexpr unsigned kReal = FormBit(NumberForm::Float32);
constexpr unsigned kIntegers = FormBit(NumberForm::Increments);
constexpr std::string_view kLinear = "linear between entries";

const std::array<DriveTarget, 14> kTargets = {{
    {"csv", "CSV (master,slave)", 2, kMaxTableEntries, "1000000 rows", ConventionRule::Either, true, true,
     kAllForms, std::nullopt, true, TableInterpolation::Linear, kLinear, -2147483648.0, 2147483647.0,
     nullptr, nullptr, WriteCsv, "https://www.rfc-editor.org/rfc/rfc4180"},
    {"text", "Text, one value per line", 2, kMaxTableEntries, "1000000 lines", ConventionRule::Either, true,
     false, kAllForms, TableValues::Position, false, TableInterpolation::Linear, kLinear, -2147483648.0,
     2147483647.0, nullptr, nullptr, WriteText, "the cam table file Save writes"},
    {"codesys", "CODESYS SoftMotion SMC_CAMTable_LREAL_<N>_1", 2, 32767, "32767 elements (nElements: INT)",
     ConventionRule::InclusiveOnly, true, false, kDecimalForms, TableValues::Position, false,
     TableInterpolation::Linear, "linear (byInterpolationQuality 1)", -2147483648.0, 2147483647.0, nullptr,
     nullptr, WriteCodesys,
     "https://content.helpme-codesys.com/en/libs/SM3_Basic/Current/SM3_Basic/DataTypes/CAM/MC_CAM_REF.html"},
    {"codesys-2d", "CODESYS SoftMotion SMC_CAMTable_LREAL_<N>_2", 2, 32767, "32767 elements (nElements: INT)",
     ConventionRule::InclusiveOnly, true, true, kDecimalForms, TableValues::Position, true,
     TableInterpolation::Linear, "linear (byInterpolationQuality 1)", -2147483648.0, 2147483647.0, nullptr,
     nullptr, WriteCodesys2d,
     "https://content.helpme-codesys.com/en/libs/SM3_Basic/Current/SM3_Basic/DataTypes/CAM/MC_CAM_REF.html"},
    {"codesys-xyva", "CODESYS SoftMotion ARRAY OF SMC_CAMXYVA", 2, 32767, "32767 elements (nElements: INT)",
     ConventionRule::InclusiveOnly, true, true, kDecimalForms, TableValues::WithDerivatives, true,
     TableInterpolation::Quintic, "the quintic through each pair of points with their velocity and acceleration",
     -2147483648.0, 2147483647.0, nullptr, nullptr, WriteCodesysXyva,
     "https://content.helpme-codesys.com/en/libs/SM3_Basic/Current/SM3_Basic/DataTypes/CAM/SMC_CAM_TYPE.html"},
    {"twincat", "TwinCAT NC camming (MC_CAM_REF)", 2, kMaxTableEntries, "1000000 rows",
     ConventionRule::InclusiveOnly, true, true, kDecimalForms, TableValues::Position, true,
     TableInterpolation::Linear, kLinear, -2147483648.0, 2147483647.0, nullptr, nullptr, WriteTwincat,
     "https://infosys.beckhoff.com/content/1033/tcplclibmc2_camming/460439563.html"},
    {"s7-1500t", "Siemens S7-1500T TO_Cam points (LCamHdl)", 2, 10000,
     "1000 points (TO_Cam), 10000 (TO_Cam_10k)", ConventionRule::InclusiveOnly, true, true, kDecimalForms,
     TableValues::Position, true, TableInterpolation::Linear, kLinear, -2147483648.0, 2147483647.0, nullptr,
     nullptr, WriteS71500t, "https://www.easymanua.ls/siemens/tia-portal-v14/manual?p=7"},
    {"logix", "Rockwell Logix CAM array (MCCP)", 2, 720, "720 points (Kinetix 5100)",
     ConventionRule::InclusiveOnly, true, true, kReal, TableValues::Position, true, TableInterpolation::Linear,
     "linear segments (SegmentType 0)", -2147483648.0, 2147483647.0, nullptr, nullptr, WriteLogix,
     "https://www.easymanua.ls/allen-bradley/1756-controllogix/manual?p=627"},
    {"kas", "Kollmorgen KAS cam CSV", 5, kMaxTableEntries, "at least 5 points (4 spline segments)",
     ConventionRule::InclusiveOnly, true, true, kDecimalForms, TableValues::Position, true,
     TableInterpolation::OwnSpline, "KAS fits its own spline through the points", -2147483648.0, 2147483647.0,
     nullptr, CheckKasTable, WriteKas, "http://webhelp.kollmorgen.com/kas/Content/7.Tools/Cam_Table.htm"},
    {"sew", "SEW MOVI-C curve point table", 2, 1024, "1024 points (ST_PointsList default)",
     ConventionRule::InclusiveOnly, true, true, kDecimalForms, TableValues::Position, true,
     TableInterpolation::Linear, "linear (chosen in the cam description)", -2147483648.0, 2147483647.0, nullptr,
     nullptr, WriteSew, "https://download.sew-eurodrive.com/download/html/27800520/en-EN/31491133835.html"},
    {"lenze", "Lenze Cam Loader motion profile", 2, kMaxTableEntries, "1000000 points",
     ConventionRule::InclusiveOnly, true, true, kDecimalForms, TableValues::Position, true,
     TableInterpolation::Linear, kLinear, -2147483648.0, 2147483647.0, nullptr, nullptr, WriteLenze,
     "https://manualshelf.com/manual/lenze/global-drive-cam-loader/instruction-manual-english/page-14.html"},
    {"galil", "Galil ECAM (EM, EP, ET)", 2, 257, "257 entries (ET[0..256])", ConventionRule::InclusiveOnly, true,
     false, kIntegers, TableValues::Position, false, TableInterpolation::Linear, kLinear, -2147483648.0,
     2147483647.0, CheckGalil, nullptr, WriteGalil, "http://wodocs.com/docum/776-galil_motion_control-optcom-93.html"},
    {"technosoft", "Technosoft cam table", 2, 8192, "8192 points", ConventionRule::Either, true, false, kIntegers,
     TableValues::Position, true, TableInterpolation::Linear, kLinear, -2147483648.0, 2147483647.0,
     CheckTechnosoft, nullptr, WriteTechnosoft, "https://technosoftmotion.com/ESM-um-html/help_cam_tables_view.htm"},
    {"isg", "ISG / TwinCAT CNC cam table", 2, 360, "360 pairs", ConventionRule::Either, true, true, kIntegers,
     TableValues::Position, true, TableInterpolation::Linear, kLinear, -2147483648.0, 2147483647.0, nullptr,
     CheckIsgTable, WriteIsg, "https://isg-stuttgart.de/fileadmin/kernel/kernel-html/en-GB/179241611.html"},
}};

std::string FormName(NumberForm f) {
  switch (f) {
    case NumberForm::Shortest: return "shortest decimals";
    case NumberForm::Fixed: return "fixed decimals";
    case NumberForm::Float32: return "float32";
    case NumberForm::Increments: return "increments";
  }
  return {};
}

}  // namespace

std::vector<std::size_t> AcceptedEntries(const DriveTarget& target, const TableDescription& d, double masterRange) {
  std::vector<std::size_t> accepted;
  for (std::size_t n = target.minEntries; n <= target.maxEntries; ++n) {
    if (!target.check || !target.check(d, masterRange, n)) accepted.push_back(n);
  }
  return accepted;
}

namespace {

PreparedExport Refuse(const DriveTarget& target, const std::string& why) {
  PreparedExport out;
  out.error = std::string(target.id) + ": " + why;
  return out;
}

}  // namespace

std::span<const DriveTarget> DriveTargets() { return kTargets; }

const DriveTarget* FindDriveTarget(std::string_view id) {
  for (const DriveTarget& t : kTargets) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

PreparedExport PrepareDriveExport(const DriveTarget& target, const CamTableResult& profile,
                                  const TableDescription& description) {
  TableDescription d = description;
  d.masterColumn = target.masterColumn;
  if (target.values) {
    if (description.values != *target.values && description.values != TableValues::Position) {
      return Refuse(target, "takes positions only, not velocity and acceleration");
    }
    d.values = *target.values;
  }
  const NumberFormat masterOwn = d.master;
  d.master = d.slave;
  d.master.scale = masterOwn.scale;
  d.master.offset = masterOwn.offset;
  for (NumberFormat* f : {&d.slave, &d.master}) {
    f->integerMin = target.integerMin;
    f->integerMax = target.integerMax;
  }
  if ((target.numberForms & FormBit(d.slave.form)) == 0) {
    return Refuse(target, "does not take " + FormName(d.slave.form));
  }
  if (d.optimised) {
    if (!target.nonEquidistant) return Refuse(target, "takes equidistant tables only, not an optimised one");
    d.convention = TableEnds::Inclusive;
  }
  if (target.convention == ConventionRule::PeriodicOnly && d.convention != TableEnds::Periodic) {
    return Refuse(target, "takes periodic tables only (" + ConventionText(TableEnds::Periodic) + ")");
  }
  if (target.convention == ConventionRule::InclusiveOnly && d.convention != TableEnds::Inclusive) {
    return Refuse(target, "takes inclusive tables only (" + ConventionText(TableEnds::Inclusive) + ")");
  }
  if (auto problem = DescriptionProblem(d)) return Refuse(target, *problem);

  PreparedExport out;
  DriveTableResult built;
  if (d.tolerance) {
    TableSize size;
    if (target.check) {
      // Only the N its step rules take: the next one up from the bare size.
      const std::vector<std::size_t> accepted = AcceptedEntries(target, d, profile.masterRange);
      if (accepted.empty()) {
        return Refuse(target, "no number of entries from " + std::to_string(target.minEntries) + " to " +
                                  std::to_string(target.maxEntries) + " meets its rules: " +
                                  *target.check(d, profile.masterRange, target.maxEntries));
      }
      size = SizeForToleranceAmong(profile, d, *d.tolerance, accepted, target.interpolation);
      if (!size.reached) {
        return Refuse(target, "the tolerance " + FormatShortest(*d.tolerance) + " is not reached within " +
                                  std::string(target.capText) + " and its master step rule: the best it takes, " +
                                  std::to_string(size.entries) + " entries, gives " +
                                  FormatShortest(size.error.value) + " at master " + FormatShortest(size.error.master));
      }
    } else {
      size = SizeForTolerance(profile, d, *d.tolerance, target.maxEntries, target.interpolation);
    }
    if (!size.reached) {
      return Refuse(target, "the tolerance " + FormatShortest(*d.tolerance) + " is not reached within " +
                                std::string(target.capText) + ": " + std::to_string(size.entries) +
                                " entries give " + FormatShortest(size.error.value) + " at master " +
                                FormatShortest(size.error.master));
    }
    out.equidistantEntries = size.entries;
    d.entries = size.entries;
  }
  if (d.optimised) {
    built = BuildOptimisedTable(profile, d, *d.tolerance, target.maxEntries);
    if (!built.ok) return Refuse(target, built.error);
    if (built.table.size() < target.minEntries) {
      return Refuse(target, "needs at least " + std::to_string(target.minEntries) + " points, the tolerance gives " +
                                std::to_string(built.table.size()));
    }
  } else {
    if (d.entries < target.minEntries || d.entries > target.maxEntries) {
      return Refuse(target, "takes " + std::to_string(target.minEntries) + " to " +
                                std::to_string(target.maxEntries) + " entries (" + std::string(target.capText) +
                                "), not " + std::to_string(d.entries));
    }
    if (target.check) {
      if (auto problem = target.check(d, profile.masterRange, d.entries)) return Refuse(target, *problem);
    }
    built = BuildDriveTable(profile, d);
    if (!built.ok) return Refuse(target, built.error);
  }
  if (target.checkTable) {
    if (auto problem = target.checkTable(built.table)) return Refuse(target, *problem);
  }
  out.ok = true;
  out.description = d;
  out.table = std::move(built.table);
  out.writtenError = WrittenTableError(profile, out.table, target.interpolation);
  if (target.interpolation == TableInterpolation::OwnSpline) {
    out.note = std::string(target.interpolationText) +
               ": the drive recomputes its curve, and the error shown is that of linear interpolation between the points.";
  }
  if (target.id == "kas") {
    const double largest = *std::max_element(out.table.writtenPosition.begin(), out.table.writtenPosition.end());
    out.note += " In KAS set the Master/Input scale " + FormatShortest(out.table.writtenMaster.back()) +
                " and the Slave/Output scale " + FormatShortest(largest) + ", both offsets 0.";
    if (out.table.slavePeriod != 0.0) {
      out.note += " The slave gains " + FormatShortest(out.table.slavePeriod) +
                  " per cycle (the slave period): run the cam with the slave carried on by it each cycle.";
    }
  }
  return out;
}

void WriteDriveExport(const DriveTarget& target, const DriveExport& e, TextOut& out) { target.write(e, out); }

std::string FormatDriveExport(const DriveTarget& target, const DriveExport& e) {
  StringOut out;
  target.write(e, out);
  return std::move(out.text());
}

}  // namespace orvane
