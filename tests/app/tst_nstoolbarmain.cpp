/*
 * Checks the main window's toolbar in three settings: alone, where items are made only when the
 * item event is called; in the window, where activation fills and shows it; and while it is being
 * replaced. The slots share one window and run in the order they are declared, so each leaves the
 * window usable for the next. The file and folder dialogs are swapped for responders that note the
 * call in a shared list and return nothing, which shows that a click has reached its command
 * without loading photos.
 */
#include "app/NSToolbarClearList.h"
#include "app/NSToolbarLoadFiles.h"
#include "app/NSToolbarLoadFolders.h"
#include "app/NSToolbarMain.h"
#include "app/ToolbarRows.h"
#include "mainwindow/Window1.h"
#include "platform/FolderDialog.h"
#include "platform/OpenPanel.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/ToolbarItem.h"
#include "support/TestMain.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace {
const QString kSpace = platform::CustomToolbar::spaceItemIdentifier();
}

class TestNSToolbarMain : public QObject {
  Q_OBJECT

  Window1 *window = nullptr;
  // The dialog responders add to this list. A slot that compares it has to clear it first, since
  // earlier clicks stay in it.
  QStringList commands;

  // Another window takes the focus, then the main window gets it back.
  void reactivate() {
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    // The main window must really lose its active state before it gets it back, otherwise there is
    // no new activation and no new toolbar. A failed check here leaves only this helper; the
    // calling slot goes on.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
  }

  // Gives null when the toolbar has no such item or when its view is not a tool button.
  QToolButton *button(NSToolbarMain *toolbar, const QString &identifier) {
    platform::ToolbarItem *item = toolbar->item(identifier);
    return item ? qobject_cast<QToolButton *>(item->view()) : nullptr;
  }

private Q_SLOTS:
  void initTestCase() {
    // An empty answer stands for a cancelled dialog, so the command ends there and the photo list
    // stays as it was.
    platform::OpenPanel::setResponder([this](const platform::OpenPanelSpec &) {
      commands << QStringLiteral("loadfiles");
      return QStringList();
    });
    platform::FolderDialog::setResponder([this](const QString &) {
      commands << QStringLiteral("Loadfolders");
      return QString();
    });
    window = Window1::instance();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    // The toolbar is made on activation, so being visible is not enough: the slots below use
    // window->Maintoolbar straight away.
    QVERIFY(QTest::qWaitForWindowActive(window));
  }

  void cleanupTestCase() {
    // The responders hold a pointer to this test object and would outlive it, so they are taken
    // out here.
    platform::OpenPanel::setResponder({});
    platform::FolderDialog::setResponder({});
  }

  void setUpAsOneFixedToolbar() {
    // This toolbar belongs to no window. Its list of identifiers is complete from the start, while
    // the items themselves are still missing, as the empty myItems at the end shows.
    NSToolbarMain toolbar;
    QCOMPARE(toolbar.identifier(), QStringLiteral("my_application_mainToolbar"));
    QVERIFY(!toolbar.allowsUserCustomization());
    QVERIFY(!toolbar.isMovable());
    QVERIFY(!toolbar.isFloatable());
    QCOMPARE(toolbar.contextMenuPolicy(), Qt::PreventContextMenu);
    // The toggle action is what would let a user hide the toolbar from a menu.
    QVERIFY(!toolbar.toggleViewAction()->isVisible());
    QCOMPARE(toolbar.displayMode(), 1);
    QCOMPARE(toolbar.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(toolbar.sizeMode(), 1);
    QCOMPARE(toolbar.centeredItemIdentifier(), QStringLiteral("loadfiles"));
    const QStringList four{QStringLiteral("loadfiles"), QStringLiteral("loadfolders"), kSpace,
                           QStringLiteral("clearlist")};
    QCOMPARE(toolbar.AllowEdit, four);
    QCOMPARE(toolbar.ItemIdentifiers, four);
    QCOMPARE(toolbar.Event_toolbarAllowedItemIdentifiers(), four);
    QCOMPARE(toolbar.Event_toolbarDefaultItemIdentifiers(), four);
    QVERIFY(toolbar.myItems.isEmpty());
  }

  void itemsInTheWindow_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("buttonClass");
    QTest::addColumn<QSize>("buttonSize");
    // The positions run 0, 1, 3, because 2 is the space between the folder and clear buttons. This
    // button is 33 high and the other two 23.
    QTest::newRow("loadfiles") << 0 << QStringLiteral("loadfiles") << QStringLiteral("Load Files")
                               << QStringLiteral("NSToolbarLoadFiles") << QSize(52, 33);
    QTest::newRow("loadfolders") << 1 << QStringLiteral("loadfolders") << QStringLiteral("Load Folders")
                                 << QStringLiteral("NSToolbarLoadFolders") << QSize(52, 23);
    QTest::newRow("clearlist") << 3 << QStringLiteral("clearlist") << QStringLiteral("Clear List")
                               << QStringLiteral("NSToolbarClearList") << QSize(52, 23);
  }

  void itemsInTheWindow() {
    QFETCH(int, position);
    QFETCH(QString, identifier);
    QFETCH(QString, text);
    QFETCH(QString, buttonClass);
    QFETCH(QSize, buttonSize);
    NSToolbarMain *toolbar = window->Maintoolbar;
    QVERIFY(toolbar);
    // A second toolbar here would mean that an earlier one was left behind on activation.
    QCOMPARE(window->findChildren<NSToolbarMain *>().size(), 1);
    QVERIFY(toolbar->isVisible());
    QCOMPARE(toolbar->items().size(), 4);
    QCOMPARE(toolbar->items().at(2)->itemIdentifier(), kSpace);
    // An item is an action of the toolbar, so the widget that shows it, here the space, is found
    // through widgetForAction().
    QCOMPARE(toolbar->widgetForAction(toolbar->items().at(2))->width(), platform::CustomToolbar::kSpaceWidth);

    platform::ToolbarItem *item = toolbar->items().at(position);
    QCOMPARE(item->itemIdentifier(), identifier);
    QCOMPARE(item->label(), text);
    QCOMPARE(item->paletteLabel(), text);
    QCOMPARE(item->itemToolTip(), text);
    QVERIFY(!item->image().isNull());
    QVERIFY(item->imageIsTemplate());
    auto *view = qobject_cast<platform::ToolbarButton *>(item->view());
    QVERIFY(view);
    // The meta object gives the class the button was made as, although the pointer is of the base
    // type.
    QCOMPARE(QString::fromLatin1(view->metaObject()->className()), buttonClass);
    QCOMPARE(view->size(), buttonSize);
    QCOMPARE(view->bezelStyle(), 11);
    // The button itself stays without text; the words are in the separate label checked below.
    QCOMPARE(view->text(), QString());
    QCOMPARE(view->toolTip(), text);
    QVERIFY(view->isVisible());
    // The label is shown under the button.
    auto *caption = toolbar->findChild<QLabel *>(identifier + QStringLiteral("_label"));
    QVERIFY(caption && caption->isVisible());
    QCOMPARE(caption->text(), text);
    // Both positions are converted to the toolbar's coordinates, since the two widgets need not
    // have the same parent. The label's top must not lie above the button's lower edge.
    QVERIFY(caption->mapTo(toolbar, QPoint(0, 0)).y() >= view->mapTo(toolbar, QPoint(0, view->height())).y());
    // Three items made by the item event, each kept with its button.
    QCOMPARE(toolbar->myItems.size(), 6);
    QVERIFY(toolbar->myItems.contains(item));
    QVERIFY(toolbar->myItems.contains(view));
  }

  void loadFilesIsCentred() {
    NSToolbarMain *toolbar = window->Maintoolbar;
    // Two widths are tried because a fixed offset could look centred at one of them by chance.
    for (int width : {1200, 1500}) {
      window->resize(width, window->height());
      QTRY_COMPARE(window->width(), width);
      QWidget *widget = toolbar->widgetForAction(toolbar->item(QStringLiteral("loadfiles")));
      const int centre = widget->mapTo(toolbar, widget->rect().center()).x();
      // Two pixels either way are allowed for rounding: in a toolbar 1200 wide, a middle from 598
      // to 602 passes.
      QVERIFY2(qAbs(centre - toolbar->width() / 2) <= 2,
               qPrintable(QStringLiteral("%1 of %2").arg(centre).arg(toolbar->width())));
    }
    // Back to the design width, so that the following slots do not start with a stretched window.
    window->resize(Window1::kDesignWidth, window->height());
  }

  void itemEventMatchesIdentifiersWithoutCase_data() {
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("made"); // empty: no item
    QTest::addColumn<QString>("label");
    QTest::newRow("loadfiles") << QStringLiteral("loadfiles") << QStringLiteral("loadfiles")
                               << QStringLiteral("Load Files");
    // Whatever the case of the request, the item made carries the identifier in lower case.
    QTest::newRow("upper case") << QStringLiteral("LOADFILES") << QStringLiteral("loadfiles")
                                << QStringLiteral("Load Files");
    QTest::newRow("mixed case") << QStringLiteral("LoadFolders") << QStringLiteral("loadfolders")
                                << QStringLiteral("Load Folders");
    QTest::newRow("clear list") << QStringLiteral("ClearList") << QStringLiteral("clearlist")
                                << QStringLiteral("Clear List");
    QTest::newRow("unknown") << QStringLiteral("share") << QString() << QString();
    QTest::newRow("empty") << QString() << QString() << QString();
    // Only letter case is forgiven. Blanks are not trimmed, so this is an unknown identifier.
    QTest::newRow("with a blank") << QStringLiteral("loadfiles ") << QString() << QString();
    // The space is one of the toolbar's four identifiers, but the item event does not make it and
    // returns nothing for it.
    QTest::newRow("the space") << kSpace << QString() << QString();
  }

  void itemEventMatchesIdentifiersWithoutCase() {
    QFETCH(QString, asked);
    QFETCH(QString, made);
    QFETCH(QString, label);
    NSToolbarMain toolbar;
    platform::ToolbarItem *item = toolbar.Event_itemForItemIdentifier(asked, true);
    if (made.isEmpty()) {
      QVERIFY(!item);
      // A refused request must leave no trace in the list of kept objects.
      QVERIFY(toolbar.myItems.isEmpty());
      return;
    }
    QVERIFY(item);
    QCOMPARE(item->itemIdentifier(), made);
    QCOMPARE(item->label(), label);
    QCOMPARE(toolbar.myItems.size(), 2);
    // Asked again: a new item and a new button.
    platform::ToolbarItem *again = toolbar.Event_itemForItemIdentifier(asked, false);
    QVERIFY(again && again != item && again->view() != item->view());
    QCOMPARE(toolbar.myItems.size(), 4);
  }

  void symbolsAndSizes_data() {
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("sequoia");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<int>("pointSize");
    QTest::newRow("loadfiles") << QStringLiteral("loadfiles") << true << QStringLiteral("photo") << 30;
    QTest::newRow("loadfolders") << QStringLiteral("loadfolders") << false
                                 << QStringLiteral("photo.on.rectangle.angled") << 24;
    // Of the three items, clearlist is the one listed for both systems: its symbol is "document"
    // with the flag set and "doc" without it, at the same size.
    QTest::newRow("clearlist, newer system") << QStringLiteral("clearlist") << true << QStringLiteral("document") << 25;
    QTest::newRow("clearlist, older system") << QStringLiteral("clearlist") << false << QStringLiteral("doc") << 25;
  }

  void symbolsAndSizes() {
    QFETCH(QString, identifier);
    QFETCH(bool, sequoia);
    QFETCH(QString, symbol);
    QFETCH(int, pointSize);
    const std::optional<toolbarrows::Row> row = toolbarrows::rowFor(identifier, sequoia);
    // The row is optional, and the check ends the slot before an empty one is read.
    QVERIFY(row);
    QCOMPARE(row->symbol, symbol);
    QCOMPARE(row->pointSize, pointSize);
  }

  void buttonsForwardToTheWindow() {
    commands.clear();
    QTest::mouseClick(button(window->Maintoolbar, QStringLiteral("loadfiles")), Qt::LeftButton);
    QTest::mouseClick(button(window->Maintoolbar, QStringLiteral("loadfolders")), Qt::LeftButton);
    QCOMPARE(commands, (QStringList{QStringLiteral("loadfiles"), QStringLiteral("Loadfolders")}));
    // The file does not exist and need not, since the row is only there to be cleared. The current
    // row is set to 0 so that its return to -1 can be seen.
    window->addPhotoRow(QStringLiteral("a.jpg"), QStringLiteral("/nowhere/a.jpg"));
    window->currentrow = 0;
    QTest::mouseClick(button(window->Maintoolbar, QStringLiteral("clearlist")), Qt::LeftButton);
    QCOMPARE(window->PhotoList->RowCount(), 0);
    QCOMPARE(window->currentrow, -1);
  }

  void everyActivationMakesANewToolbar() {
    // Guarded pointers are used because they turn null when the toolbar is deleted, which is the
    // thing to be shown.
    QPointer<NSToolbarMain> first = window->Maintoolbar.data();
    QVERIFY(first);
    reactivate();
    QPointer<NSToolbarMain> second = window->Maintoolbar.data();
    QVERIFY(second && second != first);
    // The old toolbar may outlive the activation for a moment. The wait lets the event loop carry
    // out the deletion.
    QTRY_VERIFY(!first);
    // A second round shows that the replacement is itself replaced, and not just the toolbar from
    // the window's start.
    reactivate();
    QVERIFY(window->Maintoolbar && window->Maintoolbar != second);
    QTRY_VERIFY(!second);
    QCOMPARE(window->findChildren<NSToolbarMain *>().size(), 1);
    QCOMPARE(window->Maintoolbar->items().size(), 4);
    // Swapping the toolbar twice must not take height from the content or add any to it.
    QCOMPARE(window->content->height(), Window1::kDesignHeight);

    // The new buttons run the same commands.
    commands.clear();
    QTest::mouseClick(button(window->Maintoolbar, QStringLiteral("loadfiles")), Qt::LeftButton);
    QTest::mouseClick(button(window->Maintoolbar, QStringLiteral("loadfolders")), Qt::LeftButton);
    QCOMPARE(commands, (QStringList{QStringLiteral("loadfiles"), QStringLiteral("Loadfolders")}));
    window->addPhotoRow(QStringLiteral("a.jpg"), QStringLiteral("/nowhere/a.jpg"));
    QTest::mouseClick(button(window->Maintoolbar, QStringLiteral("clearlist")), Qt::LeftButton);
    QCOMPARE(window->PhotoList->RowCount(), 0);
  }

  // A dialog of a toolbar command lets the window be activated again while
  // the command still runs: the old toolbar goes only once it has returned.
  void toolbarReplacedWhileItsCommandRuns() {
    QPointer<NSToolbarMain> running = window->Maintoolbar.data();
    // The button is watched as well as its toolbar, because its click handler is still on the call
    // stack while the dialog is open.
    QPointer<QToolButton> pressed = button(running, QStringLiteral("loadfiles"));
    bool aliveAfterActivation = false;
    platform::OpenPanel::setResponder([&](const platform::OpenPanelSpec &) {
      // Activates the window from inside the running command, which is the moment when the old
      // toolbar is replaced.
      window->Event_Activated();
      // Deletions already posted are carried out now if Qt allows it at this point, so a toolbar
      // given up too early would be gone before the next check.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
      aliveAfterActivation = running && pressed;
      return QStringList();
    });
    QTest::mouseClick(pressed, Qt::LeftButton);
    // The responder refers to local variables of this slot and has to go before they do. The one
    // from initTestCase() is not put back, so a slot added after this one must set its own before
    // using loadfiles.
    platform::OpenPanel::setResponder({});
    QVERIFY(aliveAfterActivation);
    QVERIFY(window->Maintoolbar != running);
    // Once the command has returned, the old toolbar may already be deleted or may still wait for
    // it, but it must no longer be seen.
    QVERIFY(!running || !running->isVisible());
    QTRY_VERIFY(!running);
    QCOMPARE(window->findChildren<NSToolbarMain *>().size(), 1);
  }
};

TAVREL_TEST_MAIN(TestNSToolbarMain)
#include "tst_nstoolbarmain.moc"
