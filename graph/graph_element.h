// One data series of the graph control and its points.
#pragma once

#include <cstdint>
#include <vector>

namespace orvane {

// 0x00BBGGRR: 0x0000FF is red, 0xFF0000 blue.
using COLORREF = std::uint32_t;

// Line type codes (m_lineType). The code is the window system's pen style for
// 0..6; 7..9 draw with a solid pen. Any other code draws a solid line.
enum class LineType : int {
  Solid = 0,
  Dash = 1,
  Dot = 2,
  DashDot = 3,
  DashDotDot = 4,
  None = 5,
  StepHorizontalFirst = 6,
  StepVerticalFirst = 7,
  Bar = 8,
  Drop = 9,
};

// Symbol type codes (m_symbolType); any other code draws nothing.
enum class SymbolType : int {
  None = 0,
  Circle = 1,
  Square = 2,
  Diamond = 3,
  Triangles = 4,
  TriangleDown = 5,
  TriangleUp = 6,
  TriangleLeft = 7,
  TriangleRight = 8,
};

struct CElementPoint {
  double m_x = 0.0;
  double m_y = 0.0;
};

struct CGraphElement {
  bool m_visible = false;
  bool m_hasData = false;  // set by PlotPoint, cleared by ClearElement
  COLORREF m_lineColor = 0;
  COLORREF m_symbolColor = 0;
  LineType m_lineType = LineType::Solid;
  int m_lineWidth = 0;   // pixels; also the symbols' half-size
  SymbolType m_symbolType = SymbolType::None;
  double m_dataMinY = 0.0;  // min of 0 and every y ever plotted; never reset
  double m_yOffset = 0.0;
  double m_scaleMin = 0.0;
  double m_scaleMax = 1.0;
  std::vector<CElementPoint> m_points;  // plotting order, oldest first
};

}  // namespace orvane
