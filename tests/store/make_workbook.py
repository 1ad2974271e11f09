"""Writes a one-sheet workbook for the data set tests.

make_workbook.py xlsx|xls OUT ROWS_JSON   rows as a JSON list of lists (numbers, texts, null)
make_workbook.py shared OUT ROWS_JSON  an .xlsx written by hand as other programs write them:
                                        texts as shared strings (rich text, a phonetic run),
                                        cells without references, the sheet named absolutely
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
elif kind == "shared":
    strings, rows = [], []
    for r, row in enumerate(json.loads(sys.argv[3])):
        cells = ""
        for value in row:
            if value is None:
                cells += "<c/>"
            elif isinstance(value, str):
                strings.append(value)
                cells += '<c t="s"><v>%d</v></c>' % (len(strings) - 1)
            else:
                cells += "<c><v>%r</v></c>" % value
        rows.append('<row r="%d">%s</row>' % (r + 1, cells))
    items = "".join('<si><r><t>%s</t></r><r><t xml:space="preserve">%s</t></r>'
                    "<rPh><t>x</t></rPh></si>" % (t[:1], t[1:]) for t in strings)
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
        z.writestr("[Content_Types].xml", "<Types/>")
        z.writestr("xl/workbook.xml",
                   '<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/'
                   'relationships"><sheets><sheet name="A" sheetId="2" r:id="rId7"/>'
                   '<sheet name="B" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<Relationships><Relationship Id="rId1" Type="x/worksheet" '
                   'Target="worksheets/sheet1.xml"/><Relationship Id="rId7" Type="x/worksheet" '
                   'Target="/xl/worksheets/first.xml"/><Relationship Id="rId3" '
                   'Type="http://x/sharedStrings" Target="strings.xml"/></Relationships>')
        z.writestr("xl/strings.xml", "<sst>%s</sst>" % items)
        z.writestr("xl/worksheets/first.xml",
                   "<worksheet><sheetData>%s</sheetData></worksheet>" % "".join(rows))
        z.writestr("xl/worksheets/sheet1.xml",
                   '<worksheet><sheetData><row r="2"><c r="A2"><v>1</v></c></row>'
                   "</sheetData></worksheet>")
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
