// Speaking the details.
#include "mainwindow/Window1.h"

void Window1::btnSpeak_Pressed() {}

void Window1::btnSpeak_Opening() {}
