// The profile reader as it was before it read into the profile's vectors
// directly (a JSON tree of the whole text), for the benchmark to measure
// beside today's; same contract as ParseProfile and LoadProfileFile.
#pragma once

#include <filesystem>
#include <string_view>

#include "cam/formats/profile_file.h"

namespace orvane::before {

[[nodiscard]] ProfileLoadResult ParseProfile(std::string_view text, std::string_view fileName);
[[nodiscard]] ProfileLoadResult LoadProfileFile(const std::filesystem::path& path);

}  // namespace orvane::before
