"""Writes a one-sheet workbook for the data set tests.

make_workbook.py xlsx|xls OUT ROWS_JSON   rows as a JSON list of lists (numbers, texts, null)
make_workbook.py bomb OUT MEGABYTES      an .xlsx whose sheet inflates to that many megabytes
"""
import json
import sys
import zipfile

kind, out = sys.argv[1], sys.argv[2]
if kind == "xlsx":
    import openpyxl
    book = openpyxl.Workbook()
    sheet = book.active
    for row in json.loads(sys.argv[3]):
        sheet.append(row)
    book.create_sheet("Ikinci").append(["not", "this"])
    book.save(out)
elif kind == "xls":
    import xlwt
    book = xlwt.Workbook()
    sheet = book.add_sheet("Fiyat")
    for r, row in enumerate(json.loads(sys.argv[3])):
        for c, value in enumerate(row):
            if value is not None:
                sheet.write(r, c, value)
    book.add_sheet("Ikinci").write(0, 0, "not this")
    book.save(out)
elif kind == "bomb":
    megabytes = int(sys.argv[3])
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", "<Types/>")
        z.writestr("xl/workbook.xml",
                   '<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/'
                   'relationships"><sheets><sheet name="A" sheetId="1" r:id="rId1"/></sheets>'
                   "</workbook>")
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<Relationships><Relationship Id="rId1" Type="x/worksheet" '
                   'Target="worksheets/sheet1.xml"/></Relationships>')
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as part:
            chunk = b" " * (1 << 20)
            for _ in range(megabytes):
                part.write(chunk)
