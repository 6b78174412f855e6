#pragma once

#include <QString>
#include <functional>

namespace platform {

// A modal message dialog with up to three buttons.
struct MessageDialogSpec {
  enum class Icon { Note, Caution, Stop, Question };
  QString title;
  QString message;
  QString explanation;
  QString actionCaption = QStringLiteral("OK");
  bool actionVisible = true;
  QString cancelCaption = QStringLiteral("Cancel");
  bool cancelVisible = false;
  QString alternateCaption;
  bool alternateVisible = false;
  Icon icon = Icon::Note;
};

enum class DialogButton { Action, Cancel, Alternate };

class MessageDialogs {
public:
  // Shows the dialog modally and returns the button pressed. Escape or
  // closing the dialog counts as Cancel, or, with the cancel button hidden,
  // as the alternate button when it shows, else as the action button.
  static DialogButton showModal(const MessageDialogSpec &spec);
  // A plain modal alert with the message and one OK button.
  static void show(const QString &message);

  // Tests answer the dialogs themselves; an empty function restores the real ones.
  static void setResponder(std::function<DialogButton(const MessageDialogSpec &)> responder);
};

} // namespace platform
