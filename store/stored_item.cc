/*
 * Renames and level changes go through the owning Storage, which keeps names unique and re-encodes
 * content; file name and size change only while the owner reports Loading().
 */
#include "store/stored_item.h"

#include "store/ratio_text.h"
#include "store/storage.h"

namespace tolvar {

void StoredItem::SetName(std::string_view name) { owner_->RenameItem(this, name); }

void StoredItem::SetFileName(std::string_view fileName) {
  if (owner_->Loading()) fileName_ = fileName;
}

void StoredItem::SetFileSize(std::int32_t fileSize) {
  if (owner_->Loading()) fileSize_ = fileSize;
}

void StoredItem::SetCompression(CompressionLevel level) { owner_->ChangeCompression(this, level); }

std::string StoredItem::Ratio() const { return RatioText(Size(), fileSize_); }

}  // namespace tolvar
