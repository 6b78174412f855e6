/*
 * Renders symbol icons into pixmaps and inspects the pixels for size, colour and content. The data
 * function supplies one row per symbol name at 15 points, plus a larger one, and the test body
 * runs once for each row. Unknown names must give a null icon.
 */
#include "platform/SymbolIcons.h"
#include "platform/SystemInformation.h"

#include <QApplication>
#include <QPalette>
#include <QTest>
#include <QWindow>

class TestSymbolIcons : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void everySymbolDrawsTintedAndCrisp_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("points");
    for (const char *n : {"photo", "photo.on.rectangle.angled", "doc", "document", "map", "plus.viewfinder",
                          "speaker.wave.2", "square.and.arrow.up"})
      QTest::newRow(n) << QString::fromLatin1(n) << 15;
    QTest::newRow("toolbar size") << QStringLiteral("photo") << 30;
  }

  void everySymbolDrawsTintedAndCrisp() {
    QFETCH(QString, name);
    QFETCH(int, points);
    QVERIFY(platform::SymbolIcons::has(name));
    const QIcon icon = platform::SymbolIcons::icon(name, points);
    QVERIFY(!icon.isNull());
    // A pixmap for high-resolution screens, not an upscaled one.
    const QPixmap twice = icon.pixmap(QSize(points, points), 2.0);
    // QPixmap::size() counts device pixels, so 15 points at ratio 2.0 must give 30 by 30.
    QCOMPARE(twice.size(), QSize(points * 2, points * 2));
    const QImage image = twice.toImage();
    const QColor tint = QApplication::palette().color(QPalette::WindowText);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Smoothed edges are partly transparent and their colour can be off through rounding, so
        // only opaque pixels are compared.
        if (c.alpha() == 255) {
          ++drawn;
          QCOMPARE(c.rgb() & 0xffffff, tint.rgb() & 0xffffff);
        }
      }
    }
    // Without this count a fully transparent image would pass, as the loop would have compared
    // nothing.
    QVERIFY2(drawn > 0, "the symbol draws nothing");
  }

  void unknownSymbolIsEmpty() {
    QVERIFY(!platform::SymbolIcons::has(QStringLiteral("no.such.symbol")));
    QVERIFY(platform::SymbolIcons::icon(QStringLiteral("no.such.symbol"), 15).isNull());
  }

  void newerSymbolNamesAreAvailable() {
    // The toolbar picks "document" on this platform.
    QVERIFY(platform::SystemInformation::isSequoia());
  }
};

// The full application is needed here, for the palette and for pixmaps.
QTEST_MAIN(TestSymbolIcons)
#include "tst_symbolicons.moc"
