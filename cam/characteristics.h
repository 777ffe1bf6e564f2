// Figures of the whole cycle that engineers size drives by: the mean |velocity|
// and the RMS acceleration over [0, R].
//
// Contract:
// - Over the segments as the sampling takes them (cam/segment_walk.h):
//   mean |S'| = (1/R)·∫|S'|, the integral exact as the sum of |ΔS| between the
//   zeros of S' on each segment (a cubic's quadratic roots, a quintic's
//   bracketed zeros; a law's rise never turns); RMS S'' = √((1/R)·∫S''²), each
//   segment's integral by Gauss–Legendre quadrature of 12 nodes on the pieces
//   between the zeros of S'' and a law's joints: exact for the polynomials,
//   to rounding for the laws' trigonometric pieces.
// - Per master unit (slave per master unit, per master unit²); the result
//   gives them per second by PhysicalValue.
// - Finite: a sum that overflows saturates, a NaN reads 0. A range that is not a
//   positive finite number gives 0 for both.
#pragma once

#include "cam/cam_table.h"

namespace orvane {

struct CycleCharacteristics {
  double meanVelocity = 0.0;         // mean |S'|
  double rmsAcceleration = 0.0;      // √(mean S''²)
};

CycleCharacteristics FindCharacteristics(const CamTableResult& table);

}  // namespace orvane
