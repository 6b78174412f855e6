/*
 * Checks two text builders: composeAddress, which joins the parts of a placemark into one line,
 * and coordinateTextB, which writes a coordinate as a plain decimal number. Qt Test calls the slot
 * ending in _data first to fill a table, then runs the slot of the same name once per row, where
 * QFETCH reads the columns back by name. Results are compared exactly, so a blank or comma left at
 * the end counts.
 */
#include "places/PlaceTexts.h"

#include <QTest>

using platform::Placemark;

// The table keeps its cells by meta type, so a column of placemarks needs the type made known to
// Qt.
Q_DECLARE_METATYPE(platform::Placemark)

class TestPlaceTexts : public QObject {
  Q_OBJECT

  static Placemark harbour() {
    // Each call builds a new placemark, so a row can change one field without affecting other
    // rows. The city has no field of its own here: it sits in the address dictionary under "City".
    Placemark pm;
    pm.subThoroughfare = QStringLiteral("12");
    pm.thoroughfare = QStringLiteral("Harbour Street");
    pm.addressDictionary.insert(QStringLiteral("City"), QStringLiteral("Springfield"));
    pm.administrativeArea = QStringLiteral("XY");
    pm.postalCode = QStringLiteral("12345");
    return pm;
  }

private Q_SLOTS:
  void composeAddress_data() {
    QTest::addColumn<Placemark>("placemark");
    QTest::addColumn<QString>("address");

    QTest::newRow("full") << harbour() << QStringLiteral("12 Harbour Street, Springfield, XY 12345");
    Placemark pm = harbour();
    pm.subLocality = QStringLiteral("Old Town");
    QTest::newRow("with sub-locality") << pm << QStringLiteral("Old Town, 12 Harbour Street, Springfield, XY 12345");
    pm = harbour();
    pm.postalCode = QStringLiteral("123");
    QTest::newRow("3-character postal code: dropped, trailing blank")
        << pm << QStringLiteral("12 Harbour Street, Springfield, XY ");
    // Only the code changes from the row before, which pins the limit: "123" is dropped, "1234" is
    // kept.
    pm.postalCode = QStringLiteral("1234");
    QTest::newRow("4-character postal code kept") << pm << QStringLiteral("12 Harbour Street, Springfield, XY 1234");
    pm = Placemark();
    pm.addressDictionary.insert(QStringLiteral("City"), QStringLiteral("Springfield"));
    QTest::newRow("only the city: trailing comma and blank removed") << pm << QStringLiteral("Springfield");
    pm = Placemark();
    pm.administrativeArea = QStringLiteral("XY");
    QTest::newRow("only the area: one trailing blank") << pm << QStringLiteral("XY ");
    pm = harbour();
    pm.thoroughfare.clear();
    // The comma belongs to the street, not to the number: without a street, "12" is followed by
    // just a blank.
    QTest::newRow("house number runs into the city") << pm << QStringLiteral("12 Springfield, XY 12345");
    QTest::newRow("nothing") << Placemark() << QString();
    pm = Placemark();
    pm.thoroughfare = QStringLiteral("Harbour Street");
    QTest::newRow("only the street") << pm << QStringLiteral("Harbour Street");
    pm = harbour();
    pm.subLocality = QStringLiteral("  ");
    QTest::newRow("blanks count as present") << pm << QStringLiteral("  , 12 Harbour Street, Springfield, XY 12345");
    pm = harbour();
    pm.addressDictionary.clear();
    pm.addressDictionary.insert(QStringLiteral("Street"), QStringLiteral("Harbour Street"));
    QTest::newRow("dictionary without City") << pm << QStringLiteral("12 Harbour Street, XY 12345");
    pm = Placemark();
    // The city brings its own separator. With one more added behind it, cutting a single one gives
    // back the value as it was.
    pm.addressDictionary.insert(QStringLiteral("City"), QStringLiteral("Springfield, "));
    QTest::newRow("only one trailing separator is cut") << pm << QStringLiteral("Springfield, ");
  }

  void composeAddress() {
    QFETCH(Placemark, placemark);
    QFETCH(QString, address);
    QCOMPARE(places::composeAddress(placemark), address);
  }

  void coordinateTextB_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("seven decimals") << 48.8583701 << QStringLiteral("48.8583701");
    // The eighth decimal is 8, so the seventh goes up from 7 to 8.
    QTest::newRow("rounded to seven") << 12.123456789 << QStringLiteral("12.1234568");
    QTest::newRow("trailing zeros dropped") << 2.5 << QStringLiteral("2.5");
    QTest::newRow("negative") << -122.4194 << QStringLiteral("-122.4194");
    QTest::newRow("whole") << 180.0 << QStringLiteral("180");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    QTest::newRow("negative zero") << -0.0 << QStringLiteral("0");
    // Rounding -0.00000001 to seven decimals leaves a negative zero, whose sign has to go as well.
    QTest::newRow("tiny negative rounds to zero") << -0.00000001 << QStringLiteral("0");
    // The general number format would give 1.23e-05 here.
    QTest::newRow("small, never an exponent") << 0.0000123 << QStringLiteral("0.0000123");
  }

  void coordinateTextB() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(places::coordinateTextB(value), text);
  }
};

QTEST_GUILESS_MAIN(TestPlaceTexts)
#include "tst_placetexts.moc"
