/*
 * Sets up the application object with its version data and menu handlers. A triggered menu item
 * goes through runMenuHandler() to an _Action method, which shows the about window, works on the
 * main window or starts an update check. The constructor sets MenuBar, which
 * _ApplicationAddMenuHandlers() then needs to find the items.
 */
#include "app/App.h"

#include "BuildSettings.h"
#include "about/aboutwindow.h"
#include "app/MainMenu.h"
#include "mainwindow/Window1.h"

#include <QAction>

namespace {
// A main window made anew for a command is shown, and so opened, before the
// command runs, as the window made at start-up is.
Window1 *mainWindow() {
  // Has to be asked before instance(), which makes the window and would hide whether one was
  // there.
  const bool made = !Window1::existing();
  Window1 *window = Window1::instance();
  if (made)
    window->show();
  return window;
}
} // namespace

App::App(int &argc, char **argv) : QApplication(argc, argv), forappstore(buildsettings::forappstore) {
  setApplicationName(QStringLiteral("tavrel-viewer"));
  setApplicationDisplayName(QStringLiteral("Tavrel Viewer"));
  setApplicationVersion(QString::fromLatin1(buildsettings::appVersion));
  setDesktopFileName(QStringLiteral("tavrel-viewer"));
  Constructor();
  MajorVersion = 2;
  MinorVersion = 6;
  BugVersion = 6;
  NonReleaseVersion = 0;
  StageCode = 3;
  Copyright = QStringLiteral("2.6.6");
  Version = QStringLiteral("2660");
  Description = QStringLiteral("2.6.6");
  // Menus are widgets and need a QApplication; the base class is already constructed at this
  // point.
  MenuBar = MainMenu::instance();
}

// Gives null when there is no application object or when it is not an App.
App *App::instance() { return qobject_cast<App *>(QCoreApplication::instance()); }

bool App::Event_CancelClosing() { return false; }

void App::Event_Closing() {}

void App::Event_Opening() {
  setQuitOnLastWindowClosed(true);
  // The accessibility patch has no meaning on Linux: Qt's accessibility works as it is.
  if (QAction *item = FileCheckforUpdates())
    item->setVisible(!forappstore);
  // Store builds hide the menu item and skip this check as well. The false marks the automatic
  // check, where the menu command passes true.
  if (!forappstore)
    CheckforUpdates(false);
}

bool App::_AboutTavrel_Action() {
  aboutwindow *about = aboutwindow::instance();
  about->show();
  about->raise();
  about->activateWindow();
  return true;
}

bool App::_mClearList_Action() {
  mainWindow()->clearlist();
  return true;
}

bool App::_mLoadFolders_Action() {
  mainWindow()->Loadfolders();
  return true;
}

bool App::_nLoadFiles_Action() {
  mainWindow()->loadfiles();
  return true;
}

bool App::_FileCheckforUpdates_Action() {
  CheckforUpdates(true);
  return true;
}

void App::_ApplicationAddMenuHandlers() {
  const std::pair<const char *, std::function<bool()>> bindings[] = {
      {"AboutTavrel", [this] { return _AboutTavrel_Action(); }},
      {"mClearList", [this] { return _mClearList_Action(); }},
      {"mLoadFolders", [this] { return _mLoadFolders_Action(); }},
      {"nLoadFiles", [this] { return _nLoadFiles_Action(); }},
      {"FileCheckforUpdates", [this] { return _FileCheckforUpdates_Action(); }},
  };
  for (const auto &[name, handler] : bindings) {
    const QString key = QString::fromLatin1(name);
    handlers_.insert(key, handler);
    // QHash keeps no order, so the names are also listed in the order they were bound.
    handlerOrder_ << key;
    // A name without a menu item still keeps its handler, which runMenuHandler() can reach.
    if (QAction *item = MenuBar->item(key))
      connect(item, &QAction::triggered, this, [this, key] { runMenuHandler(key); });
  }
}

bool App::runMenuHandler(const QString &name) {
  auto it = handlers_.constFind(name);
  if (it == handlers_.constEnd())
    return false;
  return (*it)();
}

QAction *FileCheckforUpdates() { return MainMenu::instance()->item(QStringLiteral("FileCheckforUpdates")); }
