/*
 * Checks, reads, stores and reloads data sets. ReadDataSet checks the name, date and rate, then
 * ReadLists fills the price and three reference lists and gathers warnings. StoreDataSet writes
 * the same content into a fresh sibling folder and renames it into place, so no half-written set
 * ever sits under the target name. LoadDataSet reads such a folder back through veri_seti.txt and
 * the stored lists, while DataSetFolderSources and LoadDataSetFolder read a pharmacist's own
 * folder without storing it. File names come from the embedded store's item table, so stored sets
 * use the carried data's names.
 */
#include "store/data_set.h"

#include <charconv>
#include <chrono>
#include <random>
#include <set>
#include <system_error>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_open.h"
#include "core/file_error.h"
#include "core/file_replacement.h"
#include "core/text_file.h"
#include "store/embedded_store_items.h"
#include "store/reference_list_file.h"
#include "store/text_lines.h"

namespace tolvar {
namespace {

namespace fs = std::filesystem;

// Positions come from EmbeddedStoreItemPosition, which only compiles for names in the table, so
// the index stays in range.
std::string ItemFileName(int position) {
  return std::string(kEmbeddedStoreItems[position].fileName);
}

[[noreturn]] void Invalid(const std::string& reasonUtf8) {
  throw Error(ErrorKind::kInvalidArgument, Utf8ToCp1254(reasonUtf8));
}

// The Windows-1254 name is turned to UTF-8, which LoadDataSet reads back; a rate of 10 gives the
// line "kdv=10" followed by CR LF.
std::string InfoText(const DataSet& set) {
  return "ad=" + Cp1254ToUtf8(set.name) + "\r\ntarih=" + set.date +
         "\r\nkdv=" + std::to_string(set.vatRate) + "\r\n";
}

// Compares deduplicated sets: codes in both price-cut and KKI but not in both-causes count as
// missing, and both-causes codes not in both lists count as extra. E.g. priceCut {A,B}, kki {B,C},
// both {C} gives missing 1 and extra 1, so one warning; no mismatch gives none.
std::vector<std::string> BothCausesWarnings(const DataSet& set, const fs::path& bothFile) {
  const std::set<std::string> priceCut(set.priceCut.begin(), set.priceCut.end());
  const std::set<std::string> kki(set.kki.begin(), set.kki.end());
  const std::set<std::string> both(set.bothCauses.begin(), set.bothCauses.end());
  std::size_t missing = 0;
  std::size_t extra = 0;
  // Each bool adds 0 or 1; walking priceCut alone suffices because a common code must be in it.
  for (const std::string& code : priceCut) missing += kki.count(code) != 0 && both.count(code) == 0;
  for (const std::string& code : both) extra += priceCut.count(code) == 0 || kki.count(code) == 0;
  if (missing == 0 && extra == 0) return {};
  return {"\"" + PathText(bothFile) +
          "\": " + Utf8ToCp1254("iki listede birden bulunan kodlardan oluşmuyor: ortak ") +
          std::to_string(missing) + Utf8ToCp1254(" kod eksik, ") + std::to_string(extra) +
          Utf8ToCp1254(" kod iki listede birden değil.")};
}

// Overwrites the list fields and replaces `warnings` with the price list's before adding the
// both-causes warning; name, date and rate are not touched. A reader that throws leaves `set`
// partly filled.
void ReadLists(const DataSetSources& sources, DataSet& set, std::vector<std::string>& warnings) {
  PriceList prices = ReadPriceListFile(sources.priceList);
  set.prices = std::move(prices.entries);
  warnings = std::move(prices.warnings);
  set.priceCut = ReadReferenceListFile(sources.priceCutList);
  set.kki = ReadReferenceListFile(sources.kkiList);
  set.bothCauses = ReadReferenceListFile(sources.bothCausesList);
  for (std::string& warning : BothCausesWarnings(set, sources.bothCausesList)) {
    warnings.push_back(std::move(warning));
  }
}

// The order follows DataSetSources: price list, price-cut, KKI, both-causes.
DataSetSources FolderSources(const fs::path& folder, const fs::path& priceList) {
  return {priceList, folder / DataSetListFileName(ReferenceListKind::kPriceCut),
          folder / DataSetListFileName(ReferenceListKind::kKki),
          folder / DataSetListFileName(ReferenceListKind::kBothCauses)};
}

// A fresh folder beside `target` for building it.
fs::path NewFolderBeside(const fs::path& target, std::string_view purpose) {
  // An existing directory makes create_directory return false without an error, so another random
  // suffix is tried, up to 100 times.
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = target;
    // The suffix is appended to the last component, so "Veri/Set" with purpose "yeni" gives a
    // sibling such as "Veri/Set.yeni-123456789".
    candidate +=
        std::string(".") + std::string(purpose) + "-" + std::to_string(random() % 1000000000u);
    std::error_code error;
    if (fs::create_directory(candidate, error)) return candidate;
    if (error) throw FileError(FileAction::kCreate, candidate, error);
  }
  // Reached only when all 100 names were taken.
  throw FileError(FileAction::kCreate, target, ErrorKind::kOther);
}

// Used on cleanup paths, where a second error must not replace the one being reported.
void RemoveQuietly(const fs::path& folder) {
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace

std::string DataSetPriceListStem() {
  return fs::path(ItemFileName(EmbeddedStoreItemPosition("strFiyatListesi"))).stem().string();
}

// kPriceCut shares the final return, so each enum value yields a name.
std::string DataSetListFileName(ReferenceListKind kind) {
  switch (kind) {
    case ReferenceListKind::kKki:
      return ItemFileName(EmbeddedStoreItemPosition("strkki_si_artanlar"));
    case ReferenceListKind::kBothCauses:
      return ItemFileName(EmbeddedStoreItemPosition("strfiyati_dusenler_kki_si_artanlar"));
    case ReferenceListKind::kPriceCut:
      break;
  }
  return ItemFileName(EmbeddedStoreItemPosition("strfiyati_dusenler"));
}

void CheckDataSetName(std::string_view name) {
  if (name.empty()) Invalid("Veri setinin adı boş olamaz.");
  if (name == "." || name == "..") Invalid("Veri setinin adı \".\" ya da \"..\" olamaz.");
  // This counts octets, one per character in Windows-1254.
  if (name.size() > 64) Invalid("Veri setinin adı en çok 64 karakter olabilir.");
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // The unsigned cast keeps octets above 0x7F, such as Turkish letters, from reading as negative
    // and being refused as control characters.
    if (u < 0x20 || u == 0x7F ||
        std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) {
      Invalid("Veri setinin adında < > : \" / \\ | ? * ve denetim karakterleri bulunamaz.");
    }
  }
}

void CheckDataSetDate(std::string_view date) {
  auto number = [&](std::size_t at, std::size_t length) {
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i) {
      if (date[i] < '0' || date[i] > '9') return -1;
      value = value * 10 + (date[i] - '0');
    }
    return value;
  };
  // Only the exact YYYY-MM-DD shape is tried; number gives -1 on a non-digit, which the >= 1 tests
  // reject, and ok() rejects impossible dates such as month 13 or day 30 of month 2.
  if (date.size() == 10 && date[4] == '-' && date[7] == '-') {
    const int y = number(0, 4);
    const int m = number(5, 2);
    const int d = number(8, 2);
    if (y >= 1 && m >= 1 && d >= 1 &&
        std::chrono::year_month_day(std::chrono::year(y),
                                    std::chrono::month(static_cast<unsigned>(m)),
                                    std::chrono::day(static_cast<unsigned>(d)))
            .ok()) {
      return;
    }
  }
  // At most 20 octets of the bad date are quoted, so a long input does not flood the message.
  Invalid("Veri setinin tarihi geçerli bir YYYY-AA-GG tarihi değil: \"" +
          Cp1254ToUtf8(date.substr(0, 20)) + "\".");
}

void CheckVatRate(int rate) {
  if (rate < 0 || rate > 100) Invalid("KDV oranı 0 ile 100 arasında bir tam sayı olmalı.");
}

// All checks run before any file is read and the lists go into a local set, so on any throw the
// caller's `set` is left as it was.
std::vector<std::string> ReadDataSet(const DataSetSources& sources, std::string_view name,
                                     std::string_view date, int vatRate, DataSet& set) {
  CheckDataSetName(name);
  CheckDataSetDate(date);
  CheckVatRate(vatRate);
  DataSet read;
  read.name = name;
  read.date = date;
  read.vatRate = vatRate;
  std::vector<std::string> warnings;
  ReadLists(sources, read, warnings);
  set = std::move(read);
  return warnings;
}

fs::path StoreDataSet(const fs::path& workDir, const DataSet& set, bool replace,
                      const std::function<void()>& checkStop) {
  CheckDataSetName(set.name);
  CheckDataSetDate(set.date);
  CheckVatRate(set.vatRate);
  const fs::path sets = workDir / kDataSetsFolder;
  const fs::path target = sets / PathFromCp1254(set.name);
  std::error_code error;
  // An existing Veri folder is not an error; only a real failure throws.
  fs::create_directory(sets, error);
  if (error) throw FileError(FileAction::kCreate, sets, error);
  // symlink_status counts any entry under the name, even a dangling link; the reused error code is
  // reset by each later call that takes it.
  const bool exists = fs::exists(fs::symlink_status(target, error));
  if (exists && !replace) {
    throw Error(ErrorKind::kInvalidArgument,
                Utf8ToCp1254("\"") + set.name + Utf8ToCp1254("\" adlı veri seti zaten var."));
  }

  const fs::path building = NewFolderBeside(target, "yeni");
  try {
    const struct {
      std::string name;
      std::string content;
    } files[] = {
        {DataSetListFileName(ReferenceListKind::kPriceCut),
         ReferenceListFileText(set.priceCut, true)},
        {DataSetListFileName(ReferenceListKind::kKki), ReferenceListFileText(set.kki, false)},
        {DataSetListFileName(ReferenceListKind::kBothCauses),
         ReferenceListFileText(set.bothCauses, false)},
        {DataSetPriceListStem() + ".csv", PriceListCsvText(set.prices)},
        // Last: a folder with this file is a complete set.
        {std::string(kDataSetInfoFile), InfoText(set)},
    };
    // checkStop runs before each file and once more before any rename, so a stop throws while
    // Veri/NAME is unchanged and the catch removes the half-built folder.
    for (const auto& file : files) {
      if (checkStop) checkStop();
      ReplaceFileContent(building / file.name, file.content);
    }
    if (checkStop) checkStop();
    if (!exists) {
      fs::rename(building, target, error);
      if (error) throw FileError(FileAction::kReplace, target, error);
      return target;
    }
    // A folder cannot be renamed over another everywhere: the old set steps aside first and
    // comes back when the new one cannot take its place.
    const fs::path old = NewFolderBeside(target, "eski");
    fs::remove(old, error);
    fs::rename(target, old, error);
    if (error) throw FileError(FileAction::kReplace, target, error);
    fs::rename(building, target, error);
    // The old set goes back under its name; the restore's own error is ignored so the rename error
    // is the one thrown.
    if (error) {
      std::error_code ignored;
      fs::rename(old, target, ignored);
      throw FileError(FileAction::kReplace, target, error);
    }
    RemoveQuietly(old);
  } catch (...) {
    RemoveQuietly(building);
    throw;
  }
  return target;
}

std::vector<std::string> ImportDataSet(const fs::path& workDir, const DataSetSources& sources,
                                       std::string_view name, std::string_view date, int vatRate,
                                       bool replace, const std::function<void()>& checkStop) {
  DataSet set;
  std::vector<std::string> warnings = ReadDataSet(sources, name, date, vatRate, set);
  StoreDataSet(workDir, set, replace, checkStop);
  return warnings;
}

// Parsing is lenient: blank lines and unknown keys are skipped, a line without '=' is all key with
// an empty value, and a repeated key keeps its last value.
DataSet LoadDataSet(const fs::path& folder) {
  const fs::path infoFile = folder / kDataSetInfoFile;
  DataSet set;
  bool hasName = false;
  bool hasDate = false;
  bool hasRate = false;
  const std::vector<std::string> lines = TextLines(ReadWholeFile(infoFile));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    const std::size_t equals = line.find('=');
    const std::string key = line.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
    if (key == "ad") {
      set.name = value;
      hasName = true;
    } else if (key == "tarih") {
      set.date = value;
      hasDate = true;
    } else if (key == "kdv") {
      // from_chars must consume the whole value, so "10 " or "1x" fail and the loop stops; "-5"
      // parses and is then refused by CheckVatRate.
      const auto result = std::from_chars(value.data(), value.data() + value.size(), set.vatRate);
      hasRate = result.ec == std::errc() && result.ptr == value.data() + value.size();
      if (!hasRate) break;
    }
  }
  if (!hasName || !hasDate || !hasRate) {
    throw FileErrorBecause(FileAction::kRead, infoFile, ErrorKind::kDamaged,
                           Utf8ToCp1254("ad, tarih ya da kdv satırı eksik ya da bozuk"));
  }
  // The failing check's message becomes the reason of a kDamaged read error that names the info
  // file.
  try {
    CheckDataSetName(set.name);
    CheckDataSetDate(set.date);
    CheckVatRate(set.vatRate);
  } catch (const Error& e) {
    throw FileErrorBecause(FileAction::kRead, infoFile, ErrorKind::kDamaged, e.message());
  }
  std::vector<std::string> ignored;
  // The price list is read from the .csv StoreDataSet writes; the warnings are discarded.
  ReadLists(FolderSources(folder, folder / (DataSetPriceListStem() + ".csv")), set, ignored);
  return set;
}

DataSetSources DataSetFolderSources(const fs::path& dir) {
  fs::path priceList;
  // The first existing candidate wins; an error while testing one counts as absent.
  for (const char* extension : {".xls", ".xlsx", ".csv"}) {
    const fs::path candidate = dir / (DataSetPriceListStem() + extension);
    std::error_code error;
    if (fs::exists(candidate, error)) {
      priceList = candidate;
      break;
    }
  }
  // The error names the .xls path, the first candidate tried.
  if (priceList.empty()) {
    throw FileError(FileAction::kOpen, dir / (DataSetPriceListStem() + ".xls"),
                    ErrorKind::kFileNotFound);
  }
  return FolderSources(dir, priceList);
}

DataSet LoadDataSetFolder(const fs::path& dir, int vatRate, std::vector<std::string>* warnings) {
  CheckVatRate(vatRate);
  const DataSetSources sources = DataSetFolderSources(dir);
  DataSet set;
  // A path ending in a separator has an empty filename, so "C:/Sets/March/" takes "March" from the
  // parent.
  set.name = PathText(dir.filename().empty() ? dir.parent_path().filename() : dir.filename());
  set.vatRate = vatRate;
  std::vector<std::string> found;
  ReadLists(sources, set, found);
  if (warnings != nullptr) *warnings = std::move(found);
  return set;
}

}  // namespace tolvar
