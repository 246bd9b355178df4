#!/usr/bin/env python3
"""Writes the synthetic observations of a triple system to standard output.

An eclipsing binary of 4.2 days (K1 = 70.0 km/s, K2 = K1 / 0.9 so that
q = M2/M1 is 0.9) orbits a third body every 1,700 days: its centre of mass
moves as gamma + K3 cos(2 pi (t - T3) / P3), K3 = 3 km/s, a circular outer
orbit. 60 epochs over 3,000 days, each velocity with an error of its own
(0.6 to 1.5 km/s) and Gaussian noise of that error, written as the columns
t v1 e1 v2 e2.
"""
import math
import random

GAMMA = -11.4           # systemic velocity, km/s
K1 = 70.0               # semi-amplitude of component 1, km/s
RATIO = 0.9             # q = M2/M1 = K1/K2
PERIOD = 4.2137         # days
K3 = 3.0                # the outer orbit's semi-amplitude, km/s
PERIOD3 = 1700.0        # days
T3 = 2459200.0          # a time of gamma's highest value
START = 2458000.0       # Julian date of the first night
COUNT = 60

rng = random.Random(45)
times = sorted(START + rng.uniform(0.0, 3000.0) for _ in range(COUNT))
for t in times:
    phase = 2.0 * math.pi * (t - START) / PERIOD
    gamma = GAMMA + K3 * math.cos(2.0 * math.pi * (t - T3) / PERIOD3)
    e1 = rng.uniform(0.6, 1.5)
    e2 = rng.uniform(0.6, 1.5)
    v1 = gamma + K1 * math.sin(phase) + rng.gauss(0.0, e1)
    v2 = gamma - K1 / RATIO * math.sin(phase) + rng.gauss(0.0, e2)
    print(f"{t:.5f} {v1:9.3f} {e1:5.2f} {v2:9.3f} {e2:5.2f}")
