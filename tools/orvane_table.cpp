// Placeholder until the companion lands.
#include <cstdio>
int main() { std::puts("usage: orvane-table [--type line|natural|clamped|not-a-knot] [--range R] [--samples] POINTS.csv [CAMTABLE.txt]"); return 0; }
