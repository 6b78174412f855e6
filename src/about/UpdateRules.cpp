/*
 * Decides whether the server's version text is newer than the installed one, and supplies the
 * wording and addresses for the update check. The installed text comes out of the property list
 * through scanPlistValue and is shortened by cutBeforeThirdDot, while the server's comes through
 * versionTextFromBody. Both meet in isNewerVersionText, which relies on compareVersions. The
 * functions keep no state between calls apart from one constant pattern.
 */
#include "about/UpdateRules.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QTextStream>

namespace about {

namespace {
constexpr qsizetype kOpenWrapper = 8;  // "<string>"
constexpr qsizetype kCloseWrapper = 9; // "</string>"
constexpr qsizetype kMaxVersionLength = 32;

// Narrower than QChar::isDigit, which also accepts the digits of other scripts.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

qsizetype leadingDigits(QStringView part) {
  qsizetype n = 0;
  while (n < part.size() && isAsciiDigit(part[n]))
    ++n;
  return n;
}

// Reduces a comparison result of any size to -1, 0 or 1.
int sign(int value) { return (value > 0) - (value < 0); }

// "10" is above "9" because its digit run is longer, and "3b" is above "3a" by the text after
// equal numbers.
int comparePart(QStringView a, QStringView b) {
  const qsizetype digitsA = leadingDigits(a);
  const qsizetype digitsB = leadingDigits(b);
  if (digitsA == 0 || digitsB == 0)
    return sign(a.compare(b, Qt::CaseInsensitive));
  // Numbers of any length: without leading zeros, the longer run is the
  // larger number, and runs of one length compare digit by digit.
  QStringView numberA = a.first(digitsA);
  QStringView numberB = b.first(digitsB);
  // Stops at one character, so "000" becomes "0" and not an empty run.
  while (numberA.size() > 1 && numberA.front() == QLatin1Char('0'))
    numberA = numberA.sliced(1);
  while (numberB.size() > 1 && numberB.front() == QLatin1Char('0'))
    numberB = numberB.sliced(1);
  if (numberA.size() != numberB.size())
    return numberA.size() < numberB.size() ? -1 : 1;
  if (const int byDigits = sign(numberA.compare(numberB)); byDigits != 0)
    return byDigits;
  return sign(a.sliced(digitsA).compare(b.sliced(digitsB), Qt::CaseInsensitive));
}
} // namespace

QString plistNotFound() { return QStringLiteral("Not Found"); }

QString scanPlistValue(QIODevice &device, const QString &key) {
  const QString wanted = QStringLiteral("<key>") + key.trimmed() + QStringLiteral("</key>");
  QTextStream stream(&device);
  stream.setEncoding(QStringConverter::Utf8);
  while (!stream.atEnd()) {
    if (stream.readLine().trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
      continue;
    // At the end of the file this is empty, too short for the wrappers.
    const QString value = stream.readLine().trimmed();
    // Only the length is checked, not the tags: "<string>1.2</string>" has 20 characters, and
    // cutting 8 and 9 leaves the 3 of "1.2".
    if (value.size() < kOpenWrapper + kCloseWrapper)
      return plistNotFound();
    return value.mid(kOpenWrapper, value.size() - kOpenWrapper - kCloseWrapper);
  }
  return plistNotFound();
}

QString cutBeforeThirdDot(const QString &version) {
  qsizetype dots = 0;
  for (qsizetype i = 0; i < version.size(); ++i) {
    if (version[i] == QLatin1Char('.') && ++dots == 3)
      return version.left(i);
  }
  return version;
}

int compareVersions(const QString &a, const QString &b) {
  const QList<QStringView> partsA = QStringView(a).split(QLatin1Char('.'));
  const QList<QStringView> partsB = QStringView(b).split(QLatin1Char('.'));
  const QStringView zero(u"0");
  // Runs to the longer list with "0" filling the gaps, so "1.2" equals "1.2.0" and is below
  // "1.2.1".
  for (qsizetype i = 0; i < qMax(partsA.size(), partsB.size()); ++i) {
    const int order = comparePart(partsA.value(i, zero), partsB.value(i, zero));
    if (order != 0)
      return order;
  }
  return 0;
}

bool isNewerVersionText(const QString &server, const QString &installed) {
  return compareVersions(server, installed) > 0;
}

QString versionTextFromBody(const QByteArray &body) {
  static const QRegularExpression version(QStringLiteral("^[0-9][0-9A-Za-z.\\-]*$"));
  // Some editors save text files with a UTF-8 byte-order mark.
  const QByteArrayView bom("\xEF\xBB\xBF");
  // The mark goes first, since trimming removes only white space and would stop at it.
  const QByteArray trimmed = (body.startsWith(bom) ? body.sliced(bom.size()) : body).trimmed();
  if (trimmed.isEmpty() || trimmed.size() > kMaxVersionLength)
    return {};
  // Latin-1 turns each byte into one character, so a byte outside ASCII can't match the pattern
  // and the text is rejected.
  const QString text = QString::fromLatin1(trimmed);
  return version.match(text).hasMatch() ? text : QString();
}

QString unreachableNotice() {
  return QStringLiteral("Our Update Server cannot be reached at the moment. Please try again later");
}

QString upToDateNotice() { return QStringLiteral("You are currently up to date"); }

QString updateQuestion(const QString &serverVersion) {
  return QStringLiteral("There is an Updated Version ") + serverVersion +
         QStringLiteral(" available. Do You Want to Download It Now ?");
}

// The path brings its own leading slash, so the base must not end in one.
QString versionTextAddress(const QString &base) { return base + QStringLiteral("/ver/tavrelviewer.txt"); }

QString installerAddress(const QString &base) { return base + QStringLiteral("/download/tavrelviewer-arm64.dmg"); }

} // namespace about
