// One data series of the graph control and its points.
#pragma once

#include <cstdint>
#include <vector>

namespace orvane {

// 0x00BBGGRR: 0x0000FF is red, 0xFF0000 blue.
using COLORREF = std::uint32_t;

struct CElementPoint {
  double m_x = 0.0;
  double m_y = 0.0;
};

struct CGraphElement {
  bool m_visible = false;
  bool m_hasData = false;  // set by PlotPoint, cleared by ClearElement
  COLORREF m_lineColor = 0;
  COLORREF m_symbolColor = 0;
  int m_lineType = 0;    // 0..9, 5 = no line
  int m_lineWidth = 0;   // pixels; also the symbols' half-size
  int m_symbolType = 0;  // 0 = none, 1..8 shapes
  double m_dataMinY = 0.0;  // min of 0 and every y ever plotted; never reset
  double m_yOffset = 0.0;
  double m_scaleMin = 0.0;
  double m_scaleMax = 1.0;
  std::vector<CElementPoint> m_points;  // plotting order, oldest first
};

}  // namespace orvane
