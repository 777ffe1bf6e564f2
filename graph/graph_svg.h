// Pictures of a graph as SVG vectors through Qt SVG, for files. Built only
// where Qt SVG is present (ORVANE_SVG_EXPORT); like the PNG pictures they
// return the encoded bytes, empty when the picture cannot be made, and do
// not depend on the last paint.
#pragma once

#include <functional>
#include <initializer_list>

#include <QByteArray>
#include <QSize>
#include <QRect>
#include <QString>

class QPainter;

namespace orvane {

class CVeloraCtrl;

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

// Any picture of `size` logical pixels as SVG: `paint` draws into the view
// box, kSvgUnitsPerPixel times `size`. Empty when it cannot be made.
QByteArray RenderSvgPicture(QSize size, const QString& title, const std::function<void(QPainter&, QRect)>& paint);

}  // namespace orvane
