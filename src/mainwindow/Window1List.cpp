// Photo list rows and painting.
#include "mainwindow/Window1.h"

void Window1::PhotoList_Opening() {}

bool Window1::PhotoList_PaintCellText(QPainter &, int, int, int, int) { return false; }

bool Window1::PhotoList_PaintCellBackground(QPainter &, int, int) { return false; }

bool Window1::PhotoList_CellPressed(int, int, int, int) { return false; }

bool Window1::PhotoList_KeyDown(const QString &) { return false; }
