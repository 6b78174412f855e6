#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace platform {

// The items of one drop, stepped through one at a time.
class DragItem {
public:
  explicit DragItem(QList<QUrl> urls);

  // True when the current item is a local file or folder that exists.
  bool FolderItemAvailable() const;
  // The current item's local path.
  QString FolderItem() const;
  // Steps to the next item; False when there is none.
  bool NextItem();

private:
  QList<QUrl> urls_;
  qsizetype index_ = 0;
};

} // namespace platform
