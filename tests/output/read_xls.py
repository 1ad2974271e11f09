#!/usr/bin/python3
"""Prints a .xls workbook as JSON, read by xlrd: every sheet with its name, its column widths
and its cells as [kind, value, number format], kind "s" text, "n" number, "b" blank/empty."""
import json
import sys

import xlrd


def main(path):
    book = xlrd.open_workbook(path, formatting_info=True, on_demand=False)
    sheets = []
    for sheet in book.sheets():
        rows = []
        for r in range(sheet.nrows):
            row = []
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                xf = book.xf_list[cell.xf_index]
                fmt = book.format_map[xf.format_key].format_str
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    row.append(["s", cell.value, fmt])
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    row.append(["n", cell.value, fmt])
                else:
                    row.append(["b", "", fmt])
            rows.append(row)
        widths = [sheet.colinfo_map[c].width if c in sheet.colinfo_map else 0
                  for c in range(sheet.ncols)]
        bold = [book.font_list[book.xf_list[sheet.cell_xf_index(0, c)].font_index].bold
                for c in range(sheet.ncols)] if sheet.nrows else []
        sheets.append({"name": sheet.name, "rows": rows, "widths": widths, "captionBold": bold})
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
