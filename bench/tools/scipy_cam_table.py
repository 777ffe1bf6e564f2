#!/usr/bin/env python3
"""The reference orvane-table is measured against: the same work done with
pandas and SciPy. Reads a points file ("master, slave" per line, the last line
"<range>, 0" closing the profile), fits a natural cubic spline through the
knots (the head (0, 0), the points and (range, 0)), samples it at 1000 running
sums of range / 1000 and writes the cam table with "%f" and CR LF.

usage: scipy_cam_table.py POINTS.csv CAMTABLE.txt
"""
import sys

import numpy as np
import pandas as pd
from scipy.interpolate import CubicSpline


def main(points_path, table_path):
    frame = pd.read_csv(points_path, header=None, names=["master", "slave"],
                        skipinitialspace=True, dtype=np.float64)
    master = frame["master"].to_numpy()
    slave = frame["slave"].to_numpy()
    master_range = master[-1]
    # The file's first line is the head and its last the closing (range, 0).
    spline = CubicSpline(master, slave, bc_type="natural")
    step = master_range / 1000.0
    samples = np.cumsum(np.concatenate(([0.0], np.full(999, step))))
    table = spline(samples)
    with open(table_path, "w", newline="") as out:
        for value in table:
            out.write("%f\r\n" % value)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
