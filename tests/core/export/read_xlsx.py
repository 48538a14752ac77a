#!/usr/bin/env python3
"""Prints a workbook for the export tests to compare.

Line 1: the sheet names, separated by U+001F. Then one line per row of the first sheet,
each cell as <data_type>:<value>, separated by U+001F.
"""
import sys

import openpyxl

SEP = "\x1f"

book = openpyxl.load_workbook(sys.argv[1])
out = sys.stdout
out.write(SEP.join(book.sheetnames) + "\n")
for row in book.worksheets[0].iter_rows():
    out.write(SEP.join(f"{c.data_type}:{'' if c.value is None else c.value}" for c in row) + "\n")
