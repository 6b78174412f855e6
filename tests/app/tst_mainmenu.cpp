/*
 * Checks the application's menus from their structure to their effect: names, order, texts and
 * shortcuts first, then the handlers bound to item names, the version data, and what the editing
 * items do to a focused text field. Items are fetched by name from the one MainMenu and triggered
 * in code, while App runs the handlers by the same names. The menus, the clipboard and the main
 * window are shared by all slots, so a slot sets up what it relies on. The last slot closes the
 * main window and has a command bring up a new one.
 */
#include "BuildSettings.h"
#include "app/App.h"
#include "app/MainMenu.h"
#include "mainwindow/Window1.h"
#include "support/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

class TestMainMenu : public QObject {
  Q_OBJECT

  static QStringList visibleTexts(QMenu *menu) {
    // Lists each action of the menu, hidden ones included, with "-" for a separator. Whether an
    // item is visible is checked in items().
    QStringList out;
    for (QAction *a : menu->actions())
      out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
  }

private Q_SLOTS:
  void menusInOrder() {
    QStringList names, texts;
    for (QMenu *m : MainMenu::instance()->menus()) {
      names << m->objectName();
      texts << m->title();
    }
    QCOMPARE(names, (QStringList{QStringLiteral("ApplicationMenu"), QStringLiteral("FileMenu"),
                                 QStringLiteral("EditMenu"), QStringLiteral("WindowMenu")}));
    QCOMPARE(texts, (QStringList{QStringLiteral("Tavrel Viewer"), QStringLiteral("&File"), QStringLiteral("&Edit"),
                                 QStringLiteral("Window")}));
    // The window menu is there but holds no items.
    QVERIFY(MainMenu::instance()->menu(QStringLiteral("WindowMenu"))->actions().isEmpty());
  }

  void items_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    // A text of "-" marks a separator and an empty shortcut means none: QKeySequence made from an
    // empty string equals the one of an action without a shortcut.
    const struct {
      const char *menu, *name, *text, *shortcut;
    } rows[] = {
        {"ApplicationMenu", "AboutTavrel", "About Tavrel Viewer", ""},
        {"ApplicationMenu", "FileCheckforUpdates", "Check for Updates", ""},
        {"ApplicationMenu", "FileQuit", "&Quit", "Ctrl+Q"},
        {"FileMenu", "nLoadFiles", "Load Files", ""},
        {"FileMenu", "mLoadFolders", "Load Folders", ""},
        {"FileMenu", "mClearList", "Clear List", ""},
        {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z"},
        {"EditMenu", "EditSeparator1", "-", ""},
        {"EditMenu", "EditCut", "Cu&t", "Ctrl+X"},
        {"EditMenu", "EditCopy", "&Copy", "Ctrl+C"},
        {"EditMenu", "EditPaste", "&Paste", "Ctrl+V"},
        {"EditMenu", "EditClear", "&Delete", ""},
        {"EditMenu", "EditSeparator2", "-", ""},
        {"EditMenu", "EditSelectAll", "Select &All", "Ctrl+A"},
    };
    for (const auto &r : rows)
      QTest::newRow(r.name) << QString::fromLatin1(r.menu) << QString::fromLatin1(r.name) << QString::fromLatin1(r.text)
                            << QKeySequence(QString::fromLatin1(r.shortcut));
  }

  void items() {
    QFETCH(QString, menu);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    // The item is looked up by name across all menus, and then has to be found among the actions
    // of the menu named in the row.
    QAction *item = MainMenu::instance()->item(name);
    QVERIFY(item);
    QVERIFY(MainMenu::instance()->menu(menu)->actions().contains(item));
    if (text == QLatin1String("-"))
      QVERIFY(item->isSeparator());
    else
      QCOMPARE(item->text(), text);
    QCOMPARE(item->shortcut(), shortcut);
    QVERIFY(item->isVisible());
    QVERIFY(item->isEnabled());
  }

  void fileMenuShowsTheThreeCommands() {
    QCOMPARE(visibleTexts(MainMenu::instance()->menu(QStringLiteral("FileMenu"))),
             (QStringList{QStringLiteral("Load Files"), QStringLiteral("Load Folders"), QStringLiteral("Clear List")}));
    // Six commands and two separators, the same eight that the table above lists for this menu.
    QCOMPARE(visibleTexts(MainMenu::instance()->menu(QStringLiteral("EditMenu"))).size(), 8);
  }

  void handlersBoundByName() {
    // The comparison includes the order, which is not that of the menus: FileCheckforUpdates comes
    // last here but second in its menu.
    QCOMPARE(App::instance()->menuHandlerNames(),
             (QStringList{QStringLiteral("AboutTavrel"), QStringLiteral("mClearList"), QStringLiteral("mLoadFolders"),
                          QStringLiteral("nLoadFiles"), QStringLiteral("FileCheckforUpdates")}));
    // FileQuit is a menu item without a handler of this kind, so the call has to report false.
    QVERIFY(!App::instance()->runMenuHandler(QStringLiteral("FileQuit")));
    QCOMPARE(FileCheckforUpdates(), MainMenu::instance()->item(QStringLiteral("FileCheckforUpdates")));
  }

  void versionData() {
    App *app = App::instance();
    QCOMPARE(app->MajorVersion, 2);
    QCOMPARE(app->MinorVersion, 6);
    QCOMPARE(app->BugVersion, 6);
    QCOMPARE(app->NonReleaseVersion, 0);
    QCOMPARE(app->StageCode, 3);
    QCOMPARE(app->Copyright, QStringLiteral("2.6.6"));
    QCOMPARE(app->Version, QStringLiteral("2660"));
    QCOMPARE(app->Description, QStringLiteral("2.6.6"));
    QCOMPARE(app->pappversion, QStringLiteral("CFBundleVersion"));
    // Compared with the build setting and not with a fixed value, so the test holds for both kinds
    // of build.
    QCOMPARE(app->forappstore, buildsettings::forappstore);
    QVERIFY(!app->Event_CancelClosing());
  }

  void theWindowShowsTheSameMenus() {
    Window1 *w = Window1::instance();
    QList<QMenu *> shown;
    for (QAction *a : w->menuBar()->actions())
      shown << a->menu();
    // Pointers are compared, so the window has to show the very same menu objects in the same
    // order; copies with equal titles would fail.
    QCOMPARE(shown, MainMenu::instance()->menus());
  }

  void editItemsActOnTheFocusedText() {
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("Harbour Street"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.activateWindow();
    edit.setFocus();
    // Windows are activated asynchronously, so the focus is waited for. Triggering earlier would
    // send the commands to whatever had the focus before.
    QTRY_COMPARE(QApplication::focusWidget(), &edit);
    MainMenu::instance()->item(QStringLiteral("EditSelectAll"))->trigger();
    MainMenu::instance()->item(QStringLiteral("EditCopy"))->trigger();
    // The clipboard gets the full text only if both commands reached the field: without a
    // selection, copying would leave it as it was.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Harbour Street"));
  }

  void editingItemsLeaveReadOnlyTextAlone_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("after");
    const QString text = QStringLiteral("Harbour Street");
    // These are the three items that change text. Each gets two rows, as the editable one proves
    // that the command works at all and that the read-only one is not passing for nothing.
    for (const char *item : {"EditClear", "EditCut", "EditPaste"}) {
      QTest::addRow("%s, read-only like the detail fields", item) << QString::fromLatin1(item) << true << text;
      // qstrcmp compares the characters; == would compare two pointers. Pasting replaces the
      // selected text with "Quay", while deleting and cutting leave nothing.
      QTest::addRow("%s, editable", item) << QString::fromLatin1(item) << false
                                          << (qstrcmp(item, "EditPaste") == 0 ? QStringLiteral("Quay") : QString());
    }
  }

  void editingItemsLeaveReadOnlyTextAlone() {
    QFETCH(QString, item);
    QFETCH(bool, readOnly);
    QFETCH(QString, after);
    // Set anew for each row, because the cut in an earlier row has put other text on the
    // clipboard.
    QApplication::clipboard()->setText(QStringLiteral("Quay"));
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("Harbour Street"));
    edit.setReadOnly(readOnly);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.activateWindow();
    edit.setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), &edit);
    // Selecting works in a read-only field too, so in both cases the next command has the whole
    // text to act on.
    MainMenu::instance()->item(QStringLiteral("EditSelectAll"))->trigger();
    MainMenu::instance()->item(item)->trigger();
    QCOMPARE(edit.toPlainText(), after);
  }

  void aCommandWithoutAMainWindowOpensANewOne() {
    if (QPointer<Window1> old = Window1::existing()) {
      // Closing leads to the window being deleted, though not necessarily at once. The guarded
      // pointer turns null when that happens, and the wait keeps the event loop running until
      // then.
      old->close();
      QTRY_VERIFY(old.isNull());
    }
    // With no window left, the command has to make one, show it and finish opening it before it
    // returns, as the checks below do not wait.
    QVERIFY(App::instance()->runMenuHandler(QStringLiteral("mClearList")));
    Window1 *w = Window1::existing();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(w->hasOpened());
    QCOMPARE(w->thefilename->text(), QString());
    // A second run has to use the window that is now there and not open another.
    QVERIFY(App::instance()->runMenuHandler(QStringLiteral("mClearList")));
    QCOMPARE(Window1::existing(), w);
  }
};

TAVREL_TEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
