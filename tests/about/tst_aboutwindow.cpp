#include "BuildSettings.h"
#include "about/aboutwindow.h"
#include "app/App.h"
#include "platform/AppPaths.h"
#include "platform/UrlOpener.h"
#include "platform/widgets/ImageViewer.h"
#include "support/TestMain.h"
#include "support/TestPaths.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

class TestAboutWindow : public QObject {
  Q_OBJECT

  QList<QUrl> opened_;

  // Goes through the menu handler, so the menu's wiring is tested too. The outcome of the wait is
  // dropped; tests that care ask for visibility themselves. Null means that no window was made.
  static aboutwindow *showAbout() {
    App::instance()->runMenuHandler(QStringLiteral("AboutTavrel"));
    aboutwindow *w = aboutwindow::existing();
    if (w)
      (void)QTest::qWaitForWindowExposed(w);
    return w;
  }

  // Does nothing when no window exists, so cleanup can call it after a test that has closed its
  // own. A failed check in here leaves this helper only, not the calling test, though the test is
  // still marked as failed.
  static void closeAbout() {
    if (aboutwindow *w = aboutwindow::existing()) {
      QSignalSpy gone(w, &QObject::destroyed);
      w->close();
      // Closing merely schedules the deletion. Without this call the window would live on until
      // the event loop ran, and existing() would still find it.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCOMPARE(gone.count(), 1);
    }
    QVERIFY(!aboutwindow::existing());
  }

  // Repeats the replacement the window is expected to make: the first placeholder in any letter
  // case, 6 characters long, gives way to the current year. A line without the placeholder comes
  // back unchanged.
  static QString expectedCopyright() {
    QString line = QString::fromUtf8(buildsettings::copyrightLine);
    const qsizetype at = line.indexOf(QLatin1String("<year>"), 0, Qt::CaseInsensitive);
    if (at >= 0)
      line.replace(at, 6, QString::number(QDate::currentDate().year()));
    return line;
  }

private Q_SLOTS:
  void initTestCase() {
    platform::UrlOpener::setHandler([this](const QUrl &url) { opened_ << url; });
    // The build keeps the placeholder, so the year has something to replace.
    QVERIFY(QString::fromUtf8(buildsettings::copyrightLine).contains(QLatin1String("<year>")));
  }
  void cleanupTestCase() { platform::UrlOpener::setHandler({}); }

  void init() {
    opened_.clear();
    // Set before each test, since some tests point the folder elsewhere.
    platform::AppPaths::setResourcesFolderOverride(TestPaths::appDir() + QStringLiteral("/Resources"));
  }
  void cleanup() {
    closeAbout();
    // Undoes the tests that write another version here; texts and iconMissing count on this value.
    App::instance()->Copyright = QStringLiteral("2.6.6");
    platform::AppPaths::setResourcesFolderOverride({});
  }

  void windowSettings() {
    aboutwindow *w = showAbout();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(!w->isModal());
    QCOMPARE(w->windowTitle(), QStringLiteral("About Tavrel Viewer"));
    QCOMPARE(w->size(), QSize(312, 434));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(w->minimumSize(), QSize(312, 434));
    QCOMPARE(w->maximumSize(), QSize(312, 434));
    const Qt::WindowFlags flags = w->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
    QCOMPARE(w->palette().color(QPalette::Window), QColor(0x42, 0x42, 0x42));
    // The dark background is what is painted.
    const QImage shot = w->grab().toImage();
    // The point lies 3 pixels from the right edge at height 260, clear of the labels and the icon.
    // The row is scaled by the height of the shot, because a dense screen yields more pixels than
    // window units: at a ratio of 2 the shot is 868 high and row 520 is read.
    QCOMPARE(shot.pixelColor(shot.width() - 3, 260 * shot.height() / 434), QColor(0x42, 0x42, 0x42));
  }

  // One row per label. The names are object names, by which the test finds the labels, so renaming
  // a control in the window breaks its row.
  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("pixelSize"); // 0: the system size
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("transparent");
    // Alignments are held as int to match the column's type, which must agree exactly with what
    // QFETCH asks for.
    const auto centre = int(Qt::AlignHCenter);
    const QColor white(0xFF, 0xFF, 0xFF);
    QTest::newRow("version") << QStringLiteral("version") << QRect(226, 256, 73, 20) << 0 << false
                             << int(Qt::AlignRight) << white << true;
    QTest::newRow("copyright") << QStringLiteral("copyright") << QRect(0, 408, 310, 21) << 11 << false << centre
                               << white << true;
    QTest::newRow("contactinfo") << QStringLiteral("contactinfo") << QRect(0, 377, 310, 37) << 11 << false << centre
                                 << white << true;
    QTest::newRow("version1") << QStringLiteral("version1") << QRect(30, 256, 223, 20) << 15 << true
                              << int(Qt::AlignLeft) << white << true;
    // The one row with an opaque background and with a colour a shade off white.
    QTest::newRow("Label1") << QStringLiteral("Label1") << QRect(10, 290, 300, 85) << 10 << false << centre
                            << QColor(0xFF, 0xFF, 0xFE) << false;
  }
  void controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(int, pixelSize);
    QFETCH(bool, italic);
    QFETCH(int, alignment);
    QFETCH(QColor, colour);
    QFETCH(bool, transparent);
    aboutwindow *w = showAbout();
    auto *label = w->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->parentWidget(), w);
    QCOMPARE(label->geometry(), geometry);
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().italic(), italic);
    // Labels in the system size are not checked, as that size differs between machines.
    if (pixelSize > 0)
      QCOMPARE(label->font().pixelSize(), pixelSize);
    // Masked, so a vertical alignment flag on the label does not spoil the comparison.
    QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QCOMPARE(label->autoFillBackground(), !transparent);
  }

  void texts() {
    aboutwindow *w = showAbout();
    QCOMPARE(w->version->text(), QStringLiteral("v 2.6.6"));
    QCOMPARE(w->version1->text(), QStringLiteral("Tavrel Viewer"));
    QCOMPARE(w->contactinfo->text(), QStringLiteral("Support Email\n") + QString::fromUtf8(buildsettings::supportMail));
    QVERIFY(w->contactinfo->textInteractionFlags() & Qt::TextSelectableByMouse);
    QCOMPARE(w->copyright->text(), expectedCopyright());
    QVERIFY(!w->copyright->text().contains(QLatin1String("<year>")));
    const QString formats = w->Label1->text();
    // Length, beginning and end together pin the long text without repeating it; the doubled
    // ampersand near the end counts as two characters.
    QCOMPARE(formats.size(), 255);
    QVERIFY(formats.startsWith(QLatin1String("Supports JPEG. HEIC and the following RAW Formats - Adobe RAW (DNG)")));
    QVERIFY(formats.endsWith(QLatin1String("Pentax RAW (PEF) and Sony RAW (SR2 && ARW)")));
    QVERIFY(w->Label1->wordWrap());
  }

  void versionIsTheApplicationsCopyrightField() {
    App::instance()->Copyright = QStringLiteral("9.1.2");
    QCOMPARE(showAbout()->version->text(), QStringLiteral("v 9.1.2"));
  }

  void icon() {
    aboutwindow *w = showAbout();
    QCOMPARE(w->ImageMBS1->geometry(), QRect(30, 0, 250, 250));
    QCOMPARE(w->ImageMBS1->imageFrameStyle(), 0);
    QCOMPARE(w->ImageMBS1->imageScaling(), 1);
    QVERIFY(w->ImageMBS1->hasImage());
    QCOMPARE(w->ImageMBS1->imageRect(), QRectF(0, 0, 250, 250));
  }

  // An empty folder stands for a lost icon file: the window must still open with its texts
  // complete.
  void iconMissing() {
    QTemporaryDir empty;
    platform::AppPaths::setResourcesFolderOverride(empty.path());
    aboutwindow *w = showAbout();
    QVERIFY(!w->ImageMBS1->hasImage());
    QCOMPARE(w->version->text(), QStringLiteral("v 2.6.6"));
    QCOMPARE(w->copyright->text(), expectedCopyright());
  }

  void iconFromTheResourcesFolder() {
    QTemporaryDir resources;
    QImage red(64, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // Whatever the file holds, it is read by its content.
    QVERIFY(red.save(QDir(resources.path()).filePath(QStringLiteral("App.icns")), "PNG"));
    platform::AppPaths::setResourcesFolderOverride(resources.path());
    aboutwindow *w = showAbout();
    // The image keeps its own 64 by 32 size while its drawn area is the full 250 by 250 square, so
    // a 2:1 picture is stretched instead of fitted.
    QCOMPARE(w->ImageMBS1->image().size(), QSize(64, 32));
    QCOMPARE(w->ImageMBS1->imageRect(), QRectF(0, 0, 250, 250));
  }

  // Follows one window through shown, hidden and closed, to tell reuse from a fresh start.
  void sameWindowTwice() {
    aboutwindow *first = showAbout();
    // Changed while the window is open: a reused window must go on showing 2.6.6, and the one made
    // after closing 9.9.9.
    App::instance()->Copyright = QStringLiteral("9.9.9");
    QCOMPARE(showAbout(), first);
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.cbegin(), windows.cend(),
                           [](QWidget *w) { return qobject_cast<aboutwindow *>(w) != nullptr; }),
             1);

    // Hidden, the window keeps its first texts when shown again.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(5, 260));
    // The click on the background hides the window without destroying it, so existing() still
    // returns the same object.
    QVERIFY(!first->isVisible());
    QCOMPARE(aboutwindow::existing(), first);
    QCOMPARE(showAbout(), first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->version->text(), QStringLiteral("v 2.6.6"));

    // Closed, it is made anew and opens again.
    closeAbout();
    aboutwindow *second = showAbout();
    QVERIFY(second);
    QCOMPARE(second->version->text(), QStringLiteral("v 9.9.9"));
    QCOMPARE(second->copyright->text(), expectedCopyright());
  }

  // Points are relative to the target widget, or to the window for the background rows.
  void clicks_data() {
    QTest::addColumn<QString>("target"); // empty: the background
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("hides");
    QTest::addColumn<bool>("opensMail");
    // Left of the title, which starts at x = 30.
    QTest::newRow("background") << QString() << QPoint(5, 260) << true << false;
    // Right of the icon, which covers x = 30 to 279.
    QTest::newRow("background beside the icon") << QString() << QPoint(300, 5) << true << false;
    QTest::newRow("contact") << QStringLiteral("contactinfo") << QPoint(150, 18) << false << true;
    QTest::newRow("icon") << QStringLiteral("ImageMBS1") << QPoint(125, 125) << false << false;
    QTest::newRow("formats text") << QStringLiteral("Label1") << QPoint(150, 40) << false << false;
    QTest::newRow("title") << QStringLiteral("version1") << QPoint(20, 10) << false << false;
  }
  void clicks() {
    QFETCH(QString, target);
    QFETCH(QPoint, at);
    QFETCH(bool, hides);
    QFETCH(bool, opensMail);
    aboutwindow *w = showAbout();
    QWidget *on = target.isEmpty() ? w : w->findChild<QWidget *>(target);
    QVERIFY(on);
    // Makes sure no child covers the point; otherwise the row would test that child instead of the
    // background.
    if (target.isEmpty())
      QCOMPARE(w->childAt(at), nullptr);
    QTest::mouseClick(on, Qt::LeftButton, {}, at);
    QCOMPARE(w->isVisible(), !hides);
    const QList<QUrl> mail = {QUrl(QStringLiteral("mailto:") + QString::fromUtf8(buildsettings::supportMail))};
    // Compared as a whole list, so a second or an unexpected opening fails as well.
    QCOMPARE(opened_, opensMail ? mail : QList<QUrl>());
  }

  // A modifier alone does nothing, while Return and a letter each open the mail address, giving
  // two equal entries. Unlike a click on the background, a key leaves the window visible.
  void keyOnTheContact() {
    aboutwindow *w = showAbout();
    w->contactinfo->setFocus();
    QTest::keyClick(w->contactinfo, Qt::Key_Shift);
    QVERIFY(opened_.isEmpty());
    QTest::keyClick(w->contactinfo, Qt::Key_Return);
    QTest::keyClick(w->contactinfo, Qt::Key_A);
    const QUrl mail(QStringLiteral("mailto:") + QString::fromUtf8(buildsettings::supportMail));
    QCOMPARE(opened_, (QList<QUrl>{mail, mail}));
    QVERIFY(w->isVisible());
  }

  // Leaves a picture for a person to look at; the check covers the saving, not the content.
  void screenshot() {
    aboutwindow *w = showAbout();
    const QString path = QDir(TestPaths::artifactsDir()).filePath(QStringLiteral("aboutwindow.png"));
    QVERIFY(w->grab().save(path));
  }
};

TAVREL_TEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
