// Points as text on the clipboard. Copy writes each row as "master<tab>slave"
// with the shortest text that reads back to the same number, one row a line,
// so that a spreadsheet pastes two columns and Paste gives the same points.
//
// Paste reads one point a line: two numbers separated by a tab, ";" or ","
// (the first of these the line holds), blanks around them allowed. Between
// a tab or ";" a number may take "," as its decimal point, as a spreadsheet
// in such a locale writes it; a number holding both "." and "," is refused.
// Each number goes through the points file's policy (ParseNumber: one finite
// decimal number). Blank lines are passed over, and so is a first line without
// a digit (a header of column names). The head's (0, 0) is passed over, as
// Load does. Any other line that does not read refuses the whole text.
#pragma once

#include <QString>
#include <span>
#include <vector>

#include "cam/cam_point_list.h"

namespace orvane {

QString PointsAsText(std::span<const CamPointNode> points);

struct PastedPoints {
  std::vector<CamPointNode> points;  // in text order
  int badLine = 0;                   // 1-based line that did not read; 0 when all read
  QString badText;                   // that line, trimmed
  bool ok() const { return badLine == 0; }
};
PastedPoints ReadPastedPoints(const QString& text);

}  // namespace orvane
