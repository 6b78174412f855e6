/*
 * Plants a tool in a temporary resources folder, runs ExifToolRunner against it, and checks what
 * comes back, when nothing is started and when a run is cut short. init() points the AppPaths
 * override at a fresh folder and cleanup() takes it away again, so a test only has to put
 * something at exiftool/exiftool below that folder before it constructs a runner. Scripts leave
 * traces such as a process id or a line per run, and the tests read these back to learn what the
 * process did. The override and the time bound are set through static calls and outlive a single
 * runner, so both are reset around each test.
 */
#include "photoread/ExifToolRunner.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>

// Each test gets a resources folder of its own; the tool in it is the real
// exiftool or a script standing in for it.
class TestExifToolRunner : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void missingFolderRunsNothing();
  void folderWithoutTheFile();
  void onlyAnExecutableFileIsPresent_data();
  void onlyAnExecutableFileIsPresent();
  void lookedUpAnewEachTime();
  void pathReachesTheToolAsOneArgument_data();
  void pathReachesTheToolAsOneArgument();
  void outputKeptAsWritten();
  void largeOutputDoesNotStall();
  void outputBeyondTheLimitIsNotRead();
  void toolThatCannotStartReadsEmpty_data();
  void toolThatCannotStartReadsEmpty();
  void toolThatNeverEndsIsKilledAtTheBound();
  void startDetachedRunsWithoutWaiting();

private:
  void installScript(const QByteArray &body);
  void installRealTool();
  // The process id that a script wrote to `file` is gone: the run ended it.
  static bool processGone(const QString &file);
  int lines(const QString &name) const;
  QString toolFolder() const { return resources_->filePath(QStringLiteral("exiftool")); }
  // Resetting the pointer deletes the folder on disk with everything a test planted in it.
  std::unique_ptr<QTemporaryDir> resources_;
};

void TestExifToolRunner::init() {
  resources_ = std::make_unique<QTemporaryDir>();
  QVERIFY(resources_->isValid());
  // This has to come before a test constructs a runner, because the runner looks for the tool at
  // construction.
  platform::AppPaths::setResourcesFolderOverride(resources_->path());
  ExifToolRunner::setBoundMs(ExifToolRunner::kDefaultBoundMs);
}

void TestExifToolRunner::cleanup() {
  // The override is lifted before the folder is deleted, so it does not go on naming a removed
  // path.
  platform::AppPaths::setResourcesFolderOverride(QString());
  ExifToolRunner::setBoundMs(ExifToolRunner::kDefaultBoundMs);
  resources_.reset();
}

// Opening with WriteOnly truncates, so a second call within one test replaces the first script.
void TestExifToolRunner::installScript(const QByteArray &body) {
  QVERIFY(QDir().mkpath(toolFolder()));
  QFile script(toolFolder() + QStringLiteral("/exiftool"));
  QVERIFY(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\n" + body);
  // The file must be closed before it is run: the text has to be on disk, and Linux refuses to
  // execute a file that is still open for writing.
  script.close();
  QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Plants a link, so the runner must follow it to reach the program. On a machine without exiftool
// the test fails here; it is not skipped.
void TestExifToolRunner::installRealTool() {
  const QString real = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
  QVERIFY2(!real.isEmpty(), "exiftool is not installed");
  QVERIFY(QDir().mkpath(toolFolder()));
  QVERIFY(QFile::link(real, toolFolder() + QStringLiteral("/exiftool")));
}

bool TestExifToolRunner::processGone(const QString &file) {
  QFile pidFile(file);
  if (!pidFile.open(QIODevice::ReadOnly))
    return false;
  const pid_t pid = pidFile.readAll().trimmed().toInt();
  // Signal 0 delivers nothing and only asks whether the process exists; ESRCH means it does not.
  // The check for a positive id matters because kill(0, 0) would address the test's own process
  // group. Unreadable text turns into 0 and so counts as not gone.
  return pid > 0 && ::kill(pid, 0) == -1 && errno == ESRCH;
}

int TestExifToolRunner::lines(const QString &name) const {
  QFile file(resources_->filePath(name));
  // A file that was not written gives 0, the same as a script that did not run.
  return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

void TestExifToolRunner::missingFolderRunsNothing() {
  const ExifToolRunner tool;
  QVERIFY(!tool.isPresent());
  QCOMPARE(tool.run({QStringLiteral("-ver")}), QString());
  QVERIFY(!tool.startDetached({QStringLiteral("-ver")}));
}

void TestExifToolRunner::folderWithoutTheFile() {
  QVERIFY(QDir().mkpath(toolFolder()));
  // An unrelated entry beside the expected place must not be taken for the tool.
  QVERIFY(QDir().mkpath(toolFolder() + QStringLiteral("/other")));
  const ExifToolRunner tool;
  QVERIFY(!tool.isPresent());
  QCOMPARE(tool.run({QStringLiteral("-ver")}), QString());
}

// The test takes the kind apart by its words: a "link" prefix puts the script elsewhere and links
// to it, and a "no run bit" ending leaves out the permission. "link to no run bit" does both.
void TestExifToolRunner::onlyAnExecutableFileIsPresent_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<bool>("present");
  QTest::newRow("executable script") << QStringLiteral("script") << true;
  QTest::newRow("link to an executable") << QStringLiteral("link to script") << true;
  QTest::newRow("no run bit") << QStringLiteral("no run bit") << false;
  QTest::newRow("link to a file without the run bit") << QStringLiteral("link to no run bit") << false;
  QTest::newRow("folder named exiftool") << QStringLiteral("folder") << false;
  QTest::newRow("dangling link") << QStringLiteral("dangling") << false;
}

// Whatever stands at the tool's place and cannot run counts as no tool.
void TestExifToolRunner::onlyAnExecutableFileIsPresent() {
  QFETCH(QString, kind);
  QFETCH(bool, present);
  QVERIFY(QDir().mkpath(toolFolder()));
  const QString tool = toolFolder() + QStringLiteral("/exiftool");
  const QString elsewhere = resources_->filePath(QStringLiteral("elsewhere"));
  QFile script(kind.startsWith(QLatin1String("link")) ? elsewhere : tool);
  if (kind != QLatin1String("folder") && kind != QLatin1String("dangling")) {
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf 'ran'\n");
    script.close();
    const bool runnable = !kind.endsWith(QLatin1String("no run bit"));
    // For the link rows this sets the bits of the target, since the script was written to
    // `elsewhere`.
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                                  (runnable ? QFile::ExeOwner : QFileDevice::Permissions())));
  }
  if (kind.startsWith(QLatin1String("link")) || kind == QLatin1String("dangling"))
    QVERIFY(QFile::link(kind == QLatin1String("dangling") ? resources_->filePath(QStringLiteral("nowhere")) : elsewhere,
                        tool));
  // Folders normally carry the execute bit too, so a test of that bit alone would accept this one.
  if (kind == QLatin1String("folder"))
    QVERIFY(QDir().mkpath(tool));

  const ExifToolRunner runner;
  QCOMPARE(runner.isPresent(), present);
  QCOMPARE(runner.run({}), present ? QStringLiteral("ran") : QString());
  if (!present)
    QVERIFY(!runner.startDetached({QStringLiteral("-ver")}));
}

// The lookup happens once, at construction: `before` still reports no tool although the script
// exists by the time it is asked, while `after` finds it.
void TestExifToolRunner::lookedUpAnewEachTime() {
  const ExifToolRunner before;
  installScript("printf 'here'\n");
  const ExifToolRunner after;
  QVERIFY(!before.isPresent());
  QVERIFY(after.isPresent());
  QCOMPARE(after.toolPath(), QFileInfo(toolFolder() + QStringLiteral("/exiftool")).absoluteFilePath());
  QCOMPARE(after.run({}), QStringLiteral("here"));
}

void TestExifToolRunner::pathReachesTheToolAsOneArgument_data() {
  QTest::addColumn<QString>("folderName");
  QTest::addColumn<QString>("fileName");
  QTest::newRow("blanks and quotes") << QStringLiteral("my photos") << QStringLiteral("it's a \"test\".jpg");
  // A shell between the runner and the tool would split this name at the semicolon and expand the
  // parts in $( ) and backquotes.
  QTest::newRow("semicolon and shell words") << QStringLiteral("a;b") << QStringLiteral("x; rm -rf y $(id) `id`.jpg");
  QTest::newRow("leading dash") << QStringLiteral("-dir") << QStringLiteral("-ver.jpg");
  QTest::newRow("option-like name") << QStringLiteral("plain") << QStringLiteral("-@ list.jpg");
  QTest::newRow("non-ASCII") << QStringLiteral("Zürich Ünïcødé") << QStringLiteral("日本 Ærø.jpg");
}

// The keyword comes back only if the tool received the whole path unchanged as one argument; a
// split or altered path names no photo.
void TestExifToolRunner::pathReachesTheToolAsOneArgument() {
  QFETCH(QString, folderName);
  QFETCH(QString, fileName);
  installRealTool();
  QTemporaryDir photos;
  const QString plain = photos.filePath(QStringLiteral("plain.jpg"));
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  QVERIFY(image.save(plain, "JPG"));
  QProcess writer;
  // The keyword is written while the photo still has a plain name, so the odd name is put to the
  // test only in the read below.
  writer.start(QStandardPaths::findExecutable(QStringLiteral("exiftool")),
               {QStringLiteral("-q"), QStringLiteral("-overwrite_original"), QStringLiteral("-Keywords=probe"), plain});
  QVERIFY(writer.waitForFinished(60000));
  QCOMPARE(writer.exitCode(), 0);
  QVERIFY(QDir().mkpath(photos.filePath(folderName)));
  const QString odd = photos.filePath(folderName + QLatin1Char('/') + fileName);
  QVERIFY(QFile::rename(plain, odd));

  const ExifToolRunner tool;
  QVERIFY(tool.isPresent());
  // The tool's bare value keeps its line break.
  QCOMPARE(tool.run(ExifToolRunner::valueArguments(odd, QStringLiteral("-keywords"))), QStringLiteral("probe\n"));
}

void TestExifToolRunner::outputKeptAsWritten() {
  // The doubled backslashes leave the octal escapes to the shell's printf, and \303\274 are the
  // two UTF-8 bytes of ü. The leading blank, the CR LF, the tab and the closing empty line must
  // all survive, so output is neither trimmed nor converted.
  installScript("printf ' Z\\303\\274rich\\r\\n\\tWarning \\n\\n'\n");
  QCOMPARE(ExifToolRunner().run({}), QStringLiteral(" Zürich\r\n\tWarning \n\n"));
  // The byte 0xFF cannot occur in UTF-8. It becomes one replacement character, and the letters
  // around it stay.
  installScript("printf 'a\\377b\\n'\n");
  QCOMPARE(ExifToolRunner().run({}), QStringLiteral("a\uFFFDb\n"));
}

void TestExifToolRunner::largeOutputDoesNotStall() {
  // Far more than a pipe holds, less than the limit: a runner that only read
  // after the exit would leave the tool blocked and hit the bound.
  installScript("head -c 1000000 /dev/zero | tr '\\000' 'x'\nprintf 'END\\n'\n");
  const QString output = ExifToolRunner().run({});
  // 1,000,000 times x plus the four characters of "END" and its line break.
  QCOMPARE(output.size(), 1000004);
  QVERIFY(output.endsWith(QStringLiteral("xEND\n")));
}

void TestExifToolRunner::outputBeyondTheLimitIsNotRead() {
  // 50 MB, and a tool that would go on after it: the run stops at the limit
  // and ends the tool there.
  const QString pidFile = resources_->filePath(QStringLiteral("pid"));
  // The shell records its own id, and exec lets sleep take over that same process, so the id stays
  // the right one to check to the end.
  installScript("echo $$ > '" + pidFile.toUtf8() + "'\nhead -c 52428800 /dev/zero | tr '\\000' 'x'\nexec sleep 600\n");
  QElapsedTimer timer;
  timer.start();
  const QString output = ExifToolRunner().run({});
  const qint64 elapsed = timer.elapsed();
  // Text up to the limit is kept, unlike the text of a run that hits the time bound.
  QCOMPARE(output.size(), ExifToolRunner::kOutputLimit);
  QCOMPARE(output.count(QLatin1Char('x')), ExifToolRunner::kOutputLimit);
  QVERIFY(processGone(pidFile));
  qInfo("50 MB tool: %lld ms", elapsed);
  // Staying below half the bound shows that the size limit ended the run, not the clock.
  QVERIFY2(elapsed < ExifToolRunner::kDefaultBoundMs / 2, qPrintable(QString::number(elapsed)));
}

void TestExifToolRunner::toolThatCannotStartReadsEmpty_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::newRow("missing interpreter") << QByteArray("#!/nonexistent/interpreter\necho never\n");
  QTest::newRow("not a program") << QByteArray("not a program\n");
}

// The tool file is there and may run, but the system cannot start it: every
// read is empty, as for a missing tool, and nothing is thrown.
void TestExifToolRunner::toolThatCannotStartReadsEmpty() {
  QFETCH(QByteArray, content);
  QVERIFY(QDir().mkpath(toolFolder()));
  QFile file(toolFolder() + QStringLiteral("/exiftool"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(content);
  file.close();
  QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  ExifToolRunner::Selection selection;
  const ExifToolRunner tool(&selection);
  // Presence covers only the file and its run bit, so the failure shows up at the start of the
  // process.
  QVERIFY(tool.isPresent());
  QCOMPARE(tool.run({QStringLiteral("-ver")}), QString());
  // A failed start is not a timeout, so the selection is not marked.
  QVERIFY(!selection.timedOut);
  QVERIFY(!tool.startDetached({QStringLiteral("-ver")}));
}

void TestExifToolRunner::toolThatNeverEndsIsKilledAtTheBound() {
  const QString pidFile = resources_->filePath(QStringLiteral("pid"));
  // Runs are appended, one line per start, while the id file is overwritten and names the latest
  // process. The partial text has no line break and must not reach the caller.
  installScript("echo run >> '" + resources_->filePath(QStringLiteral("runs")).toUtf8() + "'\necho $$ > '" +
                pidFile.toUtf8() + "'\nprintf 'partial'\nexec sleep 600\n");
  // Half a second keeps the test short; the 5000 ms checked below leaves ten times that for a busy
  // machine.
  ExifToolRunner::setBoundMs(500);
  ExifToolRunner::Selection selection;
  QElapsedTimer timer;
  timer.start();
  // What it wrote before the bound is dropped: the read failed.
  QCOMPARE(ExifToolRunner(&selection).run({}), QString());
  QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
  QVERIFY(selection.timedOut);
  QVERIFY(processGone(pidFile));
  QCOMPARE(lines(QStringLiteral("runs")), 1);

  // The later runs of that selection are not started, even with a new lookup.
  QCOMPARE(ExifToolRunner(&selection).run({}), QString());
  QCOMPARE(lines(QStringLiteral("runs")), 1);
  // Another selection tries the tool again.
  QCOMPARE(ExifToolRunner().run({}), QString());
  // This runner was given no selection, so nothing held it back: the script started a second time
  // and was ended at the bound again.
  QCOMPARE(lines(QStringLiteral("runs")), 2);
}

void TestExifToolRunner::startDetachedRunsWithoutWaiting() {
  const QString argsFile = resources_->filePath(QStringLiteral("args"));
  // The tool is still running when startDetached returns: it waits for a
  // file that the test makes afterwards.
  const QString go = resources_->filePath(QStringLiteral("go"));
  // The arguments go to a .tmp file that is then renamed, so `args` appears complete and the wait
  // below cannot catch it half written.
  installScript("while [ ! -e '" + go.toUtf8() + "' ]; do sleep 0.05; done\nprintf '%s\\n' \"$@\" > '" +
                argsFile.toUtf8() + ".tmp'\nmv '" + argsFile.toUtf8() + ".tmp' '" + argsFile.toUtf8() + "'\n");
  QVERIFY(ExifToolRunner().startDetached({QStringLiteral("-ver")}));
  // This cannot race, because the script stays in its loop until `go` exists.
  QVERIFY(!QFile::exists(argsFile));
  // Opening for writing creates the empty file, which is all the script waits for.
  QFile(go).open(QIODevice::WriteOnly);
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(argsFile), 10000);
  QFile args(argsFile);
  QVERIFY(args.open(QIODevice::ReadOnly));
  QCOMPARE(args.readAll(), QByteArray("-ver\n"));
}

// This main sets up no GUI application, so the tests need no display. The moc file is included
// below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestExifToolRunner)
#include "tst_exiftoolrunner.moc"
