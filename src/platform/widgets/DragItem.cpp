/*
 * Walks a list of dropped addresses with an index that starts at the first and stays on the last;
 * an empty list gives false and an empty path.
 */
#include "platform/widgets/DragItem.h"

#include <QFileInfo>

namespace platform {

DragItem::DragItem(QList<QUrl> urls) : urls_(std::move(urls)) {}

bool DragItem::FolderItemAvailable() const {
  if (index_ >= urls_.size())
    return false;
  const QUrl &url = urls_[index_];
  return url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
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
