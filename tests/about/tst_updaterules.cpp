/*
 * Checks the text rules behind the update check and the about texts as plain functions, with no
 * window, server or file. The version rules are tested in the parts the check needs: shortening
 * the installed version, ordering two versions, and turning a reply's body into a version or an
 * empty string when it is not one. The tests share no state, so a rule can be changed and checked
 * by its own table. The notices and addresses are spelled out here and again in the end-to-end
 * test, so a change of wording touches both.
 */
#include "about/AboutTexts.h"
#include "about/UpdateRules.h"

#include <QTest>

using namespace about;

class TestUpdateRules : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void cutBeforeThirdDot_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("three numbers") << QStringLiteral("2.6.6") << QStringLiteral("2.6.6");
    QTest::newRow("four numbers") << QStringLiteral("2.6.6.3") << QStringLiteral("2.6.6");
    QTest::newRow("five numbers") << QStringLiteral("1.2.3.4.5") << QStringLiteral("1.2.3");
    // The third dot itself goes too, even with nothing after it.
    QTest::newRow("third dot last") << QStringLiteral("2.6.6.") << QStringLiteral("2.6.6");
    QTest::newRow("one dot") << QStringLiteral("2.6") << QStringLiteral("2.6");
    // The text that stands for a missing version has no dots and must come through whole, since
    // compareVersions gives it a rank of its own.
    QTest::newRow("no dot") << QStringLiteral("Not Found") << QStringLiteral("Not Found");
    // Dots are counted even with nothing between them: the third is at index 2, so two characters
    // stay.
    QTest::newRow("dots only") << QStringLiteral("....") << QStringLiteral("..");
    QTest::newRow("empty") << QString() << QString();
  }
  void cutBeforeThirdDot() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(about::cutBeforeThirdDot(value), expected);
  }

  // Versions are compared part by part between the dots, and the first part that differs decides.
  // Within a part the leading number counts first, then the rest as text without regard to letter
  // case.
  void compareVersions_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<int>("order"); // of server against installed
    QTest::newRow("next bug release") << QStringLiteral("2.6.7") << QStringLiteral("2.6.6") << 1;
    QTest::newRow("same") << QStringLiteral("2.6.6") << QStringLiteral("2.6.6") << 0;
    QTest::newRow("older") << QStringLiteral("2.6.5") << QStringLiteral("2.6.6") << -1;
    // Numbers, not text: "10" is above "6" though "1" sorts before "6".
    QTest::newRow("2.10.0") << QStringLiteral("2.10.0") << QStringLiteral("2.6.6") << 1;
    QTest::newRow("2.6.10") << QStringLiteral("2.6.10") << QStringLiteral("2.6.6") << 1;
    // Having fewer parts does not make a version lower: 10 against 6 in the second part settles it
    // before the missing third part matters.
    QTest::newRow("2.10") << QStringLiteral("2.10") << QStringLiteral("2.6.6") << 1;
    QTest::newRow("10.0") << QStringLiteral("10.0") << QStringLiteral("2.6.6") << 1;
    QTest::newRow("9.9.9 below 10.0") << QStringLiteral("9.9.9") << QStringLiteral("10.0") << -1;
    QTest::newRow("leading zero, newer") << QStringLiteral("02.6.7") << QStringLiteral("2.6.6") << 1;
    QTest::newRow("leading zero, same") << QStringLiteral("2.6.06") << QStringLiteral("2.6.6") << 0;
    QTest::newRow("zeros only") << QStringLiteral("2.6.000") << QStringLiteral("2.6.0") << 0;
    // These last parts have more than twenty digits, too many for a 64-bit integer. Converting
    // them would overflow, so the order has to come from the digits themselves.
    QTest::newRow("longer than any integer")
        << QStringLiteral("2.6.100000000000000000000000000") << QStringLiteral("2.6.99999999999999999999999999") << 1;
    // Leading zeros must be dropped before lengths are compared, or this 12 would look larger than
    // the plain one.
    QTest::newRow("long, same after zeros")
        << QStringLiteral("2.6.00000000000000000000000000000012") << QStringLiteral("2.6.12") << 0;
    QTest::newRow("missing part counts as 0") << QStringLiteral("2.6.6.0") << QStringLiteral("2.6.6") << 0;
    QTest::newRow("missing parts count as 0") << QStringLiteral("2") << QStringLiteral("2.0.0") << 0;
    // The missing fourth part counts as 0, and 1 is above it.
    QTest::newRow("longer with same start") << QStringLiteral("2.6.6.1") << QStringLiteral("2.6.6") << 1;
    QTest::newRow("pre-release of a newer version") << QStringLiteral("2.7.0-beta") << QStringLiteral("2.6.6") << 1;
    // 10 against 9 decides before the rest is looked at; as text, "-zz" would put the other side
    // on top.
    QTest::newRow("number before the rest") << QStringLiteral("2.6.10-rc") << QStringLiteral("2.6.9-zz") << 1;
    QTest::newRow("rest as text") << QStringLiteral("2.6.6-rc2") << QStringLiteral("2.6.6-rc1") << 1;
    QTest::newRow("letter case ignored") << QStringLiteral("2.6.6-RC") << QStringLiteral("2.6.6-rc") << 0;
    QTest::newRow("letter case ignored, other way") << QStringLiteral("2.6.6-rc") << QStringLiteral("2.6.6-RC") << 0;
    // By character code "B" comes before "a", so a comparison that minded letter case would give
    // -1 here.
    QTest::newRow("letter case ignored in the rest") << QStringLiteral("2.6.6B") << QStringLiteral("2.6.6a") << 1;
    QTest::newRow("letter case ignored in a word part")
        << QStringLiteral("2.6.Beta") << QStringLiteral("2.6.alpha") << 1;
    // A part without a leading number ranks above one that is a number, whatever the number's
    // size.
    QTest::newRow("word part as text") << QStringLiteral("2.6.x") << QStringLiteral("2.6.10") << 1;
    // This is what keeps an installation without a readable version from being offered an update:
    // the server's digits stay below "Not Found".
    QTest::newRow("Not Found above digits") << QStringLiteral("9.9.9") << QStringLiteral("Not Found") << -1;
    QTest::newRow("Not Found above a long number")
        << QStringLiteral("99999999999999999999.0") << QStringLiteral("not found") << -1;
    // An empty text is below "0", unlike a missing part, which equals 0.
    QTest::newRow("empty installed") << QStringLiteral("0") << QString() << 1;
  }
  // The results must be exactly -1, 0 or 1, since they are compared as integers. Swapping the
  // sides has to flip the sign, and isNewerVersionText must be true for a positive order alone, so
  // equal versions do not count as newer.
  void compareVersions() {
    QFETCH(QString, server);
    QFETCH(QString, installed);
    QFETCH(int, order);
    QCOMPARE(about::compareVersions(server, installed), order);
    QCOMPARE(about::compareVersions(installed, server), -order);
    QCOMPARE(isNewerVersionText(server, installed), order > 0);
  }

  // An empty result means the body is no version, which the check reports as an unreachable
  // server. A byte-order mark at the very start is removed first, then white space at both ends,
  // and what is left must fit the length and character rules.
  void versionTextFromBody_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QByteArray("2.6.7") << QStringLiteral("2.6.7");
    QTest::newRow("blanks and a line break") << QByteArray("  2.6.7 \r\n") << QStringLiteral("2.6.7");
    QTest::newRow("tabs") << QByteArray("\t2.6.7\t\n\n") << QStringLiteral("2.6.7");
    QTest::newRow("letters and dashes") << QByteArray("2.7.0-beta1") << QStringLiteral("2.7.0-beta1");
    QTest::newRow("pre-release") << QByteArray("2.7.0-beta") << QStringLiteral("2.7.0-beta");
    QTest::newRow("one digit") << QByteArray("3") << QStringLiteral("3");
    // 32 characters is the longest version accepted; the row with 33 is refused outright, not
    // shortened.
    QTest::newRow("32 characters") << QByteArray(32, '7') << QString(32, QLatin1Char('7'));
    const QByteArray bom("\xef\xbb\xbf");
    QTest::newRow("byte-order mark") << bom + "2.6.7" << QStringLiteral("2.6.7");
    QTest::newRow("byte-order mark and a line break") << bom + "2.6.7\r\n" << QStringLiteral("2.6.7");
    QTest::newRow("byte-order mark and blanks") << bom + " 2.6.7 " << QStringLiteral("2.6.7");
    // The body is 35 bytes, but the 3 of the mark are not counted towards the 32 characters.
    QTest::newRow("byte-order mark, 32 characters") << bom + QByteArray(32, '7') << QString(32, QLatin1Char('7'));
    QTest::newRow("byte-order mark only") << bom + "\n" << QString();
    // One mark is removed; the second stays and is not a character allowed in a version.
    QTest::newRow("two byte-order marks") << bom + bom + "2.6.7" << QString();
    // The mark is looked for before trimming, so one behind a blank is not removed and spoils the
    // text.
    QTest::newRow("byte-order mark after a blank") << " " + bom + "2.6.7" << QString();
    QTest::newRow("byte-order mark at the end") << "2.6.7" + bom << QString();
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("white space only") << QByteArray(" \r\n\t") << QString();
    QTest::newRow("33 characters") << QByteArray(33, '7') << QString();
    QTest::newRow("two lines") << QByteArray("2.6.7\n2.6.8") << QString();
    QTest::newRow("inner blank") << QByteArray("2.6 .7") << QString();
    QTest::newRow("html") << QByteArray("<html><body>Sign in</body></html>") << QString();
    QTest::newRow("error page text") << QByteArray("404 Not Found") << QString();
    QTest::newRow("non-ASCII letter") << QByteArray("2.6.7\xc3\xa9") << QString();
    // The length of 6 is given explicitly because QByteArray would otherwise stop at the NUL and
    // hold a valid 2.6.7.
    QTest::newRow("NUL") << QByteArray("2.6.7\0", 6) << QString();
    // A version begins with a digit: one word is a status or a portal's page.
    QTest::newRow("OK") << QByteArray("OK") << QString();
    QTest::newRow("Forbidden") << QByteArray("Forbidden\n") << QString();
    QTest::newRow("Login") << QByteArray("Login") << QString();
    QTest::newRow("v2.7") << QByteArray("v2.7") << QString();
    QTest::newRow("leading dot") << QByteArray(".2.7") << QString();
    QTest::newRow("leading dash") << QByteArray("-2.7") << QString();
  }
  void versionTextFromBody() {
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QCOMPARE(about::versionTextFromBody(body), expected);
  }

  void texts() {
    QCOMPARE(updateQuestion(QStringLiteral("2.6.7")),
             QStringLiteral("There is an Updated Version 2.6.7 available. Do You Want to Download It Now ?"));
    QCOMPARE(unreachableNotice(),
             QStringLiteral("Our Update Server cannot be reached at the moment. Please try again later"));
    QCOMPARE(upToDateNotice(), QStringLiteral("You are currently up to date"));
    // The path is appended with its own slash, so the base address must come without one at its
    // end.
    QCOMPARE(versionTextAddress(QStringLiteral("https://updates.example")),
             QStringLiteral("https://updates.example/ver/tavrelviewer.txt"));
    QCOMPARE(installerAddress(QStringLiteral("https://updates.example")),
             QStringLiteral("https://updates.example/download/tavrelviewer-arm64.dmg"));
  }

  void copyrightForYear_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one") << QStringLiteral("Copyright © <year> Tavrel") << QStringLiteral("Copyright © 2025 Tavrel");
    // The first placeholder alone is replaced, so a second one stays in the text.
    QTest::newRow("second stays") << QStringLiteral("<year>-<year>") << QStringLiteral("2025-<year>");
    QTest::newRow("any letter case") << QStringLiteral("(c) <YEAR>") << QStringLiteral("(c) 2025");
    QTest::newRow("none") << QStringLiteral("Copyright Tavrel") << QStringLiteral("Copyright Tavrel");
    // Without the closing bracket it is ordinary text and stays as it is.
    QTest::newRow("broken placeholder") << QStringLiteral("<year") << QStringLiteral("<year");
  }
  // The year is passed in, so the expected texts do not depend on the date of the run.
  void copyrightForYear() {
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(about::copyrightForYear(line, 2025), expected);
  }

  void companion_data() {
    QTest::addColumn<bool>("forappstore");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("address");
    QTest::newRow("store build") << true
                                 << QStringLiteral(
                                        "To Edit the Coordinates and Notes, Check out our Tavrel App on the App Store")
                                 << QStringLiteral("macappstores://store/page?ls=1&mt=12");
    QTest::newRow("ordinary build") << false
                                    << QStringLiteral(
                                           "To Edit the Coordinates and Notes, Check out our Tavrel App on our website")
                                    << QStringLiteral("https://web.example/page");
  }
  // The same flag picks the caption and the address, so the text and the place it leads to must
  // agree for each build. Both addresses are handed in, the store's first and the website's
  // second; swapping them would fail both rows.
  void companion() {
    QFETCH(bool, forappstore);
    QFETCH(QString, caption);
    QFETCH(QString, address);
    QCOMPARE(companionCaption(forappstore), caption);
    QCOMPARE(companionAddress(forappstore, QStringLiteral("macappstores://store/page?ls=1&mt=12"),
                              QStringLiteral("https://web.example/page")),
             address);
  }

  // One address is used in two forms: a caption on two lines for display, and a mailto address for
  // opening.
  void contact() {
    QCOMPARE(contactText(QStringLiteral("help@example.org")), QStringLiteral("Support Email\nhelp@example.org"));
    QCOMPARE(supportMailAddress(QStringLiteral("help@example.org")), QStringLiteral("mailto:help@example.org"));
  }
};

// Runs on QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestUpdateRules)
#include "tst_updaterules.moc"
