// The window's tooltips in one place: every control of the template page,
// each entry of the interpolation selector and of the Law selector, and each
// row of the analysis panel (by the start of its name). One line each.
#pragma once

#include <QString>

#include "interp/motion_laws.h"

class QComboBox;

namespace orvane {

class AnalysisPanel;
class TemplatePage;

// Sets the tooltips of the page's controls and of the selector's entries.
void AddControlTips(TemplatePage& page);
// One line on what `law` does over its segment.
QString LawTip(MotionLaw law);
// Sets the tooltip of each row of `panel` as it is now.
void ExplainAnalysisRows(AnalysisPanel& panel);

}  // namespace orvane
