/*
 * Builds the links and the share summary from a snapshot of the detail texts, without touching a
 * widget. The position is the base of each link, and placeChoice supplies the place text, falling
 * back to the position. The web links encode that text as a query component, while the maps
 * application link goes through encodedPlaceChoice. shareText puts the pieces together, and adds
 * links only when both coordinates are filled.
 */
#include "places/ShareText.h"

#include "platform/ShownText.h"

#include <QUrl>

namespace places {

namespace {
const QChar kLineEnd = QLatin1Char('\n');

// Joins the two texts unchecked, so empty fields would give a bare ",". shareText and the window's
// handlers test both coordinates before they use a link.
QString position(const DetailTexts &d) { return d.latitude + QLatin1Char(',') + d.longitude; }

// Percent-encoding leaves ASCII bytes only, so the Latin-1 conversion loses nothing, whatever
// script the text is in.
QString queryComponent(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

// A link carries as much of the place as its field shows: a whole value of
// megabytes would make an address that no program can be started with.
QString linkPlace(const QString &place) { return platform::shownText(place, platform::kLabelTextBound); }
} // namespace

QString placeChoice(const DetailTexts &d) { return d.place.isEmpty() ? position(d) : linkPlace(d.place); }

QString encodedPlaceChoice(const DetailTexts &d) {
  QString text = placeChoice(d);
  // The characters that would end or bend the query ("Marks & Spencer",
  // "No. 5 #2", "100%") are escaped too; the percent sign first.
  text.replace(QLatin1Char('%'), QLatin1String("%25"));
  // The percent sign had to come before this: escaped later, the "%26" written here would turn
  // into "%2526". As it stands, "A & B" ends up as "A%20%26%20B".
  text.replace(QLatin1Char('&'), QLatin1String("%26"));
  text.replace(QLatin1Char('#'), QLatin1String("%23"));
  text.replace(QLatin1Char('+'), QLatin1String("%2B"));
  text.replace(QLatin1Char(' '), QLatin1String("%20"));
  text.remove(kLineEnd);
  return text;
}

QString openInMapsAddress(const QString &mapsHost, const DetailTexts &d) {
  return QLatin1String("http://") + mapsHost + QLatin1String("/?ll=") + position(d) + QLatin1String("&q=") +
         queryComponent(linkPlace(d.place));
}

QString mapsApplicationLink(const DetailTexts &d) {
  return QLatin1String("maps://?ll=") + position(d) + QLatin1String("&q=") + encodedPlaceChoice(d);
}

QString mapsWebPlaceLink(const QString &mapsHost, const DetailTexts &d) {
  return QLatin1String("https://") + mapsHost + QLatin1String("/place?coordinate=") + position(d);
}

// The position goes in twice: 48.1 and 11.5 give "/maps/place/48.1,11.5/@48.1,11.5,17z".
QString secondServicePlaceLink(const QString &secondHost, const DetailTexts &d) {
  return QLatin1String("https://") + secondHost + QLatin1String("/maps/place/") + position(d) + QLatin1String("/@") +
         position(d) + QLatin1String(",17z");
}

QString sharedWebAddress(const QString &mapsHost, const DetailTexts &d) {
  return QLatin1String("https://") + mapsHost + QLatin1String("/?ll=") + position(d) + QLatin1String("&q=") +
         queryComponent(placeChoice(d));
}

QString shareText(const DetailTexts &d, const QString &mapsHost, const QString &secondHost) {
  QString text;
  if (isFilled(d.notes))
    text += d.notes + kLineEnd + kLineEnd;
  if (isFilled(d.date))
    text += QLatin1String("Taken On : ") + d.date + kLineEnd;
  // One blank coordinate is enough to leave out the whole block, its links and the closing empty
  // line included.
  if (hasPosition(d)) {
    text += QLatin1String("GPS Coordinates : ") + d.latitude + QLatin1Char(' ') + d.longitude + kLineEnd;
    text += mapsApplicationLink(d) + kLineEnd;
    text += mapsWebPlaceLink(mapsHost, d) + kLineEnd;
    text += secondServicePlaceLink(secondHost, d) + kLineEnd;
    text += kLineEnd;
  }
  if (isFilled(d.place))
    text += QLatin1String("Place : ") + d.place + kLineEnd;
  if (isFilled(d.address))
    text += QLatin1String("Address : ") + d.address + kLineEnd;
  if (isFilled(d.country))
    text += QLatin1String("Country : ") + d.country + kLineEnd;
  return text;
}

} // namespace places
