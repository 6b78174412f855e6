#include "platform/widgets/DragItem.h"

namespace platform {

DragItem::DragItem(QList<QUrl> urls) : urls_(std::move(urls)) {}

bool DragItem::FolderItemAvailable() const {
  if (index_ >= urls_.size())
    return false;
  // A file that is gone by now still is a file: the loader's tests pass it
  // over, and the items after it are still looked at.
  const QUrl &url = urls_[index_];
  return url.isLocalFile() && !url.toLocalFile().isEmpty();
}

QString DragItem::FolderItem() const {
  if (index_ >= urls_.size())
    return {};
  return urls_[index_].toLocalFile();
}

bool DragItem::NextItem() {
  if (index_ + 1 >= urls_.size())
    return false;
  ++index_;
  return true;
}

} // namespace platform
