// One pass of the calculation: reads a stock-loss list line by line, classifies each pack
// against the reference lists, prices it and records it in the loss tables.
//
// The pass knows no user interface. It reports progress and lets pending events be handled
// through PassProgress after every line. It takes the registry number from RowInputs for each
// invoice row it starts, and the warehouse name once when it starts (the calculation hands it
// the texts it read when the run started).
#ifndef TOLVAR_CORE_LOSS_PASS_H_
#define TOLVAR_CORE_LOSS_PASS_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/loss_tables.h"
#include "core/pack_price.h"
#include "core/pharmacy_info.h"
#include "core/reference_list.h"
#include "core/stock_loss_list.h"
#include "core/surveyed_list.h"

namespace tolvar {

enum class PassKind { kPriceCut, kKki };

enum class Category {
  kPriceCutOnly,  // "Fiyat İndirimi", memFiyatDusen
  kBothCauses,    // "Fiyat/Kamu",     memFiyatKKI
  kKkiOnly,       // "Kamu İndirimi",  memKKIArtan
};

// The category's text as the detail list shows it (Windows-1254).
std::string_view CategoryText(Category category);
MemTable& CategoryTable(LossTables& tables, Category category);

// Progress of a pass. SetMaximum is called once with the number of lines minus 1; after every
// line SetPosition(i) and then ProcessEvents(). Both are called for every line, so an
// implementation decides itself how often it really repaints or pumps events. A list of more
// than 2^31 lines gets a scaled maximum and position (ProgressScale).
class PassProgress {
 public:
  virtual ~PassProgress() = default;
  virtual void SetMaximum(int maximum) = 0;
  virtual void SetPosition(int position) = 0;
  virtual void ProcessEvents() = 0;
};

// Line counts and indexes are 64-bit; a progress bar's range is int. Up to 2^31 lines the
// maximum is lines − 1 and the position the line's index; beyond that the maximum is INT_MAX
// and the position the index scaled into it, reaching the maximum at the last line.
class ProgressScale {
 public:
  explicit ProgressScale(std::uint64_t lines);
  int maximum() const { return maximum_; }
  int Position(std::uint64_t index) const;

 private:
  std::uint64_t lines_;
  int maximum_ = -1;
  bool scaled_ = false;
};

// The texts the user typed (Windows-1254).
class RowInputs {
 public:
  virtual ~RowInputs() = default;
  virtual std::string RegistryNumber() const = 0;
  virtual std::string WarehouseName() const = 0;
};

// Everything a pass works with besides its kind and list.
struct PassContext {
  LossTables& tables;
  const ReferenceLists& lists;
  bool priceCutListChosen;
  PassProgress& progress;
  const RowInputs& rowInputs;
  const PharmacyInfo& pharmacy;
  int& rowCounter;  // the next SiraNo of the detail table
  int vatRate = kDefaultVatRate;  // of the run's data set, in whole percent
};

// The category of a pack, or none when the pass ignores it. The price-cut pass counts packs of
// the both-causes list as "Fiyat/Kamu" and of the price-cut list as "Fiyat İndirimi". The KKI
// pass counts packs of the both-causes list as "Fiyat/Kamu" only when no price-cut list was
// chosen (otherwise the price-cut pass has counted them), and packs of the KKI list that are
// not in the both-causes list as "Kamu İndirimi".
std::optional<Category> ClassifyPack(PassKind kind, std::string_view barcode,
                                     const ReferenceLists& lists, bool priceCutListChosen);

// What a pass saw in its list besides the packs. Line numbers are 1-based, in order.
struct ListFindings {
  // Lines that are neither empty nor the header.
  std::uint64_t dataLines = 0;
  // Data lines whose barcode, as the cutting gives it, is not the usual 13-digit code (a name
  // holding ";" shifts the cut, for one): they count for nothing, or at most as a pack without
  // a price when a reference list happens to hold the text.
  std::vector<std::uint64_t> unreadLines;
  // Lines of a list read as UTF-8 that held ill-formed parts, each read as "?".
  std::vector<std::uint64_t> invalidUtf8Lines;
};

// Opens the pass's category table (memFiyatDusen or memKKIArtan) and records the list's packs.
// For every classified pack: a pack that already has its detail row (same firm, barcode and
// serial number) is a repeat and changes nothing. Otherwise a pack found in the price table is
// added to its category table and the invoice table, and every pack gets its detail row.
//
// The detail table (memStokZarar) must be open, as the calculation opens it before its passes:
// a pass over a closed one throws tolvar::Error (kOther) before it reads the list or records
// anything, resuming refresh as for any failure.
//
// The category table's view refresh is suspended for the pass; the price-cut pass also resumes
// the refresh of memFiyatKKI, which the calculation suspends before the passes. Resumptions
// happen also when the pass fails. Errors reading the list are thrown to the caller (see
// ReadStockLossListText; not enough memory for the list is kOutOfMemory naming it); rows
// recorded before stay. Returns what the pass saw in the list besides the packs.
ListFindings RunLossPass(PassKind kind, const std::filesystem::path& listPath,
                         PassContext& context);
// The same over a list that may have been surveyed ahead (core/surveyed_list.h).
ListFindings RunLossPass(PassKind kind, SurveyedList& list, PassContext& context);

}  // namespace tolvar

#endif  // TOLVAR_CORE_LOSS_PASS_H_
