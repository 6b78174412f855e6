// Open in Maps and Share.
#include "mainwindow/Window1.h"

void Window1::openmapbtn_Pressed() {}

void Window1::openmapbtn_Opening() {}

void Window1::btnshare_Pressed() {}

void Window1::btnshare_Opening() {}
