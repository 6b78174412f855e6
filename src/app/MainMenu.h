#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

// The application's only menu bar: the menus and items, each found by its
// Name (the object name). Built once; every window that shows a menu bar
// installs the same menus on it.
class MainMenu : public QObject {
  Q_OBJECT
public:
  static MainMenu *instance();

  // The menus in menu-bar order. On Linux there is no system application
  // menu, so the three items the platform moves there (About, Check for
  // Updates, Quit) live in a first menu titled "Tavrel Viewer".
  const QList<QMenu *> &menus() const { return menus_; }
  void installOn(QMenuBar *bar) const;

  // Looks an item up by Name through the whole menu tree.
  QAction *item(const QString &name) const;
  QMenu *menu(const QString &name) const;

private:
  MainMenu();
  void Untitled0();
  void Untitled1();
  void Untitled2();
  QMenu *addMenu(const QString &name, const QString &text);
  QAction *addItem(QMenu *menu, const QString &name, const QString &text, const QString &shortcut);

  QList<QMenu *> menus_;
  QList<QAction *> items_;
};
