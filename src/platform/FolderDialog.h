#pragma once

#include <QString>
#include <functional>

namespace platform {

// The folder selection dialog.
class FolderDialog {
public:
  // The chosen folder's absolute path, or the empty text when cancelled.
  static QString choose(const QString &initialDirectory);

  static void setResponder(std::function<QString(const QString &initialDirectory)> responder);
};

} // namespace platform
