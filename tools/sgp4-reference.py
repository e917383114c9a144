#!/usr/bin/python3
"""Times one day of propagation at 0.1-minute steps (14,400 points) with the
sgp4 package of the system's Python, an independent implementation of the
revised SGP4/SDP4 model, as a timing reference for the benchmarks. Prints
the nanoseconds of the run alone (the set already parsed).

    sgp4-reference.py near-earth|deep-space
"""
import sys
import time

from sgp4.api import WGS72, Satrec

SETS = {
    "near-earth": (
        "1 88888U          80275.98708465  .00073094  13844-3  66816-4 0    87",
        "2 88888  72.8435 115.9689 0086731  52.6988 110.5714 16.05824518  1058",
    ),
    "deep-space": (
        "1 11801U          80230.29629788  .01431103  00000-0  14311-1      13",
        "2 11801  46.7916 230.4354 7318036  47.4722  10.4117  2.28537848    13",
    ),
}


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in SETS:
        sys.stderr.write(__doc__)
        return 2
    line1, line2 = SETS[sys.argv[1]]
    satellite = Satrec.twoline2rv(line1, line2, WGS72)
    start = time.perf_counter_ns()
    failures = 0
    for i in range(14400):
        error, _, _ = satellite.sgp4_tsince(i * 0.1)
        failures += error != 0
    elapsed = time.perf_counter_ns() - start
    if failures:
        sys.stderr.write("%d points failed\n" % failures)
        return 1
    print(elapsed)
    return 0


if __name__ == "__main__":
    sys.exit(main())
