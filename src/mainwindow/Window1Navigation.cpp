// Selection and previous/next navigation.
#include "mainwindow/Window1.h"

void Window1::PhotoList_SelectionChanged() {}

void Window1::nactype_Pressed(int) {}

void Window1::nactype_Opening() {}
