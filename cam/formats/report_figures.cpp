#include "cam/formats/report_figures.h"

#include <optional>

namespace orvane {
namespace {

void NumberOrNull(JsonWriter& json, const std::optional<double>& value) {
  if (value) {
    json.Number(*value);
  } else {
    json.Null();
  }
}

}  // namespace

void WriteHeadroom(JsonWriter& json, const Headroom& h) {
  json.Key("headroom").BeginObject();
  NumberOrNull(json.Key("masterSpeed"), h.masterSpeed);
  NumberOrNull(json.Key("cyclesPerMinute"), h.cyclesPerMinute);
  json.Key("decidedBy");
  if (h.decidedBy) {
    json.String(QuantityName(*h.decidedBy));
  } else {
    json.Null();
  }
  json.Key("limits").BeginArray();
  for (const LimitHeadroom& l : h.Limits()) {
    json.BeginObject();
    json.Key("quantity").String(QuantityName(l.quantity));
    NumberOrNull(json.Key("masterSpeed"), l.masterSpeed);
    NumberOrNull(json.Key("use"), l.use);
    json.End();
  }
  json.End();
  json.End();
}

void WriteCharacteristics(JsonWriter& json, const CycleCharacteristics& c, const PhysicalMotion* physical) {
  json.Key("characteristics").BeginObject();
  json.Key("meanVelocity").Number(c.meanVelocity);
  json.Key("rmsAcceleration").Number(c.rmsAcceleration);
  if (physical != nullptr) {
    json.Key("physical").BeginObject();
    json.Key("meanVelocity").Number(PhysicalValue(c.meanVelocity, physical->masterSpeed, 1));
    json.Key("rmsAcceleration").Number(PhysicalValue(c.rmsAcceleration, physical->masterSpeed, 2));
    json.End();
  }
  json.End();
}

}  // namespace orvane
