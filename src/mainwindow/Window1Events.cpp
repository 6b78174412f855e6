// Window events and clearing.
#include "mainwindow/Window1.h"

void Window1::Event_Resized() {}

void Window1::Event_Activated() {}

void Window1::Event_Opening() {}

void Window1::cleardetails(bool) {}

void Window1::clearlist() {}
