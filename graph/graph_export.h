// Pictures of a graph for files and the clipboard: PNG at a chosen pixel
// size, drawn at device resolution for that size (SVG is in graph_svg.h).
// The encoded bytes, empty when the picture cannot be made (empty size, no
// memory), so that the caller writes a file whole or not at all. Nothing
// here depends on the last paint.
#pragma once

#include <QByteArray>
#include <QSize>

namespace orvane {

class CVeloraCtrl;

// Logical pixels drawn per picture pixel for a picture of `pixelSize` of
// `graph`: the factor by which the on-screen client area fits into it
// (twice the on-screen size gives 2), at least 1/4.
qreal PictureScale(const CVeloraCtrl& graph, QSize pixelSize);

// PNG of exactly `pixelSize` pixels; `scale` as in CVeloraCtrl::Render, or
// PictureScale when 0 or less.
QByteArray RenderPng(const CVeloraCtrl& graph, QSize pixelSize, qreal scale = 0.0);

}  // namespace orvane
