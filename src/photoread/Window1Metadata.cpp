// The metadata readers and the start run of the metadata tool.
#include "mainwindow/Window1.h"

void Window1::startengine() {}

filecoord Window1::getgpsinfofromfile(const QString &) { return {}; }

filecoord Window1::getonlygpsfromfile(const QString &) { return {}; }

QDateTime Window1::sqldatetodate(const QString &) { return {}; }
