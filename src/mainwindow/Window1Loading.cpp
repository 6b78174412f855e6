// Loading photos from the open panel, from folders and from drops.
#include "mainwindow/Window1.h"

#include "platform/widgets/ListBox.h"

void Window1::loadfiles() {}

QString Window1::dorowcount() { return QString::number(PhotoList->RowCount()); }

void Window1::Loadfolders() {}

void Window1::loadrecursive(const QString &, bool) {}

void Window1::PhotoList_DropObject(platform::DragItem &, int) {}
