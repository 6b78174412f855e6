#include "platform/widgets/BoundedText.h"

#include "platform/ShownText.h"

#include <QLabel>
#include <QTextEdit>
#include <QVariant>

namespace platform {
namespace {
constexpr char kHeld[] = "tavrelHeldText";
constexpr char kShown[] = "tavrelShownText";

// Only a shortened value is kept: any other text is its own value.
void keep(QObject *control, bool shortened, const QString &text, const QString &shown) {
  control->setProperty(kHeld, shortened ? QVariant(text) : QVariant());
  control->setProperty(kShown, shortened ? QVariant(shown) : QVariant());
}

QString held(const QObject *control, const QString &current) {
  const QVariant shown = control->property(kShown);
  if (shown.isValid() && shown.toString() == current)
    return control->property(kHeld).toString();
  return current;
}
} // namespace

void setBoundedText(QLabel *label, const QString &text) {
  label->setText(shownText(text, kLabelTextBound));
  keep(label, text.size() > kLabelTextBound, text, label->text());
}

void setBoundedText(QTextEdit *area, const QString &text) {
  area->setPlainText(shownText(text, kTextAreaBound));
  // Compared later with the area's plain text, which is not always the text
  // it was given (line separators, no-break spaces).
  keep(area, text.size() > kTextAreaBound, text, area->toPlainText());
}

QString heldText(const QLabel *label) { return held(label, label->text()); }

QString heldText(const QTextEdit *area) { return held(area, area->toPlainText()); }

} // namespace platform
