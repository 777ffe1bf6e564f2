// One data series of the graph control and its points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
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

// An element's points, read as a vector. Elements that hold the same points
// (a hidden copy of the shown ones) share one buffer; a write to a shared
// buffer gives the writer a buffer of its own first.
class ElementPoints {
 public:
  ElementPoints() = default;
  ElementPoints(std::initializer_list<CElementPoint> points)
      : m_data(std::make_shared<std::vector<CElementPoint>>(points)) {}

  const std::vector<CElementPoint>& Points() const { return m_data ? *m_data : None(); }
  operator const std::vector<CElementPoint>&() const { return Points(); }
  operator std::span<const CElementPoint>() const { return Points(); }
  std::size_t size() const { return Points().size(); }
  bool empty() const { return Points().empty(); }
  const CElementPoint& operator[](std::size_t i) const { return Points()[i]; }
  const CElementPoint& at(std::size_t i) const { return Points().at(i); }
  std::vector<CElementPoint>::const_iterator begin() const { return Points().begin(); }
  std::vector<CElementPoint>::const_iterator end() const { return Points().end(); }

  // The buffer to write: copied first while shared.
  std::vector<CElementPoint>& Own() {
    if (!m_data) {
      m_data = std::make_shared<std::vector<CElementPoint>>();
    } else if (m_data.use_count() > 1) {
      m_data = std::make_shared<std::vector<CElementPoint>>(*m_data);
    }
    return *m_data;
  }
  // Whether another element holds the same buffer.
  bool Shared() const { return m_data.use_count() > 1; }
  void Take(std::vector<CElementPoint>&& points) {
    m_data = std::make_shared<std::vector<CElementPoint>>(std::move(points));
  }
  void Share(const ElementPoints& other) { m_data = other.m_data; }
  void Release() { m_data.reset(); }
  bool SharesWith(const ElementPoints& other) const { return m_data && m_data == other.m_data; }

 private:
  static const std::vector<CElementPoint>& None() {
    static const std::vector<CElementPoint> none;
    return none;
  }
  std::shared_ptr<std::vector<CElementPoint>> m_data;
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
  ElementPoints m_points;  // plotting order, oldest first
};

}  // namespace orvane
