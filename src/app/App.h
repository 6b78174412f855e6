#pragma once

#include <QApplication>
#include <QHash>
#include <QString>
#include <functional>

class MainMenu;

// The application object: version data, the store-build flag, the menu bar
// and the handlers of the five menu commands, bound to the items by Name.
class App : public QApplication {
  Q_OBJECT
public:
  App(int &argc, char **argv);

  static App *instance();

  // Own properties.
  const bool forappstore;
  const QString pappversion = QStringLiteral("CFBundleVersion");

  // Version data.
  int MajorVersion = 0;
  int MinorVersion = 0;
  int BugVersion = 0;
  int NonReleaseVersion = 0;
  int StageCode = 0;
  QString Copyright;
  QString Version;
  QString Description;

  MainMenu *MenuBar = nullptr;

  bool Event_CancelClosing();
  void Event_Closing();
  void Event_Opening();
  bool _AboutTavrel_Action();
  bool _mClearList_Action();
  bool _mLoadFolders_Action();
  bool _nLoadFiles_Action();
  bool _FileCheckforUpdates_Action();
  QString getplistinfo(const QString &key);
  bool messagedlg(const QString &message);
  void CheckforUpdates(bool show);

  // Start-up step 2.6: the handlers bound by item Name.
  void _ApplicationAddMenuHandlers();
  // Runs the handler registered for an item Name; False when there is none.
  bool runMenuHandler(const QString &name);
  QStringList menuHandlerNames() const { return handlerOrder_; }

private:
  void Constructor() {}

  QHash<QString, std::function<bool()>> handlers_;
  QStringList handlerOrder_;
};

// The item "FileCheckforUpdates", found through the menu tree.
class QAction;
QAction *FileCheckforUpdates();
