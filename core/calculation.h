// The calculation command: from the pharmacy's data version, the two chosen stock-loss lists and
// the reference data, it fills the loss tables.
//
// The command knows no user interface. It talks to the window (or the headless command, or a
// test) through the small interfaces below, so that every caller runs the same code.
#ifndef TOLVAR_CORE_CALCULATION_H_
#define TOLVAR_CORE_CALCULATION_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/loss_pass.h"
#include "core/loss_tables.h"
#include "core/pharmacy_info.h"
#include "core/settings.h"

namespace tolvar {

// Reads the pharmacy's identity and the data version (from the pharmacy management database).
// Throws tolvar::Error on any failure.
class PharmacyInfoSource {
 public:
  virtual ~PharmacyInfoSource() = default;
  virtual void ReadPharmacyInfo(PharmacyInfo& info) = 0;
};

// The reference data of a run, a data set: the price workbook and the three reference lists,
// with the data set's name and VAT rate (the program carries the data set "2012", at 8 %).
enum class ReferenceListKind { kPriceCut, kKki, kBothCauses };

class ReferenceData {
 public:
  virtual ~ReferenceData() = default;
  // Work that changes nothing and that the calls below would otherwise do themselves (such as
  // unpacking the data), done on another thread while the pharmacy database answers. Never
  // throws: what fails here is met again, and reported, by the calls below.
  virtual void PrepareAhead() noexcept {}
  // Writes the price workbook to `workbook` and appends its rows to the price table. Throws
  // tolvar::Error when the file cannot be written or the workbook cannot be read; the file is
  // then left as it was before the call (a workbook written but unreadable is removed).
  virtual void ImportPrices(MemTable& priceTable, const std::filesystem::path& workbook) = 0;
  // Writes a reference list to `file`, replacing any file of that name. On failure nothing new
  // is left in the folder and an earlier file of that name stays as it was.
  virtual void WriteReferenceList(ReferenceListKind kind, const std::filesystem::path& file) = 0;
  // The data set's name (Windows-1254) and VAT rate in whole percent.
  virtual std::string DataSetName() const { return "2012"; }
  virtual int VatRate() const { return kDefaultVatRate; }
};

// Notices and questions, shown as warnings (Windows-1254 text).
class CalculationMessages {
 public:
  virtual ~CalculationMessages() = default;
  virtual void Warning(std::string_view text) = 0;
  // A Yes/No question whose default is No; true only when the user answered Yes.
  virtual bool AskYesNo(std::string_view text) = 0;
};

// What the command reads from the window: the two list boxes, the registry number and
// warehouse boxes (read once, when the run starts) and the two progress bars.
class CalculationView : public RowInputs {
 public:
  // The boxes' texts as typed, in UTF-8 (file paths; an empty text means the list was not
  // chosen).
  virtual std::string PriceCutListText() const = 0;
  virtual std::string KkiListText() const = 0;
  virtual PassProgress& PriceCutProgress() = 0;
  virtual PassProgress& KkiProgress() = 0;
  // True once the user has asked to stop the run. The command asks between its steps; within
  // a pass the progress's ProcessEvents() may throw StoppedError() itself.
  virtual bool StopRequested() const { return false; }
};

// The error of a run the user stopped: kCancelled, "Hesaplama durduruldu."
Error StoppedError();

// The command's texts (Windows-1254).
inline constexpr std::string_view kSupportedDataVersion = "2012.0.0.0";
inline constexpr std::string_view kVersionMessage =
    "Bu i\xFElem sadece \"2012\" versiyonunda yap\xFDlabilir";
inline constexpr std::string_view kNoListMessage =
    "Zarar Listesini olu\xFEturacak dosyalar\xFD se\xE7iniz!";
inline constexpr std::string_view kNoRegistryQuestion =
    "SGK sicil numaras\xFD girilmedi. Devam etmek istiyormusunuz!";
inline constexpr std::string_view kCompletedMessage = "Aktar\xFDm Tamamland\xFD";
inline constexpr std::string_view kSameFileQuestion =
    "Fiyat indirimi listesi ile KKI listesi ayn\xFD dosya. Devam etmek istiyor musunuz?";
// Added to the error of a run that failed: it leaves no result behind.
inline constexpr std::string_view kNothingComputedMessage =
    "Hi\xE7" "bir sonu\xE7 hesaplanmad\xFD.";

// What a completed run tells about a list besides its results.
enum class ListWarningKind {
  kUnreadLines,  // data lines whose barcode is not the usual 13-digit code
  kEmptyList,    // no data line at all (no lines)
  kInvalidUtf8,  // a UTF-8 list with ill-formed parts, each read as "?"
};

struct ListWarning {
  ListWarningKind kind;
  PassKind list;
  std::vector<std::uint64_t> lines;  // 1-based, in order; all of them
};

// The names the headless command's JSON gives them: "unreadLines", "emptyList", "invalidUtf8";
// "fiyat", "kki".
std::string_view ListWarningKindName(ListWarningKind kind);
std::string_view ListName(PassKind list);
// The warnings for the user (Windows-1254), one paragraph each, with the count and the first
// few line numbers.
std::string ListWarningsText(const std::vector<ListWarning>& warnings);

enum class CalculationOutcome {
  kCompleted,
  kWrongVersion,        // the version message was shown; nothing changed
  kNoList,              // the no-list message was shown; nothing changed
  kRegistryNotConfirmed,  // the registry question was not answered Yes; nothing changed
  kSameFileNotConfirmed,  // both boxes name one file and going on was not confirmed; nothing
                          // changed
};

class Calculation {
 public:
  // `pharmacy` is the window's PharmacyInfo, read afresh by every run.
  Calculation(LossTables& tables, PharmacyInfo& pharmacy, WorkingFiles files,
              PharmacyInfoSource& pharmacySource, ReferenceData& referenceData,
              CalculationMessages& messages, CalculationView& view);

  // Runs the command:
  //  0. reads the registry number and the warehouse name, used for every row of the run;
  //  1. reads PharmacyInfo; a data version other than "2012.0.0.0" shows the version message;
  //  2. without a chosen list shows the no-list message; a chosen list that cannot be a list
  //     (a folder, a device, a binary file: CheckStockLossListFile) is an error; each chosen
  //     list is opened and surveyed now (a pipe read whole), before any working file is
  //     written, and one that cannot be is an error; when both boxes name the same file, asks
  //     whether to go on, and anything but Yes ends the run;
  //  3. with an empty registry number asks whether to go on; anything but Yes ends the run;
  //  4. imports the price workbook and empties the result tables (memFiyatKKI, memRapor and
  //     memStokZarar reopened, memFiyatDusen and memKKIArtan closed until their pass);
  //  5. writes the three reference lists to their working files and loads them;
  //  6. runs the price-cut pass and then the KKI pass for the chosen lists;
  //  7. closing steps, also after a failed pass: view refresh resumed, reference texts
  //     released, price table emptied, the four working files deleted; then, only when the
  //     passes succeeded, the message "Aktarım Tamamlandı", followed by the warnings about the
  //     lists (warnings()).
  // A stop the view requests (StopRequested) ends the run between steps with StoppedError(),
  // as an error of its own: with the closing steps once the passes began.
  // A run is all or nothing. Errors are thrown to the caller, with kNothingComputedMessage
  // after their message: the result tables are emptied (as the clear command leaves them) and
  // both progress positions set to 0; before step 6 the closing steps do not run, but the
  // working files the run had written are deleted again.
  CalculationOutcome Run();

  // True once the last Run() started its passes.
  bool reachedPasses() const { return reachedPasses_; }
  // The warnings of the last completed Run(): lists in order price-cut, KKI.
  const std::vector<ListWarning>& warnings() const { return warnings_; }

 private:
  CalculationOutcome RunSteps();
  void EmptyResults();
  void ThrowIfStopped() const;
  void PrepareReferenceLists(ReferenceLists& lists, std::vector<std::filesystem::path>& written);
  void ClosingSteps(ReferenceLists& lists);

  LossTables& tables_;
  PharmacyInfo& pharmacy_;
  WorkingFiles files_;
  PharmacyInfoSource& pharmacySource_;
  ReferenceData& referenceData_;
  CalculationMessages& messages_;
  CalculationView& view_;
  bool reachedPasses_ = false;
  std::vector<ListWarning> warnings_;
};

// The text of a file box as a path: every double-quote character removed.
std::string ListPathFromBox(std::string_view boxText);

}  // namespace tolvar

#endif  // TOLVAR_CORE_CALCULATION_H_
