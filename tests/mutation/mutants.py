#!/usr/bin/env python3
"""Lists the mutants of C++ source files, one a line:
FILE<TAB>LINE<TAB>COLUMN<TAB>OPERATOR<TAB>CHANGE<TAB>NEW LINE (the column counted from 1).

Operators, each applied at one place of one line:
  relational   <  <=  >  >=  ==  != turned into a neighbour (< into <= and >, and so on)
  arithmetic   + - * / % and their compound assignments turned into another; ++ and -- swapped
  constant     an integer literal made one larger and one smaller
  statement    an expression statement of its own line removed

The code is clang-format'ed, so binary operators stand between spaces; the angle brackets of
templates and includes do not, and neither do unary signs, which keeps the operators apart
without a parser. Comments, string and character literals, preprocessor lines and static_assert
declarations, continuation lines included, are left alone: a change to a compile-time check
either stops the build or leaves the program as it was.
"""

import re
import sys

RELATIONAL = {
    "<": ["<=", ">"],
    "<=": ["<", ">"],
    ">": [">=", "<"],
    ">=": [">", "<"],
    "==": ["!="],
    "!=": ["=="],
}
ARITHMETIC = {
    "+": ["-"],
    "-": ["+"],
    "*": ["/"],
    "/": ["*"],
    "%": ["/"],
    "+=": ["-="],
    "-=": ["+="],
    "*=": ["/="],
    "/=": ["*="],
    "%=": ["/="],
}
BINARY = re.compile(r"(?<= )(<=|>=|==|!=|<|>|\+=|-=|\*=|/=|%=|\+|-|\*|/|%)(?= )")
STEP = re.compile(r"\+\+|--")
# A decimal or hexadecimal literal that is not part of a name, with digit separators and suffix.
LITERAL = re.compile(r"(?<![\w.'])(0[xX][0-9a-fA-F']+|\d[\d']*)([uUlL]*)(?![\w.'])")
KEYWORDS = ("return", "if", "for", "while", "else", "case", "default", "switch", "break",
            "continue", "using", "namespace", "template", "typedef", "static", "constexpr",
            "const", "auto", "struct", "class", "enum", "public", "private", "protected", "inline")
# An expression statement on a line of its own: a call, an assignment or a step.
STATEMENT = re.compile(r"^\s*(\+\+|--)?[A-Za-z_][\w:]*((\.|->)[A-Za-z_]\w*)*(\[[^\]]*\])?"
                       r"\s*(\(|\+\+;|--;|[-+*/%|&^]?=[^=])")


def blank_literals(line):
    """The line with comments, strings and character literals blanked out, lengths kept."""
    out = []
    i = 0
    while i < len(line):
        if line.startswith("//", i):
            out.append(" " * (len(line) - i))
            break
        c = line[i]
        if c in "\"'":
            # The literal's prefix (U, u8, L) stays; a digit separator is not a quote.
            if c == "'" and i > 0 and line[i - 1].isalnum() and line[i - 1] not in "ULu":
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < len(line) and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            out.append(" " * (min(j, len(line) - 1) - i + 1))
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def literal_value(text):
    digits = text.replace("'", "")
    return int(digits, 16) if digits[:2].lower() == "0x" else int(digits, 10)


def format_literal(value, original):
    return hex(value) if original[:2].lower() == "0x" else str(value)


def balanced(code):
    return code.count("(") == code.count(")")


def mutants(path):
    in_block_comment = False
    open_assert = 0  # the parentheses a static_assert has left open at the end of the line
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, line in enumerate(lines, start=1):
        stripped = line.strip()
        if in_block_comment:
            in_block_comment = "*/" not in stripped
            continue
        if stripped.startswith("/*"):
            in_block_comment = "*/" not in stripped
            continue
        if stripped.startswith("#"):
            continue
        code = blank_literals(line)
        if open_assert or stripped.startswith("static_assert"):
            open_assert += code.count("(") - code.count(")")
            continue

        for m in BINARY.finditer(code):
            op = m.group(1)
            table = RELATIONAL if op in RELATIONAL else ARITHMETIC
            kind = "relational" if op in RELATIONAL else "arithmetic"
            for new in table[op]:
                changed = line[: m.start()] + new + line[m.end():]
                yield number, m.start() + 1, kind, f"{op} -> {new}", changed
        for m in STEP.finditer(code):
            new = "--" if m.group(0) == "++" else "++"
            changed = line[: m.start()] + new + line[m.end():]
            yield number, m.start() + 1, "arithmetic", f"{m.group(0)} -> {new}", changed
        for m in LITERAL.finditer(code):
            value = literal_value(m.group(1))
            for delta in (1, -1):
                if value + delta < 0:
                    continue
                new = format_literal(value + delta, m.group(1)) + m.group(2)
                changed = line[: m.start()] + new + line[m.end():]
                yield number, m.start() + 1, "constant", f"{m.group(0)} -> {new}", changed

        words = stripped.split()
        if (STATEMENT.match(code) and code.rstrip().endswith(";") and balanced(code)
                and words and words[0].split("(")[0] not in KEYWORDS):
            indent = line[: len(line) - len(line.lstrip())]
            yield number, len(indent) + 1, "statement", f"removed: {stripped}", indent + ";"


def main():
    for path in sys.argv[1:]:
        for number, column, kind, change, changed in mutants(path):
            print("\t".join([path, str(number), str(column), kind, change.replace("\t", " "),
                             changed]))


if __name__ == "__main__":
    main()
