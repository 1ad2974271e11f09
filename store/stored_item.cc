#include "store/stored_item.h"

#include "store/ratio_text.h"
#include "store/storage.h"

namespace tolvar {

void TmxStoredItem::SetName(std::string_view name) { owner_->RenameItem(this, name); }

void TmxStoredItem::SetFileName(std::string_view fileName) {
  if (owner_->Loading()) fileName_ = fileName;
}

void TmxStoredItem::SetFileSize(std::int32_t fileSize) {
  if (owner_->Loading()) fileSize_ = fileSize;
}

void TmxStoredItem::SetCompression(TCompressionLevel level) {
  owner_->ChangeCompression(this, level);
}

std::string TmxStoredItem::Ratio() const { return RatioText(Size(), fileSize_); }

}  // namespace tolvar
