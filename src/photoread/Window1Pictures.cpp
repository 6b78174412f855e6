// List thumbnail and preview images.
#include "mainwindow/Window1.h"

QImage Window1::loadpicturefast(const QString &) { return {}; }

QImage Window1::loadpicturepreview(const QString &) { return {}; }

void Window1::Dopreviewrow(int) {}

void Window1::imagepreview_Opening() {}
