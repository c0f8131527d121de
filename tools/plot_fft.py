#!/usr/bin/env python3
"""Draws docs/fft-speed.svg from the table of ./dev bench that stands in docs/performance.md."""

import math
import re
from pathlib import Path

DOCS = Path(__file__).resolve().parent.parent / "docs"
ROW = re.compile(r"qelsFFTFwd_CToC_32fc, order (\d+) *\|[^|]*\| *([\d.]+) *\| *([\d.]+)")
SERIES = [("qels", "#1f6fb2"), ("FFTW, held to SSE", "#c2571a")]
WIDTH, HEIGHT = 720, 360
LEFT, RIGHT, TOP, BOTTOM = 50, WIDTH - 20, 50, HEIGHT - 50
GRID_STEP = 10


def gigaflops(order, nanoseconds):
    """The customary count of 5 N log2(N) operations, whatever the method really does."""
    return 5 * 2**order * order / nanoseconds


def text(x, y, words, anchor="middle", colour="#333"):
    return f'<text x="{x:.0f}" y="{y:.0f}" text-anchor="{anchor}" fill="{colour}">{words}</text>'


def plot(speeds):
    """`speeds` maps each order to a speed for each series."""
    first, last = min(speeds), max(speeds)
    ceiling = GRID_STEP * math.ceil(max(map(max, speeds.values())) / GRID_STEP)

    def x(order):
        return LEFT + (RIGHT - LEFT) * (order - first) / (last - first)

    def y(speed):
        return BOTTOM - (BOTTOM - TOP) * speed / ceiling

    yield (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {WIDTH} {HEIGHT}" '
           'font-family="sans-serif" font-size="13">')
    yield f'<rect width="{WIDTH}" height="{HEIGHT}" fill="white"/>'
    yield text(LEFT, 28, "Complex FFT in single precision, GFLOPS (higher is faster)", "start")
    yield text((LEFT + RIGHT) / 2, HEIGHT - 10, "length")
    for speed in range(0, ceiling + 1, GRID_STEP):
        yield f'<path d="M{LEFT} {y(speed):.0f}H{RIGHT}" stroke="#ddd"/>'
        yield text(LEFT - 10, y(speed) + 4, speed, "end")
    for order in range(first, last + 1, 2):
        yield text(x(order), BOTTOM + 20, f"{2 ** (order % 10)}{['', 'K', 'M'][order // 10]}")
    for i, (name, colour) in enumerate(SERIES):
        points = " ".join(f"{x(order):.1f},{y(speeds[order][i]):.1f}" for order in sorted(speeds))
        yield f'<polyline points="{points}" fill="none" stroke="{colour}" stroke-width="2"/>'
        yield text(RIGHT, 20 + 18 * i, name, "end", colour)
    yield "</svg>\n"


def main():
    rows = ROW.findall((DOCS / "performance.md").read_text())
    speeds = {int(order): [gigaflops(int(order), float(t)) for t in times] for order, *times in rows}
    (DOCS / "fft-speed.svg").write_text("\n".join(plot(speeds)))


if __name__ == "__main__":
    main()
