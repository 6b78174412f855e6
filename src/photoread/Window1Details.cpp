// Filling the detail panel.
#include "mainwindow/Window1.h"

void Window1::getgpsinfo(int) {}
