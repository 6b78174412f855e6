/*
 * Checks the main window's companion button: its caption and the page it opens, both chosen by the
 * build's store flag. The expected values are picked with the same flag, so either build tests its
 * own branch. One window serves all the tests, and the address handler records what a press would
 * open.
 */
#include "BuildSettings.h"
#include "app/App.h"
#include "mainwindow/Window1.h"
#include "platform/UrlOpener.h"
#include "support/TestMain.h"

#include <QPushButton>
#include <QTest>

// The button follows the build's store flag: this test passes in an ordinary
// build and in one configured with TAVREL_FOR_APP_STORE=ON; the rule for the
// other value of the flag is covered in tst_updaterules.
class TestCompanion : public QObject {
  Q_OBJECT

  QList<QUrl> opened_;

private Q_SLOTS:
  void initTestCase() {
    platform::UrlOpener::setHandler([this](const QUrl &url) { opened_ << url; });
    Window1::instance()->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window1::instance()));
  }
  void cleanupTestCase() {
    platform::UrlOpener::setHandler({});
    // Deleting a null pointer does nothing, should the window be gone already.
    delete Window1::existing();
  }

  // The other tests choose their expectations by the build constant, so the application's flag has
  // to agree with it.
  void flagComesFromTheBuild() { QCOMPARE(App::instance()->forappstore, buildsettings::forappstore); }

  void captionAtOpening() {
    const QString expected =
        buildsettings::forappstore
            ? QStringLiteral("To Edit the Coordinates and Notes, Check out our Tavrel App on the App Store")
            : QStringLiteral("To Edit the Coordinates and Notes, Check out our Tavrel App on our website");
    QCOMPARE(Window1::instance()->BevelButton2->text(), expected);
  }

  void pressOpensThePage() {
    // There is no init here to empty the list between tests.
    opened_.clear();
    QTest::mouseClick(Window1::instance()->BevelButton2, Qt::LeftButton);
    const QUrl expected(QString::fromUtf8(buildsettings::forappstore ? buildsettings::companionStorePage
                                                                     : buildsettings::companionWebPage));
    QCOMPARE(opened_, QList<QUrl>{expected});
    // Also checks the configured address itself, since the comparison above would pass with a
    // wrong one on both sides.
    if (buildsettings::forappstore) {
      QCOMPARE(expected.scheme(), QStringLiteral("macappstores"));
      QVERIFY(expected.toString().endsWith(QLatin1String("?ls=1&mt=12")));
    } else {
      QCOMPARE(expected.scheme(), QStringLiteral("https"));
    }
  }
};

TAVREL_TEST_MAIN(TestCompanion)
#include "tst_companion.moc"
