#!/usr/bin/python3
"""Checks the data files that tools/gen_data.py writes: the reference lists, the price workbook,
the list workbook, the sample ITS lists and the import test fixtures with their expected rows.
Workbooks are read with python3-xlrd and, for the record kinds, with the small BIFF reader below.

  /usr/bin/python3 tools/check_data.py [--root ROOT]                   check the committed files
  /usr/bin/python3 tools/check_data.py [--root ROOT] --compare-fresh   run the generator into a
                                            temporary folder and compare its output byte for byte

Prints every failed check and exits with 1 when there is any.
"""
import argparse
import collections
import decimal
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

import xlrd
from xlrd import compdoc

PRICE_CUT, KKI, BOTH = 3785, 4274, 2967
PRICE_ROWS, ZERO_ROWS, MAX_PRICE, MAX_DECIMALS = 5092, 228, 948.0016, 9
FIRST_ROW = ("8697929010313", 6.67355)
ITS_HEADER = '"STOKZARARITİPİ";"FIRMA GLN";"FIRMA ADI";"GTIN";"ADI";"SN";"DEPO GLN";"DEPO ADI"'
CFB_MAGIC = bytes.fromhex("d0cf11e0a1b11ae1")
FIXTURES = ["prices_text", "first_sheet_not_prices", "no_header", "damaged", "not_a_workbook"]

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
    return ok


def valid_code(code):
    if not re.fullmatch(r"869\d{10}", code):
        return False
    total = sum(int(c) * (3 if i % 2 == 0 else 1) for i, c in enumerate(reversed(code[:12])))
    return (10 - total % 10) % 10 == int(code[12])


def crlf_lines(name, raw):
    """The lines of raw, which must end every line, the last too, with CR LF and nothing else."""
    check(raw.endswith(b"\r\n"), f"{name}: the last line does not end with CR LF")
    lines = raw[:-2].split(b"\r\n") if raw.endswith(b"\r\n") else raw.split(b"\r\n")
    check(not any(b"\r" in l or b"\n" in l for l in lines),
          f"{name}: a line break other than CR LF")
    return lines


# ---------------------------------------------------------------- reference lists

def read_list(root, name, count, header):
    lines = crlf_lines(name, open(os.path.join(root, "data", name), "rb").read())
    if header:
        check(lines[0] == b'"GTIN"', f'{name}: first line is {lines[0]!r}, not "GTIN" in quotes')
        lines = lines[1:]
    codes = [l.decode("latin-1") for l in lines]
    bad = [c for c in codes if not valid_code(c)]
    check(not bad, f"{name}: {len(bad)} lines are not 13-digit 869 codes with a valid check "
                   f"digit, e.g. {bad[:3]}")
    check(len(codes) == count, f"{name}: {len(codes)} codes, expected {count}")
    twice = [c for c, n in collections.Counter(codes).items() if n > 1]
    check(not twice, f"{name}: codes listed twice: {twice[:5]}")
    return codes


# ---------------------------------------------------------------- BIFF records

def decode_rk(rk):
    if rk & 2:  # a 30-bit integer
        value = rk >> 2
    else:  # the upper 30 bits of a double
        value = struct.unpack("<d", struct.pack("<Q", (rk & 0xFFFFFFFC) << 32))[0]
    return value / 100 if rk & 1 else value


class Biff:
    """The records of a workbook's "Workbook" stream: sheet list, shared strings, cells."""

    def __init__(self, path):
        with open(os.devnull, "w") as quiet:
            doc = compdoc.CompDoc(open(path, "rb").read(), logfile=quiet)
        self.stream = doc.get_named_stream("Workbook")
        self.sheets, self.sst = [], []
        for rtype, data, following in self.records(0):
            if rtype == 0x0085:  # BOUNDSHEET
                self.sheets.append((self.short_text(data, 6), struct.unpack_from("<I", data)[0]))
            elif rtype == 0x00FC:  # SST
                check(following != b"\x3c\x00",  # CONTINUE
                      f"{path}: shared strings go on in CONTINUE records, "
                      "which this checker does not read")
                self.sst = self.shared_strings(data)

    def records(self, pos):
        """(type, data, type of the next record) from pos up to the substream's EOF record."""
        while pos + 4 <= len(self.stream):
            rtype, length = struct.unpack_from("<HH", self.stream, pos)
            data = self.stream[pos + 4:pos + 4 + length]
            pos += 4 + length
            following = self.stream[pos:pos + 2]
            yield rtype, data, following
            if rtype == 0x000A:  # EOF
                return

    @staticmethod
    def short_text(data, pos):
        count, flags = data[pos], data[pos + 1]
        raw = data[pos + 2:pos + 2 + count * (2 if flags & 1 else 1)]
        return raw.decode("utf-16-le" if flags & 1 else "latin-1")

    @staticmethod
    def shared_strings(data):
        strings, pos = [], 8
        for _ in range(struct.unpack_from("<I", data, 4)[0]):
            count, flags = struct.unpack_from("<HB", data, pos)
            pos += 3
            runs = struct.unpack_from("<H", data, pos)[0] if flags & 8 else 0
            pos += 2 if flags & 8 else 0
            ext = struct.unpack_from("<I", data, pos)[0] if flags & 4 else 0
            pos += 4 if flags & 4 else 0
            size = count * (2 if flags & 1 else 1)
            strings.append(data[pos:pos + size].decode("utf-16-le" if flags & 1 else "latin-1"))
            pos += size + 4 * runs + ext
        return strings

    def cells(self, sheet):
        """{(row, col): (record kind, value)} of the sheet with that index."""
        cells = {}
        for rtype, data, _ in self.records(self.sheets[sheet][1]):
            if rtype == 0x0203:
                row, col = struct.unpack_from("<HH", data)
                cells[row, col] = ("NUMBER", struct.unpack_from("<d", data, 6)[0])
            elif rtype == 0x027E:
                row, col, _, rk = struct.unpack_from("<HHHi", data)
                cells[row, col] = ("RK", decode_rk(rk))
            elif rtype == 0x00BD:
                row, first = struct.unpack_from("<HH", data)
                for i in range((len(data) - 6) // 6):
                    rk = struct.unpack_from("<i", data, 6 + 6 * i)[0]
                    cells[row, first + i] = ("MULRK", decode_rk(rk))
            elif rtype == 0x00FD:
                row, col, _, index = struct.unpack_from("<HHHI", data)
                cells[row, col] = ("LABELSST", self.sst[index])
            elif rtype in (0x0006, 0x0201, 0x0204, 0x0205, 0x00BE, 0x00D6, 0x04BC):
                row, col = struct.unpack_from("<HH", data)
                cells[row, col] = (f"record {rtype:04X}", None)
        return cells


def check_biff_against_xlrd(name, biff, book, sheet):
    """Both readers must see the same cells; returns the record kinds of the cells."""
    cells, xs = biff.cells(sheet), book.sheet_by_index(sheet)
    seen = {(r, c): xs.cell_value(r, c) for r in range(xs.nrows) for c in range(xs.ncols)
            if xs.cell_type(r, c) != xlrd.XL_CELL_EMPTY}
    check(set(seen) == set(cells), f"{name}, sheet {sheet}: xlrd and the BIFF records disagree on "
                                   f"which cells exist: {sorted(set(seen) ^ set(cells))[:5]}")
    differ = [k for k in seen if k in cells and cells[k][1] != seen[k]]
    check(not differ,
          f"{name}, sheet {sheet}: xlrd and the BIFF records disagree on cells {differ[:5]}")
    return cells


def check_no_empty_strings(name, biff):
    check(all(biff.sst), f"{name}: an empty shared string (FreeXL refuses such a file)")


# ---------------------------------------------------------------- price workbook

def check_price_workbook(root, price_cut, kki):
    name = "dsf_fiyat_listesi.xls"
    path = os.path.join(root, "data", name)
    book, biff = xlrd.open_workbook(path, formatting_info=True), Biff(path)
    check_no_empty_strings(name, biff)
    check(book.sheet_names() == ["Export Worksheet", "SQL"], f"{name}: sheets {book.sheet_names()}")
    sheet = book.sheet_by_index(0)
    check(sheet.nrows == PRICE_ROWS + 1 and sheet.ncols == 2,
          f"{name}: {sheet.nrows} rows and {sheet.ncols} columns, expected {PRICE_ROWS + 1} and 2")
    check(sheet.row_values(0) == ["GTIN", "DSFZARAR"], f"{name}: header {sheet.row_values(0)}")
    cells = check_biff_against_xlrd(name, biff, book, 0)
    check(cells.get((0, 0), ("",))[0] == "LABELSST" == cells.get((0, 1), ("",))[0],
          f"{name}: header cells are not shared-string text cells")

    def number_format(r, c):
        return book.format_map[book.xf_list[sheet.cell_xf_index(r, c)].format_key].format_str

    rows = []
    for r in range(1, sheet.nrows):
        a, b = sheet.cell(r, 0), sheet.cell(r, 1)
        if not check(a.ctype == b.ctype == xlrd.XL_CELL_NUMBER,
                     f"{name}: row {r + 1} is not two numbers"):
            continue
        code = "%d" % a.value
        check(a.value == int(a.value) and valid_code(code),
              f"{name}: row {r + 1}: GTIN {a.value!r} is not a valid 13-digit code")
        check(number_format(r, 0) == "0" and number_format(r, 1) == "General",
              f"{name}: row {r + 1}: formats {number_format(r, 0)!r}, {number_format(r, 1)!r}")
        rows.append((code, b.value))
    kinds = collections.Counter((c, cells[r, c][0]) for r, c in cells if r > 0)
    check(set(kinds) <= {(0, "NUMBER"), (1, "NUMBER"), (1, "RK"), (1, "MULRK")},
          f"{name}: unexpected cell records {kinds}")
    check(kinds[1, "NUMBER"] > 0 and kinds[1, "RK"] + kinds[1, "MULRK"] > 0,
          f"{name}: column B needs both NUMBER and RK records, has {kinds}")

    check(rows[:1] == [FIRST_ROW], f"{name}: first data row {rows[:1]}, expected {FIRST_ROW}")
    prices = [p for _, p in rows]
    check(prices.count(0) == ZERO_ROWS,
          f"{name}: {prices.count(0)} rows with price 0, expected {ZERO_ROWS}")
    check(min(prices) == 0 and max(prices) == MAX_PRICE,
          f"{name}: prices from {min(prices)} to {max(prices)}, expected 0 to {MAX_PRICE}")
    decimals = [max(0, -decimal.Decimal(repr(p)).as_tuple().exponent) for p in prices]
    check(max(decimals) == MAX_DECIMALS, f"{name}: prices have up to {max(decimals)} decimals, "
                                         f"expected up to {MAX_DECIMALS}")
    count = collections.Counter(code for code, _ in rows)
    twice = [c for c, n in count.items() if n > 1]
    check(len(twice) == 1 and count[twice[0]] == 2,
          f"{name}: expected one GTIN on two rows, found {[(c, count[c]) for c in twice[:5]]}")
    check(all(p == 0 for c, p in rows if c in twice),
          f"{name}: the GTIN on two rows has a price other than 0")
    missing_price_cut = set(price_cut) - set(count)
    check(not missing_price_cut,
          f"{name}: price-cut codes without a price row: {sorted(missing_price_cut)[:5]}")
    missing_kki = set(kki) - set(count)
    check(len(missing_kki) == 1,
          f"{name}: {len(missing_kki)} KKI codes without a price row, expected 1")

    sql = biff.cells(1)
    check(sql == {(1, 0): ("LABELSST", "select * from FILTRE")}, f"{name}: SQL sheet holds {sql}")
    return kinds, missing_kki


def check_list_workbook(root, lists):
    name = "fiyati_dusenler_kki_si_artanlar.xls"
    path = os.path.join(root, "data", name)
    book, biff = xlrd.open_workbook(path), Biff(path)
    check_no_empty_strings(name, biff)
    names = ["FIYATI_DUSENLER", "KKI si Artanlar", "FIYATI_DUSEN_KKISI_ARTAN_ORTAK"]
    check(book.sheet_names() == names, f"{name}: sheets {book.sheet_names()}")
    for i, codes in enumerate(lists[:book.nsheets]):
        cells = check_biff_against_xlrd(name, biff, book, i)
        column = [cells[k][1] for k in sorted(cells) if k[1] == 0]
        check(len(cells) == len(column) and column == ["GTIN"] + [float(c) for c in codes],
              f"{name}, sheet {names[i]}: column A is not GTIN and the list's codes")


# ---------------------------------------------------------------- sample ITS lists

def check_sample(root, name, own_list, both, all_codes, must_hold):
    raw = open(os.path.join(root, "data", "samples", name), "rb").read()
    header = ITS_HEADER.encode("cp1254")
    check(len(header) == 80 and header.count(b"\xdd") == 2 and raw.startswith(header + b"\r\n"),
          f"{name}: does not begin with the 80-character header line")
    try:
        lines = [l.decode("cp1254") for l in crlf_lines(name, raw)[1:]]
    except UnicodeDecodeError as e:
        check(False, f"{name}: not Windows-1254 text: {e}")
        return
    check(200 <= len(lines) <= 400, f"{name}: {len(lines)} lines, expected a few hundred")
    odd = collections.Counter()
    packs = []
    for line in lines:
        if line == "":
            odd["empty"] += 1
            continue
        if not check(line.startswith('"') and (line.endswith('"') or line.endswith('";')),
                     f"{name}: line is not quoted fields: {line!r}"):
            continue
        if not line.endswith('";'):
            odd["no final semicolon"] += 1
        fields = line[1:-2 if line.endswith('";') else -1].split('";"')
        if not check(len(fields) == 8 and re.fullmatch(r"0\d{13}", fields[3]),
                     f"{name}: line without 8 fields or a 14-digit GTIN: {line!r}"):
            continue
        if any(";" in f for f in fields):
            odd["semicolon in drug name" if ";" in fields[4] else "semicolon elsewhere"] += 1
        packs.append(fields)
    check(odd == {"empty": 1, "no final semicolon": 1, "semicolon in drug name": 1},
          f"{name}: irregular lines {dict(odd)}, expected one of each kind")
    repeats = sum(n - 1 for n in collections.Counter(l for l in lines if l).values())
    check(2 <= repeats <= 5, f"{name}: {repeats} repeated lines, expected a few")
    firms = {p[2] for p in packs}
    check(6 <= len(firms) <= 10, f"{name}: {len(firms)} firms, expected 6 to 10")
    check(set("ğüşıöçİ") <= set("".join(firms)), f"{name}: firm names lack Turkish letters")
    check(len({p[0] for p in packs}) == 1, f"{name}: more than one kind of stock loss")
    codes = [p[3][1:] for p in packs]
    share = sum(c in own_list for c in codes) / len(codes)
    check(share >= 0.7, f"{name}: only {share:.0%} of the packs are in the sample's own list")
    check(any(c in both for c in codes), f"{name}: no pack of a both-causes drug")
    check(any(c not in all_codes for c in codes), f"{name}: no pack whose code is in no list")
    for code, n in must_hold.items():
        check(codes.count(code) == n, f"{name}: {codes.count(code)} packs of {code}, expected {n}")


# ---------------------------------------------------------------- import test fixtures

def import_row(a, b):
    """[Barkod, Fiyat] that the price import makes of one row's cells (None for no cell)."""
    def text(cell):
        is_text = cell is not None and cell.ctype == xlrd.XL_CELL_TEXT
        return cell.value if is_text and cell.value else None

    def number(cell):
        return cell.value if cell is not None and cell.ctype == xlrd.XL_CELL_NUMBER else None

    barkod = "%d" % number(a) if number(a) is not None else text(a)[:20] if text(a) else None
    if number(b) is not None:
        return [barkod, number(b)]
    t = text(b)
    if t is None:
        return [barkod, None]
    if t.strip(" ") == "" or t.lower() == "fiyat":
        return [barkod, 0.0]
    t = t.replace(".", "").replace("TL", "", 1)
    if t.lower() in ("fiyat", "null"):
        return [barkod, 0.0 if t.lower() == "fiyat" else None]
    t = "0" + t if t.startswith(",") else t
    if not re.fullmatch(r"[+-]?\d+(,\d*)?", t):
        return [barkod, "skipped"]
    return [barkod, float(t.replace(",", "."))]


def check_fixtures(root):
    for name in FIXTURES:
        path = os.path.join(root, "tests", "data", name + ".xls")
        expected = json.load(open(os.path.join(root, "tests", "data", name + ".expected.json")))
        raw = open(path, "rb").read()
        try:
            with open(os.devnull, "w") as quiet:
                book = xlrd.open_workbook(path, logfile=quiet)
        except Exception:
            check(expected == [], f"{name}.xls: xlrd refuses it, yet rows are expected")
            check(raw.startswith(CFB_MAGIC) == (name == "damaged"),
                  f"{name}.xls: a damaged workbook must keep the compound document signature, "
                  "a text file must not have it")
            continue
        check_no_empty_strings(name, Biff(path))
        sheet = book.sheet_by_index(0)
        rows = [import_row(*(sheet.cell(r, c) if c < sheet.row_len(r) else None for c in (0, 1)))
                for r in range(1, sheet.nrows)]
        wrong = [i for i in range(max(len(rows), len(expected)))
                 if rows[i:i + 1] != expected[i:i + 1]]
        if wrong:
            i = wrong[0]
            check(False, f"{name}.xls, sheet row {i + 2}: the import rules give {rows[i:i + 1]}, "
                         f"the JSON says {expected[i:i + 1]}")
    notes = Biff(os.path.join(root, "tests", "data", "first_sheet_not_prices.xls")).cells(0)
    check(any(kind == "MULRK" for kind, _ in notes.values()),
          "first_sheet_not_prices.xls: no MULRK record")


# ---------------------------------------------------------------- main

def compare_fresh(root):
    with tempfile.TemporaryDirectory() as fresh:
        generator = os.path.join(root, "tools", "gen_data.py")
        subprocess.run([sys.executable, generator, "--out", fresh], check=True)
        made = sorted(os.path.relpath(os.path.join(d, f), fresh)
                      for d, _, files in os.walk(fresh) for f in files)
        check(len(made) > 0, "the generator wrote nothing")
        for rel in made:
            committed = os.path.join(root, rel)
            made_bytes = open(os.path.join(fresh, rel), "rb").read()
            same = os.path.exists(committed) and open(committed, "rb").read() == made_bytes
            check(same, f"{rel}: the generator's output differs from the committed file")
    return f"{len(made)} files reproduced byte for byte"


def check_all(root):
    price_cut = read_list(root, "fiyati_dusenler.csv", PRICE_CUT, header=True)
    kki = read_list(root, "kki_si_artanlar.csv", KKI, header=False)
    both = read_list(root, "fiyati_dusenler_kki_si_artanlar.csv", BOTH, header=False)
    check(set(both) == set(price_cut) & set(kki),
          "the both-causes list is not exactly the codes that are in both other lists")
    kinds, no_price = check_price_workbook(root, price_cut, kki)
    check_list_workbook(root, [price_cut, kki, both])
    everything = set(price_cut) | set(kki)
    check_sample(root, "fiyat_dusen_stok_zarari.csv", set(price_cut), set(both), everything, {})
    check_sample(root, "kki_artan_stok_zarari.csv", set(kki), set(both), everything,
                 {code: 1 for code in no_price})
    check_fixtures(root)
    return (f"price workbook column B: {kinds[1, 'NUMBER']} NUMBER, "
            f"{kinds[1, 'RK'] + kinds[1, 'MULRK']} RK records; "
            f"KKI code without price: {sorted(no_price)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    repository = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--root", default=repository, help="repository root (default: this one)")
    parser.add_argument("--compare-fresh", action="store_true",
                        help="compare a fresh run of the generator with the committed files")
    args = parser.parse_args()
    try:
        summary = compare_fresh(args.root) if args.compare_fresh else check_all(args.root)
    except (OSError, xlrd.XLRDError, compdoc.CompDocError, subprocess.CalledProcessError) as e:
        failures.append(f"cannot check: {e}")
    for message in failures:
        print("FAIL:", message, file=sys.stderr)
    if failures:
        return 1
    print("ok:", summary)
    return 0


if __name__ == "__main__":
    sys.exit(main())
