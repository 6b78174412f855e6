// The image validity test.
#include "mainwindow/Window1.h"

bool Window1::isvalidpic(const QFileInfo &) { return false; }
