/*
 * Builds the application's menus once and finds them by object name. The constructor's three steps
 * make the application and File menus, the Edit menu and an empty Window menu; addMenu() and
 * addItem() record what they make in two lists, which installOn() and the lookups walk. Quit and
 * the Edit items are connected here, while the remaining items do nothing until a caller connects
 * them.
 */
#include "app/MainMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

namespace {
// "Cmd+Q" in the framework's notation: Command is Control here.
QKeySequence shortcutOf(const QString &text) {
  QString s = text;
  // "Cmd+Q" becomes "Ctrl+Q". An empty text stays empty and gives an empty sequence, which means
  // no shortcut.
  s.replace(QStringLiteral("Cmd+"), QStringLiteral("Ctrl+"));
  return QKeySequence(s);
}

// The Edit items act on the focused text control.
void editAction(const QString &name) {
  // This is null when no widget has the focus; qobject_cast passes null through, so the command
  // then does nothing.
  QWidget *focus = QApplication::focusWidget();
  if (auto *text = qobject_cast<QTextEdit *>(focus)) {
    if (name == QLatin1String("EditUndo"))
      text->undo();
    else if (name == QLatin1String("EditCut"))
      text->cut();
    else if (name == QLatin1String("EditCopy"))
      text->copy();
    else if (name == QLatin1String("EditPaste"))
      text->paste();
    else if (name == QLatin1String("EditClear") && !text->isReadOnly())
      // A cursor edits even a read-only text; cut and paste check on their own.
      text->textCursor().removeSelectedText();
    else if (name == QLatin1String("EditSelectAll"))
      text->selectAll();
    return;
  }
  // Only labels with selectable text can offer a selection here, and of the Edit commands they
  // answer just Copy and Select All.
  if (auto *label = qobject_cast<QLabel *>(focus)) {
    if (name == QLatin1String("EditCopy") && label->hasSelectedText())
      QApplication::clipboard()->setText(label->selectedText());
    else if (name == QLatin1String("EditSelectAll"))
      label->setSelection(0, static_cast<int>(label->text().size()));
  }
}
} // namespace

MainMenu *MainMenu::instance() {
  // Made on the first call, which must come after the QApplication exists, because the constructor
  // creates widgets.
  static MainMenu *menu = new MainMenu;
  return menu;
}

MainMenu::MainMenu() : QObject(nullptr) {
  // These calls also fix the menu-bar order, since each menu is appended to menus_ as it is made.
  Untitled0();
  Untitled1();
  Untitled2();
}

QMenu *MainMenu::addMenu(const QString &name, const QString &text) {
  // Made without a parent; menus_ keeps the pointer, and the same menu can be put on several menu
  // bars.
  auto *m = new QMenu(text);
  m->setObjectName(name);
  // item() returns this action when asked for a menu's name, so the action carries that name too.
  m->menuAction()->setObjectName(name);
  menus_.append(m);
  return m;
}

QAction *MainMenu::addItem(QMenu *menu, const QString &name, const QString &text, const QString &shortcut) {
  QAction *action = nullptr;
  // A text of "-" asks for a separator. It is named and listed like any other item, so item()
  // finds it, but it gets no shortcut.
  if (text == QLatin1String("-")) {
    action = menu->addSeparator();
  } else {
    action = menu->addAction(text);
    action->setShortcut(shortcutOf(shortcut));
  }
  action->setObjectName(name);
  action->setVisible(true);
  action->setEnabled(true);
  items_.append(action);
  return action;
}

void MainMenu::Untitled0() {
  QMenu *appMenu = addMenu(QStringLiteral("ApplicationMenu"), QStringLiteral("Tavrel Viewer"));
  QMenu *file = addMenu(QStringLiteral("FileMenu"), QStringLiteral("&File"));
  addItem(appMenu, QStringLiteral("AboutTavrel"), QStringLiteral("About Tavrel Viewer"), QString());
  addItem(appMenu, QStringLiteral("FileCheckforUpdates"), QStringLiteral("Check for Updates"), QString());
  QAction *quit = addItem(appMenu, QStringLiteral("FileQuit"), QStringLiteral("&Quit"), QStringLiteral("Cmd+Q"));
  quit->setMenuRole(QAction::QuitRole);
  connect(quit, &QAction::triggered, qApp, [] {
    // The windows are asked to close before the application is asked to quit.
    QApplication::closeAllWindows();
    QApplication::quit();
  });
  addItem(file, QStringLiteral("nLoadFiles"), QStringLiteral("Load Files"), QString());
  addItem(file, QStringLiteral("mLoadFolders"), QStringLiteral("Load Folders"), QString());
  addItem(file, QStringLiteral("mClearList"), QStringLiteral("Clear List"), QString());
}

void MainMenu::Untitled1() {
  QMenu *edit = addMenu(QStringLiteral("EditMenu"), QStringLiteral("&Edit"));
  const struct {
    const char *name, *text, *shortcut;
  } items[] = {
      {"EditUndo", "&Undo", "Cmd+Z"},   {"EditSeparator1", "-", ""},
      {"EditCut", "Cu&t", "Cmd+X"},     {"EditCopy", "&Copy", "Cmd+C"},
      {"EditPaste", "&Paste", "Cmd+V"}, {"EditClear", "&Delete", ""},
      {"EditSeparator2", "-", ""},      {"EditSelectAll", "Select &All", "Cmd+A"},
  };
  for (const auto &i : items) {
    const QString name = QString::fromLatin1(i.name);
    QAction *a = addItem(edit, name, QString::fromLatin1(i.text), QString::fromLatin1(i.shortcut));
    // Separators are never triggered, so they are left unconnected. The lambda copies the name
    // because the local one is gone after this pass.
    if (!a->isSeparator())
      connect(a, &QAction::triggered, this, [name] { editAction(name); });
  }
}

void MainMenu::Untitled2() { addMenu(QStringLiteral("WindowMenu"), QStringLiteral("Window")); }

void MainMenu::installOn(QMenuBar *bar) const {
  // QMenuBar does not take ownership of a menu added this way, so a bar that is destroyed leaves
  // the menus for the others.
  for (QMenu *m : menus_)
    bar->addMenu(m);
}

// Items are searched before menus, so an item would win over a menu of the same name. Names must
// match in letter case, and null means no match, which callers have to check.
QAction *MainMenu::item(const QString &name) const {
  for (QAction *a : items_) {
    if (a->objectName() == name)
      return a;
  }
  for (QMenu *m : menus_) {
    if (m->objectName() == name)
      return m->menuAction();
  }
  return nullptr;
}

QMenu *MainMenu::menu(const QString &name) const {
  for (QMenu *m : menus_) {
    if (m->objectName() == name)
      return m;
  }
  return nullptr;
}
