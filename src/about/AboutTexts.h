#pragma once

#include <QString>

namespace about {

// The copyright line with its first "<year>" (any letter case) replaced by the year.
QString copyrightForYear(const QString &line, int year);

// The contact label's text and the address it opens.
QString contactText(const QString &mail);
QString supportMailAddress(const QString &mail);

// The companion-app button: its caption and the address it opens, by the
// store-build flag.
QString companionCaption(bool forappstore);
QString companionAddress(bool forappstore, const QString &storePage, const QString &webPage);

} // namespace about
