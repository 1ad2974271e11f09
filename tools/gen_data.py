#!/usr/bin/python3
"""Makes Tolvar's reference data, two sample ITS stock-loss lists and the workbook fixtures of the
price import tests. Everything is drawn from one fixed seed, so every run writes the same bytes;
the output is committed, and tools/check_data.py checks it and that a fresh run reproduces it.

Written under ROOT (the repository root unless --out says otherwise):
  data/fiyati_dusenler.csv                  price-cut reference list ("GTIN" header, 3785 codes)
  data/kki_si_artanlar.csv                  KKI reference list (4274 codes)
  data/fiyati_dusenler_kki_si_artanlar.csv  both-causes list: the codes in both lists above (2967)
  data/dsf_fiyat_listesi.xls                price workbook: GTIN and DSFZARAR, 5092 rows
  data/fiyati_dusenler_kki_si_artanlar.xls  the three lists as one workbook (nothing reads it)
  data/samples/*.csv                        invented ITS stock-loss lists, Windows-1254
  tests/data/*.xls, *.expected.json         small workbooks for the price import tests

Run with Debian's interpreter, which has python3-xlwt:
  /usr/bin/python3 tools/gen_data.py [--out ROOT]
"""
import argparse
import json
import os
import random

import xlwt

SEED = 20120601
PRICE_CUT_ONLY, BOTH, KKI_ONLY = 818, 2967, 1307  # 3785 price-cut codes, 4274 KKI codes
ZERO_PRICE_ROWS = 228
FIRST_CODE, FIRST_PRICE = "8697929010313", 6.67355
MAX_PRICE = 948.0016
ITS_HEADER = '"STOKZARARITİPİ";"FIRMA GLN";"FIRMA ADI";"GTIN";"ADI";"SN";"DEPO GLN";"DEPO ADI"'
CRLF = "\r\n"

# Firms of the sample lists with their GS1 company prefix (the four digits after 869).
FIRMS = [("Anadolu İlaç Sanayi A.Ş.", "7929"),
         ("Boğaziçi Farma Ticaret Ltd. Şti.", "9546"),
         ("Çukurova Sağlık Ürünleri A.Ş.", "5560"),
         ("Ege Kimya ve İlaç Sanayi A.Ş.", "8112"),
         ("Güneydoğu Eczacılık Ürünleri Ltd. Şti.", "6043"),
         ("Karadeniz Biyoteknoloji ve Aşı Üretim A.Ş.", "4275"),
         ("Özgür Medikal İlaç Ticaret A.Ş.", "3318"),
         ("Yıldız Farmasötik Sanayi ve Ticaret A.Ş.", "0687")]
DEPOTS = ["Marmara Ecza Deposu A.Ş.", "Başkent Ecza Deposu Ltd. Şti.",
          "İzmir Sağlık Ürünleri Deposu", "Akdeniz Ecza Deposu Tic. A.Ş."]
DRUG_STEMS = ["ZAVELOX", "NOVADİN", "KARDİOMEX", "GASTROLİN", "BRONKOSİL", "DERMALİN",
              "OFTAVİS", "NÖROPAX", "ARTRİFEN", "HİPOTANS", "DİYABEX", "ANTİSİD", "MİGRAKS",
              "ALERJİN", "OSTEOKAL", "TİROKSAL", "ÜROMAKS", "PEDİFEN", "KOLESTAN", "ENFLUMİN",
              "SEFAKSİM", "LORAVİT", "PANTOZEK", "İRBESAR"]
DRUG_FORMS = ["10 MG 28 FİLM KAPLI TABLET", "500 MG 20 TABLET", "40 MG 14 KAPSÜL",
              "100 ML ŞURUP", "%1 30 G KREM", "%0,5 5 ML GÖZ DAMLASI", "1 G 1 FLAKON",
              "20 MG 30 EFERVESAN TABLET", "2,5 MG 28 TABLET", "250 MG/5 ML 150 ML SÜSPANSİYON"]
SAMPLE_KINDS = {"price": "Fiyat Düşüşü", "kki": "KKİ Artışı"}


class Rng:
    """Draws everything from random.Random.random(), whose sequence for a seed Python keeps
    unchanged across versions (choice, shuffle and randrange may change)."""

    def __init__(self, seed):
        self._r = random.Random(seed)

    def random(self):
        return self._r.random()

    def below(self, n):
        return int(self._r.random() * n)

    def choice(self, seq):
        return seq[self.below(len(seq))]

    def shuffle(self, seq):
        for i in range(len(seq) - 1, 0, -1):
            j = self.below(i + 1)
            seq[i], seq[j] = seq[j], seq[i]

    def digits(self, n):
        return "".join(str(self.below(10)) for _ in range(n))


def check_digit(body):
    """GS1 check digit: weights 3, 1, 3, ... from the rightmost digit of the body."""
    total = sum(int(c) * (3 if i % 2 == 0 else 1) for i, c in enumerate(reversed(body)))
    return str((10 - total % 10) % 10)


def gs1(body):
    return body + check_digit(body)


# ---------------------------------------------------------------- reference lists and prices

def make_codes(rng):
    """The 5092 codes of the lists, split into price-cut only, both causes and KKI only."""
    prefixes = [p for _, p in FIRMS] * 3  # the sample firms make more drugs than the others
    while len(prefixes) < 3 * len(FIRMS) + 32:
        p = rng.digits(4)
        if p not in prefixes:
            prefixes.append(p)
    codes, seen = [], {FIRST_CODE}
    while len(codes) < PRICE_CUT_ONLY + BOTH + KKI_ONLY - 1:
        code = gs1("869" + rng.choice(prefixes) + rng.digits(5))
        if code not in seen:
            seen.add(code)
            codes.append(code)
    rng.shuffle(codes)
    both = [FIRST_CODE] + codes[:BOTH - 1]
    price_only = codes[BOTH - 1:BOTH - 1 + PRICE_CUT_ONLY]
    kki_only = codes[BOTH - 1 + PRICE_CUT_ONLY:]
    return price_only, both, kki_only


def random_price(rng):
    """A loss per pack before VAT: mostly a few lira, rarely some hundreds, 0 to 9 decimals."""
    decimals = rng.choice([0, 1, 2, 2, 2, 2, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 7, 8, 9])
    value = 0.05 * 10 ** (4 * rng.random() ** 1.6)  # 0.05 .. 500
    return max(1, round(value * 10 ** decimals)) / 10 ** decimals


def make_price_rows(rng, price_only, both, kki_only, no_price_code):
    """Rows (code, price) of the price workbook: every list code but no_price_code once, the
    first row fixed, ZERO_PRICE_ROWS zeros of which one code stands on two rows, one maximum."""
    others = [c for c in price_only + both[1:] + kki_only if c != no_price_code]
    rng.shuffle(others)
    zero_codes = others[:ZERO_PRICE_ROWS - 1]
    prices = {c: 0.0 for c in zero_codes}
    prices[others[ZERO_PRICE_ROWS - 1]] = MAX_PRICE
    for c in others[ZERO_PRICE_ROWS:]:
        prices[c] = random_price(rng)
    rng.shuffle(others)
    rows = [(FIRST_CODE, FIRST_PRICE)] + [(c, prices[c]) for c in others]
    twice = zero_codes[0]
    i = rows.index((twice, 0.0))
    rows.insert(i + 1 + rng.below(len(rows) - i), (twice, 0.0))
    return rows


def write_list(path, codes, header=None):
    lines = ([header] if header else []) + codes
    with open(path, "wb") as f:
        f.write("".join(line + CRLF for line in lines).encode("ascii"))


GTIN_STYLE = xlwt.easyxf(num_format_str="0")


def save_workbook(path, sheets):
    """sheets: [(name, [(row, col, value), ...])]; whole-number GTIN cells get the format "0"."""
    wb = xlwt.Workbook()
    for name, cells in sheets:
        ws = wb.add_sheet(name)
        for r, c, v in cells:
            if isinstance(v, int):
                ws.write(r, c, v, GTIN_STYLE)
            else:
                ws.write(r, c, v)  # text, or a float in the General format
    wb.save(path)


def price_sheet(rows, name="Export Worksheet", header=True):
    cells = [(0, 0, "GTIN"), (0, 1, "DSFZARAR")] if header else []
    for r, (code, price) in enumerate(rows, 1 if header else 0):
        cells += [(r, 0, int(code)), (r, 1, price)]
    return name, cells


def list_sheet(name, codes):
    return name, [(0, 0, "GTIN")] + [(r, 0, int(c)) for r, c in enumerate(codes, 1)]


# ---------------------------------------------------------------- sample ITS stock-loss lists

class PackMaker:
    """Invents packs: serial numbers unique over both samples, one drug name per code."""

    def __init__(self, rng):
        self.rng, self.serials, self.names = rng, set(), {}
        self.firm_gln = {name: gs1("868" + rng.digits(9)) for name, _ in FIRMS}
        self.depot_gln = {name: gs1("868" + rng.digits(9)) for name in DEPOTS}

    def name(self, code):
        if code not in self.names:
            self.names[code] = self.rng.choice(DRUG_STEMS) + " " + self.rng.choice(DRUG_FORMS)
        return self.names[code]

    def packs(self, firm, code, count):
        result = []
        while len(result) < count:
            serial = self.rng.choice("ABCDEFGHJKLMNPRSTUVYZ") + self.rng.digits(11)
            if serial not in self.serials:
                self.serials.add(serial)
                result.append([firm, code, self.name(code), serial, self.rng.choice(DEPOTS)])
        return result


def firm_of(code):
    return next((name for name, prefix in FIRMS if code[3:7] == prefix), None)


def pick(rng, codes, count, taken):
    """count codes of the sample firms from codes, none already taken."""
    pool = [c for c in codes if firm_of(c) and c not in taken]
    rng.shuffle(pool)
    taken.update(pool[:count])
    return pool[:count]


def its_line(maker, kind, pack, final=";"):
    firm, code, name, serial, depot = pack
    fields = [kind, maker.firm_gln[firm], firm, "0" + code, name, serial,
              maker.depot_gln[depot], depot]
    return '"' + '";"'.join(fields) + '"' + final


def make_sample(rng, maker, kind, picks, single=(), shared=()):
    """picks: codes of the sample, each getting one to seven packs (codes in single one pack);
    shared: packs taken over from the other sample. Adds the irregular lines that real downloads
    show now and then."""
    packs = list(shared)
    for code in picks:
        count = 1 if code in single else 1 + int(7 * rng.random() ** 1.5)
        packs += maker.packs(firm_of(code), code, count)
    packs.sort(key=lambda p: (FIRMS.index((p[0], p[1][3:7])), p[2], p[3]))
    lines = [its_line(maker, kind, p) for p in packs]
    n = len(lines)
    lines[n // 4] = lines[n // 4][:-1]  # no final semicolon: the warehouse name gets lost
    firm, code, name, serial, depot = packs[2 * n // 3]  # a ';' inside the drug name
    semi = [firm, code, name.replace(" ", "; ", 1), serial, depot]
    lines[2 * n // 3] = its_line(maker, kind, semi)
    lines.append(lines[n // 3])  # a pack listed again at the end
    for i in (n // 2, n // 5):  # and two listed twice, right after themselves
        lines.insert(i + 1, lines[i])
    lines.insert(3 * n // 5, "")
    return packs, [ITS_HEADER] + lines


def write_samples(rng, root, price_only, both, kki_only, no_price_code, price_rows):
    maker = PackMaker(rng)
    taken = {no_price_code}
    zero = next(c for c, p in price_rows if p == 0 and firm_of(c) and c in both)
    outside = [gs1("869" + p + rng.digits(5)) for _, p in FIRMS for _ in range(2)]
    outside = [c for c in dict.fromkeys(outside) if c not in set(price_only + both + kki_only)]
    taken.update([FIRST_CODE, zero])
    price_picks = ([FIRST_CODE, zero] + pick(rng, both, 40, taken)
                   + pick(rng, price_only, 30, taken) + pick(rng, kki_only, 4, taken) + outside[:8])
    price_packs, price_lines = make_sample(rng, maker, SAMPLE_KINDS["price"], price_picks)
    # Packs of both-causes drugs stand in both lists; the KKI list repeats a few of them.
    shared = [p for p in price_packs if p[1] in both][::6][:12]
    kki_picks = ([no_price_code] + pick(rng, kki_only, 48, taken) + pick(rng, both, 10, taken)
                 + pick(rng, price_only, 3, taken) + outside[8:])
    _, kki_lines = make_sample(rng, maker, SAMPLE_KINDS["kki"], kki_picks, {no_price_code}, shared)
    os.makedirs(os.path.join(root, "data", "samples"), exist_ok=True)
    for name, lines in (("fiyat_dusen_stok_zarari.csv", price_lines),
                        ("kki_artan_stok_zarari.csv", kki_lines)):
        with open(os.path.join(root, "data", "samples", name), "wb") as f:
            f.write("".join(line + CRLF for line in lines).encode("cp1254"))


# ---------------------------------------------------------------- import test fixtures

def write_fixtures(root, price_rows):
    """Each fixture comes with <name>.expected.json: the rows the import makes from it, in order,
    one [Barkod, Fiyat] per sheet row from row 2 on. Barkod is text or null (empty field); Fiyat
    is a number, null (empty field) or "skipped" (the row is left out)."""
    folder = os.path.join(root, "tests", "data")
    os.makedirs(folder, exist_ok=True)
    c = [code for code, _ in price_rows[1:20]]
    long_text = FIRST_CODE + "869792901"  # 22 characters, cut to 20
    # (row, GTIN cell, DSFZARAR cell, expected Fiyat); a missing cell is None
    text_rows = [(FIRST_CODE, FIRST_PRICE, FIRST_PRICE), (c[0], "6,5", 6.5), (c[1], "6.5", 65.0),
                 (c[2], 12.25, 12.25), (c[3], "abc", "skipped"), (c[4], 3.0, 3.0),
                 (c[5], "fiyat", 0.0), (c[6], "Fiyat", 0.0), (c[7], "NULL", None),
                 (c[8], "1.234,5TL", 1234.5), (c[9], ",5", 0.5), (c[10], "12.5", 125.0),
                 (c[11], "  ", 0.0), (None, None, None),
                 ("0" + FIRST_CODE, FIRST_PRICE, FIRST_PRICE), (long_text, 1.5, 1.5),
                 (c[12], 2.75, 2.75)]
    cells = [(0, 0, "GTIN"), (0, 1, "DSFZARAR")]
    for r, (gtin, price, _) in enumerate(text_rows, 1):
        if gtin is not None:
            cells.append((r, 0, int(gtin) if gtin.isdigit() and gtin[0] != "0" and len(gtin) == 13
                          else gtin))
        if price is not None:
            cells.append((r, 1, price))
    text_expected = [[g[:20] if g else None, f] for g, _, f in text_rows]

    notes = [(0, 0, "Açıklama"), (0, 1, "Değer"), (1, 0, "Kaynak"), (1, 1, "ITS"),
             (2, 0, "Surum"), (2, 1, 2012.0), (3, 0, 1.0), (3, 1, 2.5),  # two RK cells: MULRK
             (4, 0, "Not"), (4, 1, "12,75")]
    notes_expected = [["Kaynak", "skipped"], ["Surum", 2012.0], ["1", 2.5], ["Not", 12.75]]

    workbooks = {
        "prices_text": ([("Export Worksheet", cells)], text_expected),
        "first_sheet_not_prices": ([("Notlar", notes), price_sheet(price_rows[:3])],
                                   notes_expected),
        "no_header": ([price_sheet(price_rows[:3], header=False)],
                      [[code, price] for code, price in price_rows[1:3]]),
    }
    for name, (sheets, expected) in workbooks.items():
        save_workbook(os.path.join(folder, name + ".xls"), sheets)
        workbooks[name] = expected
    # A real workbook of which only the first 4 KiB arrived: container header and the start of the
    # Workbook stream, but no sector table and no directory.
    with open(os.path.join(folder, "prices_text.xls"), "rb") as f:
        head = f.read(4096)
    with open(os.path.join(folder, "damaged.xls"), "wb") as f:
        f.write(head)
    workbooks["damaged"] = []
    with open(os.path.join(folder, "not_a_workbook.xls"), "wb") as f:
        f.write(("Bu dosya bir Excel çalışma kitabı değil." + CRLF + "GTIN;DSFZARAR" + CRLF
                 + FIRST_CODE + ";6,67355" + CRLF).encode("cp1254"))
    workbooks["not_a_workbook"] = []
    for name, expected in workbooks.items():
        with open(os.path.join(folder, name + ".expected.json"), "w", encoding="utf-8") as f:
            f.write("[\n" + ",\n".join("  " + json.dumps(row) for row in expected)
                    + ("\n" if expected else "") + "]\n")


# ---------------------------------------------------------------- main

def generate(root):
    rng = Rng(SEED)
    price_only, both, kki_only = make_codes(rng)
    no_price_code = next(c for c in kki_only if firm_of(c))
    price_rows = make_price_rows(rng, price_only, both, kki_only, no_price_code)
    price_cut, kki = sorted(price_only + both), sorted(both + kki_only)
    data = os.path.join(root, "data")
    os.makedirs(data, exist_ok=True)
    write_list(os.path.join(data, "fiyati_dusenler.csv"), price_cut, header='"GTIN"')
    write_list(os.path.join(data, "kki_si_artanlar.csv"), kki)
    write_list(os.path.join(data, "fiyati_dusenler_kki_si_artanlar.csv"), sorted(both))
    save_workbook(os.path.join(data, "dsf_fiyat_listesi.xls"),
                  [price_sheet(price_rows), ("SQL", [(1, 0, "select * from FILTRE")])])
    save_workbook(os.path.join(data, "fiyati_dusenler_kki_si_artanlar.xls"),
                  [list_sheet("FIYATI_DUSENLER", price_cut), list_sheet("KKI si Artanlar", kki),
                   list_sheet("FIYATI_DUSEN_KKISI_ARTAN_ORTAK", sorted(both))])
    write_samples(rng, root, price_only, both, kki_only, no_price_code, price_rows)
    write_fixtures(root, price_rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    repository = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--out", default=repository,
                        help="root folder to write into (default: the repository root)")
    generate(parser.parse_args().out)


if __name__ == "__main__":
    main()
