// The command line as UTF-8 on every platform. Windows hands main its
// arguments in the ANSI code page, which cannot spell every file name; there
// they are taken from the UTF-16 command line instead. Elsewhere argv is
// already what the program needs and stays as it is.
#pragma once

#include <string>
#include <vector>

namespace orvane::tool {

class Utf8Arguments {
 public:
  // Replaces argc and argv where the platform needs it; they then point into
  // this object, which must outlive their use.
  Utf8Arguments(int& argc, char**& argv);

 private:
  std::vector<std::string> args_;
  std::vector<char*> argv_;
};

}  // namespace orvane::tool
