#include "platform/ShownText.h"

namespace platform {

QString shownText(const QString &text, qsizetype bound) {
  if (text.size() <= bound)
    return text;
  qsizetype kept = bound > 0 ? bound - 1 : 0;
  // A surrogate pair stays whole.
  if (kept > 0 && text.at(kept - 1).isHighSurrogate())
    --kept;
  return text.left(kept) + QChar(0x2026);
}

} // namespace platform
