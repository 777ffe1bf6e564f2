/*
 * Converts the split UTF-16 command line into owned strings, then builds a pointer array over them
 * and hands it to the caller last, so a failed split leaves argc and argv unchanged.
 */
#include "tools/orvane_table/utf8_arguments.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#endif

namespace orvane::tool {

#ifdef _WIN32
Utf8Arguments::Utf8Arguments(int& argc, char**& argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return;
  for (int i = 0; i < count; ++i) {
    const int wideLength = static_cast<int>(std::wcslen(wide[i]));
    // The length excludes the terminator, so size does too; an empty argument yields 0 and stays
    // an empty string.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide[i], wideLength, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], wideLength, arg.data(), size, nullptr, nullptr);
    args_.push_back(std::move(arg));
  }
  LocalFree(wide);
  // Waits until args_ stops growing, because reallocation would move short strings stored inline
  // and leave their pointers dangling.
  for (std::string& arg : args_) argv_.push_back(arg.data());
  // Keeps argv[argc] null, as callers of main's argv expect; argc does not count it.
  argv_.push_back(nullptr);
  argc = count;
  argv = argv_.data();
}
#else
Utf8Arguments::Utf8Arguments(int&, char**&) {}
#endif

}  // namespace orvane::tool
