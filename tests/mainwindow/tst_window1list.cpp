/*
 * Checks the photo list mainly by what it paints: showRows fills the list, paintRow grabs one
 * row's pixels from the viewport, and PaintedRow answers where something other than the background
 * was drawn. PhotoFixtures makes the photos in a temporary folder that lives as long as the test
 * object. One window, created under a light palette, serves the tests in the order they are
 * declared, and showRows replaces the rows of the test before. Further tests cover key steps,
 * focus and the change between light and dark.
 */
#include "mainwindow/FileTypes1.h"
#include "mainwindow/RowRules.h"
#include "mainwindow/Window1.h"
#include "platform/Appearance.h"
#include "platform/widgets/ListBox.h"
#include "support/PhotoFixtures.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPalette>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {
QStringList gps() {
  return {QStringLiteral("-GPSLatitude=33.5"), QStringLiteral("-GPSLatitudeRef=S"),
          QStringLiteral("-GPSLongitude=151.25"), QStringLiteral("-GPSLongitudeRef=E")};
}

QPalette lightPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(236, 236, 236));
  p.setColor(QPalette::Base, QColor(255, 255, 255));
  p.setColor(QPalette::AlternateBase, QColor(255, 255, 255));
  p.setColor(QPalette::Text, QColor(0, 0, 0));
  return p;
}

QPalette darkPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(40, 40, 40));
  p.setColor(QPalette::Base, QColor(24, 24, 24));
  p.setColor(QPalette::AlternateBase, QColor(24, 24, 24));
  p.setColor(QPalette::Text, QColor(230, 230, 230));
  return p;
}

// The largest difference in a single channel: 24, 24, 24 against 230, 230, 230 gives 206. A
// PaintedRow pixel counts as ink above 24, so faint smoothing is ignored.
int distance(QColor a, QColor b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// One painted row, cut out of the list's viewport, in cell coordinates.
struct PaintedRow {
  QImage image;
  QColor background;

  bool ink(int x, int y) const { return distance(image.pixelColor(x, y), background) > 24; }
  // The box of everything drawn within the given band of lines.
  QRect inkBox(int fromY, int toY) const {
    // Starts as a null rectangle and grows by one pixel square at a time, so a band without ink
    // yields null, which callers test with isNull. The band excludes toY and is cut to the image.
    QRect box;
    for (int y = std::max(0, fromY); y < std::min(image.height(), toY); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (ink(x, y))
          box |= QRect(x, y, 1, 1);
    return box;
  }
  bool anyInk() const { return !inkBox(0, image.height()).isNull(); }
  // The darkest and the brightest lightness drawn within a band.
  std::pair<int, int> lightnessRange(int fromY, int toY) const {
    // A band without ink gives 255 and 0, which fails both the > 220 and the < 40 check of the
    // colour test.
    int low = 255, high = 0;
    for (int y = fromY; y < toY; ++y)
      for (int x = 0; x < image.width(); ++x)
        if (ink(x, y)) {
          low = std::min(low, image.pixelColor(x, y).lightness());
          high = std::max(high, image.pixelColor(x, y).lightness());
        }
    return {low, high};
  }
};
} // namespace

class TestWindow1List : public QObject {
  Q_OBJECT

  Window1 *window = nullptr;
  QTemporaryDir dir;

  QString make(PhotoFixtures::Type type, const QString &name, const PhotoFixtures::Options &options) {
    PhotoFixtures fixtures(dir.path());
    const QString path = fixtures.make(type, name, options);
    if (path.isEmpty())
      qWarning("%s", qPrintable(fixtures.lastError()));
    return path;
  }

  PaintedRow paintRow(int row) {
    window->PhotoList->viewport()->update();
    const QImage shot = window->PhotoList->viewport()->grab().toImage();
    // Cuts the cell of column 0 out of the shot. A row scrolled out of the viewport would give an
    // empty image, so only rows in view can be examined.
    const QRect cell =
        window->PhotoList->visualRect(window->PhotoList->model()->index(row, 0)).intersected(shot.rect());
    PaintedRow out{shot.copy(cell).convertToFormat(QImage::Format_RGB32), {}};
    // Left of the picture and the text nothing is drawn.
    out.background = out.image.pixelColor(2, 60);
    return out;
  }

  void showRows(const QList<QPair<QString, QString>> &rows) {
    window->PhotoList->RemoveAllRows();
    for (const auto &r : rows)
      window->addPhotoRow(r.first, r.second);
    // A highlight or focus mark would change the background or count as ink, so neither a selected
    // nor a current row is left.
    window->PhotoList->clearSelection();
    window->PhotoList->setCurrentIndex(QModelIndex());
  }

private Q_SLOTS:
  void initTestCase() {
    QApplication::setPalette(lightPalette());
    QCoreApplication::processEvents();
    window = Window1::instance();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
  }

  void opening() {
    QCOMPARE(window->PhotoList->horizontalHeaderItem(0)->text(), QStringLiteral("Preview"));
    QCOMPARE(window->PhotoList->horizontalHeaderItem(1)->text(), QStringLiteral("File Name"));
    QCOMPARE(window->PhotoList->acceptedFileTypes(), FileTypes1::All());
  }

  void workedRows_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("withGps");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRectF>("drawn");
    // The picture is drawn at half its pixel size: 240 x 179 becomes 120 x 89.5, and 180 x 134
    // becomes 90 x 67, placed lower at y 12. Orientation 6 is a quarter turn, so the 640 x 480
    // photo becomes a portrait; 3 is a half turn and stays landscape. The last row repeats
    // orientation 3 with GPS to show that coordinates do not change the size there.
    QTest::newRow("landscape, orientation 1, GPS") << 1 << true << QSize(240, 179) << QRectF(6, 1, 120, 89.5);
    QTest::newRow("portrait turned, orientation 6") << 6 << false << QSize(134, 180) << QRectF(6, 1, 67, 90);
    QTest::newRow("landscape, orientation 3") << 3 << false << QSize(180, 134) << QRectF(6, 12, 90, 67);
    QTest::newRow("orientation 3 with GPS") << 3 << true << QSize(180, 134) << QRectF(6, 12, 90, 67);
  }

  void workedRows() {
    QFETCH(int, orientation);
    QFETCH(bool, withGps);
    QFETCH(QSize, picture);
    QFETCH(QRectF, drawn);
    PhotoFixtures::Options options;
    options.size = QSize(640, 480);
    options.orientation = orientation;
    if (withGps)
      options.exiftoolArguments = gps();
    const QString name = QStringLiteral("row-%1-%2.jpg").arg(orientation).arg(withGps);
    const QString path = make(PhotoFixtures::Type::Jpeg, name, options);
    QVERIFY(!path.isEmpty());
    QCOMPARE(window->loadpicturefast(path).size(), picture);
    QCOMPARE(rowrules::pictureRect(picture), drawn);

    showRows({{name, path}});
    const PaintedRow row = paintRow(0);
    // The picture: its top-left exactly, its far edges within the half pixel.
    const QRect box = row.inkBox(0, 95);
    QCOMPARE(box.topLeft(), drawn.topLeft().toPoint());
    // QRect::right() is the last column with ink, hence the + 1 to get an edge. By the same rule a
    // drawn bottom of 90.5 accepts a last line of 89 or 90.
    QVERIFY2(std::abs(box.right() + 1 - drawn.right()) <= 1, qPrintable(QString::number(box.right())));
    QVERIFY2(std::abs(box.bottom() + 1 - drawn.bottom()) <= 1, qPrintable(QString::number(box.bottom())));

    // The text: its first line sits on y 108 from x 6; the coordinate lines
    // follow only for a photo with GPS.
    QFont font = window->PhotoList->font();
    font.setPixelSize(12);
    font.setBold(false);
    const QFontMetrics metrics(font);
    const QRect first = row.inkBox(108 - metrics.ascent(), 108 + metrics.descent());
    QVERIFY(!first.isNull());
    QVERIFY2(first.left() >= 6 && first.left() <= 8, qPrintable(QString::number(first.left())));
    QVERIFY(first.bottom() <= 108 + metrics.descent());
    const int second = 108 + metrics.lineSpacing();
    // Looks between the tops of the second line's letters and its baseline, starting 2 pixels
    // lower to keep clear of descenders from the first line. The name is short enough for one
    // line, so ink there means coordinates.
    QCOMPARE(!row.inkBox(second - metrics.ascent() + 2, second).isNull(), withGps);
  }

  void longNameWrapsWithinTheList() {
    // No GPS data is asked for, so ink on the second line can only be the rest of the name. The
    // name has no spaces, so the text has to break inside it.
    const QString path = make(PhotoFixtures::Type::Jpeg, QStringLiteral("wrap.jpg"), {});
    const QString name = QStringLiteral("IMG_20190305_150405_holiday_at_the_seaside_with_the_whole_family.jpg");
    showRows({{name, path}});
    const PaintedRow row = paintRow(0);
    QFont font = window->PhotoList->font();
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int second = 108 + metrics.lineSpacing();
    QVERIFY(!row.inkBox(second - metrics.ascent() + 2, second).isNull());
  }

  // Scroll bars take room here: column 0 fills what the list shows, so an
  // empty list at the design size needs no horizontal scroll bar.
  void emptyListShowsNoHorizontalScrollBar() {
    showRows({});
    platform::ListBox *list = window->PhotoList;
    QCOMPARE(window->content->size(), QSize(1200, 648));
    QCOMPARE(list->size(), QSize(284, 574));
    // Rendered: the list's own background reaches down to its frame, where a
    // horizontal scroll bar would lie.
    const QImage shot = list->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor base = list->palette().color(QPalette::Base);
    const int frame = list->frameWidth();
    for (int y = shot.height() - frame - 18; y < shot.height() - frame; ++y)
      for (int x = frame; x < shot.width() - frame; ++x)
        QVERIFY2(distance(shot.pixelColor(x, y), base) <= 24, qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    QCOMPARE(list->columnWidth(0), list->viewport()->width());
  }

  // With more rows than fit, the vertical scroll bar takes its room from the
  // column and the row texts wrap short of it.
  void rowTextsEndBeforeTheVerticalScrollBar() {
    PhotoFixtures::Options options;
    options.exiftoolArguments = gps();
    const QString path = make(PhotoFixtures::Type::Jpeg, QStringLiteral("scrolled.jpg"), options);
    QVERIFY(!path.isEmpty());
    const QString name = QStringLiteral("IMG_") + QString(60, QLatin1Char('W')) + QStringLiteral(".jpg");
    // Six rows of 140 need 840 pixels and the list is 574 high, so the vertical scroll bar has to
    // appear; it may do so only after the event loop has run, hence the retry.
    showRows(QList<QPair<QString, QString>>(6, {name, path}));
    platform::ListBox *list = window->PhotoList;
    QTRY_VERIFY(list->verticalScrollBar()->isVisible());
    const int visible = list->viewport()->width();
    QCOMPARE(list->viewport()->geometry().right() + 1, list->verticalScrollBar()->mapTo(list, QPoint(0, 0)).x());

    QFont font = list->font();
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    for (int r = 0; r < 3; ++r) {
      const PaintedRow row = paintRow(r);
      const QRect text = row.inkBox(96, row.image.height());
      QVERIFY(!text.isNull());
      // Nothing up to the scroll bar's edge, yet the lines use the width.
      QVERIFY2(text.right() < visible - 2, qPrintable(QStringLiteral("%1 of %2").arg(text.right()).arg(visible)));
      // A line breaks when the next W does not fit, so the gap at its end is smaller than one W.
      // With a viewport of 260 and a W of 11 the rightmost ink has to lie between 246 and 257.
      QVERIFY2(text.right() >= visible - 2 - metrics.horizontalAdvance(QLatin1Char('W')) - 1,
               qPrintable(QString::number(text.right())));
      // The long name goes on in a second line.
      const int second = 108 + metrics.lineSpacing();
      QVERIFY(!row.inkBox(second - metrics.ascent() + 2, second).isNull());
    }
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    QCOMPARE(list->columnWidth(0), visible);
  }

  void nothingPaintedWithoutAReadablePhoto_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("vanished") << QStringLiteral("vanished");
    QTest::newRow("blank path") << QStringLiteral("blank");
    QTest::newRow("not an image") << QStringLiteral("text");
  }

  void nothingPaintedWithoutAReadablePhoto() {
    QFETCH(QString, kind);
    QString path;
    if (kind == QLatin1String("vanished")) {
      path = make(PhotoFixtures::Type::Jpeg, QStringLiteral("vanishing.jpg"), {});
      showRows({{QStringLiteral("vanishing.jpg"), path}});
      // Painting once with the photo in place proves that the blank row afterwards comes from the
      // removal, and that a picture already drawn is not shown again from memory.
      QVERIFY(paintRow(0).anyInk());
      QVERIFY(QFile::remove(path));
    } else if (kind == QLatin1String("blank")) {
      showRows({{QStringLiteral("blank.jpg"), QStringLiteral("   ")}});
    } else {
      path = dir.filePath(QStringLiteral("notes.jpg"));
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // The name ends in .jpg and the content is plain text, so the extension alone must not be
      // enough to paint the row.
      f.write("not a photo");
      f.close();
      showRows({{QStringLiteral("notes.jpg"), path}});
    }
    QVERIFY(!paintRow(0).anyInk());
    // The row stays in the list.
    QCOMPARE(window->PhotoList->RowCount(), 1);
  }

  // The keys move between rows only; Tab leaves the list for the next control.
  void keysStepThroughRows_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("to");
    QTest::newRow("down") << 0 << int(Qt::Key_Down) << 1 << 1;
    QTest::newRow("up") << 2 << int(Qt::Key_Up) << 1 << 1;
    // A stock QTableView takes End and Home as the last and first column of the current row; here
    // they are expected to reach the last and first row.
    QTest::newRow("end") << 0 << int(Qt::Key_End) << 1 << 2;
    QTest::newRow("home") << 2 << int(Qt::Key_Home) << 1 << 0;
    // The list has further columns to the right of column 0 that show nothing, so three presses
    // have to leave the current cell where it is and not step into them.
    QTest::newRow("right") << 1 << int(Qt::Key_Right) << 3 << 1;
    QTest::newRow("left") << 1 << int(Qt::Key_Left) << 3 << 1;
  }

  void keysStepThroughRows() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(int, to);
    QList<QPair<QString, QString>> rows;
    for (int i = 0; i < 3; ++i) {
      const QString name = QStringLiteral("key%1.jpg").arg(i);
      rows.append({name, make(PhotoFixtures::Type::Jpeg, name, {})});
    }
    showRows(rows);
    platform::ListBox *list = window->PhotoList;
    list->setCurrentIndex(list->model()->index(from, 0));
    QCOMPARE(list->SelectedRowIndex(), from);
    const int scrolled = list->horizontalScrollBar()->value();
    for (int i = 0; i < presses; ++i)
      QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(list->SelectedRowIndex(), to);
    QCOMPARE(list->currentIndex().column(), 0);
    // Nothing moved aside: the row texts stay in view.
    QCOMPARE(list->horizontalScrollBar()->value(), scrolled);
  }

  void tabLeavesTheList() {
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->PhotoList->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window->PhotoList));
    QTest::keyClick(window->PhotoList, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != window->PhotoList);
  }

  void textColourFollowsAppearance() {
    PhotoFixtures::Options options;
    options.exiftoolArguments = gps();
    const QString path = make(PhotoFixtures::Type::Jpeg, QStringLiteral("colour.jpg"), options);
    showRows({{QStringLiteral("colour.jpg"), path}});

    QApplication::setPalette(darkPalette());
    QCoreApplication::processEvents();
    QVERIFY(platform::Appearance::isDarkMode());
    const PaintedRow dark = paintRow(0);
    QVERIFY(dark.background.lightness() < 60);
    QVERIFY2(dark.lightnessRange(96, 140).second > 220, "white text in dark mode");

    QApplication::setPalette(lightPalette());
    QCoreApplication::processEvents();
    QVERIFY(!platform::Appearance::isDarkMode());
    const PaintedRow light = paintRow(0);
    QVERIFY(light.background.lightness() > 200);
    QVERIFY2(light.lightnessRange(96, 140).first < 40, "black text in light mode");
  }
};

TAVREL_TEST_MAIN(TestWindow1List)
#include "tst_window1list.moc"
