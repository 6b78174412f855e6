#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

// The texts the metadata readers write: coordinates and dates.
namespace metadatatexts {

// A coordinate in decimal degrees: at most six decimals, '.' as the point,
// no grouping, whatever the locale; "0.5" below one; a whole number without
// its point ("12"). Prefixed with "-" when the reference, trimmed, is
// `negativeRef` in any letter case. Empty when the value or the reference is
// missing, or the value is not a finite number.
QString coordinateText(std::optional<double> magnitude, const std::optional<QString> &reference, QChar negativeRef);

// The magnitude part of the above.
QString magnitudeText(double magnitude);

// A number read from the start of a text as the BASIC Val does: leading
// blanks, a sign, digits, a fraction and an exponent; &h, &o and &b prefixes
// for hexadecimal, octal and binary; 0 when the text starts with no number.
double val(const QString &text);

// The six numbers of a date text cut at fixed positions (YYYY?MM?DD?HH?MM?SS,
// the separators not looked at), each read with val and cut toward zero.
struct DateTextParts {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};
DateTextParts cutDateText(const QString &text);

// The local date and time of these numbers; nullopt when they make none
// (a month of 0 or 13, a day of 32, the all-zero text). A time that the
// local zone skips keeps its numbers (given in UTC then).
std::optional<QDateTime> localDateTime(const DateTextParts &parts);

// The locale's long time format without its time-zone name.
QString longTimeFormatWithoutZone(const QLocale &locale);

// Long date text, one blank, long time text with seconds and no zone name.
QString longDateTimeText(const QDate &date, const QTime &time, const QLocale &locale);

// When the file came into being: its birth time where the file system keeps
// one, else its last modification. nullopt when the file cannot be read.
std::optional<QDateTime> fileCreationDate(const QString &path);
// The choice it makes; nullopt when neither date is valid.
std::optional<QDateTime> creationDate(const QDateTime &birth, const QDateTime &lastModified);

} // namespace metadatatexts
