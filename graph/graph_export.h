// Pictures of a graph for files and the clipboard: PNG at a chosen pixel
// size, drawn at device resolution for that size, and SVG as vectors
// through Qt SVG. Both return the encoded bytes, empty when the picture
// cannot be made (empty size, no memory), so that the caller writes a file
// whole or not at all. Neither depends on the last paint.
#pragma once

#include <initializer_list>

#include <QByteArray>
#include <QSize>
#include <QString>

namespace orvane {

class CVeloraCtrl;

// Logical pixels drawn per picture pixel for a picture of `pixelSize` of
// `graph`: the factor by which the on-screen client area fits into it
// (twice the on-screen size gives 2), at least 1/4.
qreal PictureScale(const CVeloraCtrl& graph, QSize pixelSize);

// PNG of exactly `pixelSize` pixels; `scale` as in CVeloraCtrl::Render, or
// PictureScale when 0 or less.
QByteArray RenderPng(const CVeloraCtrl& graph, QSize pixelSize, qreal scale = 0.0);

// SVG of `size` logical pixels (its width and height attributes), drawn in
// finer units (the view box is kSvgUnitsPerPixel times `size`) so that
// curves keep their shape when the picture is enlarged. `title` becomes the
// document title.
inline constexpr int kSvgUnitsPerPixel = 4;
QByteArray RenderSvg(const CVeloraCtrl& graph, QSize size, const QString& title = {});

// One graph of a stacked picture, at `size` logical pixels.
struct SvgPanel {
  const CVeloraCtrl* graph = nullptr;
  QSize size;
};
// The panels one below the other in one SVG, as RenderSvg draws each: its
// width the widest panel's, its height their sum.
QByteArray RenderStackedSvg(std::initializer_list<SvgPanel> panels, const QString& title = {});

}  // namespace orvane
