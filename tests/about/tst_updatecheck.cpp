/*
 * Runs the update check end to end: App reads the installed version from an Info.plist in a
 * temporary folder and fetches the server's version from a local HTTPS server, while dialogs and
 * opened addresses are recorded instead of shown. A typical test writes the property list, fills
 * response_ and answer_, calls App, then compares dialogs_, opened_ and the request count. The
 * hooks, the extra CA and the short time-out are process-wide: initTestCase sets them,
 * cleanupTestCase takes them back, and init resets the state that one row could leave to the next.
 */
#include "BuildSettings.h"
#include "about/UpdateRules.h"
#include "app/App.h"
#include "app/MainMenu.h"
#include "platform/AppPaths.h"
#include "platform/MessageDialogs.h"
#include "platform/UrlOpener.h"
#include "platform/http/HttpsGet.h"
#include "platform/http/UpdateServer.h"
#include "support/TestHttpsServer.h"
#include "support/TestMain.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using platform::DialogButton;
using platform::MessageDialogSpec;

namespace {
// Given to HttpsGet in initTestCase, so the rows with a silent server end after about 1.5 seconds.
// check() measures its elapsed time against the same constant.
constexpr int kTestTimeoutMs = 1500;
// The rules' own bound, not a copy of its number, so the filler sizes below stay at the edge if
// the bound changes.
constexpr qint64 kBound = about::kMaxVersionBodyBytes;
// Far more than a test could take in before its time-out: the transfer ends
// at the bound or not at all.
constexpr qint64 kEndless = qint64(50) << 30;

// dictLines goes in unescaped and must bring its own line breaks. The layout matters because
// getplistinfo works line by line, as its rows show.
QByteArray plist(const QByteArray &dictLines) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n" +
         dictLines + "</dict>\n</plist>\n";
}

// Puts the version on the line after its key, and another key and value in front, so a lookup has
// to pass over a pair that does not match.
QByteArray versionPlist(const QByteArray &version) {
  return plist("\t<key>CFBundleName</key>\n\t<string>Tavrel Viewer</string>\n\t<key>CFBundleVersion</key>\n\t<string>" +
               version + "</string>\n");
}

// Trusted and Silent both use server_, and Silent also sets neverAnswer. Untrusted switches to
// strangerServer_, whose CA HttpsGet is not given.
enum class Peer { Trusted, Untrusted, Silent };
} // namespace

// Lets the enum travel through QTest::addColumn and QFETCH, which store values as QVariant.
Q_DECLARE_METATYPE(Peer)
Q_DECLARE_METATYPE(DialogButton)

class TestUpdateCheck : public QObject {
  Q_OBJECT

  QTemporaryDir work_;
  QString appFolder_;
  TestHttpsServer::Certificates trusted_;
  TestHttpsServer::Certificates stranger_;
  std::unique_ptr<TestHttpsServer> server_;
  std::unique_ptr<TestHttpsServer> strangerServer_;
  // Read by server_'s handler when a request arrives, so a test must fill it before it starts the
  // check.
  TestHttpServer::Response response_;

  QList<MessageDialogSpec> dialogs_;
  QList<QUrl> opened_;
  // Not reset by init(). A test whose dialog has a Cancel button sets it first; a notice without
  // one is answered with Action whatever this holds.
  DialogButton answer_ = DialogButton::Cancel;

  void writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
  }

  // A null pointer means no Info.plist at all, which differs from an empty one. The old entry is
  // removed before writing because it may be the link left by getplistinfoFollowsALink: opening
  // that for writing would change the link's target and keep the link in place.
  void setPlist(const QByteArray *content) {
    const QString path = QDir(appFolder_).filePath(QStringLiteral("Info.plist"));
    QFile::remove(path);
    if (content)
      writeFile(path, *content);
  }

  QStringList messages() const {
    QStringList out;
    for (const MessageDialogSpec &d : dialogs_)
      out << d.message;
    return out;
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(work_.isValid());
    QDir root(work_.path());
    QVERIFY(root.mkpath(QStringLiteral("app/bin")) && root.mkpath(QStringLiteral("ca")) &&
            root.mkpath(QStringLiteral("stranger")));
    appFolder_ = root.filePath(QStringLiteral("app"));
    // Makes App look for Info.plist in the temporary folder, where setPlist writes it, instead of
    // beside the test program.
    platform::AppPaths::setApplicationFolderOverride(appFolder_);

    trusted_ = TestHttpsServer::makeCertificates(root.filePath(QStringLiteral("ca")));
    QVERIFY2(trusted_.isValid(), qPrintable(trusted_.error));
    stranger_ = TestHttpsServer::makeCertificates(root.filePath(QStringLiteral("stranger")));
    QVERIFY2(stranger_.isValid(), qPrintable(stranger_.error));
    // Only the first set's CA is added. The stranger's certificate comes from a separate set, so
    // the handshake with strangerServer_ fails.
    platform::HttpsGet::setExtraCaCertificates({trusted_.ca});
    platform::HttpsGet::setTimeoutMs(kTestTimeoutMs);

    server_ =
        std::make_unique<TestHttpsServer>(trusted_, [this](const TestHttpServer::Request &) { return response_; });
    QVERIFY(server_->listen());
    // Offers 2.6.7, newer than the 2.6.6 installed in the rows that use it. Were its certificate
    // accepted, the download question would appear and those rows would fail.
    strangerServer_ = std::make_unique<TestHttpsServer>(stranger_, [](const TestHttpServer::Request &) {
      TestHttpServer::Response r;
      r.body = "2.6.7";
      return r;
    });
    QVERIFY(strangerServer_->listen());

    // Stands in for the user, so no dialog blocks the run. A dialog with a visible Cancel button
    // gets answer_; a notice has just its OK button and gets Action.
    platform::MessageDialogs::setResponder([this](const MessageDialogSpec &spec) {
      dialogs_ << spec;
      return spec.cancelVisible ? answer_ : DialogButton::Action;
    });
    platform::UrlOpener::setHandler([this](const QUrl &url) { opened_ << url; });
  }

  // The responder and the address handler capture this, so they must be gone before the test
  // object is destroyed. The other settings are process-wide as well and are put back with them.
  void cleanupTestCase() {
    platform::MessageDialogs::setResponder({});
    platform::UrlOpener::setHandler({});
    platform::UpdateServer::setBaseUrl({});
    platform::HttpsGet::setExtraCaCertificates({});
    platform::HttpsGet::setTimeoutMs(0);
    platform::AppPaths::setApplicationFolderOverride({});
  }

  // Qt Test calls this before each data row too, not just once per function. The base address has
  // to be set again because the untrusted rows and buildsUpdateServerAddress change it.
  void init() {
    dialogs_.clear();
    opened_.clear();
    response_ = {};
    platform::UpdateServer::setBaseUrl(server_->baseUrl());
  }

  // These rows fix a line-based reader, not an XML parser: the key is sought on one line and the
  // value is cut out of the next. "Not Found" is the result when either is missing.
  void getplistinfo_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QString version = QStringLiteral("CFBundleVersion");
    const QString notFound = QStringLiteral("Not Found");
    QTest::newRow("found") << versionPlist("2.6.6") << true << version << QStringLiteral("2.6.6");
    QTest::newRow("other key") << versionPlist("2.6.6") << true << QStringLiteral("CFBundleName")
                               << QStringLiteral("Tavrel Viewer");
    QTest::newRow("not found") << plist("\t<key>CFBundleName</key>\n\t<string>Tavrel</string>\n") << true << version
                               << notFound;
    // The same content as a proper entry, but the value is looked for on the following line, so it
    // is not found.
    QTest::newRow("key and value on one line")
        << plist("\t<key>CFBundleVersion</key><string>2.6.6</string>\n") << true << version << notFound;
    QTest::newRow("binary property list") << QByteArray("bplist00\xd1\x01\x02_\x10\x0f"
                                                        "CFBundleVersionU2.6.6\x08\x0b")
                                          << true << version << notFound;
    QTest::newRow("missing file") << QByteArray() << false << version << notFound;
    // Letter case is ignored for the tag as well as for the key name.
    QTest::newRow("letter case of the key")
        << plist("<KEY>cfbundleversion</KEY>\n<string>2.6.6</string>\n") << true << version << QStringLiteral("2.6.6");
    QTest::newRow("key given with blanks")
        << versionPlist("2.6.6") << true << QStringLiteral("  CFBundleVersion ") << QStringLiteral("2.6.6");
    QTest::newRow("first of two") << plist("<key>CFBundleVersion</key>\n<string>1</string>\n"
                                           "<key>CFBundleVersion</key>\n<string>2.6.6</string>\n")
                                  << true << version << QStringLiteral("1");
    QTest::newRow("wrappers whatever they are") << plist("<key>CFBundleVersion</key>\nABCDEFGH2.6.6.3IJKLMNOPQ\n")
                                                << true << version << QStringLiteral("2.6.6.3");
    // This line is exactly 8 + 9 = 17 characters long, so the value is empty and not "Not Found".
    QTest::newRow("empty value") << plist("<key>CFBundleVersion</key>\n<string></string>\n") << true << version
                                 << QString();
    // <string/> has 9 characters, fewer than the 17 to be cut, so there is no value to take.
    QTest::newRow("value line shorter than the wrappers")
        << plist("<key>CFBundleVersion</key>\n<string/>\n") << true << version << notFound;
    QTest::newRow("key on the last line") << QByteArray("<key>CFBundleVersion</key>") << true << version << notFound;
    // The indent and the carriage return must go before the wrappers are cut, or the counts of 8
    // and 9 would fall in the wrong places.
    QTest::newRow("CRLF lines and UTF-8")
        << QByteArray("<key>CFBundleVersion</key>\r\n  <string>2.6.6-\xc3\x9f</string>\r\n") << true << version
        << QStringLiteral("2.6.6-ß");
  }
  void getplistinfo() {
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    setPlist(exists ? &content : nullptr);
    QCOMPARE(App::instance()->getplistinfo(key), expected);
  }

  // The old Info.plist is removed first because QFile::link does not replace an existing file. The
  // version 3.0.1 differs from the other tests' values, so a stale file could not pass.
  void getplistinfoFollowsALink() {
    const QString target = QDir(work_.path()).filePath(QStringLiteral("elsewhere.plist"));
    writeFile(target, versionPlist("3.0.1"));
    setPlist(nullptr);
    QVERIFY(QFile::link(target, QDir(appFolder_).filePath(QStringLiteral("Info.plist"))));
    QCOMPARE(App::instance()->getplistinfo(QStringLiteral("CFBundleVersion")), QStringLiteral("3.0.1"));
  }

  // messagedlg returns true for the action button and false for Cancel. The first call's text has
  // blanks and a line break around it, and it is that dialog whose message is compared, so the
  // trimming is checked too.
  void question() {
    answer_ = DialogButton::Action;
    QVERIFY(App::instance()->messagedlg(QStringLiteral("  Download it?\n")));
    answer_ = DialogButton::Cancel;
    QVERIFY(!App::instance()->messagedlg(QStringLiteral("Download it?")));
    QCOMPARE(dialogs_.size(), 2);
    const MessageDialogSpec &d = dialogs_.first();
    QCOMPARE(d.message, QStringLiteral("Download it?"));
    QCOMPARE(d.icon, MessageDialogSpec::Icon::Question);
    QCOMPARE(d.actionCaption, QStringLiteral("Yes"));
    QVERIFY(d.actionVisible);
    QCOMPARE(d.cancelCaption, QStringLiteral("No"));
    QVERIFY(d.cancelVisible);
    QVERIFY(!d.alternateVisible);
  }

  // show is the argument of CheckforUpdates: true for the full check, false for the quiet one. The
  // quiet check leaves out the up-to-date and unreachable notices but still asks about a newer
  // version, so the rows come largely in full and quiet pairs.
  void check_data() {
    QTest::addColumn<bool>("hasPlist");
    QTest::addColumn<QByteArray>("installed");
    QTest::addColumn<Peer>("peer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("show");
    QTest::addColumn<DialogButton>("answer");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("opensInstaller");

    const QString question =
        QStringLiteral("There is an Updated Version 2.6.7 available. Do You Want to Download It Now ?");
    const QString upToDate = QStringLiteral("You are currently up to date");
    const QString unreachable =
        QStringLiteral("Our Update Server cannot be reached at the moment. Please try again later");
    const auto add = [](const char *name, bool hasPlist, const char *installed, Peer peer, int status, QByteArray body,
                        bool show, DialogButton answer, QStringList expected, bool opens) {
      QTest::newRow(name) << hasPlist << QByteArray(installed) << peer << status << body << show << answer << expected
                          << opens;
    };
    const auto yes = DialogButton::Action;
    const auto no = DialogButton::Cancel;
    const Peer ok = Peer::Trusted;

    add("newer, full, Yes", true, "2.6.6", ok, 200, "2.6.7", true, yes, {question}, true);
    add("newer, full, No", true, "2.6.6", ok, 200, "2.6.7", true, no, {question}, false);
    add("newer, quiet, Yes", true, "2.6.6", ok, 200, "2.6.7", false, yes, {question}, true);
    add("same, full", true, "2.6.6", ok, 200, "2.6.6", true, yes, {upToDate}, false);
    add("same, quiet", true, "2.6.6", ok, 200, "2.6.6", false, yes, {}, false);
    // The second part decides, 10 against 6 as numbers. Compared as text, 2.10.0 would sort below
    // 2.6.6 and the update would be missed.
    add("2.10.0 is newer", true, "2.6.6", ok, 200, "2.10.0", true, no,
        {QStringLiteral("There is an Updated Version 2.10.0 available. Do You Want to Download It Now ?")}, false);
    add("2.6.06 is the same", true, "2.6.6", ok, 200, "2.6.06", true, yes, {upToDate}, false);
    add("body with blanks and a line break", true, "2.6.6", ok, 200, "  2.6.7 \r\n", true, yes, {question}, true);
    const QByteArray bom("\xef\xbb\xbf");
    add("byte-order mark, full", true, "2.6.6", ok, 200, bom + "2.6.7\r\n", true, yes, {question}, true);
    add("byte-order mark, same", true, "2.6.6", ok, 200, bom + "2.6.6\n", true, yes, {upToDate}, false);
    add("same, with a line break", true, "2.6.6", ok, 200, "2.6.6\n", true, yes, {upToDate}, false);
    add("empty body, full", true, "2.6.6", ok, 200, "", true, yes, {unreachable}, false);
    add("empty body, quiet", true, "2.6.6", ok, 200, "", false, yes, {}, false);
    // With no file the installed version reads "Not Found", which compares above a version made of
    // digits. The result is the up-to-date notice, not an offer to download.
    add("no Info.plist", false, "", ok, 200, "2.6.7", true, yes, {upToDate}, false);
    add("installed 2.6.6.3 compared as 2.6.6", true, "2.6.6.3", ok, 200, "2.6.6", true, yes, {upToDate}, false);
    add("installed 2.6.6.3 below 2.6.6.1", true, "2.6.6.3", ok, 200, "2.6.6.1", true, no,
        {QStringLiteral("There is an Updated Version 2.6.6.1 available. Do You Want to Download It Now ?")}, false);
    add("letter case ignored", true, "2.6.6-RC", ok, 200, "2.6.6-rc", true, yes, {upToDate}, false);
    add("certificate not trusted, full", true, "2.6.6", Peer::Untrusted, 200, "2.6.7", true, yes, {unreachable}, false);
    add("certificate not trusted, quiet", true, "2.6.6", Peer::Untrusted, 200, "2.6.7", false, yes, {}, false);
    add("404 page, full", true, "2.6.6", ok, 404, "404 Not Found", true, yes, {unreachable}, false);
    add("404 page, quiet", true, "2.6.6", ok, 404, "404 Not Found", false, yes, {}, false);
    // The body would pass as a version, so it is the status alone that must turn this reply down.
    add("server error with a version", true, "2.6.6", ok, 500, "2.6.7", true, yes, {unreachable}, false);
    add("HTML page, full", true, "2.6.6", ok, 200,
        "<!DOCTYPE html>\n<html><head><title>Sign in</title></head><body>Wi-Fi</body></html>\n", true, yes,
        {unreachable}, false);
    add("HTML page, quiet", true, "2.6.6", ok, 200, "<html>3.0</html>", false, yes, {}, false);
    // A body has to begin with a digit to count as a version. A single word is treated like a
    // server that cannot be reached.
    add("one word, full", true, "2.6.6", ok, 200, "OK", true, yes, {unreachable}, false);
    add("one word, quiet", true, "2.6.6", ok, 200, "Login\n", false, yes, {}, false);
    add("pre-release, quiet", true, "2.6.6", ok, 200, "2.7.0-beta", false, no,
        {QStringLiteral("There is an Updated Version 2.7.0-beta available. Do You Want to Download It Now ?")}, false);
    // The connection is made but no reply comes, so the time-out has to end the check, with the
    // same notice as any other failure.
    add("never answers, full", true, "2.6.6", Peer::Silent, 200, "", true, yes, {unreachable}, false);
    add("never answers, quiet", true, "2.6.6", Peer::Silent, 200, "", false, yes, {}, false);
  }

  void check() {
    QFETCH(bool, hasPlist);
    QFETCH(QByteArray, installed);
    QFETCH(Peer, peer);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, show);
    QFETCH(DialogButton, answer);
    QFETCH(QStringList, expected);
    QFETCH(bool, opensInstaller);

    const QByteArray content = versionPlist(installed);
    setPlist(hasPlist ? &content : nullptr);
    response_.status = status;
    response_.body = body;
    response_.neverAnswer = peer == Peer::Silent;
    answer_ = answer;
    // Chosen before the call because the version file and the installer address are both built
    // from the base address. init() points it back at server_ for the next row.
    TestHttpsServer *peerServer = peer == Peer::Untrusted ? strangerServer_.get() : server_.get();
    platform::UpdateServer::setBaseUrl(peerServer->baseUrl());
    // The servers live for the whole run and their counts keep growing, so the rows compare
    // differences.
    const int before = peerServer->requestCount();

    QElapsedTimer clock;
    clock.start();
    App::instance()->CheckforUpdates(show);
    const qint64 took = clock.elapsed();

    QCOMPARE(messages(), expected);
    // Tells the two kinds of dialog apart: the question offers a choice, while a notice has no
    // Cancel button and an OK caption.
    for (const MessageDialogSpec &d : dialogs_) {
      const bool isQuestion = d.message.startsWith(QLatin1String("There is"));
      QCOMPARE(d.cancelVisible, isQuestion);
      if (!isQuestion)
        QCOMPARE(d.actionCaption, QStringLiteral("OK"));
    }
    // The installer is handed to the address opener and not downloaded by the program, which is
    // why one request is the total even after Yes.
    const QList<QUrl> installer = {QUrl(peerServer->baseUrl() + QStringLiteral("/download/tavrelviewer-arm64.dmg"))};
    QCOMPARE(opened_, opensInstaller ? installer : QList<QUrl>());

    if (peer == Peer::Untrusted) {
      // The handshake fails before any request is sent.
      QCOMPARE(peerServer->requestCount(), before);
    } else {
      QCOMPARE(peerServer->requestCount(), before + 1);
      QCOMPARE(peerServer->requests().last().method, QByteArray("GET"));
      QCOMPARE(peerServer->requests().last().path, QByteArray("/ver/tavrelviewer.txt"));
    }
    // The 5000 ms on top of the time-out leave room for a slow machine while still catching a
    // check that hangs.
    if (peer == Peer::Silent)
      QVERIFY2(took < kTestTimeoutMs + 5000, qPrintable(QString::number(took)));
  }

  // A version followed by blanks: what counts is the size of the body, not
  // what is left after trimming.
  void bodyPastTheBound_data() {
    QTest::addColumn<qint64>("filler");
    QTest::addColumn<bool>("omitLength");
    QTest::addColumn<bool>("show");
    QTest::addColumn<QStringList>("expected");
    const QString question =
        QStringLiteral("There is an Updated Version 2.6.7 available. Do You Want to Download It Now ?");
    const QString unreachable =
        QStringLiteral("Our Update Server cannot be reached at the moment. Please try again later");
    // "2.6.7\n" takes 6 bytes, so this filler makes a body of exactly kBound bytes, which is still
    // accepted. One byte more is refused, although trimming would leave the same 2.6.7.
    const qint64 upToBound = kBound - 6; // after "2.6.7\n"
    QTest::newRow("up to the bound") << upToBound << false << true << QStringList{question};
    // Without a length header the client learns the size only by reading to the close, so the
    // bound has to hold while data arrives, not just against an announced length.
    QTest::newRow("up to the bound, until the close") << upToBound << true << true << QStringList{question};
    QTest::newRow("one byte past, full") << upToBound + 1 << false << true << QStringList{unreachable};
    QTest::newRow("one byte past, quiet") << upToBound + 1 << false << false << QStringList();
    QTest::newRow("one byte past, until the close") << upToBound + 1 << true << true << QStringList{unreachable};
    QTest::newRow("a megabyte, quiet") << (qint64(1) << 20) << false << false << QStringList();
    QTest::newRow("endless, full") << kEndless << false << true << QStringList{unreachable};
    QTest::newRow("endless, quiet") << kEndless << false << false << QStringList();
    QTest::newRow("endless until the close, full") << kEndless << true << true << QStringList{unreachable};
  }
  // An oversized body ends like an unreachable server: a notice in the full check, nothing in the
  // quiet one. The answer is Cancel, so no address may be opened even in the rows that ask.
  void bodyPastTheBound() {
    QFETCH(qint64, filler);
    QFETCH(bool, omitLength);
    QFETCH(bool, show);
    QFETCH(QStringList, expected);
    const QByteArray content = versionPlist("2.6.6");
    setPlist(&content);
    response_.body = "2.6.7\n";
    response_.fillerBytes = filler;
    response_.omitLength = omitLength;
    answer_ = DialogButton::Cancel;
    App::instance()->CheckforUpdates(show);
    QCOMPARE(messages(), expected);
    QVERIFY(opened_.isEmpty());
  }

  void fetchReadsNoFurtherThanTheBound_data() {
    QTest::addColumn<qint64>("filler");
    QTest::addColumn<bool>("omitLength");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("tooLarge");
    // The body here is "2.6.7" without a line break, 5 bytes, so kBound - 5 fills the bound
    // exactly and kBound - 4 goes one byte past it.
    QTest::newRow("at the bound") << kBound - 5 << false << 200 << false;
    QTest::newRow("past the bound") << kBound - 4 << false << 200 << true;
    QTest::newRow("endless") << kEndless << false << 200 << true;
    QTest::newRow("endless until the close") << kEndless << true << 200 << true;
    // The bound holds for error replies too; a 404 with an endless page must not keep the transfer
    // going.
    QTest::newRow("endless error page") << kEndless << false << 404 << true;
  }
  void fetchReadsNoFurtherThanTheBound() {
    QFETCH(qint64, filler);
    QFETCH(bool, omitLength);
    QFETCH(int, status);
    QFETCH(bool, tooLarge);
    response_.status = status;
    response_.body = "2.6.7";
    response_.fillerBytes = filler;
    response_.omitLength = omitLength;
    const platform::HttpsGet::Result r =
        platform::HttpsGet::fetch(QUrl(server_->baseUrl() + QStringLiteral("/ver/tavrelviewer.txt")), kBound);
    // Ended by the bound, not by the time-out.
    QCOMPARE(r.tooLarge, tooLarge);
    // Passing the bound makes the whole fetch fail: ok is false and the body is empty, not cut to
    // kBound bytes, so a caller cannot take a truncated text for the reply.
    QCOMPARE(r.ok, !tooLarge);
    QVERIFY2(tooLarge || r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.body.size(), tooLarge ? 0 : kBound);
    if (!tooLarge)
      QVERIFY(r.body.startsWith("2.6.7 "));
  }

  void quietCheckAtStart_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("newer") << QByteArray("2.6.7")
                           << QStringList{QStringLiteral(
                                  "There is an Updated Version 2.6.7 available. Do You Want to Download It Now ?")};
    QTest::newRow("OK") << QByteArray("OK") << QStringList();
    QTest::newRow("Forbidden") << QByteArray("Forbidden") << QStringList();
    QTest::newRow("v2.7") << QByteArray("v2.7") << QStringList();
  }

  // Event_Opening runs the quiet check, so a reply that is no version must leave the start without
  // a dialog. The expected column applies to the ordinary build; in a store build the menu item is
  // hidden and the server gets no request, whatever the row says.
  void quietCheckAtStart() {
    QFETCH(QByteArray, body);
    QFETCH(QStringList, expected);
    const QByteArray content = versionPlist("2.6.6");
    setPlist(&content);
    response_.body = body;
    answer_ = DialogButton::Cancel;
    const int before = server_->requestCount();
    App::instance()->Event_Opening();
    QCOMPARE(App::instance()->forappstore, buildsettings::forappstore);
    QAction *item = MainMenu::instance()->item(QStringLiteral("FileCheckforUpdates"));
    QVERIFY(item);
    if (buildsettings::forappstore) {
      QVERIFY(!item->isVisible());
      QCOMPARE(server_->requestCount(), before);
      QVERIFY(dialogs_.isEmpty());
    } else {
      QVERIFY(item->isVisible());
      QCOMPARE(server_->requestCount(), before + 1);
      QCOMPARE(messages(), expected);
    }
    QVERIFY(opened_.isEmpty());
  }

  // Server and installed version are equal on purpose: the quiet check would say nothing here, so
  // the notice proves that the menu item runs the full one.
  void menuRunsTheFullCheck() {
    const QByteArray content = versionPlist("2.6.6");
    setPlist(&content);
    response_.body = "2.6.6";
    QVERIFY(App::instance()->runMenuHandler(QStringLiteral("FileCheckforUpdates")));
    QCOMPARE(messages(), QStringList{QStringLiteral("You are currently up to date")});
  }

  // Clearing the override brings back the host set at build time, with https in front. No request
  // is made, and init() restores the test server for the next test.
  void buildsUpdateServerAddress() {
    platform::UpdateServer::setBaseUrl({});
    QCOMPARE(platform::UpdateServer::baseUrl(),
             QStringLiteral("https://") + QString::fromUtf8(buildsettings::updateHost));
  }

  // The port is one the test server listens on, so a closed port cannot be the reason for the
  // failure. The body must be empty as well as ok being false.
  void refusesPlainHttp() {
    const platform::HttpsGet::Result r = platform::HttpsGet::fetch(
        QUrl(QStringLiteral("http://127.0.0.1:%1/ver/tavrelviewer.txt").arg(server_->port())), kBound);
    QVERIFY(!r.ok);
    QVERIFY(r.body.isEmpty());
  }
};

// The class with Q_OBJECT is declared in a .cpp, so its generated .moc has to be included at the
// end.
TAVREL_TEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
