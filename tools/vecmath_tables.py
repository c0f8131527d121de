#!/usr/bin/python3
"""Writes src/vecmath/tables.hpp and tables.cpp. Needs mpmath; the build does not run it.

Each table is a function from a row's index to the row, with its description as the docstring and a
few known rows that the result must match. With --turn-bits it prints the digits of 1/(2 pi) instead,
which src/vecmath/turn_bits.hpp derives from those of 2/pi in src/scalar/tables.hpp.
"""

import re
import sys
import textwrap
from pathlib import Path

from mpmath import atan, cbrt, cospi, floor, frexp, ldexp, log, mp, mpf, nint, pi, sign, sinpi, sqrt

from scalar_math_tables import exp2_of_64ths

mp.prec = 1400
EXP2_OF_64THS = exp2_of_64ths()  # the scalar functions' table, the same pairs
FOLDER = Path(__file__).resolve().parent.parent / "src" / "vecmath"
WIDTH = 100
SINGLE, DOUBLE = 24, 53

# Rounding


def truncate(x):
    """Toward zero. A value that falls short of an integer only by our own error is that integer."""
    return sign(x) * floor(abs(x) + ldexp(1, -1000))


def to_places(x, places, rounding=nint):
    """x as a multiple of 2^-places."""
    return ldexp(rounding(ldexp(x, places)), -places)


def to_digits(x, digits, rounding=nint):
    """x to so many significant bits. What is left of an exact difference becomes zero."""
    return to_places(x, digits - frexp(x)[1], rounding) if abs(x) > ldexp(1, -1000) else mpf(0)


def double(x):
    return to_digits(x, DOUBLE)


def pair(x, head=None, digits=DOUBLE):
    """A head, by default x rounded, and the rest of x."""
    head = to_digits(x, digits) if head is None else head
    return head, to_digits(x - head, digits)


def exp2(numerator, denominator):
    return mpf(2) ** (mpf(numerator) / denominator)


def centre(row):
    """2^(row div 32) times the middle of the (row mod 32)-th of 32 equal parts of [1, 2)."""
    return ldexp(1 + mpf(2 * (row % 32) + 1) / 64, row // 32)


TABLES = []


def table(rows, known=None):
    def add(row_of):
        values = [row_of(i) for i in range(rows)]
        for i, expected in (known or {}).items():
            row = values[i] if isinstance(values[i], tuple) else (values[i],)
            assert tuple(map(float, row[: len(expected)])) == expected, (row_of.__name__, i)
        TABLES.append((row_of.__name__, " ".join(row_of.__doc__.split()), values))
        return row_of

    return add


def hexes(*texts):
    return tuple(map(float.fromhex, texts))


# Sine and cosine


def circle_row(turns, digits, round_up_from, tail):
    sine, cosine = sinpi(2 * turns), cospi(2 * turns)
    fraction, exponent = frexp(abs(cosine))
    power = sign(cosine) * ldexp(1, exponent - (2 * fraction < round_up_from))
    head = to_digits(sine, digits)
    return to_digits(cosine - power, digits), power, head, to_digits(sine - head, SINGLE, tail)


@table(256, {1: hexes("-0x1.3bcfbep-12", "1", "0x1.92156p-6", "-0x1.0b933p-31"),
             32: hexes("-0x1.2bec34p-2", "1", "0x1.6a09e6p-1", "0x1.9fcef4p-27"),
             63: hexes("-0x1.b7aa82p-8", "0x1p-5", "0x1.ffd886p-1", "0x1.099a1ap-30"),
             64: (0, 0, 1, 0), 128: (0, -1, 0, 0)})
def ownsSinCosTable256_32f(j):
    """The angles 2 pi j / 256: the cosine as a rest and a power of two, whose products are exact,
    and the sine as a head and a tail."""
    return circle_row(mpf(j) / 256, SINGLE, sqrt(2) - ldexp(1, -1000), nint)


@table(512, {1: (-7.529816085545908e-05, 1, 0.012271538285719925, 6.919790271057893e-19),
             64: (0.20710678118654752, 0.5, 0.7071067811865476, -4.833646453065868e-17),
             128: (0, 0, 1, 0), 256: (0, -1, 0, 0)})
def ownsSinCosTable512_64f(j):
    """The same for the angles 2 pi j / 512."""
    return circle_row(mpf(j) / 512, DOUBLE, 1.5, truncate)


@table(64, {1: (-0.004815273327803114, 1, 0.0980171403295606, -1.6345824060817233e-18),
            8: (0.20710678118654752, 0.5, 0.7071067811865476, -4.833646783938113e-17)})
def ownsSinCosTable64_64f(j):
    """The same for the angles 2 pi j / 64."""
    return circle_row(mpf(j) / 64, DOUBLE, 1.5, nint)


@table(114)
def ownsVecAtanBreakTab_64f(j):
    """The arctangents of 1.25 and 1.75 times 2^(j div 2 - 3), as a head of 26 bits and a tail."""
    angle = atan(ldexp(1.25 + 0.5 * (j % 2), j // 2 - 3))
    return pair(angle, to_digits(angle, 26))


# Exponentials


@table(128, {1: hexes("0x1.0163dap0", "0x1.3f6666p-25"),
             127: hexes("0x1.fd3c22p0", "0x1.71ee3ep-25")})
def ownsExpTable128_32f(j):
    """2^(j/128) as a head and a tail."""
    return pair(exp2(j, 128), digits=SINGLE)


@table(1024)
def ownsExpTable1024_64f(j):
    """2^(j/1024)."""
    return double(exp2(j, 1024))


@table(128)
def ownsExpTable128_64f(j):
    """2^(j/128)."""
    return double(exp2(j, 128))


@table(64, {1: (1.0108892860517005, -1.5234778603368577e-17)})
def ownsExpTable64_64f(j):
    """2^(j/64) as a head and a tail."""
    return EXP2_OF_64THS[j]


@table(64, {1: (1.0108892860517005, -1.507066976926039e-17)})
def ownsExpRelTable64_64f(j):
    """2^(j/64) as a head and its relative error."""
    head = double(exp2(j, 64))
    return head, double(exp2(j, 64) / head - 1)


@table(128, {1: (0.0054152388145848225, 0.4972997117418166), 64: (0.3535533905932738,) * 2})
def ownsSinhTable128_64f(j):
    """(2^(j/128) - 2^(-j/128)) / 2, and 2^(-j/128) / 2."""
    return double((exp2(j, 128) - exp2(-j, 128)) / 2), double(exp2(-j, 128) / 2)


@table(128, {1: (0.5027149505564014, 4.749593267727516e-17, 0.4972997117418166)})
def ownsCoshTable128_64f(j):
    """2^(j/128) / 2 as a head and a tail, and 2^(-j/128) / 2."""
    return *pair(exp2(j, 128) / 2), double(exp2(-j, 128) / 2)


@table(16, {1: (0.5221368912137069, 4.2759448527689824e-17,
                0.47880164034928685, -2.6549865140489907e-17)})
def ownsExpPairTable16_64f(j):
    """2^(j/16) / 2 and 2^(-j/16) / 2, each as a head and a tail."""
    return *pair(exp2(j, 16) / 2), *pair(exp2(-j, 16) / 2)


# Logarithms


def ln_near_one(c):
    """For a reciprocal c/1024: its negated logarithm, folded into about +-ln(2)/2, and the bias
    that goes with the fold."""
    return (-log(mpf(c) / 512), 1022) if c <= 724 else (-log(mpf(c) / 1024), 1023)


@table(513, {0: (-708.3964185305813,), 512: (-709.0895657111396,)})
def ownsLnTable513_64f(k):
    """-ln((512 + k) / 1024) - 1023 ln 2, as a multiple of 2^-40 and a tail. Its ln 2 is the
    routine's own pair of constants, not the true one, so that they cancel exactly near x = 1."""
    ln2_head, ln2_tail = map(mpf, hexes("0x1.62e42fefap-1", "0x1.cf79abc9ep-40"))
    value, bias = ln_near_one(512 + k)
    head = to_places(value, 40)
    return head - bias * ln2_head, double(value - head - bias * ln2_tail)


@table(65, {1: (0.984375,), 2: (0.9697265625,), 32: (0.66650390625,),
            64: (0.5, 0.6931471805598903, 5.497923018708371e-14)})
def ownsLnTable65_64f(j):
    """1 / (1 + j/64) to 11 places, and its negated logarithm as a multiple of 2^-42 and a tail."""
    reciprocal = to_places(mpf(64) / (64 + j), 11)
    return reciprocal, *pair(-log(reciprocal), to_places(-log(reciprocal), 42))


# Powers

LOG2E_HEAD = mpf(1.442694902420044)


@table(1025, {1: (1.4412872791290283,), 512: (0.9617966413497925,), 1024: (0.721347451210022,)})
def ownsPowRcpTable1025_64f(j):
    """c / (1 + j/1024) to 23 bits, where c is log2(e) to 23 bits."""
    return to_digits(LOG2E_HEAD / (1 + mpf(j) / 1024), 23)


@table(1025, {0: (0, 0), 1: hexes("0x1.712e1p-10"), 511: hexes("0x1.2b05p-1"),
              512: hexes("-0x1.a8ff9p-2"), 1024: (0, 0)})
def ownsPowLog2Table1025_64f(j):
    """log2(c / that), less 1 from row 512 on, as a head of 21 bits and a tail."""
    value = log(LOG2E_HEAD / ownsPowRcpTable1025_64f(j), 2) - (j >= 512)
    return pair(value, to_digits(value, 21, truncate))


@table(128, {64: (1.4142135623730951, -9.667293313452912e-17)})
def ownsPowExp2Table128_64f(j):
    """2^(j/128) as a head and a truncated tail."""
    head = double(exp2(j, 128))
    return head, to_digits(exp2(j, 128) - head, DOUBLE, truncate)


@table(513, {212: (-0.34646676734620857,), 213: (0.3453001507447783,)})
def ownsPowLnTable513_64f(k):
    """-ln(c/512) for c = 512 + k up to 724, and -ln(c/1024) above."""
    return double(ln_near_one(512 + k)[0])


@table(2048, {0: (1,), 1: (1.000338500889739,), 2047: (1.9993231986762945,)})
def ownsPowExpTable2048_64f(j):
    """2^(j/2048), behind the first row scaled a little to centre the error of a linear step."""
    return double(exp2(j, 2048) * (0.9999999928394805 if j else 1))


def log2_pair(x):
    return pair(log(x, 2), to_places(log(x, 2), 42, truncate))


@table(33, {1: (0.969696044921875,), 16: (0.666656494140625,), 32: (0.5,)})
def ownsPowSpecialRcpA_64f(i):
    """The first of three factors that take a significand to c: 1 / (1 + i/32) to 15 bits."""
    return to_digits(1 / (1 + mpf(i) / 32), 15)


@table(33, {32: (0, 0)})
def ownsPowSpecialLogA_64f(i):
    """Its negated log2, less 1 from row 16 on, as a multiple of 2^-42 and a tail."""
    return log2_pair((1 if i < 16 else 0.5) / ownsPowSpecialRcpA_64f(i))


@table(33, {0: (1,), 1: (0.998046875,), 31: (1.0009765625,), 32: (1,)})
def ownsPowSpecialRcpB_64f(i):
    """The second: 1 / (1 + i/512) up to row 14, then 1 / (1 - (32 - i)/1024), to 15 bits."""
    return to_digits(1 / (1 + mpf(i) / 512 if i <= 14 else 1 - mpf(32 - i) / 1024), 15)


@table(33)
def ownsPowSpecialLogB_64f(i):
    """Its negated log2."""
    return log2_pair(1 / ownsPowSpecialRcpB_64f(i))


@table(129, {1: (1.4426507949829102,), 127: (1.4427168369293213,)})
def ownsPowSpecialRcpC_64f(i):
    """The third: c / (1 + i/32768) up to row 60, then c / (1 - (128 - i)/65536), to 23 bits."""
    return to_digits(LOG2E_HEAD / (1 + mpf(i) / 32768 if i <= 60 else 1 - mpf(128 - i) / 65536), 23)


@table(129)
def ownsPowSpecialLogC_64f(i):
    """log2(c / that)."""
    return log2_pair(LOG2E_HEAD / ownsPowSpecialRcpC_64f(i))


# Roots


@table(512, {0: (1,), 1: (0.998046875,), 256: (0.70703125,), 511: (0.50048828125,)})
def ownsSqrtSeedTable512_64f(i):
    """1 / sqrt(2^p (1 + j/256)) to 11 places, in row 256 p + j."""
    return to_places(1 / sqrt(ldexp(1 + mpf(i % 256) / 256, i // 256)), 11)


def edge(row):
    return ldexp(1 + mpf(row % 32) / 32, row // 32)


@table(65, {1: (0.9847412109375,), 32: (0.7071533203125,), 33: (0.6962890625,), 63: (0.50390625,)})
def ownsInvSqrtSeedTable65_64f(i):
    """1 / sqrt(2^p (1 + j/32)) to 13 places, in row 32 p + j."""
    return to_places(1 / sqrt(edge(i)), 13)


@table(97, {0: (1,), 1: (253 / 256,), 32: (203 / 256,), 64: (161 / 256,), 96: (0.5,)})
def ownsInvCbrtSeedTable97_64f(i):
    """1 / cbrt(2^p (1 + j/32)) to 8 places, in row 32 p + j."""
    return to_places(1 / cbrt(edge(i)), 8)


@table(32, {0: (1,), 2: (250 / 256,), 12: (230 / 256,), 31: (204 / 256,)})
def ownsCbrtSeedTable32_64f(j):
    """1 / cbrt(1 + j/32), cut to 8 places."""
    return to_places(1 / cbrt(edge(j)), 8, truncate)


@table(32, {0: (0.9846153855323792,), 1: (0.9552238583564758,)})
def ownsCentreRcpTable32_32f(j):
    """1 / c_j, where c_j = 1 + j/32 + 1/64 is the centre of one of 32 equal parts of [1, 2)."""
    return to_digits(1 / centre(j), SINGLE)


@table(32, {0: (0.9846153846153847,), 31: (0.5039370078740157,)})
def ownsCentreRcpTable32_64f(j):
    """The same in double precision."""
    return double(1 / centre(j))


@table(96, {0: (1.0051814317703247, 7.876939989159837e-09), 64: (1.5956259965896606,),
            95: (1.994778037071228,)})
def ownsCbrtTable96_32f(i):
    """(2^p c_j)^(1/3) in row 32 p + j, as a head rounded down and a tail."""
    return pair(cbrt(centre(i)), to_digits(cbrt(centre(i)), SINGLE, truncate), SINGLE)


@table(96, {0: (1.0051814396472645,), 32: (1.2664492547752215,), 30: (1.25,)})
def ownsCbrtTable96_64f(i):
    """(2^p c_j)^(1/3), rounded down."""
    return to_digits(cbrt(centre(i)), DOUBLE, truncate)


@table(96, {0: (0.994845269278865,), 32: (0.7896092134994284,), 64: (0.6267132480763876,)})
def ownsInvCbrtTable96_64f(i):
    """(2^p c_j)^(-1/3), rounded down."""
    return to_digits(1 / cbrt(centre(i)), DOUBLE, truncate)


@table(96, {0: (1.0103897266113473, -6.169095281764949e-17),
            64: (2.546022570310325, -2.7389805646619736e-17)})
def ownsTwoThirdsTable96_64f(i):
    """(2^p c_j)^(2/3) as a head and a tail."""
    return pair(cbrt(centre(i)) ** 2)


@table(64, {0: (1.0235288157019644, -1.004084241532299e-16), 8: (1.423828125, 0),
            28: (2.599609375, 0), 63: (7.906433344588562, 6.278737392827194e-17)})
def ownsThreeHalvesTable64_64f(i):
    """(2^p c_j)^(3/2) as a head and a tail."""
    return pair(sqrt(centre(i)) ** 3)


# Output


def literal(x):
    assert mpf(float(x)) == x
    return re.sub(r"\.?0*p\+?", "p", float(x).hex()) if x else "0"


def text_of(row):
    return "{" + ",".join(map(literal, row)) + "}" if isinstance(row, tuple) else literal(row)


def declarator(name, values):
    columns = f"[{len(values[0])}]" if isinstance(values[0], tuple) else ""
    return f"const Qel{name[-3:]} {name}[{len(values)}]{columns}"


def wrapped(text, indent):
    return textwrap.fill(text, WIDTH, initial_indent=indent, subsequent_indent=indent,
                         break_long_words=False, break_on_hyphens=False)


def write(name, includes, items):
    (FOLDER / name).write_text("\n\n".join([
        f"// Generated by tools/vecmath_tables.py: do not edit.\n// clang-format off\n{includes}",
        "namespace qels::vecmath {", *items, "}  // namespace qels::vecmath\n"]))


def main():
    if sys.argv[1:] == ["--turn-bits"]:
        digits = f"{int(floor(ldexp(1 / (2 * pi), 1280))):0320X}"
        print(", ".join("0x" + word for word in textwrap.wrap(digits, 16)))
        return
    write("tables.hpp", '#pragma once\n\n#include "qels/types.h"',
          [f"{wrapped(about, '// ')}\nextern {declarator(name, values)};"
           for name, about, values in TABLES])
    write("tables.cpp", '#include "vecmath/tables.hpp"',
          [f"alignas(64) {declarator(name, values)} = {{\n"
           f"{wrapped(', '.join(map(text_of, values)), '')}}};" for name, _, values in TABLES])


if __name__ == "__main__":
    main()
