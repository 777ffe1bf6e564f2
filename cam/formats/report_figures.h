// The report's objects for the machine's headroom and the cycle's
// characteristic values (see report_json.h for where they stand):
//
//   "headroom": {"masterSpeed", "cyclesPerMinute", "decidedBy",
//                "limits": [{"quantity", "masterSpeed", "use"}, ...]}
//   "characteristics": {"meanVelocity", "rmsAcceleration"[, "physical":
//                       {"meanVelocity", "rmsAcceleration"}]}
//
// A figure that does not exist (a speed no limit bounds, a use of an
// unbounded quantity) is null. Each writes one key and its object.
#pragma once

#include "cam/characteristics.h"
#include "cam/formats/json_text.h"
#include "cam/headroom.h"
#include "cam/physical_limits.h"

namespace orvane {

void WriteHeadroom(JsonWriter& json, const Headroom& headroom);

// `physical` (with a master speed) adds the figures per second.
void WriteCharacteristics(JsonWriter& json, const CycleCharacteristics& c, const PhysicalMotion* physical);

}  // namespace orvane
