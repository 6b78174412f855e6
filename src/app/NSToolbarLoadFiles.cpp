/*
 * Runs the main window's loadfiles() when this toolbar button's action event arrives.
 */
#include "app/NSToolbarLoadFiles.h"

#include "mainwindow/Window1.h"

NSToolbarLoadFiles::NSToolbarLoadFiles(QWidget *parent) : platform::ToolbarButton(0, 0, 52, 33, parent) {
  setBezelStyle(11);
}

void NSToolbarLoadFiles::Event_Action() { Window1::instance()->loadfiles(); }
