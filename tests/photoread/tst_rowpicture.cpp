/*
 * Checks how a row's picture is sized, turned and sourced, with no window involved. scaledSize()
 * picks the size from the thumbnail and the orientation, still in the stored direction, and
 * upright() then turns the scaled image, so width and height may swap between the two. A pattern
 * with four coloured quarters shows the turn: its letters are read row by row from the top left.
 * takesFullImage() decides from the path's ending alone.
 */
#include "photoread/RowPicture.h"
#include "support/PhotoFixtures.h"

#include <QTest>

class TestRowPicture : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void workedSizes_data() {
    QTest::addColumn<QSize>("thumbnail");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("scaled");
    QTest::addColumn<QSize>("returned");
    QTest::addColumn<QString>("layout"); // of the pattern after turning
    // With orientation 1 a picture wider than tall gets width 240, any other gets height 180, and
    // the second side follows from the ratio. For 4:3 the exact height is 240 x 108 / 144 = 180,
    // but 179 is expected; for 3:2 it is exactly 160. Code using these sizes must allow for the
    // missing pixel.
    QTest::newRow("144x108 o1") << QSize(144, 108) << 1 << QSize(240, 179) << QSize(240, 179) << "RGBW";
    QTest::newRow("108x144 o1") << QSize(108, 144) << 1 << QSize(134, 180) << QSize(134, 180) << "RGBW";
    QTest::newRow("144x96 o1") << QSize(144, 96) << 1 << QSize(240, 160) << QSize(240, 160) << "RGBW";
    QTest::newRow("144x81 o1") << QSize(144, 81) << 1 << QSize(240, 134) << QSize(240, 134) << "RGBW";
    QTest::newRow("144x144 o1") << QSize(144, 144) << 1 << QSize(180, 180) << QSize(180, 180) << "RGBW";
    // Orientations other than 1 swap the box to 180 wide and 240 high. The turn then makes 134 x
    // 180 of 180 x 134, and RGBW becomes BRWG, a quarter turn clockwise.
    QTest::newRow("144x108 o6") << QSize(144, 108) << 6 << QSize(180, 134) << QSize(134, 180) << "BRWG";
    QTest::newRow("108x144 o8") << QSize(108, 144) << 8 << QSize(179, 240) << QSize(240, 179) << "GWRB";
    QTest::newRow("144x108 o3") << QSize(144, 108) << 3 << QSize(180, 134) << QSize(180, 134) << "WBGR";
    // A square takes the height branch, so it gets 240 in the tall box and 180 in the wide one.
    QTest::newRow("144x144 o6") << QSize(144, 144) << 6 << QSize(240, 240) << QSize(240, 240) << "BRWG";
    // Mirrored orientations are not undone, yet they still take the tall box.
    QTest::newRow("144x108 o2") << QSize(144, 108) << 2 << QSize(180, 134) << QSize(180, 134) << "RGBW";
  }
  void workedSizes() {
    QFETCH(QSize, thumbnail);
    QFETCH(int, orientation);
    QFETCH(QSize, scaled);
    QFETCH(QSize, returned);
    QFETCH(QString, layout);
    QCOMPARE(RowPicture::scaledSize(thumbnail, orientation), scaled);
    const QImage turned = RowPicture::upright(PhotoFixtures::pattern(scaled), orientation);
    QCOMPARE(turned.size(), returned);
    QCOMPARE(PhotoFixtures::layout(turned), layout);
  }

  void boxEdges_data() {
    QTest::addColumn<QSize>("thumbnail");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("scaled");
    QTest::newRow("unhandled 5 takes the tall box") << QSize(144, 108) << 5 << QSize(180, 134);
    QTest::newRow("out of range 0") << QSize(144, 144) << 0 << QSize(240, 240);
    QTest::newRow("tiny square") << QSize(1, 1) << 1 << QSize(180, 180);
    // One pixel more in width moves the picture to the width branch: 240 x 144 / 145 is 238.3, cut
    // to 238. The derived side is not held to the box height of 180.
    QTest::newRow("one pixel off square") << QSize(145, 144) << 1 << QSize(240, 238);
    // 240 / 1000 is cut to 0, so a valid input can still give a side of zero.
    QTest::newRow("very wide") << QSize(1000, 1) << 1 << QSize(240, 0);
    QTest::newRow("very tall") << QSize(1, 1000) << 1 << QSize(0, 180);
    QTest::newRow("16:9 tall box") << QSize(144, 81) << 6 << QSize(180, 101);
    // A zero side leaves no ratio to work with, and the answer is the invalid default size, not 0
    // x 0.
    QTest::newRow("empty") << QSize(0, 0) << 1 << QSize();
    QTest::newRow("no height") << QSize(144, 0) << 1 << QSize();
  }
  void boxEdges() {
    QFETCH(QSize, thumbnail);
    QFETCH(int, orientation);
    QFETCH(QSize, scaled);
    QCOMPARE(RowPicture::scaledSize(thumbnail, orientation), scaled);
  }

  // On real pixels: what each orientation does to a picture.
  void orientationMapping_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QSize>("size");
    const QString expected[] = {QStringLiteral("RGBW"), QStringLiteral("RGBW"), QStringLiteral("WBGR"),
                                QStringLiteral("RGBW"), QStringLiteral("RGBW"), QStringLiteral("BRWG"),
                                QStringLiteral("RGBW"), QStringLiteral("GWRB")};
    for (int o = 1; o <= 8; ++o)
      QTest::addRow("%d", o) << o << expected[o - 1] << (o == 6 || o == 8 ? QSize(48, 64) : QSize(64, 48));
    QTest::newRow("9 as stored") << 9 << QStringLiteral("RGBW") << QSize(64, 48);
  }
  void orientationMapping() {
    QFETCH(int, orientation);
    QFETCH(QString, layout);
    QFETCH(QSize, size);
    const QImage image = RowPicture::upright(PhotoFixtures::pattern(QSize(64, 48)), orientation);
    QCOMPARE(image.size(), size);
    QCOMPARE(PhotoFixtures::layout(image), layout);
  }

  void fullImageExtensions_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("full");
    QTest::newRow(".jpeg") << "/p/a.jpeg" << true;
    QTest::newRow(".Jpg") << "/p/a.Jpg" << true;
    QTest::newRow(".jpe") << "/p/a.jpe" << true;
    QTest::newRow(".JPE") << "/p/a.JPE" << true;
    QTest::newRow(".jfif") << "/p/a.jfif" << true;
    QTest::newRow(".heic") << "/p/a.heic" << true;
    QTest::newRow(".AVIF") << "/p/a.AVIF" << true;
    QTest::newRow(".png") << "/p/a.png" << false;
    QTest::newRow(".tif") << "/p/a.tif" << false;
    QTest::newRow(".tiff") << "/p/a.tiff" << false;
    QTest::newRow(".jxl") << "/p/a.jxl" << false;
    QTest::newRow(".dng") << "/p/a.dng" << false;
    QTest::newRow(".cr2") << "/p/a.cr2" << false;
    QTest::newRow(".heif is not listed") << "/p/a.heif" << false;
    // The ending must include its dot; in the next row the whole path is shorter than any listed
    // ending.
    QTest::newRow("no dot") << "/p/ajpg" << false;
    QTest::newRow("short") << "jpg" << false;
  }
  void fullImageExtensions() {
    QFETCH(QString, path);
    QFETCH(bool, full);
    QCOMPARE(RowPicture::takesFullImage(path), full);
  }
};

QTEST_GUILESS_MAIN(TestRowPicture)
#include "tst_rowpicture.moc"
