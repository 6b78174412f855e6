/*
 * Turns raw metadata values into coordinate texts, dates and date texts, keeping no state between
 * calls. A date text is cut by cutDateText, whose pieces are read with val, and localDateTime then
 * turns the numbers into a date or refuses them. Coordinates go their own way and take their sign
 * from the reference. Unusable input comes back as an empty text, 0 or nullopt instead of an
 * exception.
 */
#include "photoread/MetadataTexts.h"

#include "platform/NumberText.h"

#include <QFileInfo>
#include <cmath>
#include <limits>

namespace metadatatexts {

QString magnitudeText(double magnitude) { return platform::decimalText(magnitude, 6); }

// A magnitude of 12.5 with the reference " s " and a negativeRef of S gives "-12.5"; any other
// reference leaves the text without the prefix.
QString coordinateText(std::optional<double> magnitude, const std::optional<QString> &reference, QChar negativeRef) {
  if (!magnitude || !reference || !std::isfinite(*magnitude))
    return {};
  const QString text = magnitudeText(*magnitude);
  if (reference->trimmed().compare(QString(negativeRef), Qt::CaseInsensitive) == 0)
    return QLatin1Char('-') + text;
  return text;
}

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

int digitValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9')
    return u - u'0';
  if (u >= u'a' && u <= u'f')
    return u - u'a' + 10;
  if (u >= u'A' && u <= u'F')
    return u - u'A' + 10;
  return -1;
}

// Stops at the first character that is no digit of the radix: "&hFFz" gives 15 * 16 + 15 = 255,
// and no digits at all give 0. A double lets long digit runs grow past the int range.
double radixVal(const QString &text, qsizetype from, int radix) {
  double value = 0;
  for (qsizetype i = from; i < text.size(); ++i) {
    const int digit = digitValue(text.at(i));
    if (digit < 0 || digit >= radix)
      break;
    value = value * radix + digit;
  }
  return value;
}

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

double val(const QString &text) {
  qsizetype i = 0;
  while (i < text.size() && isBlank(text.at(i)))
    ++i;
  // A lone "&" at the end does not enter here; it finds no digits below and gives 0 as well.
  if (i + 1 < text.size() && text.at(i) == QLatin1Char('&')) {
    const QChar kind = text.at(i + 1).toLower();
    if (kind == QLatin1Char('h'))
      return radixVal(text, i + 2, 16);
    if (kind == QLatin1Char('o'))
      return radixVal(text, i + 2, 8);
    if (kind == QLatin1Char('b'))
      return radixVal(text, i + 2, 2);
    return 0;
  }
  // Marks the place before the sign, so the sign is part of the text that is converted.
  const qsizetype start = i;
  if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
    ++i;
  qsizetype digits = 0;
  while (i < text.size() && isAsciiDigit(text.at(i)))
    ++i, ++digits;
  if (i < text.size() && text.at(i) == QLatin1Char('.')) {
    ++i;
    while (i < text.size() && isAsciiDigit(text.at(i)))
      ++i, ++digits;
  }
  // Digits on both sides of the point are counted together, so ".5" and "5." are numbers while "."
  // and "-" are not.
  if (digits == 0)
    return 0;
  // The exponent is taken only once a digit is found in it: "12e3" is read whole, "12e+" as 12.
  qsizetype end = i;
  if (i < text.size() && text.at(i).toLower() == QLatin1Char('e')) {
    qsizetype j = i + 1;
    if (j < text.size() && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
      ++j;
    if (j < text.size() && isAsciiDigit(text.at(j))) {
      while (j < text.size() && isAsciiDigit(text.at(j)))
        ++j;
      end = j;
    }
  }
  QString number = text.mid(start, end - start);
  // The C locale wants digits on both sides of the point.
  const qsizetype point = number.indexOf(QLatin1Char('.'));
  // "5." becomes "5.0" and "-.5" becomes "-0.5". The digit after the point goes in first, because
  // one put before it would shift the point's index.
  if (point >= 0) {
    if (point + 1 >= number.size() || !isAsciiDigit(number.at(point + 1)))
      number.insert(point + 1, QLatin1Char('0'));
    if (point == 0 || !isAsciiDigit(number.at(point - 1)))
      number.insert(point, QLatin1Char('0'));
  }
  bool ok = false;
  const double value = QLocale::c().toDouble(number, &ok);
  // A number too large for a double, such as 1e999, fails the conversion and gives 0.
  return ok ? value : 0;
}

namespace {
int wholeNumber(const QString &piece) {
  const double value = std::trunc(val(piece));
  // Out of the int range means no date either way.
  if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::min();
  // Converting a double outside the int range would be undefined, hence the test before it.
  return static_cast<int>(value);
}
} // namespace

// "2024:05:17 09:08:03" gives 2024, 5, 17, 9, 8 and 3. Missing pieces read as 0, so "2024:05:17"
// means midnight, while "2024:05" has day 0 and is refused by localDateTime.
DateTextParts cutDateText(const QString &text) {
  // mid() gives an empty piece beyond the end of a short text.
  DateTextParts parts;
  parts.year = wholeNumber(text.mid(0, 4));
  parts.month = wholeNumber(text.mid(5, 2));
  parts.day = wholeNumber(text.mid(8, 2));
  parts.hour = wholeNumber(text.mid(11, 2));
  parts.minute = wholeNumber(text.mid(14, 2));
  parts.second = wholeNumber(text.mid(17, 2));
  return parts;
}

std::optional<QDateTime> localDateTime(const DateTextParts &parts) {
  const QDate date(parts.year, parts.month, parts.day);
  const QTime time(parts.hour, parts.minute, parts.second);
  if (!date.isValid() || !time.isValid())
    return std::nullopt;
  QDateTime result(date, time, Qt::LocalTime);
  // A clock time skipped by a daylight-saving change is still what the
  // camera wrote; keep its numbers rather than lose the date.
  if (!result.isValid())
    result = QDateTime(date, time, Qt::UTC);
  return result;
}

// Copies the format and leaves out each run of t outside quotes: "h:mm:ss t AP" becomes "h:mm:ss
// AP", and "H:mm:ss t" becomes "H:mm:ss".
QString longTimeFormatWithoutZone(const QLocale &locale) {
  const QString format = locale.timeFormat(QLocale::LongFormat);
  QString out;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format.at(i);
    if (c == QLatin1Char('\'')) {
      // A t between quotes is literal text and must stay. A doubled quote flips the flag twice and
      // so changes nothing.
      quoted = !quoted;
      out += c;
      continue;
    }
    if (!quoted && c == QLatin1Char('t')) {
      // Drop the zone and the blanks that joined it to its neighbour.
      while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('t'))
        ++i;
      while (!out.isEmpty() && out.back().isSpace())
        out.chop(1);
      while (i + 1 < format.size() && format.at(i + 1).isSpace())
        ++i;
      // One blank replaces those dropped on both sides, and only when there is text before and
      // after the zone.
      if (!out.isEmpty() && i + 1 < format.size())
        out += QLatin1Char(' ');
      continue;
    }
    out += c;
  }
  return out.trimmed();
}

QString longDateTimeText(const QDate &date, const QTime &time, const QLocale &locale) {
  return locale.toString(date, QLocale::LongFormat) + QLatin1Char(' ') +
         locale.toString(time, longTimeFormatWithoutZone(locale));
}

std::optional<QDateTime> creationDate(const QDateTime &birth, const QDateTime &lastModified) {
  // Many Linux file systems keep no birth time; the last change of the
  // contents is the nearest date they do keep.
  const QDateTime &date = birth.isValid() ? birth : lastModified;
  if (!date.isValid())
    return std::nullopt;
  // Given in local time whichever of the two dates was chosen.
  return date.toLocalTime();
}

std::optional<QDateTime> fileCreationDate(const QString &path) {
  const QFileInfo info(path);
  if (!info.exists())
    return std::nullopt;
  return creationDate(info.birthTime(), info.lastModified());
}

} // namespace metadatatexts
