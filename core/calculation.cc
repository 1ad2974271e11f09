#include "core/calculation.h"

#include <system_error>
#include <thread>
#include <vector>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_open.h"
#include "core/stock_loss_list.h"
#include "core/surveyed_list.h"

namespace tolvar {
namespace {

void DeleteQuietly(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

// A list chosen from among the working files is read only after the run has written them, as
// always: it is not held open while they are replaced.
bool IsWorkingFile(const std::filesystem::path& list, const WorkingFiles& files) {
  for (const auto* file : {&files.priceWorkbook, &files.priceCutList, &files.kkiList,
                           &files.bothCausesList, &files.reportTemplate}) {
    std::error_code ignored;
    if (std::filesystem::equivalent(list, *file, ignored)) return true;
  }
  return false;
}

// The registry number and the warehouse name as they were when the run started.
class FixedRowInputs : public RowInputs {
 public:
  FixedRowInputs(std::string registryNumber, std::string warehouseName)
      : registryNumber_(std::move(registryNumber)), warehouseName_(std::move(warehouseName)) {}
  std::string RegistryNumber() const override { return registryNumber_; }
  std::string WarehouseName() const override { return warehouseName_; }

 private:
  std::string registryNumber_;
  std::string warehouseName_;
};

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code failed;
  if (std::filesystem::equivalent(a, b, failed)) return true;
  const auto left = std::filesystem::weakly_canonical(a, failed);
  if (failed) return a == b;
  const auto right = std::filesystem::weakly_canonical(b, failed);
  if (failed) return a == b;
  return left == right;
}

// The warnings of a list from what its pass saw.
void AddWarnings(PassKind list, ListFindings&& findings, std::vector<ListWarning>& warnings) {
  if (findings.dataLines == 0) warnings.push_back({ListWarningKind::kEmptyList, list, {}});
  if (!findings.unreadLines.empty()) {
    warnings.push_back({ListWarningKind::kUnreadLines, list, std::move(findings.unreadLines)});
  }
  if (!findings.invalidUtf8Lines.empty()) {
    warnings.push_back(
        {ListWarningKind::kInvalidUtf8, list, std::move(findings.invalidUtf8Lines)});
  }
}

void AppendLineNumbers(std::string& out, const std::vector<std::uint64_t>& lines) {
  constexpr std::size_t kShown = 5;
  out += lines.size() == 1 ? " (sat\xFDr " : " (sat\xFDrlar ";
  for (std::size_t i = 0; i < lines.size() && i < kShown; ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(lines[i]);
  }
  if (lines.size() > kShown) out += ", ...";
  out += ')';
}

}  // namespace

std::string_view ListWarningKindName(ListWarningKind kind) {
  switch (kind) {
    case ListWarningKind::kUnreadLines:
      return "unreadLines";
    case ListWarningKind::kEmptyList:
      return "emptyList";
    case ListWarningKind::kInvalidUtf8:
      return "invalidUtf8";
  }
  return {};
}

std::string_view ListName(PassKind list) { return list == PassKind::kPriceCut ? "fiyat" : "kki"; }

std::string ListWarningsText(const std::vector<ListWarning>& warnings) {
  std::string out;
  for (const ListWarning& warning : warnings) {
    if (!out.empty()) out += '\n';
    out += warning.list == PassKind::kPriceCut ? "Fiyat indirimi listesi: " : "KKI listesi: ";
    switch (warning.kind) {
      case ListWarningKind::kUnreadLines:
        out += std::to_string(warning.lines.size()) +
               " sat\xFDr okunamad\xFD, barkodu 13 haneli de\xF0il; hesaba kat\xFDlmad\xFD";
        AppendLineNumbers(out, warning.lines);
        out += '.';
        break;
      case ListWarningKind::kEmptyList:
        out += "listede hi\xE7 veri sat\xFDr\xFD yok.";
        break;
      case ListWarningKind::kInvalidUtf8:
        out += std::to_string(warning.lines.size()) +
               " sat\xFDrda ge\xE7" "ersiz UTF-8 karakter vard\xFD, \"?\" olarak okundu";
        AppendLineNumbers(out, warning.lines);
        out += '.';
        break;
    }
  }
  return out;
}

std::string ListPathFromBox(std::string_view boxText) {
  std::string path;
  for (char c : boxText) {
    if (c != '"') path += c;
  }
  return path;
}

Calculation::Calculation(LossTables& tables, PharmacyInfo& pharmacy, WorkingFiles files,
                         PharmacyInfoSource& pharmacySource, ReferenceData& referenceData,
                         CalculationMessages& messages, CalculationView& view)
    : tables_(tables),
      pharmacy_(pharmacy),
      files_(std::move(files)),
      pharmacySource_(pharmacySource),
      referenceData_(referenceData),
      messages_(messages),
      view_(view) {}

CalculationOutcome Calculation::Run() {
  warnings_.clear();
  try {
    return RunSteps();
  } catch (const Error& e) {
    EmptyResults();
    throw Error(e.kind(), e.message() + "\n" + std::string(kNothingComputedMessage), e.detail());
  } catch (...) {
    EmptyResults();
    throw;
  }
}

void Calculation::EmptyResults() {
  warnings_.clear();
  for (MemTable* table : {&tables_.memFiyatDusen, &tables_.memKKIArtan, &tables_.memFiyatKKI,
                          &tables_.memRapor, &tables_.memDepoFatura, &tables_.memStokZarar}) {
    table->EmptyTable();
  }
  view_.PriceCutProgress().SetPosition(0);
  view_.KkiProgress().SetPosition(0);
}

CalculationOutcome Calculation::RunSteps() {
  reachedPasses_ = false;
  // Read once: an edit of the boxes while the run goes changes nothing of it.
  const FixedRowInputs rowInputs(view_.RegistryNumber(), view_.WarehouseName());
  const std::string priceCutPath = ListPathFromBox(view_.PriceCutListText());
  const std::string kkiPath = ListPathFromBox(view_.KkiListText());
  SurveyedList priceCutList(PathFromUtf8(priceCutPath));
  SurveyedList kkiList(PathFromUtf8(kkiPath));
  {
    // Most of the database's answer time is waiting; the reference data is unpacked and the
    // lists are read meanwhile. Neither changes anything, and each step still meets its errors
    // where it always did.
    std::jthread surveyor;
    try {
      surveyor = std::jthread([&] {
        referenceData_.PrepareAhead();
        for (SurveyedList* list : {&priceCutList, &kkiList}) {
          if (!IsWorkingFile(list->path(), files_)) list->SurveyAhead();
        }
      });
    } catch (const std::system_error&) {
      // No thread to spare: the lists are surveyed below.
    }
    pharmacySource_.ReadPharmacyInfo(pharmacy_);
  }
  if (pharmacy_.dataVersion != kSupportedDataVersion) {
    messages_.Warning(kVersionMessage);
    return CalculationOutcome::kWrongVersion;
  }
  if (priceCutPath.empty() && kkiPath.empty()) {
    messages_.Warning(kNoListMessage);
    return CalculationOutcome::kNoList;
  }
  // A folder, a device or a binary file is refused before anything changes.
  for (const std::string& path : {priceCutPath, kkiPath}) {
    if (!path.empty()) CheckStockLossListFile(path);
  }
  // Every list is opened and read through once before anything is written: a list that is
  // missing or unreadable ends the run with nothing changed, and a pipe whose writer has not
  // come yet is waited for here. A list that is one of the working files is read after the run
  // has written it, as always.
  for (SurveyedList* list : {&priceCutList, &kkiList}) {
    if (!list->path().empty() && !IsWorkingFile(list->path(), files_)) list->Reader();
  }
  ThrowIfStopped();
  // Asked before anything changes: a run the user does not confirm leaves the previous results,
  // the price table and the working folder as they were.
  if (!priceCutPath.empty() && !kkiPath.empty() &&
      SameFile(priceCutList.path(), kkiList.path()) && !messages_.AskYesNo(kSameFileQuestion)) {
    return CalculationOutcome::kSameFileNotConfirmed;
  }
  if (rowInputs.RegistryNumber().empty() && !messages_.AskYesNo(kNoRegistryQuestion)) {
    return CalculationOutcome::kRegistryNotConfirmed;
  }

  int rowCounter = 1;
  // The working files this run has written so far: a run that fails before its passes takes
  // them away again and leaves every other file as it found it.
  std::vector<std::filesystem::path> written;
  ReferenceLists lists;
  try {
    referenceData_.ImportPrices(tables_.memFiyatListesi, files_.priceWorkbook);
    written.push_back(files_.priceWorkbook);
    ThrowIfStopped();
    PrepareReferenceLists(lists, written);
    ThrowIfStopped();
  } catch (...) {
    for (const auto& file : written) DeleteQuietly(file);
    throw;
  }

  // Every line of the chosen lists may add a detail row: room for them is made at once, rather
  // than again and again as the rows come (the passes ask for as much once more, for a list
  // that was not counted ahead).
  std::size_t lines = 0;
  if (!priceCutPath.empty()) lines += priceCutList.LinesCountedAhead();
  if (!kkiPath.empty()) lines += kkiList.LinesCountedAhead();
  tables_.memStokZarar.Reserve(lines);

  view_.PriceCutProgress().SetPosition(0);
  view_.KkiProgress().SetPosition(0);
  tables_.memStokZarar.DisableControls();
  tables_.memRapor.DisableControls();
  tables_.memDepoFatura.DisableControls();
  tables_.memFiyatKKI.DisableControls();
  reachedPasses_ = true;

  std::vector<ListWarning> warnings;
  try {
    const bool priceCutChosen = !priceCutPath.empty();
    if (priceCutChosen) {
      PassContext context{tables_,   lists,     priceCutChosen, view_.PriceCutProgress(),
                          rowInputs, pharmacy_, rowCounter, referenceData_.VatRate()};
      AddWarnings(PassKind::kPriceCut, RunLossPass(PassKind::kPriceCut, priceCutList, context),
                  warnings);
      ThrowIfStopped();
    }
    if (!kkiPath.empty()) {
      PassContext context{tables_,   lists,     priceCutChosen, view_.KkiProgress(),
                          rowInputs, pharmacy_, rowCounter, referenceData_.VatRate()};
      AddWarnings(PassKind::kKki, RunLossPass(PassKind::kKki, kkiList, context), warnings);
      ThrowIfStopped();
    }
  } catch (...) {
    // A failed run is reported by its error alone, never as completed.
    ClosingSteps(lists);
    throw;
  }
  ClosingSteps(lists);
  warnings_ = std::move(warnings);
  if (warnings_.empty()) {
    messages_.Warning(kCompletedMessage);
  } else {
    messages_.Warning(std::string(kCompletedMessage) + "\n\n" + ListWarningsText(warnings_));
  }
  return CalculationOutcome::kCompleted;
}

Error StoppedError() {
  return Error(ErrorKind::kCancelled, Utf8ToCp1254("Hesaplama durduruldu."));
}

void Calculation::ThrowIfStopped() const {
  if (view_.StopRequested()) throw StoppedError();
}

void Calculation::PrepareReferenceLists(ReferenceLists& lists,
                                        std::vector<std::filesystem::path>& written) {
  tables_.memFiyatKKI.Close();
  tables_.memFiyatKKI.Open();
  tables_.memRapor.Close();
  tables_.memRapor.Open();
  tables_.memDepoFatura.Close();
  tables_.memDepoFatura.Open();
  tables_.memFiyatDusen.Close();
  tables_.memKKIArtan.Close();
  tables_.memStokZarar.Close();
  tables_.memStokZarar.Open();

  const struct {
    ReferenceListKind kind;
    const std::filesystem::path& file;
    ReferenceList& list;
  } referenceFiles[] = {
      {ReferenceListKind::kPriceCut, files_.priceCutList, lists.priceCut},
      {ReferenceListKind::kKki, files_.kkiList, lists.kki},
      {ReferenceListKind::kBothCauses, files_.bothCausesList, lists.bothCauses},
  };
  for (const auto& reference : referenceFiles) {
    // Written under a temporary name and renamed over any earlier file: nothing is deleted
    // beforehand, so a folder standing in the file's place stays and the error names it.
    referenceData_.WriteReferenceList(reference.kind, reference.file);
    written.push_back(reference.file);
    reference.list = LoadReferenceList(reference.file);
  }
}

void Calculation::ClosingSteps(ReferenceLists& lists) {
  tables_.memRapor.EnableControls();
  tables_.memDepoFatura.EnableControls();
  tables_.memFiyatKKI.EnableControls();
  tables_.memStokZarar.EnableControls();
  lists = ReferenceLists{};
  tables_.memFiyatListesi.EmptyTable();
  DeleteQuietly(files_.priceCutList);
  DeleteQuietly(files_.kkiList);
  DeleteQuietly(files_.bothCausesList);
  DeleteQuietly(files_.priceWorkbook);
}

}  // namespace tolvar
