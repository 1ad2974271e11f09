#!/usr/bin/python3
"""Prints a .xlsx workbook as JSON, read by openpyxl, in the form of read_xls.py: every sheet
with its name, its column widths (1/256 of a character) and its cells as [kind, value, number
format], kind "s" text, "n" number, "b" empty."""
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def main(path):
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        rows = []
        for cells in sheet.iter_rows(min_row=1, max_row=sheet.max_row, max_col=sheet.max_column):
            row = []
            for cell in cells:
                if isinstance(cell.value, str):
                    row.append(["s", cell.value, cell.number_format])
                elif isinstance(cell.value, (int, float)) and not isinstance(cell.value, bool):
                    row.append(["n", cell.value, cell.number_format])
                else:
                    row.append(["b", "", cell.number_format])
            rows.append(row)
        widths = []
        for c in range(1, sheet.max_column + 1):
            dimension = sheet.column_dimensions.get(get_column_letter(c))
            widths.append(int((dimension.width or 0) * 256) if dimension else 0)
        bold = [1 if sheet.cell(1, c).font.b else 0 for c in range(1, sheet.max_column + 1)]
        sheets.append({"name": sheet.title, "rows": rows, "widths": widths, "captionBold": bold})
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
