#!/usr/bin/python3
"""Writes src/scalar/tables.hpp, the constants of the scalar functions;
tests/scalar/reference.inc, the arguments on which their tests hold them to the correctly rounded
results; and tests/scalar/logarithms.inc, the logarithms of those arguments to three doubles.
Needs mpmath; the build does not run it.

Each constant is a double-double: its head is the value rounded to nearest, its tail the rest
rounded again. The reference gives every row's result rounded to nearest, down, up and toward zero.
"""

import math
import random
import struct
import sys
from pathlib import Path

from mpmath import atan, atan2, cos, exp, expm1, factorial, floor, frexp, ldexp, ln2, log, mp, mpf
from mpmath import pi, sin, tan

mp.prec = 1400
ROOT = Path(__file__).resolve().parent.parent
WIDTH = 100
DOUBLE, SINGLE = (53, -1074, 1024), (24, -149, 128)
h = float.fromhex


def rounded(x, kind, mode, format=DOUBLE):
    """x in the format, rounded in one of the modes "nearest", "down", "up", "zero"."""
    digits, least, overflow = format
    if x == 0:
        return 0.0
    result = rounded_on_grid(x, mode, digits, least)
    if abs(result) >= ldexp(1, overflow):
        largest = ldexp(ldexp(1, digits) - 1, overflow - digits)
        infinite = mode == "nearest" or (mode == "up" and x > 0) or (mode == "down" and x < 0)
        return math.copysign(math.inf if infinite else float(largest), x)
    return math.copysign(float(result), x)  # a zero keeps the sign of what it stands for


def rounded_on_grid(x, mode, digits, least):
    """x rounded to `digits` digits, and to a multiple of 2^least, exactly."""
    exponent = int(frexp(x)[1]) - 1
    quantum = max(exponent - digits + 1, least)
    scaled = ldexp(x, -quantum)
    low = floor(scaled)
    if scaled == low:
        whole = low
    elif mode == "down" or (mode == "zero" and x > 0):
        whole = low
    elif mode == "up" or mode == "zero":
        whole = low + 1
    else:
        rest = scaled - low
        whole = low + (rest > 0.5 or (rest == 0.5 and int(low) % 2 == 1))
    return ldexp(whole, quantum)


def head_and_tail(x):
    head = rounded(x, None, "nearest")
    return head, rounded(x - head, None, "nearest")


def literal(x):
    x = float(x)
    if x == 0:
        return "-0.0" if math.copysign(1, x) < 0 else "0.0"
    if math.isinf(x):
        return "-kInfinity" if x < 0 else "kInfinity"
    return x.hex().replace("+", "")


def pair_text(x):
    head, tail = head_and_tail(x)
    return f"{{{literal(head)}, {literal(tail)}}}"


def exp2_of_64ths():
    """2^(j/64), j = 0 to 63, each as a head and a tail: the one table of them, which the vector
    functions' generator takes too."""
    return [head_and_tail(mpf(2) ** (mpf(j) / 64)) for j in range(64)]


# The first evaluation of e^r takes |r| <= EXP_REACH.
EXP_REACH = ldexp(1, -8) / mpf(2).sqrt()


def exp2_of_256ths():
    """2^(j/256), j = 0 to 255: the value v rounded, v/2, half of the first 26 bits of v, half of the
    rest of 2^(j/256) beyond those bits rounded, and the rest of 2^(j/256) beyond v rounded."""
    steps = []
    for j in range(256):
        exact = mpf(2) ** (mpf(j) / 256)
        value = rounded(exact, None, "nearest")
        high = digits_of(mpf(value), 26)
        steps.append((value, value / 2, float(high) / 2, rounded((exact - high) / 2, None, "nearest"),
                      rounded(exact - mpf(value), None, "nearest")))
    return steps


def exp_series_past_square():
    """(e^r - 1 - r - r^2/2) / r^3 = 1/3! + r/4! + r^2/5! + r^3/6! + r^4/7! + ... on |r| <= R as a
    cubic: the fourth power's term is traded for R^4 T4(r/R)/8 + R^2 r^2 - R^4/8, T4 Chebyshev's
    polynomial, whose first term stays below R^4/8 and is dropped. Returns the coefficients
    rounded to nearest and the bound on the error of r^3 times the cubic."""
    r = EXP_REACH
    exact = [1 / factorial(n) for n in range(3, 7)]
    exact[0] -= r**4 / 8 / factorial(7)
    exact[2] += r**2 / factorial(7)
    # What is dropped: the traded term, then the series from the fifth power on.
    cut = r**4 / 8 / factorial(7) + sum(r ** (n - 3) / factorial(n) for n in range(8, 30))
    coefficients = [rounded(c, None, "nearest") for c in exact]
    cut += sum(abs(mpf(c) - e) * r**i for i, (c, e) in enumerate(zip(coefficients, exact)))
    return coefficients, r**3 * cut


def step_text(x):
    head = digits_of(x, 26) if x != 0 else mpf(0)
    parts = (head, rounded(x - head, None, "nearest"), rounded(x, None, "nearest"))
    return ", ".join(literal(part) for part in parts)


def digits_of(x, bits):
    """x with only its first `bits` significant bits, the rest dropped toward zero."""
    exponent = int(frexp(x)[1])
    return ldexp(floor(ldexp(x, bits - exponent)), exponent - bits)


def limbs_of(x, scale):
    """floor(x 2^scale) as four words of 64 bits, the least significant first."""
    whole = int(floor(ldexp(x, scale)))
    return [f"0x{(whole >> (64 * i)) & (2**64 - 1):016X}" for i in range(4)]


def wrapped(items, indent="    "):
    lines, line = [], indent
    for item in items:
        if len(line) + len(item) + 2 > WIDTH and line.strip():
            lines.append(line.rstrip())
            line = indent
        line += item + ", "
    lines.append(line.rstrip().rstrip(","))
    return "\n".join(lines)


# The first evaluation of the logarithm takes m = x / 2^e in [LOG_START, 2 LOG_START), with LOG_START
# the double whose bits are these, and splits that range by the bits of m into 128 steps. 1 lies
# at the middle of its step's bits.
LOG_START = 0x3FE6B00000000000
LOG_STEP_OF_ONE = 74


def double_of_bits(bits):
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


def bits_of_double(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


# The logarithm's first evaluation in the caller's modes splits [FINE_LOG_START, 2 FINE_LOG_START)
# into 256 steps instead, 1 again at the middle of its step's bits.
FINE_LOG_START = 0x3FE6A80000000000
FINE_LOG_STEP_OF_ONE = 149


def log_steps(start=LOG_START, count=128, step_of_one=LOG_STEP_OF_ONE, outweighs=1):
    """For each of `count` steps from `start`, r close to 1/m on it with 24 bits, and -ln r as a
    head that is a multiple of 2^-40 and a tail. Also the largest |r m - 1| on any step. On each
    step but that of 1, |ln(1/r)'s head| is more than `outweighs` times the largest |r m - 1| on
    it: the first evaluation adds z to the head without ordering the two."""
    steps, widest, width = [], mpf(0), 2**52 // count
    for i in range(count):
        low = mpf(double_of_bits(start + i * width))
        high = mpf(double_of_bits(start + (i + 1) * width - 1))
        r = mpf(1) if i == step_of_one else digits_of(2 / (low + high), 24)
        z = max(abs(r * low - 1), abs(r * high - 1))
        widest = max(widest, z)
        value = -log(r)
        head = ldexp(floor(ldexp(value, 40) + mpf(1) / 2), -40)
        assert i == step_of_one or abs(head) > outweighs * z
        steps.append((float(r), float(head), rounded(value - head, None, "nearest")))
    return steps, widest


def constants():
    steps, widest = log_steps()
    assert widest <= ldexp(1, -8)
    fine_steps, fine_widest = log_steps(FINE_LOG_START, 256, FINE_LOG_STEP_OF_ONE, 1.5)
    assert fine_widest <= ldexp(1, -9)
    ln2_64 = ln2 / 64
    ln2_64_head = digits_of(ln2_64, 32)
    ln2_64_middle = digits_of(ln2_64 - ln2_64_head, 32)
    ln2_256 = ln2 / 256
    ln2_256_head = digits_of(ln2_256, 35)
    series, series_cut = exp_series_past_square()
    ln2_head = digits_of(ln2, 40)
    ln2_middle = rounded(ln2 - ln2_head, None, "nearest")
    two_over_pi = int(floor(ldexp(2 / pi, 64 * 20)))
    step_parts = []
    for place in (38, 60, 92):
        step_parts.append(ldexp(floor(ldexp(pi / 256 - sum(step_parts), place)), -place))
    # The first part lies far enough below pi/256 that the difference of x from a count of them
    # is exact for every count that the reduction forms.
    assert pi / 256 - step_parts[0] > ldexp(pi / 256, -48)
    words = [f"0x{(two_over_pi >> (64 * (19 - i))) & (2**64 - 1):016X}" for i in range(20)]
    blocks = [
        "// Generated by tools/scalar_math_tables.py: do not edit.\n// clang-format off\n"
        '#pragma once\n\n#include "scalar/double_double.hpp"\n\nnamespace qels::scalar {',
        "// 1/n!, n = 0 to 31.\ninline constexpr DoubleDouble kInverseFactorials[] = {\n"
        + wrapped([pair_text(1 / factorial(n)) for n in range(32)]) + "};",
        "// (-1)^n / (2n + 1)!, n = 0 to 14: the series of sin(r) / r in r^2.\n"
        "inline constexpr DoubleDouble kSineSeries[] = {\n"
        + wrapped([pair_text((-1) ** n / factorial(2 * n + 1)) for n in range(15)]) + "};",
        "// (-1)^n / (2n)!, n = 0 to 15: the series of cos(r) in r^2.\n"
        "inline constexpr DoubleDouble kCosineSeries[] = {\n"
        + wrapped([pair_text((-1) ** n / factorial(2 * n)) for n in range(16)]) + "};",
        "// 1 / (2n + 1), n = 0 to 20: the series of atanh(s) / s in s^2.\n"
        "inline constexpr DoubleDouble kAtanhSeries[] = {\n"
        + wrapped([pair_text(mpf(1) / (2 * n + 1)) for n in range(21)]) + "};",
        "// (-1)^n / (2n + 1), n = 0 to 11: the series of atan(u) / u in u^2.\n"
        "inline constexpr DoubleDouble kAtanSeries[] = {\n"
        + wrapped([pair_text(mpf((-1) ** n) / (2 * n + 1)) for n in range(12)]) + "};",
        "// atan(j/16), j = 0 to 16.\ninline constexpr DoubleDouble kAtanOfSixteenths[] = {\n"
        + wrapped([pair_text(atan(mpf(j) / 16)) for j in range(17)]) + "};",
        "// sin(j/64) and cos(j/64), j = 0 to 51.\n"
        "inline constexpr DoubleDouble kSinCosOf64ths[][2] = {\n"
        + wrapped([f"{{{pair_text(sin(mpf(j) / 64))}, {pair_text(cos(mpf(j) / 64))}}}"
                   for j in range(52)]) + "};",
        "// sin(i pi/256) and cos(i pi/256), i = 0 to 127, each as its first 26 bits, the rest\n"
        "// rounded, and the whole rounded: the first and the rest within 2^-78 of the whole.\n"
        "inline constexpr double kSinCosOfSteps[][6] = {\n"
        + wrapped([f"{{{step_text(sin(i * pi / 256))}, {step_text(cos(i * pi / 256))}}}"
                   for i in range(128)]) + "};",
        "// ln(j/64), j = 45 to 91.\ninline constexpr DoubleDouble kLnOf64ths[] = {\n"
        + wrapped([pair_text(log(mpf(j) / 64)) for j in range(45, 92)]) + "};",
        "// The steps of the logarithm's first evaluation, m in [0x1.6bp-1, 0x1.6bp0) split by its\n"
        "// bits into 128: for each, r close to 1/m on it, with 24 bits so that its products with\n"
        "// halves of m are exact, and ln(1/r) as a head that is a multiple of 2^-40 and a tail.\n"
        f"// On every step |r m - 1| <= 2^-8; on the step of 1, r is 1.\n"
        f"inline constexpr Qel64u kLogStepsStart = 0x{LOG_START:016X};\n"
        "struct LogStep {\n  double reciprocal, lnHead, lnTail;\n};\n"
        "inline constexpr LogStep kLogSteps[] = {\n"
        + wrapped([f"{{{literal(r)}, {literal(hd)}, {literal(tl)}}}" for r, hd, tl in steps])
        + "};",
        "// The same on 256 steps of m in [0x1.6a8p-1, 0x1.6a8p0): on every step |r m - 1| <= 2^-9,\n"
        "// and on the step of 1, r is 1.\n"
        f"inline constexpr Qel64u kFineLogStepsStart = 0x{FINE_LOG_START:016X};\n"
        "inline constexpr LogStep kFineLogSteps[] = {\n"
        + wrapped([f"{{{literal(r)}, {literal(hd)}, {literal(tl)}}}" for r, hd, tl in fine_steps])
        + "};",
        "// (-1)^(n + 1) / n, n = 3 to 9: the series of ln(1 + z) past its second power.\n"
        "inline constexpr double kLog1pSeries[] = {\n"
        + wrapped([literal(rounded(mpf((-1) ** (n + 1)) / n, None, "nearest")) for n in range(3, 10)])
        + "};",
        "// 2^(j/64), j = 0 to 63.\ninline constexpr DoubleDouble kExp2Of64ths[] = {\n"
        + wrapped([f"{{{literal(head)}, {literal(tail)}}}" for head, tail in exp2_of_64ths()])
        + "};",
        "// ln 2 / 64 in three parts; the first two have 32 bits, so that their products with a\n"
        "// count below 2^21 are exact.\n"
        f"inline constexpr double kLn2Over64[] = {{{literal(ln2_64_head)}, "
        f"{literal(ln2_64_middle)},\n"
        f"    {literal(rounded(ln2_64 - ln2_64_head - ln2_64_middle, None, 'nearest'))}}};",
        "// 64 / ln 2, rounded.\ninline constexpr double kSixtyFourOverLn2 = "
        f"{literal(rounded(64 / ln2, None, 'nearest'))};",
        "// 2^(j/256), j = 0 to 255: the value v rounded; v/2; half the first 26 bits of v; half\n"
        "// the rest of 2^(j/256) beyond those bits, rounded; and the rest of 2^(j/256) beyond v.\n"
        "struct Exp2Step {\n  double value, half, highHalf, lowHalf, tail;\n};\n"
        "inline constexpr Exp2Step kExp2Of256ths[] = {\n"
        + wrapped([f"{{{', '.join(literal(part) for part in step)}}}"
                   for step in exp2_of_256ths()]) + "};",
        "// ln 2 / 256 in two parts; the first has 35 bits, so that its products with a count below\n"
        "// 2^18 are exact.\n"
        f"inline constexpr double kLn2Over256[] = {{{literal(ln2_256_head)}, "
        f"{literal(rounded(ln2_256 - ln2_256_head, None, 'nearest'))}}};",
        "// 256 / ln 2, rounded.\ninline constexpr double k256OverLn2 = "
        f"{literal(rounded(256 / ln2, None, 'nearest'))};",
        "// (e^r - 1 - r - r^2/2) / r^3 as a cubic in r, for |r| <= 2^-8.5: the series from 1/3!\n"
        "// with its term in r^4 folded into the lower ones by Chebyshev's polynomial. With the\n"
        f"// coefficients rounded, r^3 times the cubic is within 2^{float(log(series_cut, 2)):.2f} "
        "of\n// e^r - 1 - r - r^2/2.\n"
        "inline constexpr double kExpSeriesPastSquare[] = {\n"
        + wrapped([literal(c) for c in series]) + "};",
        "// ln 2 in three parts; the first has 40 bits, so that its products with a binary\n"
        "// exponent are exact.\n"
        f"inline constexpr double kLn2[] = {{{literal(ln2_head)}, {literal(ln2_middle)},\n"
        f"    {literal(rounded(ln2 - ln2_head - ln2_middle, None, 'nearest'))}}};",
        f"inline constexpr DoubleDouble kHalfPi = {pair_text(pi / 2)};",
        f"inline constexpr DoubleDouble kPi = {pair_text(pi)};",
        "// pi/256 in four parts for a reduction by fewer than 2^21 steps: the first three, of 32,\n"
        "// 22 and 32 bits, are multiples of 2^-38, 2^-60 and 2^-92, so that their products with the\n"
        "// count are exact; the last is rounded.\n"
        f"inline constexpr double kStepParts[] = {{{literal(step_parts[0])}, "
        f"{literal(step_parts[1])},\n"
        f"    {literal(step_parts[2])}, "
        f"{literal(rounded(pi / 256 - sum(step_parts), None, 'nearest'))}}};\n"
        f"inline constexpr double kStepsPerRadian = {literal(rounded(256 / pi, None, 'nearest'))};",
        "// ln 2 and pi/2 to 256 bits, truncated, as the integers of four words, the least\n"
        "// significant first, times 2^-256 and 2^-255.\n"
        "inline constexpr Qel64u kLn2Limbs[] = {\n" + wrapped(limbs_of(ln2, 256)) + "};\n"
        "inline constexpr Qel64u kHalfPiLimbs[] = {\n" + wrapped(limbs_of(pi / 2, 255)) + "};",
        "// The first 1,280 binary digits of 2/pi behind the point, 64 to a word.\n"
        "inline constexpr Qel64u kTwoOverPiBits[] = {\n" + wrapped(words) + "};",
        "}  // namespace qels::scalar\n",
    ]
    (ROOT / "src" / "scalar" / "tables.hpp").write_text("\n\n".join(blocks))


# The reference.


def f64(x):
    return struct.unpack("<d", struct.pack("<d", x))[0]


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def arguments():
    rng = random.Random(20261229)
    rows = []

    def add(name, function, *args, format=DOUBLE):
        # Where x^2 or x^3 is what a tiny x leaves of the result, it needs the digits to show.
        tiny = any(0 < abs(a) < 2.0**-200 for a in args)
        with mp.workprec(4000 if tiny else mp.prec):
            rows.append((name, args, function(*map(mpf, args)), format))

    two_pi = 2 * math.pi
    lengths = list(range(1, 65)) + [125, 211, 243, 255, 331, 343, 509, 625, 729, 1000, 2047, 2048]
    for n in sorted(set(lengths)):
        theta = two_pi / n
        last = n // 8 if n % 4 == 0 else n // 4 if n % 2 == 0 else n // 2
        for k in range(last + 1):
            angle = k * theta
            add("cos", cos, angle)
            add("sin", sin, angle)
    for n in [1, 2, 3, 5, 7, 8, 16, 17, 100, 128, 1024]:
        step = two_pi / (4 * n)
        for j in range(0, 4 * n, max(1, n // 8)):
            add("cos", cos, j * step)
        for k in range(1, max(2, n // 2)):
            angle = math.pi * k / (2.0 * n)
            add("cos", cos, angle)
            add("sin", sin, angle)
    for n in range(1, 13):
        for j in range(n // 2):
            angle = (2 * j + 1) * math.pi / (2 * n) + math.pi / 2
            add("cos", cos, angle)
            add("sin", sin, angle)
    for frequency in [0.001, 0.01, 0.05, 0.1, 0.125, 0.2, 0.25, 0.3, 0.4, 0.45, 0.49]:
        add("tan", tan, two_pi * frequency * 0.5)
    worst = 6381956970095103.0 * 2.0**797
    specials = [worst, -worst, 1e22, 2.0**1023, 1.7976931348623157e308, 1e300, 1e-300, 2.0**-1074,
                -2.0**-1074, 2.0**-1022, 1e-310, 2.0**-27, 3e-9, math.pi, math.pi / 2, math.pi / 4,
                -math.pi / 4, h("0x1.921fb54442d19p-1"), h("0x1.921fb54442d18p-1"), 355.0,
                103993.0, 1e10]
    for x in specials:
        for name, function in (("cos", cos), ("sin", sin), ("tan", tan)):
            add(name, function, x)
    for _ in range(120):
        x = rng.uniform(-10, 10)
        big = rng.uniform(1, 2) * 2.0 ** rng.randint(0, 1023) * rng.choice([-1, 1])
        tiny = rng.uniform(1, 2) * 2.0 ** rng.randint(-1074, -20) * rng.choice([-1, 1])
        for arg in (x, big, tiny):
            for name, function in (("cos", cos), ("sin", sin), ("tan", tan)):
                add(name, function, arg)

    for x in [1e-320, -1e-320, 2.0**-60, -2.0**-60, 1.0, -1.0, 0.5, 709.78, 709.782712893384,
              709.7827128933841, -708.3964185322641, -708.4, -720.0, -744.44, -745.1332191019411,
              -745.1332191019412, -745.2, 3.75, 10.0, 20.0, 50.0, 100.0]:
        add("exp", exp, x)
    for _ in range(150):
        add("exp", exp, rng.uniform(-745.2, 709.8))
        add("exp", exp, rng.uniform(-1, 1))
        add("exp", exp, rng.uniform(-745.2, -708))
        add("exp", exp, rng.uniform(3.75, 60))

    for ripple in [0.01, 0.1, 0.5, 1.0, 2.0, 3.0, 10.0, 20.0, 40.0]:
        add("expm1", expm1, 0.1 * ripple * math.log(10))
        add("pow", lambda x, y: x**y, 10.0, -ripple / 20)
    for x in [1e-310, -1e-310, 2.0**-600, -2.0**-600, 2.0**-30, -0.3, 0.34, -0.36, 0.36, -38.0,
              -40.0, -41.0, -800.0, 709.78, 709.7827128933841, 100.0]:
        add("expm1", expm1, x)
    for _ in range(200):
        add("expm1", expm1, rng.uniform(-1, 1) * 2.0 ** rng.randint(-40, 0))
        add("expm1", expm1, rng.uniform(-50, 709))

    for x in [2.0**-1074, 1e-310, 2.0**-1022, 0.5, 0.7071067811865476, 1.4142135623730951,
              1.0000000000000002, 0.9999999999999999, 2.0, 10.0, 1e300, 1.7976931348623157e308]:
        add("log", log, x)
    for _ in range(150):
        add("log", log, rng.uniform(0, 1))
        add("log", log, 1 + rng.uniform(-1, 1) * 2.0 ** rng.randint(-50, -1))
        add("log", log, rng.uniform(1, 2) * 2.0 ** rng.randint(-1074, 1023))
    # Where the first evaluation changes step or leaves the normal range: next to 1, at both sides
    # of every step's ends at random binary exponents, subnormal and huge. They draw on a generator
    # of their own, which leaves the other rows as they were.
    steps_rng = random.Random(20261230)
    for k in [1, 2, 3, 7, 1000, 2**20, 2**40]:
        add("log", log, 1 + k * 2.0**-52)
        add("log", log, 1 - k * 2.0**-53)
    for x in [1 + 2.0**-8, 1 + 2.0**-8 - 2.0**-52, 1 - 2.0**-9, 1 - 2.0**-9 - 2.0**-53,
              h("0x1.6afffffffffffp-1"), h("0x1.6bp0"), h("0x1.6afffffffffffp0"), h("0x1.6bp-1")]:
        add("log", log, x)
    for i in range(129):
        start = double_of_bits(LOG_START + i * 2**45)
        below = double_of_bits(LOG_START + i * 2**45 - 1)
        for x in (start, below):
            add("log", log, math.ldexp(x, steps_rng.randint(-1021, 1022)))
    for _ in range(40):
        add("log", log, steps_rng.uniform(0, 1) * 2.0**-1022)
        add("log", log, math.ldexp(steps_rng.uniform(0.5, 1), 1024))
    for _ in range(300):
        add("log", log, steps_rng.uniform(1, 2) * 2.0 ** steps_rng.randint(-1074, 1023))
        add("log", log, steps_rng.uniform(0.5, 2))

    pows = [(3.0, 2.0), (3.0, 33.0), (3.0, 34.0), (-3.0, 3.0), (0.5, 3.0), (2.0, -1074.0),
            (2.0, -1075.0), (2.0, 1023.0), (2.0, 1024.0), (4.0, 0.5), (4.0, -0.5), (9.0, 1.5),
            (0.25, 1.5), (2.0, 0.5), (16.0, 0.25), (81.0, 0.75), (10.0, 22.0), (10.0, 23.0),
            (-2.0, -1075.0), (1.5, -1.0), (2.0**-537, 2.0), (2.0**-1074, 0.5),
            (h("0x1.fffffffffffffp0"), 1024.0), (9007199254740991.0, 2.0), (3.0, -2.0),
            (1.0000000000000002, 2.0**60), (0.9999999999999999, 2.0**62), (10.0, 308.25),
            (10.0, -323.5), (7.0, 18.0), (7.0, 19.0), (-7.0, 19.0), (h("0x1.000002p0"), 3.0)]
    for x, y in pows:
        add("pow", lambda a, b: a**b, x, y)
    for _ in range(150):
        x = rng.uniform(0, 4)
        add("pow", lambda a, b: a**b, x, rng.uniform(-100, 100))
        add("pow", lambda a, b: a**b, rng.uniform(0.5, 2) * 2.0 ** rng.randint(-60, 60),
            rng.uniform(-15, 15))
        add("pow", lambda a, b: a**b, -x, float(rng.randint(-60, 60)))

    for x, n in [(1.0, -1074), (1.0, -1075), (1.5, -1075), (1.5, -1074), (1.75, -1075),
                 (h("0x1.fffffffffffffp0"), -1023), (h("0x1.fffffffffffffp0"), -1024),
                 (1.0, 1023), (1.0, 1024), (h("0x1.fffffffffffffp0"), 1023), (-1.25, -1073),
                 (2.0**-1074, 1074),
                 (2.0**-1074, 2000), (3e-320, 10), (3e-320, -3), (1.0, -2000), (-3.0, -1074)]:
        add("ldexp", lambda a, b: ldexp(a, int(b)), x, float(n))
    for _ in range(200):
        x = rng.uniform(1, 2) * rng.choice([-1, 1])
        add("ldexp", lambda a, b: ldexp(a, int(b)), x, float(rng.randint(-1100, -1000)))

    least, most = 2.0**-149, h("0x1.fffffep127")
    float_pairs = [(1, 1), (1, -1), (-1, -1), (least, 2.0**127), (-least, 2.0**127),
                   (least, -(2.0**127)), (2.0**127, least), (3, 4), (-32768, 1), (1, 32767),
                   (32767, -32768), (-1, -32768), (most, least)]
    for y, x in float_pairs:
        add("atan2f", atan2, f32(y), f32(x), format=SINGLE)
    for _ in range(200):
        y = f32(rng.uniform(-1, 1) * 2.0 ** rng.randint(-30, 30))
        x = f32(rng.uniform(-1, 1) * 2.0 ** rng.randint(-30, 30))
        add("atan2f", atan2, y, x, format=SINGLE)
        add("atan2f", atan2, float(rng.randint(-32768, 32767)), float(rng.randint(-32768, 32767)),
            format=SINGLE)
    rows += hard_cases()
    return rows


# The hard cases: arguments whose exact result lies within 2^-100 of itself of a rounding boundary
# in at least one mode, drawn from the classes where such results are easy to build and meet.
CLOSE = mpf(2) ** -100
MODES = ("nearest", "down", "up", "zero")
FUNCTIONS = {"cos": cos, "sin": sin, "tan": tan, "exp": exp, "expm1": expm1, "log": log}
hard_counts = {}


def closeness(x, mode, format=DOUBLE):
    """The distance of x from the nearest rounding boundary of the mode, relative to x."""
    digits, least, overflow = format
    if x == 0:
        return mpf(0)
    exponent = int(frexp(x)[1]) - 1
    quantum = max(exponent - digits + 1, least)
    scaled = abs(ldexp(x, -quantum))
    rest = scaled - floor(scaled)
    distance = abs(rest - mpf(1) / 2) if mode == "nearest" else min(rest, 1 - rest)
    return ldexp(distance, quantum) / abs(x)


def tiny_after_rounding(x, mode, format=DOUBLE):
    """Whether x, rounded to the format's digits with no bound on the exponent, is below the least
    normal number: an instruction then flushes it to zero."""
    digits, least, overflow = format
    if x == 0:
        return True
    return abs(rounded_on_grid(x, mode, digits, -100000)) < ldexp(1, least + digits - 1)


def exact_power(x, y):
    """x^y exactly where it is a dyadic rational with y a multiple of 1/8, else None."""
    from fractions import Fraction
    fx, fy = Fraction(x), Fraction(y)
    if fx <= 0 or fy.denominator > 8:
        return None
    power = fx ** fy.numerator
    root = [power.numerator, power.denominator]
    for _ in range(fy.denominator.bit_length() - 1):
        for i in range(2):
            r = math.isqrt(root[i])
            if r * r != root[i]:
                return None
            root[i] = r
    return mpf(root[0]) / root[1]


def hard_cases():
    rows = []

    def consider(kind, name, *args, value=None):
        if name == "pow":
            value = exact_power(*args)
        tiny = any(0 < abs(a) < 2.0**-200 for a in args)
        with mp.workprec(4000 if tiny else mp.prec):
            if value is None:
                if name == "pow":
                    value = mpf(args[0]) ** mpf(args[1])
                elif name == "ldexp":
                    value = ldexp(mpf(args[0]), int(args[1]))
                else:
                    value = FUNCTIONS[name](mpf(args[0]))
            close = [mode for mode in MODES if closeness(value, mode) <= CLOSE]
        if not close or (name, args) in seen:
            return
        seen.add((name, args))
        rows.append((name, args, value, DOUBLE))
        count = hard_counts.setdefault(kind, [0, 0])
        count[0] += 1
        count[1] += len(close)

    seen = set()
    after = lambda x, steps: double_of_bits(bits_of_double(x) + steps) if x > 0 else \
        -double_of_bits(bits_of_double(-x) + steps)

    # The cases that a review built.
    issue = [("exp", 2.0**-53), ("expm1", 2.0**-52), ("expm1", h("0x1.6a09e667f3bccp-51")),
             ("tan", h("0x1.7137449123ef6p-26")), ("tan", h("0x1.81c5052d649ecp-23")),
             ("tan", h("0x1.dffffffffff1fp-22")), ("pow", h("0x1.fffffffffffffp-1"), 0.5),
             ("pow", h("0x1.fffffffffffffp-1"), -1.0), ("pow", h("0x1.0000000000001p+52"), 0.5),
             ("sin", 2.0**-1000), ("ldexp", h("0x1.fffffffffffffp-1"), -1022.0),
             ("expm1", h("0x0.fffffffffffffp-1022")), ("tan", h("0x0.fffffffffffffp-1022"))]
    for name, *args in issue:
        consider("listed", name, *args)
    for k in range(-1021, -960):
        consider("listed", "sin", -(2.0**k))
        consider("listed", "expm1", -(2.0**k))

    # The series near 0, c 2^-k (1 + j 2^-52), and near 1, 1 +- c 2^-53.
    for name, deepest in (("exp", 110), ("expm1", 110), ("sin", 60), ("cos", 60), ("tan", 60)):
        for k in range(1, deepest + 1):
            for c in (1.0, 1.25, 1.5, 1.75, math.sqrt(2), math.pi / 2):
                for j in (-2, -1, 0, 1, 2):
                    x = after(c * 2.0**-k, j)
                    consider("series near 0", name, x)
                    consider("series near 0", name, -x)
    for c in list(range(1, 65)) + [2**k for k in range(7, 52)] + [3 * 2**k for k in range(7, 50)]:
        for sign in (1, -1):
            x = 1 + sign * c * 2.0**-53
            if x > 0:
                consider("series near 1", "log", x)
                for name in ("exp", "expm1", "sin", "cos", "tan"):
                    consider("series near 1", name, x)

    # The neighbours of exact results of pow.
    power_rng = random.Random(20261231)
    exponents = [s * y for y in (1.0, 0.5, 0.25, 0.75, 1.5, 2.0) for s in (1, -1)]
    for y in exponents:
        bases = [2.0**k for k in range(-40, 41, 3)]
        for _ in range(60):
            t = power_rng.randint(2, 2**13) | 1
            bases.append(float(t**4) * 2.0 ** power_rng.choice([-8, 0, 8]))
            bases.append(float(t**2) * 2.0 ** power_rng.choice([-16, 0, 16]))
            t = power_rng.randint(2**20, 2**26) | 1
            bases.append(float(t) if abs(y) != 0.25 else float(t) ** 1)
            bases.append(float(t) ** 2)
        for base in bases:
            for j in (-2, -1, 1, 2):
                consider("pow near exact", "pow", after(base, j), y)

    # Powers of two down to the subnormal edge, and their neighbours.
    for k in range(-1074, -26):
        for sign in (1, -1):
            x = sign * 2.0**k
            for name in ("sin", "tan", "expm1", "cos"):
                consider("powers of two", name, x)
            if k > -1074:
                consider("powers of two", "sin", after(x, 1))
                consider("powers of two", "expm1", after(x, 1))
            if k <= -54:
                consider("powers of two", "exp", x)

    # The largest finite and least normal results.
    for j in range(-40, 41):
        consider("range ends", "exp", after(709.782712893384, j))
        consider("range ends", "expm1", after(709.782712893384, j))
        consider("range ends", "exp", after(-708.3964185322641, j))
        consider("range ends", "pow", after(2.0, j), 1024.0)
        consider("range ends", "pow", 2.0, -1022.0 + j * 2.0**-40)
        consider("range ends", "pow", after(0.5, j), 1022.0)
        x = after(2.0**-1022, j)
        for name in ("sin", "tan", "expm1"):
            consider("range ends", name, x)
            consider("range ends", name, -x)
        consider("range ends", "ldexp", after(1.0, j), -1022.0)
        consider("range ends", "ldexp", after(2.0, j), -1023.0)
        consider("range ends", "ldexp", after(1.0, j), 1023.0)
    return rows


def reference():
    lines = ["// Generated by tools/scalar_math_tables.py: do not edit.", "// clang-format off",
             "// {function, x, y, {to nearest, down, up, toward zero}}"]
    rows = arguments()
    for name, args, value, format in rows:
        args = list(args) + [0.0] * (2 - len(args))
        results = [rounded(value, None, mode, format) for mode in MODES]
        # The modes in which the result is tiny, and yet rounds to the least normal number.
        tiny = sum(1 << i for i, mode in enumerate(MODES)
                   if tiny_after_rounding(value, mode, format)
                   and abs(results[i]) == 2.0 ** (format[1] + format[0] - 1))
        lines.append("{" + ", ".join([f"Function::k{name[0].upper()}{name[1:]}"]
                                      + [literal(a) for a in args])
                     + ", {" + ", ".join(literal(r) for r in results) + "}"
                     + (f", {tiny}" if tiny else "") + "},")
    (ROOT / "tests" / "scalar" / "reference.inc").write_text("\n".join(lines) + "\n")
    lines = ["// Generated by tools/scalar_math_tables.py: do not edit.", "// clang-format off",
             "// {x, ln x in three parts}"]
    for name, args, value, format in rows:
        if name == "log" and args[0] != 1:
            parts = []
            for _ in range(3):
                parts.append(rounded(value - sum(map(mpf, parts)), None, "nearest"))
            lines.append(f"{{{literal(args[0])}, {{{', '.join(literal(v) for v in parts)}}}}},")
    (ROOT / "tests" / "scalar" / "logarithms.inc").write_text("\n".join(lines) + "\n")
    for kind, (count, combinations) in hard_counts.items():
        print(f"{kind}: {count} arguments, {combinations} of argument and mode within 2^-100")


if __name__ == "__main__":
    constants()
    reference()
