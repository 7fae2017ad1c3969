"""The message line's texts, read from arithmetic/messages.h so that they are written once."""

import os
import re

_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                       "arithmetic", "messages.h")


def _messages():
    with open(_HEADER, encoding="utf-8") as header:
        found = dict(re.findall(r'\b(k\w+)\s*=\s*U"([^"\\]*)";', header.read()))
    # A missing name or a literal with an escape (which the pattern skips) fails here, at import.
    return {name: found[name]
            for name in ("kProductTooLong", "kFirstAddendTooLong", "kSecondAddendTooLong")}


_FOUND = _messages()
PRODUCT_TOO_LONG = _FOUND["kProductTooLong"]
FIRST_ADDEND_TOO_LONG = _FOUND["kFirstAddendTooLong"]
SECOND_ADDEND_TOO_LONG = _FOUND["kSecondAddendTooLong"]
