// The update check: App's methods of the about subsystem.
#include "app/App.h"

QString App::getplistinfo(const QString &) { return QStringLiteral("Not Found"); }

bool App::messagedlg(const QString &) { return false; }

void App::CheckforUpdates(bool) {}
