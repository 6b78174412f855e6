/*
 * Compares the text that places::shareText() composes from a place's details, and the links built
 * from the same details, with literal expected strings. Each test is a pair: the _data function
 * fills a table, and the test function runs once per row. Both hosts are passed in as arguments,
 * so the results depend on the row alone. The rows concentrate on blank values, line breaks and
 * characters that need escaping, since the link forms treat these differently.
 */
#include "places/ShareText.h"

#include <QTest>
#include <QUrl>
#include <QUrlQuery>

using places::DetailTexts;
// Lets a whole DetailTexts be a column of the test table.
Q_DECLARE_METATYPE(places::DetailTexts)

namespace {
// Made-up hosts; seeing them in the results proves that the addresses use the arguments passed in.
const QString kHost = QStringLiteral("maps.test");
const QString kSecond = QStringLiteral("second.test");

// Reads the literal as UTF-8, which the rows with characters such as é and ü need.
QString s(const char *text) { return QString::fromUtf8(text); }

// 1,200 characters, and the 1,000 of them that a link carries.
const QString kLongPlace = QString(600, QChar(0x65E5)) + QString(600, QLatin1Char('x'));
// 600 + 399 characters and one ellipsis make 1,000, so the ellipsis counts towards the limit.
const QString kCutPlace = QString(600, QChar(0x65E5)) + QString(399, QLatin1Char('x')) + QChar(0x2026);
} // namespace

class ShareTextTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void shareText_data();
  void shareText();
  void links_data();
  void links();
};

// The braces list notes, date, latitude, longitude, place, address and country in that order; the
// row with every field filled shows each in its line of the text.
void ShareTextTest::shareText_data() {
  QTest::addColumn<DetailTexts>("fields");
  QTest::addColumn<QString>("expected");

  const QString rome = s("Taken On : 12 May 2024 at 10:00:00\n"
                         "Place : Rome\nAddress : Via Roma 1\nCountry : Italy\n");
  QTest::newRow("no position")
      << DetailTexts{{}, s("12 May 2024 at 10:00:00"), {}, {}, s("Rome"), s("Via Roma 1"), s("Italy")} << rome;
  // A latitude with a blank longitude gives the same text as no position at all: the coordinates
  // and links need both.
  QTest::newRow("one coordinate, the other blank")
      << DetailTexts{{}, s("12 May 2024 at 10:00:00"), s("41.9"), s("  "), s("Rome"), s("Via Roma 1"), s("Italy")}
      << rome;
  // With no place, q falls back to the coordinates. The position block ends in an empty line even
  // when nothing follows it.
  QTest::newRow("empty place") << DetailTexts{{}, {}, s("41.902783"), s("12.496366"), {}, {}, {}}
                               << s("GPS Coordinates : 41.902783 12.496366\n"
                                    "maps://?ll=41.902783,12.496366&q=41.902783,12.496366\n"
                                    "https://maps.test/place?coordinate=41.902783,12.496366\n"
                                    "https://second.test/maps/place/41.902783,12.496366/@41.902783,12.496366,17z\n"
                                    "\n");
  QTest::newRow("two-word place") << DetailTexts{{}, {}, s("40.7128"), s("-74.006"), s("New York"), {}, {}}
                                  << s("GPS Coordinates : 40.7128 -74.006\n"
                                       "maps://?ll=40.7128,-74.006&q=New%20York\n"
                                       "https://maps.test/place?coordinate=40.7128,-74.006\n"
                                       "https://second.test/maps/place/40.7128,-74.006/@40.7128,-74.006,17z\n"
                                       "\n"
                                       "Place : New York\n");
  // Blanks count as a place in the link, where q becomes %20%20%20, but as no place in the text,
  // which has no Place line.
  QTest::newRow("place of blanks") << DetailTexts{{}, {}, s("1.5"), s("2.5"), s("   "), {}, {}}
                                   << s("GPS Coordinates : 1.5 2.5\n"
                                        "maps://?ll=1.5,2.5&q=%20%20%20\n"
                                        "https://maps.test/place?coordinate=1.5,2.5\n"
                                        "https://second.test/maps/place/1.5,2.5/@1.5,2.5,17z\n"
                                        "\n");
  // The link drops the line break from q, while the text keeps it and adds its own, which leaves
  // an empty line after each value.
  QTest::newRow("place ending in a line break")
      << DetailTexts{{}, {}, s("48.8566"), s("2.3522"), s("Paris\n"), s("Rue de Rivoli\n"), s("France\n")}
      << s("GPS Coordinates : 48.8566 2.3522\n"
           "maps://?ll=48.8566,2.3522&q=Paris\n"
           "https://maps.test/place?coordinate=48.8566,2.3522\n"
           "https://second.test/maps/place/48.8566,2.3522/@48.8566,2.3522,17z\n"
           "\n"
           "Place : Paris\n\n"
           "Address : Rue de Rivoli\n\n"
           "Country : France\n\n");
  // The digits have to pass through as text; parsing and printing them again could shorten them.
  QTest::newRow("form B coordinates")
      << DetailTexts{{}, {}, s("-33.85678999999999"), s("151.21500000000003"), {}, {}, {}}
      << s("GPS Coordinates : -33.85678999999999 151.21500000000003\n"
           "maps://?ll=-33.85678999999999,151.21500000000003&q=-33.85678999999999,151.21500000000003\n"
           "https://maps.test/place?coordinate=-33.85678999999999,151.21500000000003\n"
           "https://second.test/maps/place/-33.85678999999999,151.21500000000003/"
           "@-33.85678999999999,151.21500000000003,17z\n"
           "\n");
  QTest::newRow("notes only") << DetailTexts{s("Holiday"), {}, {}, {}, {}, {}, {}} << s("Holiday\n\n");
  // Blanks decide whether a value is shown but are not cut from it, hence two blanks after each
  // colon.
  QTest::newRow("untrimmed values are appended") << DetailTexts{s(" note "), s(" 2024 "), {}, {}, s(" Rome "), {}, {}}
                                                 << s(" note \n\nTaken On :  2024 \nPlace :  Rome \n");
  // Nothing is left over, not even the empty line that follows notes or a position.
  QTest::newRow("every field blank") << DetailTexts{s("  "), s(" "), s(" "), s(" "), s(""), s(" "), s(" ")}
                                     << QString();
  QTest::newRow("every field filled")
      << DetailTexts{s("First line\nSecond line"), s("3 March 2024 at 09:15:00"), s("-33.856784"), s("151.215297"),
                     s("Sydney Opera House"),      s("Bennelong Point"),          s("Australia")}
      << s("First line\nSecond line\n"
           "\n"
           "Taken On : 3 March 2024 at 09:15:00\n"
           "GPS Coordinates : -33.856784 151.215297\n"
           "maps://?ll=-33.856784,151.215297&q=Sydney%20Opera%20House\n"
           "https://maps.test/place?coordinate=-33.856784,151.215297\n"
           "https://second.test/maps/place/-33.856784,151.215297/@-33.856784,151.215297,17z\n"
           "\n"
           "Place : Sydney Opera House\n"
           "Address : Bennelong Point\n"
           "Country : Australia\n");
}

void ShareTextTest::shareText() {
  QFETCH(DetailTexts, fields);
  QFETCH(QString, expected);
  QCOMPARE(places::shareText(fields, kHost, kSecond), expected);
}

// The three columns are the same place in three forms, which differ in what they escape and in
// what they do with an empty place.
void ShareTextTest::links_data() {
  QTest::addColumn<QString>("place");
  QTest::addColumn<QString>("appLink");
  QTest::addColumn<QString>("openInMaps");
  QTest::addColumn<QString>("webAddress");

  QTest::newRow("two words") << s("New York") << s("maps://?ll=40.7,-74.0&q=New%20York")
                             << s("http://maps.test/?ll=40.7,-74.0&q=New%20York")
                             << s("https://maps.test/?ll=40.7,-74.0&q=New%20York");
  // The application link and the shared address fall back to the coordinates, the latter with its
  // comma as %2C; Open in Maps leaves q empty.
  QTest::newRow("empty place: no fallback in Open in Maps")
      << QString() << s("maps://?ll=40.7,-74.0&q=40.7,-74.0") << s("http://maps.test/?ll=40.7,-74.0&q=")
      << s("https://maps.test/?ll=40.7,-74.0&q=40.7%2C-74.0");
  QTest::newRow("blanks") << s("  ") << s("maps://?ll=40.7,-74.0&q=%20%20")
                          << s("http://maps.test/?ll=40.7,-74.0&q=%20%20")
                          << s("https://maps.test/?ll=40.7,-74.0&q=%20%20");
  // The application link removes line feeds, while the web forms keep them as %0A.
  QTest::newRow("line breaks") << s("Park\nGate\n") << s("maps://?ll=40.7,-74.0&q=ParkGate")
                               << s("http://maps.test/?ll=40.7,-74.0&q=Park%0AGate%0A")
                               << s("https://maps.test/?ll=40.7,-74.0&q=Park%0AGate%0A");
  // Left unescaped, & would end the q value and # would begin the fragment, so either would cut
  // the place short.
  QTest::newRow("ampersand and hash") << s("Barnes & Noble #5")
                                      << s("maps://?ll=40.7,-74.0&q=Barnes%20%26%20Noble%20%235")
                                      << s("http://maps.test/?ll=40.7,-74.0&q=Barnes%20%26%20Noble%20%235")
                                      << s("https://maps.test/?ll=40.7,-74.0&q=Barnes%20%26%20Noble%20%235");
  // The place itself contains the characters %20. Its percent sign becomes %25, giving %2520, so
  // decoding returns %20 and not a blank. é stays as it is in the application link and becomes
  // %C3%A9 in the web forms.
  QTest::newRow("percent signs") << s("100% Café %20") << s("maps://?ll=40.7,-74.0&q=100%25%20Café%20%2520")
                                 << s("http://maps.test/?ll=40.7,-74.0&q=100%25%20Caf%C3%A9%20%2520")
                                 << s("https://maps.test/?ll=40.7,-74.0&q=100%25%20Caf%C3%A9%20%2520");
  // The limit of 1,000 applies before encoding: each of the 600 CJK characters takes three UTF-8
  // bytes and so nine characters here.
  const QString encodedCut = QString::fromLatin1(QUrl::toPercentEncoding(kCutPlace));
  QTest::newRow("longer than its label shows")
      << kLongPlace << s("maps://?ll=40.7,-74.0&q=") + kCutPlace << s("http://maps.test/?ll=40.7,-74.0&q=") + encodedCut
      << s("https://maps.test/?ll=40.7,-74.0&q=") + encodedCut;
  // A bare + is read as a blank by many query decoders, so all three forms write %2B.
  QTest::newRow("non-ASCII and plus") << s("Zürich+Bern") << s("maps://?ll=40.7,-74.0&q=Zürich%2BBern")
                                      << s("http://maps.test/?ll=40.7,-74.0&q=Z%C3%BCrich%2BBern")
                                      << s("https://maps.test/?ll=40.7,-74.0&q=Z%C3%BCrich%2BBern");
}

void ShareTextTest::links() {
  QFETCH(QString, place);
  QFETCH(QString, appLink);
  QFETCH(QString, openInMaps);
  QFETCH(QString, webAddress);
  // The coordinates are the same in each row, and the zero of -74.0 has to be kept in the links.
  const DetailTexts d{{}, {}, s("40.7"), s("-74.0"), place, {}, {}};
  QCOMPARE(places::mapsApplicationLink(d), appLink);
  QCOMPARE(places::openInMapsAddress(kHost, d), openInMaps);
  QCOMPARE(places::sharedWebAddress(kHost, d), webAddress);
  // The maps application reads back the place choice the link was made of,
  // line ends aside.
  const QString choice = place.isEmpty() ? s("40.7,-74.0") : place.size() > 1000 ? kCutPlace : place;
  // Repeats the choice the link has to make: coordinates for an empty place, the cut text above
  // 1,000 characters, otherwise the place itself. Decoding q has to return it, which would fail if
  // a character were escaped twice or not at all.
  QCOMPARE(QUrlQuery(QUrl(appLink)).queryItemValue(s("q"), QUrl::FullyDecoded),
           QString(choice).remove(QLatin1Char('\n')));
  // The place never reaches the two place pages.
  QCOMPARE(places::mapsWebPlaceLink(kHost, d), s("https://maps.test/place?coordinate=40.7,-74.0"));
  QCOMPARE(places::secondServicePlaceLink(kSecond, d), s("https://second.test/maps/place/40.7,-74.0/@40.7,-74.0,17z"));
}

// Runs on a QCoreApplication, so this test needs no display.
QTEST_GUILESS_MAIN(ShareTextTest)
#include "tst_sharetext.moc"
