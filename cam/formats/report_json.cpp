#include "cam/formats/report_json.h"

#include "cam/formats/json_text.h"
#include "cam/formats/report_figures.h"
#include "interp/motion_laws.h"

namespace orvane {

namespace {

void WriteExtreme(JsonWriter& json, const MotionExtreme& e) {
  json.BeginObject().Key("value").Number(e.value).Key("master").Number(e.master).End();
}

void WriteExtremes(JsonWriter& json, const MotionExtremes& e) {
  json.BeginObject();
  WriteExtreme(json.Key("max"), e.max);
  WriteExtreme(json.Key("min"), e.min);
  json.End();
}

}  // namespace

void WriteReport(const MotionAnalysis& a, InterpolationType type, TextOut& out,
                 const PhysicalMotion* physical, std::span<const LimitCheck> limits, const ReportExtras& extras) {
  JsonWriter json(out, JsonDigits::AsNlohmann);
  const InterpolationMethod* method = FindInterpolationMethod(type);
  json.BeginObject();
  json.Key("interpolation").String(method != nullptr ? method->commandName : "?");
  json.Key("lineFallback").Bool(a.lineFallback);
  json.Key("masterRange").Number(a.masterRange);
  json.Key("knots").Integer(a.knots);
  WriteExtremes(json.Key("position"), a.position);
  WriteExtremes(json.Key("velocity"), a.velocity);
  WriteExtremes(json.Key("acceleration"), a.acceleration);
  WriteExtremes(json.Key("jerk"), a.jerk);
  if (extras.characteristics != nullptr) WriteCharacteristics(json, *extras.characteristics, physical);
  json.Key("knotJumps").BeginObject();
  WriteExtreme(json.Key("velocity"), a.velocityJump);
  WriteExtreme(json.Key("acceleration"), a.accelerationJump);
  json.End();
  json.Key("seam").BeginObject();
  json.Key("position").Number(a.seamPosition);
  json.Key("velocity").Number(a.seamVelocity);
  json.Key("acceleration").Number(a.seamAcceleration);
  json.End();
  json.Key("unbounded").BeginObject();
  json.Key("velocity").Bool(a.unbounded.velocity);
  json.Key("acceleration").Bool(a.unbounded.acceleration);
  json.Key("jerk").Bool(a.unbounded.jerk);
  json.End();
  WriteExtreme(json.Key("tableError"), a.tableError);
  json.Key("overshoots").BeginArray();
  for (const Overshoot& o : a.overshoots) {
    json.BeginObject();
    json.Key("from").Number(o.from).Key("to").Number(o.to);
    json.Key("value").Number(o.value).Key("master").Number(o.master);
    json.Key("dwell").Bool(o.dwell);
    json.End();
  }
  json.End();
  if (!a.beyondRange.empty()) {
    json.Key("beyondRange").BeginArray();
    for (const double master : a.beyondRange) json.Number(master);
    json.End();
  }
  if (!a.laws.empty()) {
    json.Key("laws").BeginArray();
    for (const LawSpan& span : a.laws) {
      const MotionLawInfo* law = FindMotionLaw(span.law);
      json.BeginObject();
      json.Key("from").Number(span.from).Key("to").Number(span.to);
      json.Key("law").String(law != nullptr ? law->commandName : "?");
      json.End();
    }
    json.End();
  }
  if (physical != nullptr) {
    json.Key("physical").BeginObject();
    json.Key("masterSpeed").Number(physical->masterSpeed);
    WriteExtremes(json.Key("velocity"), physical->velocity);
    WriteExtremes(json.Key("acceleration"), physical->acceleration);
    WriteExtremes(json.Key("jerk"), physical->jerk);
    json.End();
  }
  if (!limits.empty()) {
    json.Key("limits").BeginArray();
    for (const LimitCheck& check : limits) {
      json.BeginObject();
      json.Key("quantity").String(QuantityName(check.quantity));
      json.Key("limit").Number(check.limit);
      json.Key("peak");
      if (check.peak) {
        json.Number(*check.peak);
      } else {
        json.Null();
      }
      json.Key("master").Number(check.master);
      json.Key("unbounded").Bool(check.unbounded);
      json.Key("ok").Bool(check.ok);
      json.End();
    }
    json.End();
  }
  if (extras.headroom != nullptr) WriteHeadroom(json, *extras.headroom);
  json.End();
  json.Flush(true);
}

void WriteReport(const ProfileResult& result, InterpolationType type, TextOut& out, bool characteristics) {
  const ReportExtras extras{result.headroom ? &*result.headroom : nullptr,
                            characteristics ? &result.Characteristics() : nullptr};
  WriteReport(result.Analysis(), type, out, result.physical ? &*result.physical : nullptr, result.limits, extras);
}

}  // namespace orvane
