/*
 * Checks the main window against its design: geometry, class, nesting, texts, fonts, colours,
 * drops and how long values are drawn. One Window1 is made in initTestCase and shared through the
 * `window` pointer, and Qt Test runs the slots in the order they are declared, so each test starts
 * from the state the one before left. A _data slot supplies rows for the slot of the same name,
 * which runs once per row. Two tests close the window, wait for its deletion and take a new one
 * from Window1::instance().
 */
#include "mainwindow/Window1.h"
#include "platform/map/MapView.h"
#include "platform/widgets/ImageViewer.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/SegmentedButton.h"
#include "support/TestMain.h"

#include <QDragEnterEvent>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {
// A light palette whose window text is not black, and a dark one as a dark
// desktop theme sets it, each role in a colour of its own.
QPalette lightPalette() {
  // Building a palette from one colour makes Qt work out the other roles from it, so the roles the
  // tests look at are then set one by one. Window text at 50, 50, 60 is far enough from black to
  // tell a label that forces black from one that takes the palette's colour.
  QPalette p(QColor(236, 236, 236));
  p.setColor(QPalette::WindowText, QColor(50, 50, 60));
  p.setColor(QPalette::Text, QColor(30, 30, 30));
  p.setColor(QPalette::Base, QColor(250, 250, 245));
  return p;
}

QPalette darkPalette() {
  QPalette p(QColor(49, 54, 59));
  p.setColor(QPalette::WindowText, QColor(239, 240, 241));
  p.setColor(QPalette::Text, QColor(252, 252, 250));
  p.setColor(QPalette::Base, QColor(35, 38, 41));
  // setColor without a group writes the active, inactive and disabled groups alike, so the
  // disabled colour has to come after the plain WindowText line; set earlier, it would be
  // overwritten with 239, 240, 241.
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(110, 113, 115));
  return p;
}
} // namespace

class TestWindow1Layout : public QObject {
  Q_OBJECT

  Window1 *window = nullptr;

  QWidget *control(const QString &name) const { return window->findChild<QWidget *>(name); }
  // Gives the position in the content area's coordinates whatever the nesting, since mapTo adds up
  // the offsets of the parents in between. The content widget has to be an ancestor of w.
  QRect contentRect(QWidget *w) const { return QRect(w->mapTo(window->content, QPoint(0, 0)), w->size()); }
  // Resizes the outer window by the difference the content still lacks, which keeps whatever the
  // window adds around it. Going from 1200 x 648 to 1500 x 800 adds 300 and 152 to the window's
  // own size. The new size may arrive later through the event loop, so the comparison is retried
  // until it holds or times out.
  void resizeContent(QSize size) {
    window->resize(window->size() + (size - window->content->size()));
    QTRY_COMPARE(window->content->size(), size);
  }

private Q_SLOTS:
  void initTestCase() {
    window = Window1::instance();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
  }

  void windowSettings() {
    QCOMPARE(window->windowTitle(), QStringLiteral("Tavrel Viewer"));
    QCOMPARE(Window1::instance(), window);
    QCOMPARE(window->content->size(), QSize(1200, 648));
    QCOMPARE(window->content->minimumSize(), QSize(1200, 648));
    QCOMPARE(window->content->maximumSize(), QSize(32000, 32000));
    // The window cannot be made smaller than its design size.
    window->resize(600, 300);
    QTest::qWait(20);
    QVERIFY(window->content->width() >= 1200 && window->content->height() >= 648);
    resizeContent(QSize(1200, 648));
  }

  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<QRect>("resized"); // content at 1500 x 800
    QTest::addColumn<QString>("text");

    // The control's name serves as the row's tag as well, so a failure names the control. Both
    // rectangles are in content coordinates, also for controls inside a group box, and an empty
    // container means a direct child of the content widget.
    auto row = [](const char *name, const char *cls, const char *in, QRect design, QRect resized, const char *text) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(cls) << QString::fromLatin1(in) << design
                          << resized << QString::fromUtf8(text);
    };
    // Between the two sizes the content gains 300 in width and 152 in height. This box is held at
    // all four edges, so it takes both: 496 + 300 = 796 and 301 + 152 = 453, while its corner
    // stays at 302, 316.
    row("GroupBox1", "QGroupBox", "", {302, 316, 496, 301}, {302, 316, 796, 453}, "");
    row("Label15", "QLabel", "GroupBox1", {310, 317, 100, 20}, {310, 317, 100, 20}, "Map View");
    row("centermap", "QPushButton", "GroupBox1", {560, 589, 107, 22}, {860, 741, 107, 22}, "Center");
    row("map", "platform::MapView", "GroupBox1", {318, 336, 471, 250}, {318, 336, 771, 402}, "");
    row("maptype", "platform::SegmentedButton", "GroupBox1", {318, 590, 236, 24}, {318, 742, 236, 24}, "");
    row("openmapbtn", "QPushButton", "GroupBox1", {670, 589, 120, 22}, {970, 741, 120, 22}, "Open in Maps");
    row("imagepreview", "platform::ImageViewer", "", {302, 8, 496, 272}, {302, 8, 796, 272}, "");
    // Keeps its width and moves right by 300, while its height takes the 152. Inside it the notes
    // field absorbs that growth, 189 to 341, so the keywords caption and field keep their size and
    // move down, 223 to 375 and 244 to 396.
    row("GroupBox2", "QGroupBox", "", {810, 8, 384, 290}, {1110, 8, 384, 442}, "");
    row("Label9", "QLabel", "GroupBox2", {822, 15, 305, 20}, {1122, 15, 305, 20}, "Photo's Notes");
    row("picnote", "QTextEdit", "GroupBox2", {814, 32, 377, 189}, {1114, 32, 377, 341}, "");
    row("Label10", "QLabel", "GroupBox2", {822, 223, 305, 20}, {1122, 375, 305, 20}, "Photo's Keywords");
    row("pickeywords", "QTextEdit", "GroupBox2", {814, 244, 377, 49}, {1114, 396, 377, 49}, "");
    // Fixed in size and tied to the bottom right corner: 810, 303 becomes 1110, 455. The controls
    // inside it, and those in GroupBox4 nested one level deeper, shift by the same 300 and 152.
    row("GroupBox3", "QGroupBox", "", {810, 303, 384, 308}, {1110, 455, 384, 308}, "");
    row("DateTakenOn", "QLabel", "GroupBox3", {935, 328, 252, 23}, {1235, 480, 252, 23}, "Taken On");
    row("Label7", "QLabel", "GroupBox3", {820, 323, 73, 32}, {1120, 475, 73, 32}, "Taken On");
    row("Label12", "QLabel", "GroupBox3", {820, 354, 320, 20}, {1120, 506, 320, 20}, "GPS Coordinates");
    row("Label8", "QLabel", "GroupBox3", {815, 306, 129, 14}, {1115, 458, 129, 14}, "Photo Information");
    row("gpslongitude", "QLabel", "GroupBox3", {897, 396, 243, 20}, {1197, 548, 243, 20}, "0");
    row("Label4", "QLabel", "GroupBox3", {822, 396, 73, 20}, {1122, 548, 73, 20}, "Longitude");
    row("gpslatitude", "QLabel", "GroupBox3", {897, 374, 236, 20}, {1197, 526, 236, 20}, "0");
    row("Label3", "QLabel", "GroupBox3", {822, 374, 73, 20}, {1122, 526, 73, 20}, "Latitude");
    row("GroupBox4", "QGroupBox", "GroupBox3", {810, 422, 384, 195}, {1110, 574, 384, 195}, "");
    row("gpscountry", "QLabel", "GroupBox4", {820, 578, 290, 20}, {1120, 730, 290, 20}, "0");
    row("Label6", "QLabel", "GroupBox4", {822, 553, 73, 20}, {1122, 705, 73, 20}, "Country");
    row("gpsaddress", "QLabel", "GroupBox4", {820, 492, 311, 60}, {1120, 644, 311, 60}, "0");
    row("lavel4", "QLabel", "GroupBox4", {822, 470, 73, 20}, {1122, 622, 73, 20}, "Address");
    row("gpsplace", "QLabel", "GroupBox4", {820, 451, 311, 20}, {1120, 603, 311, 20}, "0");
    row("Label5", "QLabel", "GroupBox4", {822, 428, 73, 20}, {1122, 580, 73, 20}, "Place");
    row("GroupBox6", "QGroupBox", "", {8, 1, 292, 610}, {8, 1, 292, 762}, "");
    row("PhotoList", "platform::ListBox", "GroupBox6", {12, 11, 284, 574}, {12, 11, 284, 726}, "");
    row("Label2", "QLabel", "GroupBox6", {20, 589, 125, 20}, {20, 741, 125, 20}, "Number of Photos");
    row("numberofphotos", "QLabel", "GroupBox6", {157, 589, 136, 20}, {157, 741, 136, 20}, "0");
    row("BevelButton2", "QPushButton", "", {10, 620, 790, 22}, {10, 772, 1090, 22},
        "To Edit the Coordinates and Notes, Check out our Tavrel App on the App Store");
    row("btnSpeak", "QPushButton", "", {810, 620, 97, 22}, {1110, 772, 97, 22}, "Speak");
    row("thefilename", "QLabel", "", {312, 281, 486, 36}, {312, 281, 786, 36}, "Untitled");
    row("btnshare", "QPushButton", "", {1093, 620, 97, 22}, {1393, 772, 97, 22}, "Share");
    row("nactype", "platform::SegmentedButton", "", {950, 620, 112, 22}, {1250, 772, 112, 22}, "");
  }

  void controls() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, container);
    QFETCH(QRect, design);
    QFETCH(QRect, resized);

    QWidget *w = control(name);
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    const QString parentName = w->parentWidget() == window->content ? QString() : w->parentWidget()->objectName();
    QCOMPARE(parentName, container);
    QCOMPARE(contentRect(w), design);
    // Checked at the design size, enlarged and back again: the last comparison catches a layout
    // that drifts, where growing and shrinking by the same amount does not end where it began. It
    // also leaves the design size for the next row.
    resizeContent(QSize(1500, 800));
    QCOMPARE(contentRect(w), resized);
    resizeContent(QSize(1200, 648));
    QCOMPARE(contentRect(w), design);
  }

  // A caption with its icon fits its button: nothing of it is cut at the edges.
  void buttonCaptionsFit() {
    for (QPushButton *button : window->content->findChildren<QPushButton *>()) {
      const int needed = button->sizeHint().width();
      QVERIFY2(
          needed <= button->width(),
          qPrintable(QStringLiteral("%1 needs %2, has %3").arg(button->objectName()).arg(needed).arg(button->width())));
      QVERIFY2(QFontInfo(button->font()).pixelSize() >= 12, qPrintable(button->objectName()));
      QVERIFY(button->font().bold());
    }
  }

  void designTexts() {
    // Opening replaces the detail fields' design texts; the rest keep theirs.
    QCOMPARE(window->Label15->text(), QStringLiteral("Map View"));
    QCOMPARE(window->Label2->text(), QStringLiteral("Number of Photos"));
    QCOMPARE(window->Label8->text(), QStringLiteral("Photo Information"));
    QVERIFY(window->picnote->isReadOnly());
    QVERIFY(window->pickeywords->isReadOnly());
    QCOMPARE(window->picnote->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(window->picnote->tabChangesFocus());
    QVERIFY(window->gpsaddress->wordWrap());
    QVERIFY(window->thefilename->wordWrap());
    QVERIFY(window->gpslatitude->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(!(window->Label3->textInteractionFlags() & Qt::TextSelectableByMouse));
    QVERIFY(window->Label3->font().bold());
    QVERIFY(!window->gpslatitude->font().bold());
    QCOMPARE(window->numberofphotos->font().pixelSize(), 14);
    QCOMPARE(window->btnshare->font().pixelSize(), 14);
    QVERIFY(!window->btnshare->isDefault());
    // This is a dynamic property: one that was never set reads as an invalid QVariant, which
    // converts to false, so GroupBox3 passes either unset or set to false.
    QVERIFY(window->GroupBox4->property("transparent").toBool());
    QVERIFY(!window->GroupBox3->property("transparent").toBool());
  }

  void segments_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("pressed");
    // Three segments of 78 take 234 of the control's 236 pixels. The segment clicked is the one
    // already selected, index 2, so this row also proves that pressing the current choice still
    // reports a press.
    QTest::newRow("maptype") << QStringLiteral("maptype")
                             << QStringList{QStringLiteral("Standard"), QStringLiteral("Satellite"),
                                            QStringLiteral("Hybrid")}
                             << QList<int>{78, 78, 78} << 2 << 2;
    // Two segments of 56 fill the 112 pixels exactly. Selected is -1: neither segment is chosen at
    // the start.
    QTest::newRow("nactype") << QStringLiteral("nactype") << QStringList{QStringLiteral("<"), QStringLiteral(">")}
                             << QList<int>{56, 56} << -1 << 1;
  }

  void segments() {
    QFETCH(QString, name);
    QFETCH(QStringList, captions);
    QFETCH(QList<int>, widths);
    QFETCH(int, selected);
    QFETCH(int, pressed);
    auto *seg = window->findChild<platform::SegmentedButton *>(name);
    QVERIFY(seg);
    QCOMPARE(seg->segmentCount(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
      QCOMPARE(seg->segmentCaption(i), captions[i]);
      QCOMPARE(seg->segmentWidth(i), widths[i]);
    }
    QCOMPARE(seg->selectedSegmentIndex(), selected);
    QSignalSpy spy(seg, &platform::SegmentedButton::Pressed);
    QTest::mouseClick(seg->segmentButton(pressed), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toInt(), pressed);
  }

  void listSettings() {
    platform::ListBox *list = window->PhotoList;
    // The rows name no real photos: the window's selection handler stays out.
    const QSignalBlocker noLoading(list);
    QCOMPARE(list->columnCount(), 7);
    // Column 0 is the whole list: its visible width, since scroll bars and
    // the frame take room here.
    QCOMPARE(list->columnWidth(0), list->viewport()->width());
    for (int c = 1; c < 7; ++c)
      QCOMPARE(list->columnWidth(c), 0);
    QVERIFY(list->horizontalHeader()->isVisible());
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list->font().pixelSize(), 14);
    QVERIFY(list->font().bold());
    QCOMPARE(list->RowCount(), 0);

    window->addPhotoRow(QStringLiteral("a.jpg"), QStringLiteral("/tmp/a.jpg"));
    window->addPhotoRow(QStringLiteral("b.jpg"), QStringLiteral("/tmp/b.jpg"));
    QCOMPARE(list->RowCount(), 2);
    QCOMPARE(list->rowHeight(0), 140);
    QCOMPARE(list->CellTextAt(0, 0), QString());
    QCOMPARE(list->CellTextAt(0, 1), QStringLiteral("a.jpg"));
    QCOMPARE(list->CellTextAt(1, 2), QStringLiteral("/tmp/b.jpg"));
    for (int c = 3; c < 7; ++c)
      QCOMPARE(list->CellTextAt(0, c), QString());

    // One row at a time; a click beside the rows does not empty the selection.
    list->setSelectedRowIndex(1);
    QCOMPARE(list->SelectedRowIndex(), 1);
    // Two rows of 140 end at 280, so a point 5 pixels above the bottom of the viewport lies on
    // empty ground below them.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 5));
    QCOMPARE(list->SelectedRowIndex(), 1);
    // In Qt's single selection mode a Ctrl click on the selected row normally deselects it; the
    // list is expected to keep row 1.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(list->SelectedRowIndex(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    QCOMPARE(list->SelectedRowIndex(), 0);
    list->RemoveAllRows();
    QCOMPARE(list->RowCount(), 0);
  }

  void labelsShowTextAsItIs() {
    // A place or a file name that looks like markup is shown as written.
    for (QLabel *label : window->content->findChildren<QLabel *>()) {
      if (!label->objectName().isEmpty())
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    }
  }

  // Sends a drag enter and a drop straight to the viewport, without a real drag. The source offers
  // both copy and move and proposes move; if the list accepted that, the source could remove the
  // user's files after the drop.
  void dropsAreTakenAsCopies() {
    QTemporaryDir dir;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dir.path())});
    QWidget *viewport = window->PhotoList->viewport();
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Set by hand to move, so that the copy found afterwards can only come from the handling of
    // the event.
    enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
  }

  // The smaller of the two ratios sets the scale, but a small image is not enlarged. 100 x 50 fits
  // and stays as it is; 992 x 272 gives 496/992 = 0.5 and 272/272 = 1, so it is halved to 496 x
  // 136. With scaling set to 1 the same image fills the whole viewer and loses its proportions.
  void imageViewerFitsWithoutEnlarging() {
    platform::ImageViewer viewer;
    viewer.resize(496, 272);
    QImage small(100, 50, QImage::Format_RGB32);
    viewer.setImage(small);
    QCOMPARE(viewer.imageRect().size(), QSizeF(100, 50));
    QImage large(992, 272, QImage::Format_RGB32);
    viewer.setImage(large);
    QCOMPARE(viewer.imageRect().size(), QSizeF(496, 136));
    viewer.setImageScaling(1);
    QCOMPARE(viewer.imageRect().size(), QSizeF(496, 272));
  }

  void textColoursFollowTheAppearance_data() {
    QTest::addColumn<bool>("darkFirst");
    QTest::newRow("made light, turned dark") << false;
    QTest::newRow("made dark, turned light") << true;
  }

  // Labels are black and text areas black on white in a light appearance,
  // whatever the palette; in a dark one they take the palette's colours, at
  // creation and when the appearance changes while the window is open.
  void textColoursFollowTheAppearance() {
    QFETCH(bool, darkFirst);
    const QPalette before = QApplication::palette();
    // The QPointer turns null once the window object is destroyed, and QTRY_VERIFY runs the event
    // loop until then. Without the wait, instance() could hand back the old window, which was not
    // created under the palette being tested. `window` itself dangles until it is assigned again
    // below.
    QPointer<Window1> old = window;
    old->close();
    QTRY_VERIFY(old.isNull());

    // Reads `window` at the time of the call, so it examines the window created below. A failed
    // check returns from the lambda only, which is why the caller asks currentTestFailed() before
    // going on.
    auto check = [this](bool dark) {
      const QPalette p = dark ? darkPalette() : lightPalette();
      const QList<QLabel *> labels = window->content->findChildren<QLabel *>();
      // Equals the number of QLabel rows in controls_data, and keeps the loop from passing over an
      // empty list. A label added to the window changes both.
      QCOMPARE(labels.size(), 20);
      for (QLabel *label : labels) {
        const QColor expected = dark ? p.color(QPalette::WindowText) : QColor(Qt::black);
        QVERIFY2(label->palette().color(QPalette::WindowText) == expected, qPrintable(label->objectName()));
        if (dark)
          QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(110, 113, 115));
      }
      for (QTextEdit *area : {window->picnote, window->pickeywords}) {
        QCOMPARE(area->palette().color(QPalette::Base), dark ? p.color(QPalette::Base) : QColor(Qt::white));
        QCOMPARE(area->palette().color(QPalette::Text), dark ? p.color(QPalette::Text) : QColor(Qt::black));
        // Reads the painted pixel as well as the palette, since a style could draw something else.
        // It relies on the centre being free of text, so that plain background shows there.
        const QImage shot = area->viewport()->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.rect().center()), area->palette().color(QPalette::Base));
      }
      // What is drawn: the caption stands out from the window behind it.
      const QImage caption = window->Label8->grab().toImage();
      // Both start at the opposite extreme, so the first pixel sets them. Dark mode text at 239,
      // 240, 241 has a lightness of 240 against a window of 54, and black has 0 against 236; the
      // limits 200 and 40 leave room for smoothed edges.
      int lightest = 0;
      int darkest = 255;
      for (int y = 0; y < caption.height(); ++y)
        for (int x = 0; x < caption.width(); ++x) {
          lightest = std::max(lightest, caption.pixelColor(x, y).lightness());
          darkest = std::min(darkest, caption.pixelColor(x, y).lightness());
        }
      if (dark)
        QVERIFY2(lightest > 200, qPrintable(QString::number(lightest)));
      else
        QVERIFY2(darkest < 40, qPrintable(QString::number(darkest)));
      // The buttons' symbols are drawn in the window text colour of the appearance.
      for (QPushButton *button : {window->centermap, window->openmapbtn, window->btnshare, window->btnSpeak}) {
        const QImage symbol = button->icon().pixmap(QSize(15, 15), 1.0).toImage();
        // Counts pixels in the palette's window text colour, within 8 per channel. Partly
        // transparent edge pixels are skipped because their colour may be blended. In the light
        // case the tint is 50, 50, 60, so symbols drawn black, as the labels are, would not count.
        int strokes = 0;
        for (int y = 0; y < symbol.height(); ++y)
          for (int x = 0; x < symbol.width(); ++x)
            if (const QColor c = symbol.pixelColor(x, y); c.alpha() == 255) {
              const QColor tint = p.color(QPalette::WindowText);
              if (std::abs(c.red() - tint.red()) < 8 && std::abs(c.green() - tint.green()) < 8 &&
                  std::abs(c.blue() - tint.blue()) < 8)
                ++strokes;
            }
        QVERIFY2(strokes > 0, qPrintable(button->objectName()));
      }
    };

    QApplication::setPalette(darkFirst ? darkPalette() : lightPalette());
    window = Window1::instance();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    check(darkFirst);
    if (QTest::currentTestFailed())
      return;

    QApplication::setPalette(darkFirst ? lightPalette() : darkPalette());
    QCoreApplication::processEvents();
    check(!darkFirst);

    // The palette belongs to the whole application, so it is put back: longValuesKeepTheirStart
    // looks for dark text on a light ground.
    QApplication::setPalette(before);
  }

  // A value a little too wide for its label, as a long date in a wider
  // desktop font, is set a few pixels smaller until it fits; a short one and
  // one no such size fits keep the label's font.
  void valuesALittleTooWideAreSetSmaller() {
    QLabel *label = window->DateTakenOn;
    const int base = QFontInfo(label->font()).pixelSize();
    auto shownAt = [label](const QString &value) {
      label->setText(value);
      label->grab();
      return QFontInfo(label->font()).pixelSize();
    };
    QString slightly = QStringLiteral("Wednesday, 14 July 2021 10:11:12");
    // Adds digits until the value no longer fits, which makes the overshoot at most about one
    // digit whatever font the machine has, unless the starting text is too wide already.
    while (QFontMetrics(label->font()).horizontalAdvance(slightly) <= label->width())
      slightly += QLatin1Char('0');
    QVERIFY(shownAt(slightly) < base);
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(slightly) <= label->width());
    // The label has just been shrunk, so this also proves that a short value brings the base size
    // back. The 200 letters after it are far too wide for a few pixels less to help.
    QCOMPARE(shownAt(QStringLiteral("Today")), base);
    QCOMPARE(shownAt(QString(200, QLatin1Char('w'))), base);
    label->setText(QString());
  }

  void longValuesKeepTheirStart_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("tooLong");
    const QString hebrew =
        QString::fromUtf8("כנסיית הקבר הקדוש, רחוב כנסיית הנוצרים, הרובע הנוצרי, העיר העתיקה, ירושלים");
    const QString english = QStringLiteral("Church of the Holy Sepulchre, Christian Quarter Road, Old City, Jerusalem");
    QTest::newRow("long right-to-left") << hebrew << QString::fromUtf8("כנסיית הקבר הקדוש") << true << true;
    QTest::newRow("short right-to-left") << QString::fromUtf8("ירושלים, ישראל") << QString::fromUtf8("ירושלים") << true
                                         << false;
    QTest::newRow("long left-to-right") << english << QStringLiteral("Church of the Holy") << false << true;
    QTest::newRow("short left-to-right") << QStringLiteral("Jerusalem, Israel") << QStringLiteral("Jerusalem") << false
                                         << false;
  }

  // A value too long for its selectable label shows its start and is cut at
  // its end: a right-to-left one starts at the label's right edge, where its
  // first words stand when shown alone.
  void longValuesKeepTheirStart() {
    QFETCH(QString, text);
    QFETCH(QString, start);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, tooLong);
    QLabel *label = window->gpsplace;
    // Confirms the row's own premise with the font in use: tooLong has to agree with the measured
    // width, or the row would not test what its name says.
    QCOMPARE(QFontMetrics(label->font()).horizontalAdvance(text) > label->width(), tooLong);

    auto shot = [label](const QString &value) {
      label->setText(value);
      return label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage alone = shot(start);
    const QImage whole = shot(text);
    label->setText(QString());

    // Where the first words are drawn when shown alone.
    int left = alone.width();
    // Starts as an empty range, left past the image and right before it, so a label with no dark
    // pixel fails the right > left check.
    int right = -1;
    for (int y = 0; y < alone.height(); ++y)
      for (int x = 0; x < alone.width(); ++x)
        if (alone.pixelColor(x, y).lightness() < 128) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    QVERIFY(right > left);
    if (rightToLeft)
      QVERIFY2(right >= alone.width() - 4, qPrintable(QString::number(right)));
    else
      QVERIFY2(left <= 4, qPrintable(QString::number(left)));

    // The whole value shows the same there.
    int differing = 0;
    // Compares only the columns the first words occupy. A pixel counts as different above 64 of
    // 255 in lightness, and up to 2 percent may differ: a stretch of 100 x 20 pixels has 2000, so
    // 40 are allowed.
    for (int y = 0; y < alone.height(); ++y)
      for (int x = left; x <= right; ++x)
        if (std::abs(alone.pixelColor(x, y).lightness() - whole.pixelColor(x, y).lightness()) > 64)
          ++differing;
    const int area = (right - left + 1) * alone.height();
    QVERIFY2(differing * 50 <= area, qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(differing).arg(area)));

    // A double click there selects the first word, as seen.
    label->setText(text);
    // Clicks 6 pixels in from the edge where reading starts and halfway down. The expected word is
    // the part of start before its first space, such as Church; the comma in "Jerusalem, Israel"
    // is not to be selected with the word.
    QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(rightToLeft ? label->width() - 6 : 6, label->height() / 2));
    QCOMPARE(label->selectedText(), start.section(QLatin1Char(' '), 0, 0));
    label->setText(QString());
    label->clearFocus();
  }

  void aNewWindowAfterTheOldOneClosed() {
    QPointer<Window1> old = window;
    old->close();
    QTRY_VERIFY(old.isNull());
    QVERIFY(Window1::existing() == nullptr);
    window = Window1::instance();
    QVERIFY(window);
    QCOMPARE(window->currentrow, -1);
    QCOMPARE(window->PhotoList->RowCount(), 0);
    // QCOMPARE compares doubles with a small relative tolerance, so the literals need not match to
    // the last bit.
    QCOMPARE(window->latdelta, 0.0013371);
    QCOMPARE(window->longdelta, 0.0027588);
    QVERIFY(!window->canaddpin && !window->candoreverse && !window->btntrigger);
    QVERIFY(window->Pins.isEmpty());
    QVERIFY(window->thefolder.isEmpty());
  }
};

TAVREL_TEST_MAIN(TestWindow1Layout)
#include "tst_window1layout.moc"
