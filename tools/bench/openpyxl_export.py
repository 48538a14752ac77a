#!/usr/bin/env python3
"""Writes the same rows as bench_export with openpyxl, for comparison.

    openpyxl_export.py [rows] [output.xlsx] [--write-only]
"""
import os
import resource
import sys
import tempfile
import time

import openpyxl

HEADINGS = ["设备地址", "上传时间", "电池电量", "温度", "湿度", "状态"]


def make_rows(count):
    rows = []
    for i in range(count):
        n = count - i
        rows.append([
            "%08d" % (n % 100000000),
            "2024-05-06 %02d:%02d:%02d.%03d" % ((n // 3600000) % 24, (n // 60000) % 60,
                                                (n // 1000) % 60, n % 1000),
            "%.1fV" % (3.0 + (n % 7) / 10),
            "%.2f" % (-10.0 + (n % 5000) / 100),
            "%.1f" % ((n % 1000) / 10),
            "高温报警" if n % 97 == 0 else "正常",
        ])
    return rows


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    write_only = "--write-only" in sys.argv
    count = int(args[0]) if args else 100000
    output = args[1] if len(args) > 1 else os.path.join(tempfile.gettempdir(), "openpyxl_export.xlsx")

    rows = make_rows(count)
    rss_before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    start = time.perf_counter()
    book = openpyxl.Workbook(write_only=write_only)
    sheet = book.create_sheet("Sheet1") if write_only else book.active
    if not write_only:
        sheet.title = "Sheet1"
    sheet.append(HEADINGS)
    for row in rows:
        sheet.append(row)
    book.save(output)
    seconds = time.perf_counter() - start
    rss = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print("openpyxl %s (%s): %d rows x %d columns in %.3f s; peak RSS %d KB (%d KB with the list "
          "alone); file %d bytes" % (openpyxl.__version__, "write-only" if write_only else "normal",
                                     count, len(HEADINGS), seconds, rss, rss_before,
                                     os.path.getsize(output)))


if __name__ == "__main__":
    main()
