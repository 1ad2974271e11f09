-- The calculation's work done by sqlite3, for comparison with tolvar-batch: import both stock-loss
-- lists, the three reference lists and the price table; classify each line by the lists; keep the
-- first line of each pack (firm, barcode, serial number); price it by the first price row of its
-- code; sum per firm and category, and per firm over all categories. Run from the folder that
-- holds fiyat.csv, kki.csv and prices.csv (bench/make_lists.py), with the reference lists linked
-- there as ref_fiyat.csv, ref_kki.csv and ref_both.csv.
.mode csv
.separator ";"
CREATE TABLE fiyat(tip, firma_gln, firma, gtin, adi, sn, depo_gln, depo, son);
CREATE TABLE kki(tip, firma_gln, firma, gtin, adi, sn, depo_gln, depo, son);
.import --skip 1 fiyat.csv fiyat
.import --skip 1 kki.csv kki
CREATE TABLE ref_fiyat(code TEXT PRIMARY KEY);
CREATE TABLE ref_kki(code TEXT PRIMARY KEY);
CREATE TABLE ref_both(code TEXT PRIMARY KEY);
.import --skip 1 ref_fiyat.csv ref_fiyat
.import ref_kki.csv ref_kki
.import ref_both.csv ref_both
CREATE TABLE prices(gtin TEXT, price REAL);
.import --skip 1 prices.csv prices
CREATE TABLE price_of AS SELECT gtin, price FROM prices WHERE rowid IN
  (SELECT min(rowid) FROM prices GROUP BY gtin);
CREATE UNIQUE INDEX price_of_gtin ON price_of(gtin);

CREATE TABLE packs AS
WITH lines AS (
  SELECT 1 AS pass, rowid AS n, firma, depo, sn, adi,
         CASE WHEN substr(gtin, 1, 1) = '0' THEN substr(gtin, 2) ELSE gtin END AS code FROM fiyat
  UNION ALL
  SELECT 2, rowid, firma, depo, sn, adi,
         CASE WHEN substr(gtin, 1, 1) = '0' THEN substr(gtin, 2) ELSE gtin END FROM kki),
classified AS (
  SELECT pass, n, firma, depo, sn, adi, code,
         CASE WHEN pass = 1 AND code IN (SELECT code FROM ref_both) THEN 'Fiyat/Kamu'
              WHEN pass = 1 AND code IN (SELECT code FROM ref_fiyat) THEN 'Fiyat Indirimi'
              WHEN pass = 2 AND code IN (SELECT code FROM ref_kki)
                   AND code NOT IN (SELECT code FROM ref_both) THEN 'Kamu Indirimi'
         END AS category
  FROM lines)
SELECT c.*, p.price FROM classified c
  JOIN (SELECT min(pass * 100000000 + n) AS first FROM classified WHERE category IS NOT NULL
        GROUP BY firma, code, sn) f ON f.first = c.pass * 100000000 + c.n
  LEFT JOIN price_of p ON p.gtin = c.code;

.mode list
.output /dev/null
SELECT category, firma, count(price), sum(price * 1.08) FROM packs
  GROUP BY category, firma ORDER BY min(pass * 100000000 + n);
SELECT firma, count(price), sum(price * 1.08), sum(price), sum(price * 1.08 - price) FROM packs
  GROUP BY firma ORDER BY min(pass * 100000000 + n);
.output stdout
SELECT count(*) FROM packs;
