"""The message line's texts and the commands' length limits, read from arithmetic/messages.h and
arithmetic/commands.h so that they are written once."""

import os
import re

_ARITHMETIC = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                           "arithmetic")


def _constants(header, pattern, names):
    with open(os.path.join(_ARITHMETIC, header), encoding="utf-8") as text:
        found = dict(re.findall(pattern, text.read()))
    # A missing name, or a definition the pattern does not match, fails here, at import.
    return {name: found[name] for name in names}


# A literal with an escape is skipped by the pattern.
_MESSAGES = _constants("messages.h", r'\b(k\w+)\s*=\s*U"([^"\\]*)";',
                       ("kProductTooLong", "kFirstAddendTooLong", "kSecondAddendTooLong"))
PRODUCT_TOO_LONG = _MESSAGES["kProductTooLong"]
FIRST_ADDEND_TOO_LONG = _MESSAGES["kFirstAddendTooLong"]
SECOND_ADDEND_TOO_LONG = _MESSAGES["kSecondAddendTooLong"]

_LIMITS = _constants("commands.h", r"\b(kMax\w+)\s*=\s*(\d+);",
                     ("kMaxProductChars", "kMaxAddendChars"))
# The longest operands calculated, in characters: both of a product together, each of a sum.
MAX_PRODUCT_CHARS = int(_LIMITS["kMaxProductChars"])
MAX_ADDEND_CHARS = int(_LIMITS["kMaxAddendChars"])
