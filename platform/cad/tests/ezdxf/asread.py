"""How the comparing scripts judge a number of a saved drawing against the original's."""
import math


def significant_digits(x):
    """The significant digits of the shortest text that reads as x."""
    mantissa = repr(float(x)).lower().split("e")[0]
    return len(mantissa.replace("-", "").replace(".", "").strip("0")) or 1


def same_number(a, b):
    """A number read is written back as it was read. An angle is kept in radians, and some doubles
    of 16 or 17 digits (computed ones) read as the radians of a neighbour: such a number may come
    back as that neighbour, within the last digit."""
    if a == b:
        return True
    return significant_digits(a) > 15 and math.isclose(a, b, rel_tol=5e-16, abs_tol=1e-300)
