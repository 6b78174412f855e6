#pragma once

#include "places/DetailTexts.h"

#include <QString>

namespace places {

// The place text of the links: the place as it stands, even if only blanks,
// cut as its label shows it; the position when the place is empty.
QString placeChoice(const DetailTexts &d);
// The place choice as the maps application takes it: blanks as "%20",
// "%", "&", "#" and "+" percent-encoded, line ends dropped, everything else
// unchanged.
QString encodedPlaceChoice(const DetailTexts &d);

// "http://host/?ll=lat,long&q=place", the place percent-encoded as a query
// component so that "&", "#" or a line break stay inside q. No fallback:
// an empty place gives an empty q.
QString openInMapsAddress(const QString &mapsHost, const DetailTexts &d);
QString mapsApplicationLink(const DetailTexts &d);
QString mapsWebPlaceLink(const QString &mapsHost, const DetailTexts &d);
QString secondServicePlaceLink(const QString &secondHost, const DetailTexts &d);
// The web address offered with a share: like the Open in Maps address but
// https and with the place choice in q.
QString sharedWebAddress(const QString &mapsHost, const DetailTexts &d);

// The summary put on the clipboard and offered by the share menu: notes,
// date, position with three links, place, address and country, each block
// only when its field is filled; every line ends with a line feed.
QString shareText(const DetailTexts &d, const QString &mapsHost, const QString &secondHost);

} // namespace places
