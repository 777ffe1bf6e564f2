#include "app/core_texts.h"

#include <QCoreApplication>
#include <string>

namespace orvane {
namespace {

// Only for lupdate: the texts as cam/ and interp/ spell them.
[[maybe_unused]] const char* const kCoreTexts[] = {
    // The interpolation types and the motion laws.
    QT_TRANSLATE_NOOP("orvane::CoreText", "Line"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Spline: Nature"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Spline: Clamped"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Spline: Not A Knot"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Spline: Periodic"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Spline: Monotone"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Poly5 (matched)"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Cycloid"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Harmonic"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Modified sine"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Modified trapezoid"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Poly 3-4-5"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Poly 4-5-6-7"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Poly7 (matched)"),
    // The quantities.
    QT_TRANSLATE_NOOP("orvane::CoreText", "position"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "velocity"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "acceleration"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "jerk"),
    // The undo steps.
    QT_TRANSLATE_NOOP("orvane::CoreText", "Add Point"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Drag Point"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Edit Point"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Delete"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Clear All"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Set"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Interpolation Type"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Law"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Machine"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Load"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Paste"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Velocity"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Acceleration"),
    QT_TRANSLATE_NOOP("orvane::CoreText", "Drag Slope"),
    // The file errors' headline.
    QT_TRANSLATE_NOOP("orvane::CoreText", "Cannot oepn the file"),
    // The format table's exports: menu entries and dialog filters.
    QT_TRANSLATE_NOOP("orvane::CoreText", "Export Sa&mples as CSV..."),
    QT_TRANSLATE_NOOP("orvane::CoreText", "CSV files(*.csv)"),
};

}  // namespace

QString CoreText(std::string_view text) {
  if (text.empty()) return QString();
  const std::string key(text);
  return QCoreApplication::translate("orvane::CoreText", key.c_str());
}

}  // namespace orvane
