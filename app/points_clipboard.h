// Points as text on the clipboard. Copy writes each row as "master<tab>slave"
// with the shortest text that reads back to the same number, one row a line,
// so that a spreadsheet pastes two columns and Paste gives the same points;
// a row with a law gets a third column, the law's name as profile files
// write it ("modified-sine").
//
// Paste reads the text with the points file's record reader
// (cam/formats/points_file.h: the same dialects, header rule and refusals as
// Load), so that a text gives the same points pasted as loaded. The head's
// (0, 0) is passed over, as Load does; the last record is a point like any
// other (there is no master range to close). A text without any record
// pastes nothing; any record that does not read refuses the whole text.
// A line's last column (after a tab, ";" or ",") that names a law, as files
// write it or as the Law column shows it (ASCII case ignored), gives that
// point its law and is not read as a number; Load still refuses it.
#pragma once

#include <QString>
#include <span>
#include <vector>

#include "cam/cam_point_list.h"

namespace orvane {

// `laws`: each point's law, or empty for none.
QString PointsAsText(std::span<const CamPointNode> points, std::span<const MotionLaw> laws = {});

struct PastedPoints {
  std::vector<CamPointNode> points;  // in text order
  std::vector<CamPointList::MasterLaw> laws;  // the points that named a law, in text order
  int badLine = 0;                   // 1-based line that did not read; 0 when all read
  QString badText;                   // that line, trimmed
  QString reason;                    // the reader's message, naming the line
  bool ok() const { return badLine == 0; }
};
PastedPoints ReadPastedPoints(const QString& text);

}  // namespace orvane
