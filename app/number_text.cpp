#include "app/number_text.h"

#include <QtGlobal>  // QT_TRANSLATE_NOOP
#include <QLocale>
#include <algorithm>
#include <string>

#include "cam/formats/number_scan.h"

namespace orvane {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

NumberTextResult ParseNumberText(std::string_view text) {
  const std::string_view body = TrimBlanks(text);
  const char* const last = body.data() + body.size();
  const ScanResult r = ScanNumber(body.data(), last);
  if (r.status == ScanStatus::Empty) return {0.0, NumberTextError::Empty};
  if (r.status == ScanStatus::NotANumber || r.end != last) return {0.0, NumberTextError::NotANumber};
  switch (r.status) {
    case ScanStatus::NotFinite: return {0.0, NumberTextError::NotFinite};
    case ScanStatus::Overflow: return {0.0, NumberTextError::OutOfRange};
    default: return {r.value, NumberTextError::None};  // Ok, Underflow
  }
}

NumberTextResult ParseBoxNumber(std::string_view text, char decimalMark) {
  const NumberTextResult plain = ParseNumberText(text);
  if (plain.ok() || decimalMark != ',' || std::ranges::count(text, ',') != 1 ||
      text.find('.') != std::string_view::npos)
    return plain;
  std::string pointed(text);
  pointed[pointed.find(',')] = '.';
  return ParseNumberText(pointed);
}

char LocaleDecimalMark() { return QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.'; }

std::string_view DescribeNumberTextError(NumberTextError error) {
  switch (error) {
    case NumberTextError::None: return {};
    case NumberTextError::Empty: return QT_TRANSLATE_NOOP("orvane::NumberText", "is empty");
    case NumberTextError::NotANumber: return QT_TRANSLATE_NOOP("orvane::NumberText", "is not a number");
    case NumberTextError::NotFinite: return QT_TRANSLATE_NOOP("orvane::NumberText", "is not a finite number");
    case NumberTextError::OutOfRange: return QT_TRANSLATE_NOOP("orvane::NumberText", "is too large for a number");
  }
  return {};
}

}  // namespace orvane
