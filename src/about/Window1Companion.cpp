// The companion-app button.
#include "mainwindow/Window1.h"

void Window1::BevelButton2_Pressed() {}

void Window1::BevelButton2_Opening() {}
