#include "cam/native_path.h"

#include <string>

namespace orvane {

std::filesystem::path NativePath(const std::filesystem::path& path) {
#ifdef _WIN32
  // The system takes an extended path as it stands, without resolving "." or
  // ".." or turning "/" round: do that here.
  if (path.native().starts_with(LR"(\\?\)")) return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  const std::wstring text = absolute.lexically_normal().make_preferred().native();
  if (text.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + text.substr(2);
  return LR"(\\?\)" + text;
#else
  return path;
#endif
}

}  // namespace orvane
