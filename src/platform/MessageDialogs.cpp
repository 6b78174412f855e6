/*
 * Shows message boxes described by a spec and reports which of up to three buttons answered. show
 * fills in a spec with only the message and passes it to showModal, so both ways end in the same
 * place. There a responder, when set, answers instead and no box is created.
 */
#include "platform/MessageDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {
std::function<DialogButton(const MessageDialogSpec &)> &responder() {
  static std::function<DialogButton(const MessageDialogSpec &)> value;
  return value;
}

QMessageBox::Icon iconOf(MessageDialogSpec::Icon icon) {
  switch (icon) {
  case MessageDialogSpec::Icon::Caution:
    return QMessageBox::Warning;
  case MessageDialogSpec::Icon::Stop:
    return QMessageBox::Critical;
  case MessageDialogSpec::Icon::Question:
    return QMessageBox::Question;
  // Note leaves the switch and takes the information icon below.
  case MessageDialogSpec::Icon::Note:
    break;
  }
  return QMessageBox::Information;
}
} // namespace

DialogButton MessageDialogs::showModal(const MessageDialogSpec &spec) {
  if (responder())
    return responder()(spec);

  QMessageBox box(iconOf(spec.icon), spec.title.isEmpty() ? QApplication::applicationDisplayName() : spec.title,
                  spec.message, QMessageBox::NoButton, QApplication::activeWindow());
  box.setInformativeText(spec.explanation);
  // A hidden button keeps its null pointer, and the choice of the default and escape buttons and
  // the final comparison all rely on that.
  QPushButton *action = nullptr;
  QPushButton *cancel = nullptr;
  QPushButton *alternate = nullptr;
  if (spec.actionVisible)
    action = box.addButton(spec.actionCaption, QMessageBox::AcceptRole);
  if (spec.alternateVisible)
    alternate = box.addButton(spec.alternateCaption, QMessageBox::DestructiveRole);
  if (spec.cancelVisible)
    cancel = box.addButton(spec.cancelCaption, QMessageBox::RejectRole);
  if (action)
    box.setDefaultButton(action);
  // Escape and the window's close button answer as Cancel; with Cancel
  // hidden, as the alternate button, else as the action button. A box
  // without an escape button could not be dismissed at all.
  if (QPushButton *escape = cancel ? cancel : alternate ? alternate : action)
    box.setEscapeButton(escape);
  box.exec();
  QAbstractButton *clicked = box.clickedButton();
  // The test for null comes first because a hidden button is null as well: without it, no clicked
  // button and a hidden action button would compare equal and answer as Action.
  if (clicked && clicked == action)
    return DialogButton::Action;
  if (clicked && clicked == alternate)
    return DialogButton::Alternate;
  return DialogButton::Cancel;
}

// The spec's defaults leave only the OK button visible, so Escape answers as that button, and the
// empty title is replaced by the application's display name.
void MessageDialogs::show(const QString &message) {
  MessageDialogSpec spec;
  spec.message = message;
  showModal(spec);
}

void MessageDialogs::setResponder(std::function<DialogButton(const MessageDialogSpec &)> r) {
  responder() = std::move(r);
}

} // namespace platform
