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

}  // namespace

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
  reachedPasses_ = false;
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
      // No thread to spare: the passes survey their lists themselves.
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
  ThrowIfStopped();
  // Asked before anything changes: a run the user does not confirm leaves the previous results,
  // the price table and the working folder as they were.
  if (view_.RegistryNumber().empty() && !messages_.AskYesNo(kNoRegistryQuestion)) {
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
  tables_.memFiyatKKI.DisableControls();
  reachedPasses_ = true;

  try {
    const bool priceCutChosen = !priceCutPath.empty();
    if (priceCutChosen) {
      PassContext context{tables_, lists,     priceCutChosen, view_.PriceCutProgress(),
                          view_,   pharmacy_, rowCounter};
      RunLossPass(PassKind::kPriceCut, priceCutList, context);
      ThrowIfStopped();
    }
    if (!kkiPath.empty()) {
      PassContext context{tables_, lists,     priceCutChosen, view_.KkiProgress(),
                          view_,   pharmacy_, rowCounter};
      RunLossPass(PassKind::kKki, kkiList, context);
      ThrowIfStopped();
    }
  } catch (...) {
    // A failed run is reported by its error alone, never as completed.
    ClosingSteps(lists);
    throw;
  }
  ClosingSteps(lists);
  messages_.Warning(kCompletedMessage);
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
