// What the readers and writers of cam/ give back: a value, or a message for
// the user that names the file (and, for reading, the line).
#pragma once

#include <cstddef>
#include <string>

namespace orvane {

struct FileError {
  std::string message;  // one line for the user; names the file (and line)
  std::string detail;   // the system's reason where there is one, else empty
  std::size_t line = 0; // 1-based line of the bad text; 0 when not about a line
};

struct SaveResult {
  bool ok = false;
  FileError error;  // meaningful only when !ok
};

// Receives a file's text piece by piece, so that no writer needs the whole
// text in memory.
class TextOut {
 public:
  virtual ~TextOut() = default;
  virtual void Put(const char* text, std::size_t size) = 0;
  void Put(const std::string& text) { Put(text.data(), text.size()); }
};

// Collects the text in a string.
class StringOut final : public TextOut {
 public:
  using TextOut::Put;
  void Put(const char* text, std::size_t size) override { text_.append(text, size); }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

}  // namespace orvane
