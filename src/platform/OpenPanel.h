#pragma once

#include <QList>
#include <QStringList>
#include <functional>

namespace platform {

// The open panel: pick existing files, several at once.
struct OpenPanelFilter {
  QString name;
  QStringList patterns; // "*.jpg"
};

struct OpenPanelSpec {
  QString prompt;
  QString initialDirectory;
  bool multipleSelection = true;
  bool allowFolderSelection = false;
  QList<OpenPanelFilter> filters;
};

class OpenPanel {
public:
  // The chosen files' absolute paths, in the panel's order; empty when cancelled.
  static QStringList show(const OpenPanelSpec &spec);

  static void setResponder(std::function<QStringList(const OpenPanelSpec &)> responder);
};

} // namespace platform
