#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace platform {

// The items of one drop, stepped through one at a time.
class DragItem {
public:
  explicit DragItem(QList<QUrl> urls);

  // True when the current item carries a local file or folder path, whether
  // or not anything is found there now.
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
