// What the benchmarks that run the whole calculation start from: a working folder, a pharmacy
// database (Firebird's embedded engine) and generated stock-loss lists (lines of 60 firms over
// the 13-digit codes of one of the shipped reference lists, every serial number distinct, in
// the lists' own Windows-1254 with CR LF line ends).
#ifndef TOLVAR_BENCH_BENCH_FIXTURE_H_
#define TOLVAR_BENCH_BENCH_FIXTURE_H_

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/stock_loss_list.h"
#include "pharmacydb/attachment.h"
#include "tools/pharmacy_db/pharmacy_sql.h"

namespace tolvar::bench {

// The settings of a pharmacy under `root`: the working folder root/Zaviri (with Rapor below it)
// and the database root/ECZANE.FDB, made when it is not there yet. Throws what making the
// database throws.
inline Settings MakeBenchPharmacy(const std::filesystem::path& root) {
  Settings settings = Settings::FromEnvironment();
  std::filesystem::create_directories(root / "Zaviri" / "Rapor");
  settings.workDir = root / "Zaviri";
  settings.database = (root / "ECZANE.FDB").string();
  if (!std::filesystem::exists(settings.database)) {
    auto db =
        pharmacydb::Attachment::Create(settings.database, settings.dbUser, settings.dbPassword);
    pharmacysql::ExecuteEach(db, pharmacysql::Schema());
    pharmacysql::ExecuteEach(db, pharmacysql::Rows({"2012.0.0.0", "Eczane", "868"}));
  }
  return settings;
}

// The 13-digit codes of the reference list data/`file`.
inline std::vector<std::string> ReferenceCodes(const char* file) {
  std::ifstream in(std::filesystem::path(TOLVAR_SOURCE_DIR) / "data" / file);
  std::vector<std::string> codes;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() == 13) codes.push_back(line);
  }
  return codes;
}

// Writes a list of `lines` packs at `path`, drawn from `codes` with `seed`; a list already
// there is kept (the same arguments make the same list).
inline std::filesystem::path MakeGeneratedList(const std::filesystem::path& path,
                                               const std::vector<std::string>& codes, int lines,
                                               unsigned seed) {
  if (std::filesystem::exists(path)) return path;
  std::mt19937_64 rng(seed);
  std::ofstream out(path, std::ios::binary);
  out << kStockLossHeader << "\r\n";
  for (int i = 0; i < lines; ++i) {
    out << "\"Fiyat\";\"8680000000000\";\"Firma " << rng() % 60 << " \xDDla\xE7 A.\xDE.\";\"0"
        << codes[rng() % codes.size()] << "\";\"ILAC ADI 500 MG 20 TABLET\";\"SN" << seed << "-"
        << i << "\";\"8681111111111\";\"Merkez Ecza Deposu\";\r\n";
  }
  return path;
}

struct GeneratedLists {
  std::filesystem::path priceCut;
  std::filesystem::path kki;
};

// The two lists of a run of `lines` lines in `folder`, half in each: the price-cut list over
// the codes of fiyati_dusenler.csv, the KKI list over those of kki_si_artanlar.csv.
inline GeneratedLists MakeGeneratedLists(const std::filesystem::path& folder, int lines) {
  const std::string size = std::to_string(lines);
  return {MakeGeneratedList(folder / ("fiyat-" + size + ".csv"),
                            ReferenceCodes("fiyati_dusenler.csv"), lines / 2, 1),
          MakeGeneratedList(folder / ("kki-" + size + ".csv"),
                            ReferenceCodes("kki_si_artanlar.csv"), lines / 2, 2)};
}

}  // namespace tolvar::bench

#endif  // TOLVAR_BENCH_BENCH_FIXTURE_H_
