#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

// What one photo row shows, in cell coordinates.
namespace rowrules {

// Where the row picture is drawn: at half its pixel size, left edge 6, top
// centred on y 46 as far as the truncations allow.
QRectF pictureRect(QSize picturePixels);

// The row text: the trimmed file name, then the two coordinate lines when
// both coordinate texts are non-empty (blanks count as present).
QString rowText(const QString &name, const QString &latitude, const QString &longitude);

// Where the row text starts (its first baseline), and the width it wraps at
// in a list showing the given width: its lines end 2 short of the visible
// edge.
constexpr double kTextX = 6;
constexpr double kTextBaseline = 108;
constexpr int kFontPixels = 12;
inline double wrapWidth(int visibleWidth) { return visibleWidth - 2 - kTextX; }

} // namespace rowrules
