// Reverse geocoding of a map position.
#include "mainwindow/Window1.h"

void Window1::getgpsinfocoord(double, double) {}
