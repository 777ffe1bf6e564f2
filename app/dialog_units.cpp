#include "app/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <cstdlib>

namespace orvane {
namespace {

// MulDiv(value, numerator, denominator) for a positive denominator.
int MulDivRounded(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  const long long rounded = product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator);
  return static_cast<int>(rounded);
}

}  // namespace

QFont DialogFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(9);
  return font;
}

DialogBaseUnits BaseUnitsFromMetrics(int alphabetWidth, int height) {
  return {(alphabetWidth / 26 + 1) / 2, height};
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  return BaseUnitsFromMetrics(
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
      metrics.height());
}

int DluToPixelsX(int units, DialogBaseUnits base) { return MulDivRounded(units, base.x, 4); }
int DluToPixelsY(int units, DialogBaseUnits base) { return MulDivRounded(units, base.y, 8); }

QRect DluToPixels(const QRect& units, DialogBaseUnits base) {
  return QRect(DluToPixelsX(units.x(), base), DluToPixelsY(units.y(), base),
               DluToPixelsX(units.width(), base), DluToPixelsY(units.height(), base));
}

QSize DluToPixels(const QSize& units, DialogBaseUnits base) {
  return QSize(DluToPixelsX(units.width(), base), DluToPixelsY(units.height(), base));
}

}  // namespace orvane
