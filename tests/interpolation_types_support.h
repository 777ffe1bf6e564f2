// The interpolation types as the tests walk them: from the one table, with a
// printable name for traces and failure messages.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "interp/segments.h"

namespace orvane {

// Found by argument lookup, so SCOPED_TRACE and EXPECT_* print a type by name.
inline std::ostream& operator<<(std::ostream& out, InterpolationType type) {
  const InterpolationMethod* method = FindInterpolationMethod(type);
  if (method != nullptr) return out << method->commandName;
  return out << "unknown " << static_cast<int>(type);
}

namespace testing {

// Every type, in the table's order.
inline std::vector<InterpolationType> AllTypes() {
  std::vector<InterpolationType> types;
  for (const InterpolationMethod& m : kInterpolationMethods) types.push_back(m.type);
  return types;
}

// Every type but Line.
inline std::vector<InterpolationType> SplineTypes() {
  std::vector<InterpolationType> types = AllTypes();
  std::erase(types, InterpolationType::Line);
  return types;
}

// The first value no row has.
inline InterpolationType FirstUnknownType() {
  return static_cast<InterpolationType>(std::size(kInterpolationMethods));
}

inline std::string TypeName(InterpolationType type) {
  const InterpolationMethod* method = FindInterpolationMethod(type);
  return method != nullptr ? std::string(method->commandName)
                           : "unknown " + std::to_string(static_cast<int>(type));
}

}  // namespace testing
}  // namespace orvane
