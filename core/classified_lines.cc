#include "core/classified_lines.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace tolvar {
namespace {

// A batch ends after this many lines or once its text passes this size (a longer line still
// goes in whole). Large enough that the helper, which has the lighter share of the work, stays
// ahead through the pauses of either thread (a read, a page of new memory, the other programs
// on the machine) and that handing a batch over costs nothing per line; the batches are still
// little memory beside the tables. The first batch is small, so that the pass starts at once.
constexpr std::size_t kFirstBatchLines = 256;
constexpr std::size_t kLinesPerBatch = 2048;
constexpr std::size_t kBytesPerBatch = 512 * 1024;

}  // namespace

std::optional<Category> ClassifyByMembership(PassKind kind, bool inPriceCut, bool inKki,
                                             bool inBoth, bool priceCutListChosen) {
  if (kind == PassKind::kPriceCut) {
    if (inBoth) return Category::kBothCauses;
    if (inPriceCut) return Category::kPriceCutOnly;
    return std::nullopt;
  }
  if (!priceCutListChosen && inBoth) return Category::kBothCauses;
  if (!inBoth && inKki) return Category::kKkiOnly;
  return std::nullopt;
}

ClassifiedLines::ClassifiedLines(LineReader& reader, PassKind kind, const PackCatalog& catalog,
                                 const ReferenceLists& lists, bool priceCutListChosen,
                                 std::optional<DetailTextWidths> detailWidths)
    : reader_(reader),
      kind_(kind),
      catalog_(catalog),
      lists_(lists),
      priceCutListChosen_(priceCutListChosen),
      detailWidths_(detailWidths) {
  try {
    helper_ = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    // No thread to spare: Next() makes the batches itself.
  }
}

ClassifiedLines::~ClassifiedLines() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (helper_.joinable()) helper_.join();
}

void ClassifiedLines::Classify(ClassifiedLine& line) const {
  line.header = IsStockLossHeader(line.raw);
  line.fields = StockLossFields{};
  line.isCode = false;
  line.entry = nullptr;
  line.category.reset();
  line.prepared = false;
  if (line.header) return;
  line.fields = CutStockLossLine(line.raw);
  std::uint64_t code = 0;
  line.isCode = CodeNumber(line.fields.barcode, code);
  if (line.isCode) {
    line.entry = catalog_.Find(code);
    const std::uint8_t in = line.entry != nullptr ? line.entry->lists : 0;
    line.category = ClassifyByMembership(kind_, (in & PackCatalog::kInPriceCut) != 0,
                                         (in & PackCatalog::kInKki) != 0,
                                         (in & PackCatalog::kInBothCauses) != 0,
                                         priceCutListChosen_);
  } else {
    const std::string_view barcode = line.fields.barcode;
    line.category = ClassifyByMembership(kind_, IsInReferenceList(lists_.priceCut, barcode),
                                         IsInReferenceList(lists_.kki, barcode),
                                         IsInReferenceList(lists_.bothCauses, barcode),
                                         priceCutListChosen_);
  }
}

void ClassifiedLines::Fill(Batch& batch, std::size_t maxLines) noexcept {
  batch.text.clear();
  batch.spans.clear();
  batch.count = 0;
  batch.error = nullptr;
  batch.last = false;
  batch.barcodes.clear();
  // Room for every line's barcode at once, so that the views into it never move.
  const std::size_t barcodeRoom =
      detailWidths_ ? kLinesPerBatch * static_cast<std::size_t>(std::max(detailWidths_->barcode, 0))
                    : 0;
  // The lines are copied first and cut afterwards, so that no view points into text that may
  // still move while it grows. The line records are made once and then reused.
  try {
    if (batch.lines.size() < kLinesPerBatch) {
      batch.lines.resize(kLinesPerBatch);
      batch.spans.reserve(kLinesPerBatch);
      batch.text.reserve(kBytesPerBatch + 256);
    }
    batch.barcodes.reserve(barcodeRoom);
    std::string_view line;
    while (batch.spans.size() < maxLines && batch.text.size() < kBytesPerBatch) {
      if (!reader_.NextLine(line)) {
        batch.last = true;
        break;
      }
      batch.spans.emplace_back(batch.text.size(), line.size());
      batch.text.append(line);
    }
  } catch (...) {
    // The lines read before the failure are still handed out, then the error.
    batch.error = std::current_exception();
    batch.last = true;
  }
  batch.count = std::min(batch.spans.size(), batch.lines.size());
  const bool prepare = detailWidths_ && batch.barcodes.capacity() >= barcodeRoom;
  for (std::size_t i = 0; i < batch.count; ++i) {
    ClassifiedLine& line = batch.lines[i];
    line.raw = std::string_view(batch.text.data() + batch.spans[i].first, batch.spans[i].second);
    Classify(line);
    if (prepare && line.category) {
      // Hashing the pack's texts here takes that work off the thread that records the packs.
      const StockLossFields& f = line.fields;
      PrepareDetailTexts(*detailWidths_, f.firmName, f.barcode, f.serialNumber, f.drugName,
                         batch.barcodes, line.detailTexts);
      line.prepared = true;
    }
  }
}

void ClassifiedLines::Work() {
  std::size_t maxLines = kFirstBatchLines;
  for (std::size_t i = 0;; i = (i + 1) % kBatches) {
    Batch& batch = batches_[i];
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || !batch.full; });
      if (stop_) return;
    }
    // The pass's thread touches a batch only while it is full: this one is the helper's.
    Fill(batch, maxLines);
    maxLines = kLinesPerBatch;
    const bool last = batch.last;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      batch.full = true;
    }
    changed_.notify_all();
    if (last) return;
  }
}

const ClassifiedLine* ClassifiedLines::Next() {
  for (;;) {
    Batch& batch = batches_[current_];
    if (!started_) {
      if (ended_) return nullptr;
      if (helper_.joinable()) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return batch.full; });
      } else {
        Fill(batch, kLinesPerBatch);
        batch.full = true;
      }
      started_ = true;
      position_ = 0;
    }
    if (position_ < batch.count) return &batch.lines[position_++];
    if (batch.last) {
      ended_ = true;
      started_ = false;
      if (batch.error != nullptr) std::rethrow_exception(std::exchange(batch.error, nullptr));
      return nullptr;
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      batch.full = false;
    }
    changed_.notify_all();
    current_ = (current_ + 1) % kBatches;
    started_ = false;
  }
}

}  // namespace tolvar
