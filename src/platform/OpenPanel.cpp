/*
 * Lets the user pick existing files through Qt's file dialog, or returns a responder's list in its
 * place when setResponder has installed one.
 */
#include "platform/OpenPanel.h"

#include <QApplication>
#include <QFileDialog>

namespace platform {

namespace {
std::function<QStringList(const OpenPanelSpec &)> &responder() {
  static std::function<QStringList(const OpenPanelSpec &)> value;
  return value;
}
} // namespace

QStringList OpenPanel::show(const OpenPanelSpec &spec) {
  if (responder())
    return responder()(spec);

  QFileDialog dialog(QApplication::activeWindow(), spec.prompt, spec.initialDirectory);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(spec.multipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  QStringList nameFilters;
  // Qt reads the patterns from the parentheses, separated by spaces: the name Images with *.jpg
  // and *.png becomes "Images (*.jpg *.png)".
  for (const OpenPanelFilter &f : spec.filters)
    nameFilters << QStringLiteral("%1 (%2)").arg(f.name, f.patterns.join(QLatin1Char(' ')));
  dialog.setNameFilters(nameFilters);
  if (dialog.exec() != QDialog::Accepted)
    return {};
  return dialog.selectedFiles();
}

void OpenPanel::setResponder(std::function<QStringList(const OpenPanelSpec &)> r) { responder() = std::move(r); }

} // namespace platform
