#!/usr/bin/env python3
"""Prints the monotone spline's reference cases for tests/interp/monotone_test.cpp.

Run once with SciPy installed (scripts/install-deps.sh bench); its output is
kept in the test as a table. For each knot set: the knots, SciPy's
PchipInterpolator slopes at the knots, and its values at a few masters.
"""
import numpy as np
from scipy.interpolate import PchipInterpolator

CASES = [
    ("two knots", [0.0, 2.0], [1.0, 4.0]),
    ("three knots rising", [0.0, 1.0, 3.0], [0.0, 1.0, 1.5]),
    ("peak", [0.0, 0.5, 1.0], [0.0, 1.0, 0.0]),
    ("dwell rise dwell", [0.0, 90.0, 180.0, 270.0, 360.0], [0.0, 0.0, 50.0, 50.0, 0.0]),
    ("uneven rising", [0.0, 0.1, 0.5, 2.0, 2.2, 5.0], [0.0, 0.3, 0.4, 3.0, 3.1, 3.2]),
    ("end overshoot limit", [0.0, 1.0, 1.2, 3.0], [0.0, 1.0, 5.0, 5.5]),
    ("end sign flip", [0.0, 1.0, 4.0, 5.0], [0.0, 3.0, 2.0, 1.5]),
    ("wavy", [-3.0, -1.8, -0.5, 0.4, 1.9, 2.5, 4.0], [1.0, -2.0, 0.5, 0.5, 3.0, -1.0, 2.0]),
]


def main():
    for name, x, y in CASES:
        p = PchipInterpolator(np.array(x), np.array(y))
        d = p.derivative()(x)
        xs = np.linspace(x[0], x[-1], 7)[1:-1]
        fmt = lambda v: ", ".join("%.17g" % t for t in v)
        print('    {"%s",' % name)
        print("     {%s}," % fmt(x))
        print("     {%s}," % fmt(y))
        print("     {%s}," % fmt(d))
        print("     {%s}," % fmt(xs))
        print("     {%s}}," % fmt(p(xs)))


if __name__ == "__main__":
    main()
