#include "cam/native_path.h"

#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orvane {

std::filesystem::path NativePath(const std::filesystem::path& path) {
#ifdef _WIN32
  // The system takes an extended path as it stands, without resolving "." or
  // ".." or turning "/" round: GetFullPathNameW does that here, as the system
  // itself would. (lexically_normal can drop a folder from the path when
  // memory runs out, which would send a save elsewhere.)
  if (path.native().starts_with(LR"(\\?\)")) return path;
  const std::wstring& name = path.native();
  const DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
  return LR"(\\?\)" + full;
#else
  return path;
#endif
}

}  // namespace orvane
