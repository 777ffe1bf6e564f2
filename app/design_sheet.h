// The pictures an engineer shows of a design: the two graphs with a title
// (the file name), the axis names with their units ("Master (deg)",
// "Slave (mm)", "Acceleration (mm/s²)"), the master speed and the limits'
// verdicts; and the design sheet, which adds the points table below them.
//
// Both are painted by one routine on any painter (an image, SVG, a PDF page)
// into a rectangle of its device pixels. The graphs are drawn by their own
// Render at one scale chosen so that each graph's layout is at least as roomy
// as on the screen in both directions: whatever the proportions asked, every
// diamond and every stretch of curve the screen shows is drawn, and labels
// are thinned rather than piled up. Nothing here changes the graphs or the
// document; every text comes from the texts below, already formatted.
#pragma once

#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace orvane {

class CVeloraCtrl;

struct SheetTexts {
  QString title;         // the file name
  QString speed;         // "Master speed: 120 cycles/min (720 deg/s)"; empty without one
  QStringList verdicts;  // one line per limit
  QString masterAxis;    // "Master (deg)"
  QString upperAxis;     // "Slave (mm)"
  QString lowerAxis;     // "Acceleration (mm/s²)"
  QStringList pointHeader;               // the points table's column titles
  std::vector<QStringList> pointRows;    // as the window's list shows them
};

// The two graphs as the window shows them, with their on-screen client sizes.
struct GraphPair {
  const CVeloraCtrl* upper = nullptr;
  const CVeloraCtrl* lower = nullptr;
  QSize upperScreen, lowerScreen;
};

// Where a painted picture put each graph's client area (device pixels of the
// painter) and the device pixels per logical pixel they were drawn at.
struct GraphPlacement {
  QRect upper, lower;
  qreal scale = 1.0;
};

// The annotated graphs filling `area`: title and verdicts above, each graph
// with its axis names. Nothing is drawn for an empty area or empty graphs.
GraphPlacement PaintGraphsPicture(QPainter& painter, QRect area, const GraphPair& graphs, const SheetTexts& texts);
// The annotated graphs' size in logical pixels with the graphs at their
// on-screen size: the picture as SVG and the clipboard take it.
QSize GraphsPictureSize(const GraphPair& graphs, const SheetTexts& texts);
// Where PaintGraphsPicture puts the graphs, without painting.
GraphPlacement PlaceGraphsPicture(QRect area, const GraphPair& graphs, const SheetTexts& texts);

// The design sheet on a page of `page` device pixels: a white page, a margin,
// the annotated graphs in its upper part and the points table below; rows
// that do not fit end in a line that says how many more there are.
// `logicalPixel` is the device pixels of one screen pixel (1 for a picture of
// screen pixels, resolution / 96 for a PDF page), so that texts keep their size.
void PaintDesignSheet(QPainter& painter, QRect page, qreal logicalPixel, const GraphPair& graphs,
                      const SheetTexts& texts);

// The sheet's picture size in pixels (A4's proportions, 1240 wide), and the
// picture's pixels per screen pixel, so that its texts read as on paper.
inline constexpr QSize kDesignSheetSize{1240, 1754};
inline constexpr qreal kDesignSheetPixel = 1.5;

}  // namespace orvane
