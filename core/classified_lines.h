// ClassifiedLines: the lines of a stock-loss list as a pass needs them: cut into fields, the
// usual 13-digit barcode looked up in the pack catalog, and the pack classified for the pass.
//
// Reading, cutting and classifying touch nothing but the list, the catalog and the reference
// lists, which stay unchanged during a pass; so they are done on a helper thread, a few batches
// of lines ahead of the pass, which records the lines in their order on its own thread as
// before. Where no thread can be started, the same batches are made on the caller's thread.
//
// An error reading the list (or not enough memory for a batch) is thrown by Next() after every
// line before it has been handed out, as it would have been had the pass read the line itself.
#ifndef TOLVAR_CORE_CLASSIFIED_LINES_H_
#define TOLVAR_CORE_CLASSIFIED_LINES_H_

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/line_reader.h"
#include "core/loss_pass.h"
#include "core/pack_catalog.h"
#include "core/reference_list.h"
#include "core/stock_loss_list.h"

namespace tolvar {

// The category of a pack from its membership of the three reference lists (see ClassifyPack in
// core/loss_pass.h).
std::optional<Category> ClassifyByMembership(PassKind kind, bool inPriceCut, bool inKki,
                                             bool inBoth, bool priceCutListChosen);

struct ClassifiedLine {
  std::string_view raw;  // the line in Windows-1254
  bool header = false;   // a header line records nothing
  StockLossFields fields;
  bool isCode = false;  // the barcode is the usual 13-digit code, looked up in the catalog
  const PackCatalog::Entry* entry = nullptr;  // its catalog entry, or null when it has none
  std::optional<Category> category;           // none: the pass ignores the pack
  // For a pack with a category, when the detail table's widths were given: its detail texts.
  bool prepared = false;
  PreparedDetailTexts detailTexts;
};

class ClassifiedLines {
 public:
  // The reader, catalog and lists must outlive this object and stay unchanged meanwhile. With
  // `detailWidths`, the packs' detail texts are prepared for those widths as well.
  ClassifiedLines(LineReader& reader, PassKind kind, const PackCatalog& catalog,
                  const ReferenceLists& lists, bool priceCutListChosen,
                  std::optional<DetailTextWidths> detailWidths = std::nullopt);
  // Stops the helper thread and waits for it.
  ~ClassifiedLines();
  ClassifiedLines(const ClassifiedLines&) = delete;
  ClassifiedLines& operator=(const ClassifiedLines&) = delete;

  // The next line, valid until the next call; null after the last line. Throws what reading the
  // list threw, once the lines before the failure have been handed out.
  const ClassifiedLine* Next();

 private:
  struct Batch {
    std::string text;  // the batch's lines back to back; the lines' views point into it
    std::vector<ClassifiedLine> lines;  // made once; the first `count` are this batch's
    std::size_t count = 0;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // where each line is in `text`
    std::string barcodes;      // barcodes given their leading 0 for the detail table
    std::exception_ptr error;  // what reading threw after these lines
    bool last = false;         // the list ends with this batch
    bool full = false;         // made and not yet handed out entirely
  };
  static constexpr std::size_t kBatches = 4;

  // Reads at most `maxLines` further lines into `batch` and classifies them; never throws.
  void Fill(Batch& batch, std::size_t maxLines) noexcept;
  void Classify(ClassifiedLine& line) const;
  void Work();

  LineReader& reader_;
  const PassKind kind_;
  const PackCatalog& catalog_;
  const ReferenceLists& lists_;
  const bool priceCutListChosen_;
  const std::optional<DetailTextWidths> detailWidths_;

  std::array<Batch, kBatches> batches_;
  std::size_t current_ = 0;   // the batch being handed out
  std::size_t position_ = 0;  // the next line in it
  bool started_ = false;      // the current batch has been taken
  bool ended_ = false;        // the reader has been read to its end or its error

  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<bool> stop_{false};
  std::thread helper_;  // not joinable when the batches are made on the caller's thread
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_CLASSIFIED_LINES_H_
