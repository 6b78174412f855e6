/*
 * Checks the functions that turn raw metadata into text and dates: signed coordinates, leading
 * numbers, cut-up date strings, long date texts and a file's creation date. Most tests are tables
 * of input and expected output, with an empty optional standing for a value the photo lacks. Dates
 * go through two steps, cutDateText() taking pieces at fixed positions and localDateTime()
 * building a local time from them or nothing. Two tests change process-wide state, the default
 * locale and the time zone, and restore it before their first check, because a failing check
 * leaves the function at once.
 */
#include "photoread/MetadataTexts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <optional>

using namespace metadatatexts;

class TestMetadataTexts : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void coordinateText_data();
  void coordinateText();
  void coordinateTextIgnoresTheLocale();
  void val_data();
  void val();
  void dateText_data();
  void dateText();
  void timeSkippedByDaylightSavingKeepsItsNumbers();
  void longTimeHasSecondsAndNoZone_data();
  void longTimeHasSecondsAndNoZone();
  void creationDateWithoutABirthTime();
  void creationDateOfAFile();
  void creationDateOfAMissingFile();
};

using OptDouble = std::optional<double>;
using OptText = std::optional<QString>;
// The tables carry these types as columns, which takes a declared metatype. The declarations stand
// at global scope and ahead of their first use.
Q_DECLARE_METATYPE(OptDouble)
Q_DECLARE_METATYPE(OptText)

void TestMetadataTexts::coordinateText_data() {
  QTest::addColumn<OptDouble>("magnitude");
  QTest::addColumn<OptText>("reference");
  QTest::addColumn<QChar>("negative");
  QTest::addColumn<QString>("expected");
  const QChar S = QLatin1Char('S'), W = QLatin1Char('W');
  // Wraps a reference that is present, even if blank; a default OptText() in the rows means the
  // photo has none.
  const auto ref = [](const char *r) { return OptText(QString::fromUtf8(r)); };
  QTest::newRow("south") << OptDouble(33.5) << ref("S") << S << QStringLiteral("-33.5");
  QTest::newRow("north") << OptDouble(33.5) << ref("N") << S << QStringLiteral("33.5");
  // The reference is trimmed and compared without regard to case before it decides the sign.
  QTest::newRow("south lower case with blanks") << OptDouble(33.5) << ref(" s ") << S << QStringLiteral("-33.5");
  QTest::newRow("west lower case") << OptDouble(151.25) << ref("w") << W << QStringLiteral("-151.25");
  QTest::newRow("east") << OptDouble(151.25) << ref("E") << W << QStringLiteral("151.25");
  // The minus sign depends on the letter passed as negative, so S counts for a latitude and means
  // nothing for a longitude.
  QTest::newRow("S is no longitude sign") << OptDouble(151.25) << ref("S") << W << QStringLiteral("151.25");
  // An empty reference still yields the number, unsigned. A missing one, in the next row, yields
  // no text at all, so the two cases must stay distinct.
  QTest::newRow("empty reference is no sign") << OptDouble(1.5) << ref("") << S << QStringLiteral("1.5");
  QTest::newRow("no reference") << OptDouble(33.5) << OptText() << S << QString();
  QTest::newRow("no value") << OptDouble() << ref("S") << S << QString();
  // Six decimals give 48.858370, and the trailing zero is then dropped.
  QTest::newRow("six decimals rounded") << OptDouble(48.8583701234) << ref("N") << S << QStringLiteral("48.85837");
  QTest::newRow("rounded up") << OptDouble(2.1234567) << ref("N") << S << QStringLiteral("2.123457");
  QTest::newRow("all six kept") << OptDouble(12.345678) << ref("N") << S << QStringLiteral("12.345678");
  QTest::newRow("below one") << OptDouble(0.25) << ref("S") << S << QStringLiteral("-0.25");
  QTest::newRow("whole number") << OptDouble(12.0) << ref("N") << S << QStringLiteral("12");
  // The sign follows the reference rather than the number, so zero degrees south keeps its minus.
  QTest::newRow("zero") << OptDouble(0.0) << ref("S") << S << QStringLiteral("-0");
  // Rounds to 0.000000, from which the zeros and the point are removed, leaving a single 0.
  QTest::newRow("below the sixth place") << OptDouble(0.0000004) << ref("N") << S << QStringLiteral("0");
  QTest::newRow("no grouping") << OptDouble(1234.5) << ref("E") << W << QStringLiteral("1234.5");
  QTest::newRow("not a number") << OptDouble(std::nan("")) << ref("N") << S << QString();
}

void TestMetadataTexts::coordinateText() {
  QFETCH(OptDouble, magnitude);
  QFETCH(OptText, reference);
  QFETCH(QChar, negative);
  QFETCH(QString, expected);
  QCOMPARE(metadatatexts::coordinateText(magnitude, reference, negative), expected);
}

void TestMetadataTexts::coordinateTextIgnoresTheLocale() {
  const QLocale saved;
  // German writes a comma for the decimals and points between thousands, so a locale-aware
  // conversion would give -1.234,567891.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QString text = metadatatexts::coordinateText(1234.567891, QStringLiteral("W"), QLatin1Char('W'));
  // Restored before the comparison, so a failure does not leave later tests with the German
  // default.
  QLocale::setDefault(saved);
  QCOMPARE(text, QStringLiteral("-1234.567891"));
}

void TestMetadataTexts::val_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("expected");
  QTest::newRow("digits") << QStringLiteral("2019") << 2019.0;
  QTest::newRow("leading zero") << QStringLiteral("05") << 5.0;
  QTest::newRow("leading blank") << QStringLiteral(" 5") << 5.0;
  // Reading stops at the first character that cannot continue the number; what came before it
  // counts, and if nothing did the result is 0 instead of an error.
  QTest::newRow("stops at a letter") << QStringLiteral("1a") << 1.0;
  QTest::newRow("no digits") << QStringLiteral("ab") << 0.0;
  QTest::newRow("empty") << QString() << 0.0;
  QTest::newRow("blanks") << QStringLiteral("  ") << 0.0;
  QTest::newRow("separator first") << QStringLiteral(":3") << 0.0;
  QTest::newRow("sign") << QStringLiteral("-12") << -12.0;
  QTest::newRow("fraction") << QStringLiteral("1.5") << 1.5;
  QTest::newRow("point at the end") << QStringLiteral("5.") << 5.0;
  QTest::newRow("point first") << QStringLiteral(".5") << 0.5;
  QTest::newRow("exponent") << QStringLiteral("1e2") << 100.0;
  // An exponent mark without digits is ignored and the 3 before it is kept.
  QTest::newRow("bare e") << QStringLiteral("3e") << 3.0;
  // 1F is 1 x 16 + 15 = 31; in the binary row below, 101 is 4 + 1 = 5.
  QTest::newRow("hex") << QStringLiteral("&h1F") << 31.0;
  QTest::newRow("binary") << QStringLiteral("&b101") << 5.0;
}

void TestMetadataTexts::val() {
  QFETCH(QString, text);
  QFETCH(double, expected);
  QCOMPARE(metadatatexts::val(text), expected);
}

void TestMetadataTexts::dateText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QDateTime>("expected"); // invalid: no date
  const QDateTime march5(QDate(2019, 3, 5), QTime(15, 4, 5), Qt::LocalTime);
  QTest::newRow("EXIF form") << QStringLiteral("2019:03:05 15:04:05") << march5;
  QTest::newRow("dashes") << QStringLiteral("2019-03-05 15:04:05") << march5;
  // Pieces are taken by position: year at 0 to 3, month at 5 and 6, day at 8 and 9, then hours,
  // minutes and seconds at 11, 14 and 17. The characters between them may be anything.
  QTest::newRow("separators not looked at") << QStringLiteral("2019x03x05x15x04x05") << march5;
  QTest::newRow("text after the seconds") << QStringLiteral("2019:03:05 15:04:05.123+02:00") << march5;
  // Cut untrimmed, every piece is shifted by one: the month becomes ":0".
  QTest::newRow("leading blank") << QStringLiteral(" 2019:03:05 15:04:05") << QDateTime();
  // The blank takes up position 0, so the year piece is " 201" and reads as 201. The remaining
  // pieces happen to line up, 01, 03, 04, 05 and 06, and give a valid date in the year 201.
  QTest::newRow("leading blank, shifted pieces")
      << QStringLiteral(" 201x01x03x04x05x06") << QDateTime(QDate(201, 1, 3), QTime(4, 5, 6), Qt::LocalTime);
  // The text ends before the time pieces, and these count as 0, which makes midnight.
  QTest::newRow("date only") << QStringLiteral("2019:03:05")
                             << QDateTime(QDate(2019, 3, 5), QTime(0, 0), Qt::LocalTime);
  QTest::newRow("blanks only") << QStringLiteral("                   ") << QDateTime();
  QTest::newRow("all zero") << QStringLiteral("0000:00:00 00:00:00") << QDateTime();
  QTest::newRow("month 0") << QStringLiteral("2019:00:05 15:04:05") << QDateTime();
  // Values out of range give no date; they are not carried over into the next year, month or day,
  // as the rows below show for day 32 and hour 24.
  QTest::newRow("month 13") << QStringLiteral("2019:13:05 15:04:05") << QDateTime();
  QTest::newRow("day 32") << QStringLiteral("2019:01:32 15:04:05") << QDateTime();
  QTest::newRow("hour 24") << QStringLiteral("2019:01:05 24:00:00") << QDateTime();
  QTest::newRow("empty") << QString() << QDateTime();
}

void TestMetadataTexts::dateText() {
  QFETCH(QString, text);
  QFETCH(QDateTime, expected);
  const std::optional<QDateTime> made = localDateTime(cutDateText(text));
  // An invalid expected date stands for no result at all, so the optional itself has to be empty.
  if (!expected.isValid()) {
    QVERIFY2(!made, qPrintable(made ? made->toString(Qt::ISODate) : QString()));
    return;
  }
  QVERIFY(made);
  QCOMPARE(made->date(), expected.date());
  QCOMPARE(made->time(), expected.time());
  QCOMPARE(made->timeSpec(), Qt::LocalTime);
}

void TestMetadataTexts::timeSkippedByDaylightSavingKeepsItsNumbers() {
  // A null value means the variable was not set, which differs from set but empty, so the two are
  // restored in different ways.
  const QByteArray savedTz = qgetenv("TZ");
  qputenv("TZ", "Europe/Berlin");
  // Makes the C library read the changed variable; the same is needed after it is put back.
  tzset();
  // In Berlin the clocks went from 02:00 straight to 03:00 that night, so 02:30 never occurred.
  // The written numbers must come back as they are, not moved to 01:30 or 03:30.
  const std::optional<QDateTime> made = localDateTime(cutDateText(QStringLiteral("2019:03:31 02:30:00")));
  if (savedTz.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", savedTz);
  tzset();
  QVERIFY(made);
  QCOMPARE(made->date(), QDate(2019, 3, 31));
  QCOMPARE(made->time(), QTime(2, 30));
}

void TestMetadataTexts::longTimeHasSecondsAndNoZone_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QString>("expected");
  const QDate date(2019, 3, 5);
  const QLocale us(QLocale::English, QLocale::UnitedStates);
  const QLocale de(QLocale::German, QLocale::Germany);
  const QLocale fr(QLocale::French, QLocale::France);
  // The date part is taken from the locale itself, so this row pins down the time alone: 15:04:05
  // becomes 3:04:05 with PM. The other two rows spell out the whole text.
  QTest::newRow("en_US") << us << us.toString(date, QLocale::LongFormat) + QStringLiteral(" 3:04:05\u202FPM");
  QTest::newRow("de_DE") << de << QStringLiteral("Dienstag, 5. März 2019 15:04:05");
  QTest::newRow("fr_FR") << fr << QStringLiteral("mardi 5 mars 2019 15:04:05");
}

void TestMetadataTexts::longTimeHasSecondsAndNoZone() {
  QFETCH(QLocale, locale);
  QFETCH(QString, expected);
  QString text = longDateTimeText(QDate(2019, 3, 5), QTime(15, 4, 5), locale);
  // Locale data differ in the blank before AM/PM.
  text.replace(QChar(0x20), QChar(0x202F), Qt::CaseSensitive);
  // The expected text gets the same replacement, so ordinary and narrow blanks compare as equal
  // throughout.
  expected.replace(QChar(0x20), QChar(0x202F), Qt::CaseSensitive);
  QCOMPARE(text, expected);
}

void TestMetadataTexts::creationDateWithoutABirthTime() {
  const QDateTime birth(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
  const QDateTime modified(QDate(2021, 6, 7), QTime(8, 9, 10), Qt::UTC);
  // A valid birth time wins, then the modification time; with neither there is no date. Both
  // inputs are in UTC and the result is in local time.
  QCOMPARE(creationDate(birth, modified), std::optional<QDateTime>(birth.toLocalTime()));
  QCOMPARE(creationDate(QDateTime(), modified), std::optional<QDateTime>(modified.toLocalTime()));
  QCOMPARE(creationDate(QDateTime(), QDateTime()), std::optional<QDateTime>());
}

void TestMetadataTexts::creationDateOfAFile() {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("a.jpg")));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::LocalTime);
  QVERIFY(file.open(QIODevice::ReadWrite));
  // Setting a file time takes an open file. The date in 2001 lies far from the moment of creation,
  // so the result shows which of the two times was used.
  QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
  file.close();
  const std::optional<QDateTime> created = fileCreationDate(file.fileName());
  QVERIFY(created);
  const QDateTime birth = QFileInfo(file.fileName()).birthTime();
  // Without a birth time the file's last modification stands in.
  QCOMPARE(*created, birth.isValid() ? birth.toLocalTime() : old);
}

void TestMetadataTexts::creationDateOfAMissingFile() {
  QTemporaryDir dir;
  QVERIFY(!fileCreationDate(dir.filePath(QStringLiteral("gone.jpg"))));
}

QTEST_GUILESS_MAIN(TestMetadataTexts)
#include "tst_metadatatexts.moc"
