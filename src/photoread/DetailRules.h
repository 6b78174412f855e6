#pragma once

#include <QString>

// The rules of filling the detail panel.
namespace detailrules {

inline const QString kCountryTag = QStringLiteral("-XMP-iptcCore:CreatorCountry");
inline const QString kLocationTag = QStringLiteral("-XMP-iptcCore:Location");

// A location run's output as the panel takes it: empty when it contains
// "Warning" in any letter case, otherwise unchanged (line breaks kept).
QString locationText(const QString &toolOutput);

// The text a coordinate field shows: the record's text unchanged, or empty
// when it holds only blanks.
QString shownCoordinate(const QString &text);

// Whether the map must ask for the place: unless the photo's own country
// and address both hold more than blanks. The place is not looked at.
bool needsReverseGeocoding(const QString &country, const QString &address);

} // namespace detailrules
