/*
 * Drives the window's three ways of filling its photo list, through the open panel, the folder
 * dialog and drops, and checks the rows, counts and remembered folders they leave behind.
 * Replaceable responders stand in for dialogs and pauses; they append short words to one shared
 * log, as do an event filter on the list and the count hook, so a single string list comparison
 * checks the order of steps. The fixtures write small photos into temporary folders, and two
 * scoped guards alter the environment and the process's rights. One window serves the whole run,
 * so its state is reset before every test and data row.
 */
#include "mainwindow/LoadRules.h"
#include "mainwindow/Window1.h"
#include "platform/Delay.h"
#include "platform/FolderDialog.h"
#include "platform/MessageDialogs.h"
#include "platform/OpenPanel.h"
#include "platform/SystemInformation.h"
#include "platform/widgets/DragItem.h"
#include "platform/widgets/ListBox.h"
#include "support/PhotoFixtures.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <stdexcept>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
QStringList strings(std::initializer_list<const char *> items) {
  QStringList out;
  for (const char *item : items)
    out << QString::fromUtf8(item);
  return out;
}

// The picture is encoded on the first call and kept in a static, so tests that write hundreds of
// photos pay for one encoding and all of those files hold the same bytes.
QByteArray jpegBytes() {
  static const QByteArray bytes = [] {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    PhotoFixtures::pattern(QSize(32, 24)).save(&buffer, "JPEG", 80);
    return out;
  }();
  return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

void writePhoto(const QString &path) { writeFile(path, jpegBytes()); }

// Photos p000.jpg, p001.jpg ... in a folder.
QStringList writePhotos(const QString &folder, int count, const QString &prefix = QStringLiteral("p")) {
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    // Zero padding to three digits makes name order equal number order: 7 gives p007.jpg, which
    // sorts before p010.jpg. Tests that rely on the position of the hundredth entry need this.
    const QString path = folder + QStringLiteral("/%1%2.jpg").arg(prefix).arg(i, 3, 10, QLatin1Char('0'));
    writePhoto(path);
    paths << path;
  }
  return paths;
}

// HOME and the XDG configuration pointed at a fresh folder for as long as
// it lives, as on a new account.
class TemporaryHome {
public:
  // The old values are read in the initialiser list, before the body overwrites them. A separate
  // flag is kept for XDG_CONFIG_HOME because qgetenv returns an empty array both for an unset
  // variable and for an empty one.
  TemporaryHome()
      : savedHome_(qgetenv("HOME")), savedConfig_(qgetenv("XDG_CONFIG_HOME")),
        hadConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    qputenv("HOME", QFile::encodeName(dir_.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral(".config"))));
  }
  // Runs before dir_ is destroyed, so the environment has stopped pointing at the folder by the
  // time it is removed.
  ~TemporaryHome() {
    qputenv("HOME", savedHome_);
    if (hadConfig_)
      qputenv("XDG_CONFIG_HOME", savedConfig_);
    else
      qunsetenv("XDG_CONFIG_HOME");
  }
  TemporaryHome(const TemporaryHome &) = delete;
  TemporaryHome &operator=(const TemporaryHome &) = delete;

  QString path() const { return dir_.path(); }
  // An empty name stands for the home folder itself, which is the start folder expected where
  // there is no Pictures folder.
  QString folder(const QString &relative) const { return relative.isEmpty() ? path() : dir_.filePath(relative); }
  void makeFolder(const QString &relative) const { QVERIFY(QDir(path()).mkpath(relative)); }
  // The Pictures folder as xdg-user-dirs names it.
  void namePictures(const QString &relative) const {
    // The file goes where the constructor pointed XDG_CONFIG_HOME. $HOME is written literally and
    // left to the reader to expand: for Bilder the line is XDG_PICTURES_DIR="$HOME/Bilder".
    writeFile(dir_.filePath(QStringLiteral(".config/user-dirs.dirs")),
              "XDG_PICTURES_DIR=\"$HOME/" + QFile::encodeName(relative) + "\"\n");
  }

private:
  QTemporaryDir dir_;
  QByteArray savedHome_;
  QByteArray savedConfig_;
  bool hadConfig_;
};

// Root ignores file modes: the test drops the capabilities that let it, for
// as long as it lives, so an unreadable folder is unreadable here too.
class WithoutFileOverride {
public:
  WithoutFileOverride() {
    // An ordinary user is already bound by file modes, so there is nothing to drop or to restore,
    // and the guard counts as active.
    if (geteuid() != 0) {
      active_ = true;
      return;
    }
    // Version 3 of the interface carries 64 capability bits in two 32-bit structures, hence the
    // arrays of two. The zero pid in the header means the calling thread.
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    if (syscall(SYS_capget, &header_, saved_) != 0)
      return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    // Both capabilities have numbers below 32, so they sit in the first structure. Only the
    // effective set is lowered; they stay in the permitted set, which lets the destructor raise
    // them again.
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    // If capset fails, active() stays false and the test can skip itself instead of failing
    // because root could read everything.
    active_ = syscall(SYS_capset, &header_, lowered) == 0;
    dropped_ = active_;
  }
  ~WithoutFileOverride() {
    if (dropped_)
      syscall(SYS_capset, &header_, saved_);
  }
  bool active() const { return active_; }

private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
  bool dropped_ = false;
};
} // namespace

// QTest runs the private slots in order, with initTestCase first, init before every test or data
// row, and cleanupTestCase last. The members are what the responders recorded, plus the answer to
// give to the next question. Responders set by a test stay installed after it, so a test that
// loads through a dialog sets its own.
class TestWindow1Loading : public QObject {
  Q_OBJECT

  Window1 *window = nullptr;
  QStringList log;
  QList<platform::OpenPanelSpec> panels;
  QStringList folderDialogStarts;
  QList<platform::MessageDialogSpec> questions;
  platform::DialogButton answer = platform::DialogButton::Action;

  // Narrows the log to the count refreshes, for tests in which the pauses and the switching of the
  // list do not matter.
  QStringList counts() const { return log.filter(QStringLiteral("count ")); }
  // Column 1 of the list holds the file name and column 2 the full path.
  QStringList names() const {
    QStringList out;
    for (int r = 0; r < window->PhotoList->RowCount(); ++r)
      out << window->PhotoList->CellTextAt(r, 1);
    return out;
  }
  QStringList paths() const {
    QStringList out;
    for (int r = 0; r < window->PhotoList->RowCount(); ++r)
      out << window->PhotoList->CellTextAt(r, 2);
    return out;
  }
  void answerPanel(const QStringList &files) {
    // The file list is captured by value, so it outlives the caller's temporary. An empty list is
    // how a cancelled panel looks to the window; for the folder dialog it is an empty string.
    platform::OpenPanel::setResponder([this, files](const platform::OpenPanelSpec &spec) {
      panels << spec;
      log << QStringLiteral("panel");
      return files;
    });
  }
  void answerFolderDialog(const QString &folder) {
    platform::FolderDialog::setResponder([this, folder](const QString &start) {
      folderDialogStarts << start;
      log << QStringLiteral("folder dialog");
      return folder;
    });
  }
  // A drop as the window system delivers it: a drag entering the window
  // over the list, then the drop.
  void drop(const QList<QUrl> &urls) {
    QMimeData data;
    data.setUrls(urls);
    QWindow *handle = window->windowHandle();
    // The event goes to the native window, so the point inside the list's viewport has to be
    // turned into window coordinates. Qt then finds the widget under it, as it does for a real
    // drag.
    const QPointF at = window->PhotoList->viewport()->mapTo(window, QPoint(20, 20));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    // Qt hands a drop to the widget that accepted the drag before it, so the enter event has to
    // succeed first. A failed check here returns from this helper, not from the test that called
    // it.
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &dropped);
  }

  // Qt sends EnabledChange after the state has changed, so isEnabled() gives the new state.
  // Setting a state the widget already has sends no event and leaves no word in the log. Returning
  // false lets the event go on to the list.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == window->PhotoList && event->type() == QEvent::EnabledChange)
      log << (window->PhotoList->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
    return false;
  }

private Q_SLOTS:
  void initTestCase() {
    window = Window1::instance();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->PhotoList->installEventFilter(this);
    window->countRefreshed = [this](const QString &count) { log << QStringLiteral("count ") + count; };
    // Pauses are written down instead of waited for, which keeps the tests fast and makes the
    // length of a pause checkable, as in "pause 0.08".
    platform::Delay::setHandler([this](double seconds) { log << QStringLiteral("pause %1").arg(seconds); });
    // The answer member is read when the question comes up, not when the responder is installed,
    // so a test can change it at any time before it starts loading.
    platform::MessageDialogs::setResponder([this](const platform::MessageDialogSpec &spec) {
      questions << spec;
      log << QStringLiteral("question");
      return answer;
    });
  }

  void init() {
    window->PhotoList->RemoveAllRows();
    // A test may end with the list disabled. Enabling it can write to the log, which is one reason
    // the log is cleared last.
    window->PhotoList->setEnabled(true);
    // With no last folder remembered, the next dialog has to fall back to the Pictures folder or
    // the home folder.
    window->thefolder.clear();
    window->folderselect.clear();
    window->stuffinside.clear();
    answer = platform::DialogButton::Action;
    panels.clear();
    folderDialogStarts.clear();
    questions.clear();
    log.clear();
  }

  // The responders hold a pointer to this object, so they are taken out before it goes away.
  void cleanupTestCase() {
    platform::OpenPanel::setResponder({});
    platform::FolderDialog::setResponder({});
    platform::MessageDialogs::setResponder({});
    platform::Delay::setHandler({});
  }

  // --- the open panel ---

  void panelRefreshes_data() {
    QTest::addColumn<int>("existing");
    QTest::addColumn<int>("picked");
    QTest::addColumn<QStringList>("expected");
    // The count is refreshed after every tenth picked file and once more at the end. With 3 rows
    // present and 25 picked, that gives 3+10=13, 3+20=23 and finally 28, with a pause after each
    // refresh on the way.
    QTest::newRow("25 into 3") << 3 << 25
                               << strings({"panel", "pause 0.1", "disabled", "count 13", "pause 0.08", "count 23",
                                           "pause 0.08", "enabled", "count 28"});
    QTest::newRow("9: only at the end") << 0 << 9 << strings({"panel", "pause 0.1", "disabled", "enabled", "count 9"});
    // The tenth file sets off a refresh although it is also the last one, so count 10 appears
    // twice, once inside the loop and once after it.
    QTest::newRow("exactly 10") << 0 << 10
                                << strings({"panel", "pause 0.1", "disabled", "count 10", "pause 0.08", "enabled",
                                            "count 10"});
  }

  void panelRefreshes() {
    QFETCH(int, existing);
    QFETCH(int, picked);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    for (int i = 0; i < existing; ++i)
      window->addPhotoRow(QStringLiteral("old.jpg"), QStringLiteral("/nowhere/old.jpg"));
    // Rows put in by hand are preparation; nothing they may have logged belongs to the expected
    // sequence.
    log.clear();
    answerPanel(writePhotos(dir.path(), picked));
    window->loadfiles();
    QCOMPARE(log, expected);
    QCOMPARE(window->PhotoList->RowCount(), existing + picked);
    QCOMPARE(window->numberofphotos->text(), QString::number(existing + picked));
    QVERIFY(window->PhotoList->isEnabled());
  }

  void panelSkipsRejectedFilesAndKeepsDuplicates() {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("one/a.jpg"));
    // The name passes as a photo but the content is not one, so this file tests the check of the
    // content, while notes.txt tests a name that is no photo's.
    const QString invalid = dir.filePath(QStringLiteral("one/notes.jpg"));
    const QString text = dir.filePath(QStringLiteral("two/notes.txt"));
    writePhoto(a);
    writeFile(invalid, "not a photo");
    writeFile(text, "notes");
    // The same photo is picked twice and has to give two rows, since the panel does not merge
    // duplicates. The text file comes last so that its folder differs from that of the accepted
    // photos.
    answerPanel({a, invalid, a, text});
    window->loadfiles();
    QCOMPARE(names(), (strings({"a.jpg", "a.jpg"})));
    // The extra parentheses keep the comma inside the braces from splitting the macro's argument
    // in two.
    QCOMPARE(paths(), (QStringList{a, a}));
    // The row's cells: empty, name, path, then empty cells.
    QCOMPARE(window->PhotoList->CellTextAt(0, 0), QString());
    for (int c = 3; c < 7; ++c)
      QCOMPARE(window->PhotoList->CellTextAt(0, c), QString());
    // The folder of the last file in the panel's order, accepted or not.
    QCOMPARE(window->thefolder, dir.filePath(QStringLiteral("two")));
  }

  void panelCancelled() {
    window->thefolder = QStringLiteral("/some/folder");
    window->addPhotoRow(QStringLiteral("old.jpg"), QStringLiteral("/nowhere/old.jpg"));
    // The list is disabled beforehand so that its release shows: enabling an enabled list would
    // send no event. The log is then cleared to drop the "disabled" this causes.
    window->PhotoList->setEnabled(false);
    log.clear();
    answerPanel({});
    window->loadfiles();
    QCOMPARE(log, (strings({"panel", "pause 0.1", "enabled", "count 1"})));
    QCOMPARE(window->thefolder, QStringLiteral("/some/folder"));
    QCOMPARE(window->PhotoList->RowCount(), 1);
  }

  void panelSettingsAndStartFolder() {
    const TemporaryHome home;
    home.makeFolder(QStringLiteral("Pictures"));
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("deep/down/a.jpg"));
    writePhoto(photo);
    answerPanel({photo});
    // The first load finds no last folder and starts in Pictures. It leaves the photo's folder in
    // thefolder, and the second load has to start there.
    window->loadfiles();
    window->loadfiles();
    QCOMPARE(panels.size(), 2);
    const platform::OpenPanelSpec &first = panels[0];
    QCOMPARE(first.prompt, QStringLiteral("Add Photos to List"));
    QVERIFY(first.multipleSelection);
    QVERIFY(!first.allowFolderSelection);
    QCOMPARE(first.initialDirectory, home.folder(QStringLiteral("Pictures")));
    const auto expected = loadrules::openPanelFilters(platform::SystemInformation::isSonoma());
    // The sizes are compared first, since a failed check ends the test before the loop can index
    // past the shorter list.
    QCOMPARE(first.filters.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
      QCOMPARE(first.filters[i].name, expected[i].name);
      QCOMPARE(first.filters[i].patterns, expected[i].patterns);
    }
    QCOMPARE(panels[1].initialDirectory, dir.filePath(QStringLiteral("deep/down")));
  }

  // The open panel and the folder dialog start in the last folder used (or
  // what is left of it), else in the Pictures folder, else, where a new
  // account has none, at home.
  void startFolders_data() {
    QTest::addColumn<QString>("make");       // folder made under the home folder
    QTest::addColumn<QString>("named");      // Pictures folder named in user-dirs.dirs
    QTest::addColumn<QString>("lastFolder"); // thefolder, under a folder that exists; empty: unset
    QTest::addColumn<QString>("expected");   // under the home folder; "*": that existing folder
    QTest::newRow("Pictures") << QStringLiteral("Pictures") << QString() << QString() << QStringLiteral("Pictures");
    QTest::newRow("no Pictures folder") << QStringLiteral("Documents") << QString() << QString() << QString();
    QTest::newRow("Pictures named elsewhere")
        << QStringLiteral("Bilder") << QStringLiteral("Bilder") << QString() << QStringLiteral("Bilder");
    // A Pictures folder exists here, but the configuration names Bilder, which does not. The
    // expected start is the home folder, not the folder that happens to be called Pictures.
    QTest::newRow("named Pictures folder missing")
        << QStringLiteral("Pictures") << QStringLiteral("Bilder") << QString() << QString();
    QTest::newRow("last folder used") << QStringLiteral("Pictures") << QString() << QStringLiteral(".")
                                      << QStringLiteral("*");
    QTest::newRow("last folder, no Pictures") << QString() << QString() << QStringLiteral(".") << QStringLiteral("*");
    // Neither gone nor deeper exists, so the search has to climb two levels to the nearest folder
    // that is still there.
    QTest::newRow("last folder removed since")
        << QStringLiteral("Pictures") << QString() << QStringLiteral("gone/deeper") << QStringLiteral("*");
  }

  void startFolders() {
    QFETCH(QString, make);
    QFETCH(QString, named);
    QFETCH(QString, lastFolder);
    QFETCH(QString, expected);
    const TemporaryHome home;
    if (!make.isEmpty())
      home.makeFolder(make);
    if (!named.isEmpty())
      home.namePictures(named);
    QTemporaryDir last;
    // cleanPath turns "." into the existing folder itself, without a trailing "/.", so it can be
    // compared as text with the expected start.
    if (!lastFolder.isEmpty())
      window->thefolder = QDir::cleanPath(last.path() + QLatin1Char('/') + lastFolder);
    const QString start = expected == QLatin1String("*") ? last.path() : home.folder(expected);

    // Both dialogs are cancelled. A cancelled panel leaves thefolder as it was, so the folder
    // dialog is tested from the same state as the panel.
    answerPanel({});
    window->loadfiles();
    answerFolderDialog(QString());
    window->Loadfolders();
    QCOMPARE(panels.size(), 1);
    QCOMPARE(panels[0].initialDirectory, start);
    QCOMPARE(folderDialogStarts, QStringList{start});
  }

  void failureInsideALoadLeavesTheListUsable_data() {
    QTest::addColumn<int>("loader");
    QTest::newRow("open panel") << 0;
    QTest::newRow("folder") << 1;
    QTest::newRow("drop") << 2;
  }

  // A failure that passes through a loader still enables the list and shows
  // the true count before it goes on to the caller.
  void failureInsideALoadLeavesTheListUsable() {
    QFETCH(int, loader);
    QTemporaryDir dir;
    // 250 photos are enough for a refresh in the middle of each loader: the panel has its first at
    // 10 files, the folder walk and the drop at 100 entries. The exception therefore strikes
    // inside the loop.
    const QStringList photos = writePhotos(dir.path(), 250);
    answerPanel(photos);
    answerFolderDialog(dir.path());
    int refreshes = 0;
    // Only the first refresh throws. The second is the one the loader makes on its way out, and it
    // has to complete, which is why two refreshes are expected below.
    window->countRefreshed = [&refreshes](const QString &) {
      if (++refreshes == 1)
        throw std::runtime_error("interrupted");
    };
    QList<QUrl> urls;
    for (const QString &p : photos)
      urls << QUrl::fromLocalFile(p);
    bool thrown = false;
    try {
      if (loader == 0) {
        window->loadfiles();
      } else if (loader == 1) {
        window->Loadfolders();
      } else {
        // The drop handler is called directly instead of through drop(), because Qt does not
        // support exceptions that pass through its event delivery.
        platform::DragItem item(urls);
        window->PhotoList_DropObject(item, 0);
      }
    } catch (const std::runtime_error &) {
      thrown = true;
    }
    // The hook refers to a local variable, so the usual one is put back before the first check,
    // which may leave the function.
    window->countRefreshed = [this](const QString &count) { log << QStringLiteral("count ") + count; };
    QVERIFY(thrown);
    QCOMPARE(refreshes, 2);
    QVERIFY(window->PhotoList->isEnabled());
    QVERIFY(window->PhotoList->RowCount() > 0);
    QCOMPARE(window->numberofphotos->text(), QString::number(window->PhotoList->RowCount()));
  }

  // The real dialogs behind the seams, answered by the test as a user would.
  void realDialogs() {
    QTemporaryDir dir;
    writePhotos(dir.filePath(QStringLiteral("sub")), 2);
    window->thefolder = dir.path();
    platform::OpenPanel::setResponder({});
    platform::FolderDialog::setResponder({});
    platform::MessageDialogs::setResponder({});
    QStringList seen;
    QString firstFilter;
    // Each modal dialog, as it comes up: looked at, then answered.
    std::function<void()> answerNext = [&] {
      QWidget *modal = QApplication::activeModalWidget();
      if (auto *panel = qobject_cast<QFileDialog *>(modal)) {
        // Both dialogs are QFileDialogs; the file mode tells the open panel, which takes several
        // existing files, from the folder dialog.
        if (panel->fileMode() == QFileDialog::ExistingFiles) {
          firstFilter = panel->nameFilters().first();
          seen << QStringLiteral("panel ") + panel->windowTitle() + QLatin1Char(' ') +
                      QString::number(panel->nameFilters().size()) + QLatin1Char(' ') +
                      panel->directory().absolutePath();
          panel->reject();
        } else {
          // Cancelled: which folder a real dialog returns on accept depends on
          // its view's asynchronous loading, so the walk below gets its folder
          // from the seam.
          seen << QStringLiteral("folder ") + panel->directory().absolutePath();
          panel->reject();
        }
      } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        QStringList captions;
        QAbstractButton *no = nullptr;
        for (QAbstractButton *b : box->buttons()) {
          captions << b->text();
          if (b->text() == QLatin1String("No"))
            no = b;
        }
        seen << QStringLiteral("question ") + box->windowTitle() + QLatin1Char(' ') + captions.join(QLatin1Char('/'));
        // A box without a "No" button is still closed, so that a wrong caption shows up as a
        // failed comparison and not as a test that hangs.
        if (no)
          no->click();
        else
          box->reject();
      }
      if (seen.size() < 3)
        QTimer::singleShot(20, answerNext);
    };
    QTimer::singleShot(20, answerNext);
    // The two cancelled dialogs come first. The folder for the third call comes from a responder,
    // so the question is the one real dialog left to answer.
    window->loadfiles();
    window->Loadfolders();
    answerFolderDialog(dir.path());
    window->Loadfolders();
    // The responders are put back before any check, since a failed check returns at once. The one
    // for questions is installed just once for the whole run, so later tests would otherwise open
    // a real message box.
    answerPanel({});
    answerFolderDialog(QString());
    platform::MessageDialogs::setResponder([this](const platform::MessageDialogSpec &spec) {
      questions << spec;
      log << QStringLiteral("question");
      return answer;
    });
    QCOMPARE(seen.size(), 3);
    const int filters = int(loadrules::openPanelFilters(platform::SystemInformation::isSonoma()).size());
    QCOMPARE(seen[0], QStringLiteral("panel Add Photos to List %1 %2").arg(filters).arg(dir.path()));
    QVERIFY2(firstFilter.startsWith(QStringLiteral("All Photos (*.jpg *.JPG *.jpe ")), qPrintable(firstFilter));
    QCOMPARE(seen[1], QStringLiteral("folder ") + dir.path());
    QVERIFY2(seen[2].startsWith(QStringLiteral("question Load All Sub Folders ")), qPrintable(seen[2]));
    QVERIFY2(seen[2].contains(QStringLiteral("Yes")) && seen[2].contains(QStringLiteral("No")) &&
                 !seen[2].contains(QStringLiteral("Cancel")),
             qPrintable(seen[2]));
    // "No": the chosen folder alone, which holds no photo of its own.
    QCOMPARE(window->PhotoList->RowCount(), 0);
    QCOMPARE(window->thefolder, dir.path());
  }

  // --- folders ---

  void folderOf250() {
    const TemporaryHome home;
    home.makeFolder(QStringLiteral("Pictures"));
    QTemporaryDir dir;
    writePhotos(dir.path(), 250);
    answerFolderDialog(dir.path());
    window->Loadfolders();
    // The walk lets the list go at every hundredth entry: it shows the count, enables the list,
    // pauses and disables it again. For 250 photos that happens at 100 and 200, and the last 50
    // end in the closing count of 250.
    QCOMPARE(log, (strings({"folder dialog", "question", "pause 0.1", "disabled", "count 100", "enabled", "pause 0.1",
                            "disabled", "count 200", "enabled", "pause 0.1", "disabled", "enabled", "count 250"})));
    QCOMPARE(window->PhotoList->RowCount(), 250);
    QCOMPARE(names().first(), QStringLiteral("p000.jpg"));
    QCOMPARE(names().last(), QStringLiteral("p249.jpg"));
    QCOMPARE(window->thefolder, dir.path());
    QCOMPARE(window->stuffinside, dir.path());
    QCOMPARE(window->folderselect, dir.path());
    QCOMPARE(folderDialogStarts, QStringList{home.folder(QStringLiteral("Pictures"))});

    // The next dialog starts in the folder just loaded.
    log.clear();
    // Cancelling is enough here, since the start folder is recorded before the answer is given.
    answerFolderDialog(QString());
    window->Loadfolders();
    QCOMPARE(folderDialogStarts.last(), dir.path());
  }

  void subFolderQuestion() {
    QTemporaryDir dir;
    // The folder has no sub folders, and the question is still asked.
    writePhoto(dir.filePath(QStringLiteral("top.jpg")));
    answerFolderDialog(dir.path());
    window->Loadfolders();
    QCOMPARE(questions.size(), 1);
    const platform::MessageDialogSpec &q = questions[0];
    QCOMPARE(q.title, QStringLiteral("Load All Sub Folders"));
    QCOMPARE(q.message, QStringLiteral("Do You Want to Load All Images in All Sub Folders?"));
    QCOMPARE(q.explanation,
             QStringLiteral("By selecting 'Yes', All Images from the Sub Folders would be included in the list."));
    QVERIFY(q.actionVisible);
    QCOMPARE(q.actionCaption, QStringLiteral("Yes"));
    QVERIFY(q.alternateVisible);
    QCOMPARE(q.alternateCaption, QStringLiteral("No"));
    QVERIFY(!q.cancelVisible);
  }

  void hundredthEntryIsText() {
    QTemporaryDir dir;
    writePhotos(dir.path(), 99);
    // The names sort as p000 to p098, then p099.txt, then p100 to p149, so the text file is the
    // hundredth entry. No refresh is made when that entry is rejected; what remains is the closing
    // count of 99+50=149.
    writeFile(dir.filePath(QStringLiteral("p099.txt")), "text");
    for (int i = 100; i < 150; ++i)
      writePhoto(dir.filePath(QStringLiteral("p%1.jpg").arg(i)));
    answerFolderDialog(dir.path());
    window->Loadfolders();
    QCOMPARE(counts(), strings({"count 149"}));
    QCOMPARE(window->PhotoList->RowCount(), 149);
  }

  void threeSubFolders_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("rows");
    // 150 photos are loaded but no count of 100 appears: the tally towards the next refresh starts
    // afresh in each folder, and none of them holds more than 50.
    QTest::newRow("Yes") << int(platform::DialogButton::Action)
                         << strings({"folder dialog", "question", "pause 0.1", "disabled", "enabled", "disabled",
                                     "enabled", "disabled", "enabled", "count 150"})
                         << 150;
    QTest::newRow("No") << int(platform::DialogButton::Alternate)
                        << strings({"folder dialog", "question", "pause 0.1", "disabled", "enabled", "count 0"}) << 0;
    // Any answer other than Yes means the chosen folder alone, which has no photos of its own.
    QTest::newRow("closed otherwise") << int(platform::DialogButton::Cancel)
                                      << strings({"folder dialog", "question", "pause 0.1", "disabled", "enabled",
                                                  "count 0"})
                                      << 0;
  }

  void threeSubFolders() {
    QFETCH(int, answer);
    QFETCH(QStringList, expected);
    QFETCH(int, rows);
    QTemporaryDir dir;
    for (const char *sub : {"a", "b", "c"})
      writePhotos(dir.filePath(QString::fromLatin1(sub)), 50);
    // The fetched local has the same name as the member, hence this->. init() puts the member back
    // to Yes before the next row.
    this->answer = platform::DialogButton(answer);
    answerFolderDialog(dir.path());
    window->Loadfolders();
    QCOMPARE(log, expected);
    QCOMPARE(window->PhotoList->RowCount(), rows);
    if (rows) {
      // Depth first, children in name order.
      QCOMPARE(paths()[0], dir.filePath(QStringLiteral("a/p000.jpg")));
      QCOMPARE(paths()[50], dir.filePath(QStringLiteral("b/p000.jpg")));
      QCOMPARE(paths()[149], dir.filePath(QStringLiteral("c/p049.jpg")));
    }
  }

  void folderDialogCancelled() {
    QTemporaryDir last;
    window->thefolder = last.path();
    window->folderselect = QStringLiteral("/old/choice");
    answerFolderDialog(QString());
    window->Loadfolders();
    // No question follows a cancelled dialog, and the closing count is still shown. The old
    // folderselect is emptied while thefolder keeps its value.
    QCOMPARE(log, (strings({"folder dialog", "count 0"})));
    QCOMPARE(window->thefolder, last.path());
    QVERIFY(window->folderselect.isEmpty());
    QCOMPARE(folderDialogStarts, QStringList{last.path()});
  }

  void packageFolders() {
    QTemporaryDir dir;
    // Sorted first: counted, they would move the hundredth entry off p099.
    writePhotos(dir.filePath(QStringLiteral("A Tool.app")), 5);
    writePhotos(dir.filePath(QStringLiteral("B.photoslibrary/originals")), 5);
    writePhotos(dir.path(), 100);
    answerFolderDialog(dir.path());
    window->Loadfolders();
    // The first count comes at p099.jpg, the hundredth entry, and the second is the closing one.
    // The ten photos inside the two packages appear in neither.
    QCOMPARE(counts(), (strings({"count 100", "count 100"})));
    QCOMPARE(window->PhotoList->RowCount(), 100);
    QVERIFY(!paths().join(QLatin1Char('\n')).contains(QStringLiteral(".app")));

    // A package chosen itself is walked.
    init();
    answerFolderDialog(dir.filePath(QStringLiteral("A Tool.app")));
    window->Loadfolders();
    QCOMPARE(window->PhotoList->RowCount(), 5);
  }

  void symbolicLinks() {
    QTemporaryDir tmp;
    // The temporary folder may itself be reached through a link. Resolving it first lets the
    // expected paths match rows that name the target of a link.
    const QString root = QFileInfo(tmp.path()).canonicalFilePath();
    writePhoto(root + QStringLiteral("/a.jpg"));
    writePhoto(root + QStringLiteral("/sub/b.jpg"));
    // The first argument is the target and the second the link's name. back leads to the root and
    // self to the folder it lies in, so a walk that followed them blindly would not end by itself.
    QVERIFY(QFile::link(root, root + QStringLiteral("/sub/back")));
    QVERIFY(QFile::link(root + QStringLiteral("/sub"), root + QStringLiteral("/sub/self")));
    QVERIFY(QFile::link(root + QStringLiteral("/sub/b.jpg"), root + QStringLiteral("/link.jpg")));
    QVERIFY(QFile::link(root + QStringLiteral("/vanished.jpg"), root + QStringLiteral("/gone.jpg")));
    answerFolderDialog(root);
    window->Loadfolders();
    // The links back into the walk are not entered again; a link to a file
    // stands for that file; a dangling one is passed over.
    QCOMPARE(names(), (strings({"a.jpg", "b.jpg", "b.jpg"})));
    QCOMPARE(paths(), (QStringList{root + QStringLiteral("/a.jpg"), root + QStringLiteral("/sub/b.jpg"),
                                   root + QStringLiteral("/sub/b.jpg")}));
    QVERIFY(window->PhotoList->isEnabled());
    QCOMPARE(window->numberofphotos->text(), QStringLiteral("3"));
  }

  void crossLinkedFoldersAreEnteredOnce_data() {
    QTest::addColumn<bool>("byDrop");
    QTest::newRow("folder load") << false;
    QTest::newRow("drop of every folder") << true;
  }

  // Sibling folders that each link to all the others: one load enters each
  // folder once, however many ways lead into it, instead of walking every
  // order of them.
  void crossLinkedFoldersAreEnteredOnce() {
    QFETCH(bool, byDrop);
    // Each of the 7 folders links to the 6 others. A walk that merely avoided its own ancestors
    // would enter 7+42+210+840+2520+5040+5040=13699 folders.
    constexpr int k = 7;
    QTemporaryDir tmp;
    const QString root = QFileInfo(tmp.path()).canonicalFilePath();
    QStringList expected;
    QList<QUrl> folders;
    for (int i = 0; i < k; ++i) {
      expected << root + QStringLiteral("/d%1/p.jpg").arg(i);
      writePhoto(expected.last());
      folders << QUrl::fromLocalFile(root + QStringLiteral("/d%1").arg(i));
    }
    for (int i = 0; i < k; ++i)
      for (int j = 0; j < k; ++j)
        if (i != j)
          QVERIFY(QFile::link(root + QStringLiteral("/d%1").arg(j), root + QStringLiteral("/d%1/l%2").arg(i).arg(j)));
    QElapsedTimer timer;
    timer.start();
    if (byDrop) {
      drop(folders);
    } else {
      answerFolderDialog(root);
      window->Loadfolders();
    }
    QStringList listed = paths();
    // Which folder is reached first depends on the links followed, so the rows are sorted before
    // comparing. The expected paths are built in order and go through the real folders, not
    // through the links.
    listed.sort();
    QCOMPARE(listed, expected);
    QCOMPARE(window->numberofphotos->text(), QString::number(k));
    QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
  }

  // A deep chain of folders is walked in time that grows with its depth,
  // not with a power of it.
  void deepFolderChain() {
    QTemporaryDir tmp;
    QString path = tmp.path();
    // 1500 levels of "/d" add 3000 characters, which leaves the path below Linux's limit of 4096
    // bytes.
    for (int depth = 0; depth < 1500; ++depth)
      path += QStringLiteral("/d");
    QVERIFY(QDir().mkpath(path));
    writePhoto(path + QStringLiteral("/deep.jpg"));
    answerFolderDialog(tmp.path());
    QElapsedTimer timer;
    timer.start();
    window->Loadfolders();
    QCOMPARE(paths(), QStringList{path + QStringLiteral("/deep.jpg")});
    QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
  }

  // Unreadable folders and files, and a pipe that would block a reader, are
  // passed over like rejected files; the rest of the folder is loaded.
  void unreadableEntriesArePassedOver() {
    // Declared before the folder, so the rights come back only after the folder has been removed.
    // The clean-up therefore runs without them as well.
    WithoutFileOverride guard;
    if (!guard.active())
      QSKIP("cannot make a folder unreadable for this process");
    QTemporaryDir dir;
    writePhoto(dir.filePath(QStringLiteral("a.jpg")));
    writePhoto(dir.filePath(QStringLiteral("locked/c.jpg")));
    writePhoto(dir.filePath(QStringLiteral("z.jpg")));
    writePhoto(dir.filePath(QStringLiteral("sealed.jpg")));
    QFile::setPermissions(dir.filePath(QStringLiteral("sealed.jpg")), QFileDevice::Permissions());
    // Opening a pipe for reading waits until someone opens it for writing. With no writer, a walk
    // that tried to read it would hang here.
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.jpg"))).constData(), 0600), 0);
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")), QFileDevice::Permissions());
    // Confirms that the folder really cannot be read, since otherwise the test would prove
    // nothing.
    QVERIFY(QDir(dir.filePath(QStringLiteral("locked"))).entryList(QDir::Files).isEmpty());
    answerFolderDialog(dir.path());
    window->Loadfolders();
    // Done before the checks, because without these permissions the temporary folder could not be
    // emptied. sealed.jpg needs no such step, as deleting a file depends on the rights of its
    // folder.
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(names(), (strings({"a.jpg", "z.jpg"})));
    QVERIFY(window->PhotoList->isEnabled());
    QCOMPARE(window->numberofphotos->text(), QStringLiteral("2"));
  }

  // Qt's file names are Unicode: a name that is not valid UTF-8 cannot be
  // named again, and its file or folder is passed over, in a walk as in a
  // drop.
  void namesNotInUtf8ArePassedOver() {
    QTemporaryDir dir;
    writePhoto(dir.filePath(QStringLiteral("a.jpg")));
    writePhoto(dir.filePath(QStringLiteral("sub/b.jpg")));
    const QByteArray root = QFile::encodeName(dir.path());
    // A lone byte E9 is a letter in Latin-1 but not valid UTF-8. The names are built as bytes and
    // passed to the system calls directly, since QFile would encode a QString and could not
    // produce them.
    const QByteArray latin1Folder = root + "/caf\xe9";
    QCOMPARE(::mkdir(latin1Folder.constData(), 0700), 0);
    for (const QByteArray &name : {root + "/caf\xe9.jpg", latin1Folder + "/c.jpg"}) {
      const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      QVERIFY(fd >= 0);
      // The content is a valid photo, so nothing but the name can be the reason for passing the
      // file over. The second file has a plain name and is lost through its folder's.
      const QByteArray bytes = jpegBytes();
      QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
      ::close(fd);
    }
    answerFolderDialog(dir.path());
    window->Loadfolders();
    QCOMPARE(names(), (strings({"a.jpg", "b.jpg"})));
    QCOMPARE(window->numberofphotos->text(), QStringLiteral("2"));

    window->PhotoList->RemoveAllRows();
    // The percent code carries the raw byte into the URL. The good photo comes second, to show
    // that the drop goes on after the name it cannot use.
    drop({QUrl::fromEncoded("file://" + root.toPercentEncoding("/") + "/caf%E9.jpg"),
          QUrl::fromLocalFile(dir.filePath(QStringLiteral("a.jpg")))});
    QCOMPARE(names(), (strings({"a.jpg"})));
  }

  // --- drops ---

  // Only an item that carries no file ends the drop; a file that is gone
  // is passed over like any file that fails the tests.
  void dropStopsAtItemWithoutFile_data() {
    QTest::addColumn<QUrl>("third");
    QTest::addColumn<bool>("stops");
    QTest::newRow("web address") << QUrl(QStringLiteral("http://127.0.0.1:9/photo.jpg")) << true;
    QTest::newRow("mail address") << QUrl(QStringLiteral("mailto:someone@example.org")) << true;
    QTest::newRow("vanished file") << QUrl::fromLocalFile(QStringLiteral("/nowhere/photo.jpg")) << false;
    // The empty URL is a marker: the link has to lie in the temporary folder, which does not exist
    // until the test itself runs.
    QTest::newRow("dangling link") << QUrl() << false;
  }

  void dropStopsAtItemWithoutFile() {
    QFETCH(QUrl, third);
    QFETCH(bool, stops);
    QTemporaryDir dir;
    const QStringList photos = writePhotos(dir.path(), 5);
    if (third.isEmpty()) {
      third = QUrl::fromLocalFile(dir.filePath(QStringLiteral("dangling.jpg")));
      QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.jpg")), third.toLocalFile()));
    }
    QList<QUrl> urls;
    for (const QString &p : photos)
      urls << QUrl::fromLocalFile(p);
    // The third of five items is replaced. If it ends the drop, two rows remain; if it is passed
    // over, the two photos after it follow and make four.
    urls[2] = third;
    drop(urls);
    if (stops) {
      QCOMPARE(paths(), (QStringList{photos[0], photos[1]}));
      QCOMPARE(log, (strings({"disabled", "count 2", "enabled"})));
    } else {
      QCOMPARE(paths(), (QStringList{photos[0], photos[1], photos[3], photos[4]}));
      QCOMPARE(log, (strings({"disabled", "count 4", "enabled"})));
    }
  }

  void dropOfManyRefreshesPerHundredItems() {
    QTemporaryDir dir;
    QList<QUrl> urls;
    for (const QString &p : writePhotos(dir.path(), 250))
      urls << QUrl::fromLocalFile(p);
    // The text file takes position 11 of 251. At the hundredth item 99 have been handled, one of
    // them rejected, which gives 98; at the two hundredth it is 199-1=198. The end brings all 250
    // photos.
    urls.insert(10, QUrl::fromLocalFile(dir.filePath(QStringLiteral("notes.txt"))));
    writeFile(dir.filePath(QStringLiteral("notes.txt")), "text");
    drop(urls);
    // The count at an item's turn comes before the item is looked at.
    QCOMPARE(log, (strings({"disabled", "count 98", "pause 0.08", "count 198", "pause 0.08", "count 250", "enabled"})));
  }

  void droppedFolderIsWalkedWithoutQuestion() {
    QTemporaryDir dir;
    writePhoto(dir.filePath(QStringLiteral("tree/a.jpg")));
    writePhoto(dir.filePath(QStringLiteral("tree/s/b.jpg")));
    writePhoto(dir.filePath(QStringLiteral("tree/s/t/c.jpg")));
    // The package lies inside the dropped folder, so its photo must be missing from the rows, as
    // in a folder load.
    writePhoto(dir.filePath(QStringLiteral("tree/Lib.photoslibrary/d.jpg")));
    writePhoto(dir.filePath(QStringLiteral("x.jpg")));
    writeFile(dir.filePath(QStringLiteral("y.txt")), "text");
    // A drop must leave the last used folder alone, so it is given a value that would show any
    // change.
    window->thefolder = QStringLiteral("/some/folder");
    drop({QUrl::fromLocalFile(dir.filePath(QStringLiteral("tree"))),
          QUrl::fromLocalFile(dir.filePath(QStringLiteral("y.txt"))),
          QUrl::fromLocalFile(dir.filePath(QStringLiteral("x.jpg")))});
    QVERIFY(questions.isEmpty());
    QCOMPARE(names(), (strings({"a.jpg", "b.jpg", "c.jpg", "x.jpg"})));
    QCOMPARE(window->thefolder, QStringLiteral("/some/folder"));
    QCOMPARE(counts(), strings({"count 4"}));
    QVERIFY(window->PhotoList->isEnabled());
  }

  void dropFilter_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("jpeg") << QStringLiteral("a.JPG") << false << true;
    QTest::newRow("raw") << QStringLiteral("a.arw") << false << true;
    QTest::newRow("jpeg xl") << QStringLiteral("a.jxl") << false << true;
    QTest::newRow("folder") << QStringLiteral("pictures") << true << true;
    QTest::newRow("text") << QStringLiteral("a.txt") << false << false;
  }

  void dropFilter() {
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (folder)
      QDir().mkpath(path);
    else
      writeFile(path, "x");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent event(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the viewport, unlike in drop(), because the subject is the list's own
    // verdict on the drag, and no drop follows.
    QCoreApplication::sendEvent(window->PhotoList->viewport(), &event);
    QCOMPARE(event.isAccepted(), accepted);
  }
};

// The moc output is included below because the Q_OBJECT class is defined in a source file; without
// it the class would have no meta-object through which QTest finds the slots.
TAVREL_TEST_MAIN(TestWindow1Loading)
#include "tst_window1loading.moc"
