#pragma once

#include <QString>

class QLabel;
class QTextEdit;

namespace platform {

// A value shown within the display bound of its control (see ShownText.h).
// The control keeps the whole value beside its shortened text, so that what
// passes the value on (sharing, the clipboard, speech) passes all of it.
void setBoundedText(QLabel *label, const QString &text);
void setBoundedText(QTextEdit *area, const QString &text);

// The value the control shows: all of it while the control still shows what
// setBoundedText gave it, else its text as it stands.
QString heldText(const QLabel *label);
QString heldText(const QTextEdit *area);

} // namespace platform
