#include "platform/NumberText.h"

namespace platform {

QString decimalText(double value, int maxDecimals) {
  // 'f' rounds the exact binary value, so the shortest text that reads back
  // as the same number and the fixed-decimal text agree.
  QString text = QString::number(value, 'f', maxDecimals);
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0')))
      text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
      text.chop(1);
  }
  if (text == QLatin1String("-0"))
    text = QStringLiteral("0");
  return text;
}

} // namespace platform
