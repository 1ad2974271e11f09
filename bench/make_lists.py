#!/usr/bin/python3
"""Makes a pair of large ITS stock-loss lists for the benchmarks, and the price table as CSV.

  make_lists.py LINES OUTDIR

Writes into OUTDIR (Windows-1254, CR LF, every line ended by a semicolon, like the ITS lists):
  fiyat.csv   LINES/2 lines of the price-cut list: 95 % codes of the price-cut reference list,
              the rest in no list
  kki.csv     LINES/2 lines of the KKI list: half codes of the KKI list alone, half any KKI code
              (the KKI pass ignores those of the both-causes list, the price-cut pass counted them)
  prices.csv  the shipped price workbook as GTIN;DSFZARAR (read with xlrd), for the sqlite3 script
About 2 % of the lines repeat an earlier pack (same firm, code and serial number). 300 firms.
Everything comes from a fixed seed: the same LINES give the same bytes.
"""
import os
import random
import sys

import xlrd

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEADER = '"STOKZARARITİPİ";"FIRMA GLN";"FIRMA ADI";"GTIN";"ADI";"SN";"DEPO GLN";"DEPO ADI"'
DEPOTS = ["Marmara Ecza Deposu A.Ş.", "Başkent Ecza Deposu Ltd. Şti.",
          "İzmir Sağlık Ürünleri Deposu", "Akdeniz Ecza Deposu Tic. A.Ş."]
STEMS = ["ZAVELOX", "NOVADİN", "KARDİOMEX", "GASTROLİN", "BRONKOSİL", "DERMALİN", "OFTAVİS",
         "NÖROPAX", "ARTRİFEN", "HİPOTANS", "DİYABEX", "ANTİSİD", "MİGRAKS", "ALERJİN"]
FORMS = ["10 MG 28 TABLET", "500 MG 20 TABLET", "40 MG 14 KAPSÜL", "100 ML ŞURUP",
         "%1 30 G KREM", "5 ML GÖZ DAMLASI", "20 MG 30 TABLET"]


def codes(name):
    with open(os.path.join(ROOT, "data", name), encoding="ascii") as f:
        return [line.strip() for line in f if len(line.strip()) == 13]


def main():
    lines, out = int(sys.argv[1]), sys.argv[2]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(lines)
    price_cut, kki, both = (codes(n) for n in ("fiyati_dusenler.csv", "kki_si_artanlar.csv",
                                               "fiyati_dusenler_kki_si_artanlar.csv"))
    kki_only = sorted(set(kki) - set(both))
    firms = ["Firma %03d İlaç A.Ş." % i for i in range(300)]
    gln = {f: "868%010d" % (i * 7919) for i, f in enumerate(firms)}
    firm_of, name_of = {}, {}
    for c in sorted(set(price_cut) | set(kki)) + ["86950%08d" % i for i in range(400)]:
        firm_of[c] = firms[rng.randrange(len(firms))]
        name_of[c] = "%s %s" % (rng.choice(STEMS), rng.choice(FORMS))
    unlisted = ["86950%08d" % i for i in range(400)]

    def write(path, kind, count, draw):
        packs = []
        with open(path, "w", encoding="cp1254", newline="") as f:
            f.write(HEADER + "\r\n")
            for i in range(count):
                if packs and rng.random() < 0.02:
                    code, serial = packs[rng.randrange(len(packs))]
                else:
                    code, serial = draw(), "%s%011d" % ("ABCDEFGHJK"[i % 10], rng.randrange(10**11))
                    packs.append((code, serial))
                depot = DEPOTS[rng.randrange(len(DEPOTS))]
                f.write('"%s";"%s";"%s";"0%s";"%s";"%s";"868%010d";"%s";\r\n' % (
                    kind, gln[firm_of[code]], firm_of[code], code, name_of[code], serial,
                    DEPOTS.index(depot), depot))

    write(os.path.join(out, "fiyat.csv"), "Fiyat Düşüşü", lines // 2,
          lambda: rng.choice(price_cut) if rng.random() < 0.95 else rng.choice(unlisted))
    write(os.path.join(out, "kki.csv"), "KKİ Artışı", lines - lines // 2,
          lambda: rng.choice(kki_only) if rng.random() < 0.5 else rng.choice(kki))

    sheet = xlrd.open_workbook(os.path.join(ROOT, "data", "dsf_fiyat_listesi.xls")).sheet_by_index(0)
    with open(os.path.join(out, "prices.csv"), "w", encoding="ascii", newline="") as f:
        f.write("GTIN;DSFZARAR\n")
        for r in range(1, sheet.nrows):
            f.write("%d;%r\n" % (int(sheet.cell_value(r, 0)), sheet.cell_value(r, 1)))


if __name__ == "__main__":
    main()
