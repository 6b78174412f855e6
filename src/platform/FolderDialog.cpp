/*
 * Asks for a folder through Qt's directory dialog, or through a responder when setResponder has
 * installed one. choose looks the responder up on each call, and an empty function brings the
 * dialog back.
 */
#include "platform/FolderDialog.h"

#include <QApplication>
#include <QFileDialog>

namespace platform {

namespace {
std::function<QString(const QString &)> &responder() {
  static std::function<QString(const QString &)> value;
  return value;
}
} // namespace

QString FolderDialog::choose(const QString &initialDirectory) {
  if (responder())
    return responder()(initialDirectory);
  return QFileDialog::getExistingDirectory(QApplication::activeWindow(), QString(), initialDirectory,
                                           QFileDialog::ShowDirsOnly);
}

void FolderDialog::setResponder(std::function<QString(const QString &)> r) { responder() = std::move(r); }

} // namespace platform
