#include "app/physical_scale.h"

#include <QCoreApplication>

namespace orvane {

QString PhysicalScale::RateUnit(int power) const {
  static const char16_t* const kPerSecond[] = {u"/s", u"/s²", u"/s³"};
  return slaveUnit + QString::fromUtf16(kPerSecond[power < 1 ? 0 : power > 3 ? 2 : power - 1]);
}

std::optional<PhysicalScale> PhysicalScaleOf(const CamProfile& profile) {
  if (!profile.machine) return std::nullopt;
  const std::string& unit = profile.machine->slaveUnit;
  return PhysicalScale{profile.machine->MasterUnitsPerSecond(profile.masterRange),
                       unit.empty() ? QCoreApplication::translate("orvane::PhysicalScale", "slave units") : QString::fromStdString(unit)};
}

}  // namespace orvane
