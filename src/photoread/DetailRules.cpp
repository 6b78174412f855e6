/*
 * Stateless decisions about panel texts: the blank tests trim a copy, so a text that is passed on
 * keeps its own spaces.
 */
#include "photoread/DetailRules.h"

namespace detailrules {

QString locationText(const QString &toolOutput) {
  if (toolOutput.contains(QLatin1String("warning"), Qt::CaseInsensitive))
    return {};
  return toolOutput;
}

QString shownCoordinate(const QString &text) { return text.trimmed().isEmpty() ? QString() : text; }

bool needsReverseGeocoding(const QString &country, const QString &address) {
  return country.trimmed().isEmpty() || address.trimmed().isEmpty();
}

} // namespace detailrules
