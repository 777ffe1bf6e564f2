// Dialog units to pixels, as the Windows dialog manager maps its templates.
//
// A horizontal dialog unit is a quarter of the dialog font's average character
// width, a vertical one an eighth of its character height. The average width is
// that of "A".."Z" "a".."z" measured together: (width / 26 + 1) / 2.
// Pixels are rounded like MulDiv (half away from zero).
#pragma once

#include <QRect>
#include <QSize>

#include <QFont>

namespace orvane {

// The font of both dialogs: the platform's UI font at 9 points.
QFont DialogFont();

struct DialogBaseUnits {
  int x = 0;  // average character width, pixels
  int y = 0;  // character height, pixels
  friend bool operator==(const DialogBaseUnits&, const DialogBaseUnits&) = default;
};

// alphabetWidth: the width of the 52 letters in one run; height: the font's height.
DialogBaseUnits BaseUnitsFromMetrics(int alphabetWidth, int height);

// The same, measured on `font`.
DialogBaseUnits BaseUnitsOf(const QFont& font);

int DluToPixelsX(int units, DialogBaseUnits base);
int DluToPixelsY(int units, DialogBaseUnits base);
QRect DluToPixels(const QRect& units, DialogBaseUnits base);
QSize DluToPixels(const QSize& units, DialogBaseUnits base);

}  // namespace orvane
