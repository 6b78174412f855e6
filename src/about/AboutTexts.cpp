/*
 * Builds the texts and link addresses of the about subsystem from values the caller passes in,
 * with no state between calls, so the functions can be used in any order.
 */
#include "about/AboutTexts.h"

namespace about {

QString copyrightForYear(const QString &line, int year) {
  static const QString placeholder = QStringLiteral("<year>");
  QString out = line;
  // A result of -1 means no placeholder, and the line comes back unchanged; a second placeholder
  // would stay.
  const qsizetype at = out.indexOf(placeholder, 0, Qt::CaseInsensitive);
  if (at >= 0)
    out.replace(at, placeholder.size(), QString::number(year));
  return out;
}

QString contactText(const QString &mail) { return QStringLiteral("Support Email\n") + mail; }

QString supportMailAddress(const QString &mail) { return QStringLiteral("mailto:") + mail; }

QString companionCaption(bool forappstore) {
  return forappstore ? QStringLiteral("To Edit the Coordinates and Notes, Check out our Tavrel App on the App Store")
                     : QStringLiteral("To Edit the Coordinates and Notes, Check out our Tavrel App on our website");
}

QString companionAddress(bool forappstore, const QString &storePage, const QString &webPage) {
  return forappstore ? storePage : webPage;
}

} // namespace about
