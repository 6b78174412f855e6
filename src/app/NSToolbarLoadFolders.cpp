/*
 * Runs the main window's Loadfolders() when this toolbar button's action event arrives.
 */
#include "app/NSToolbarLoadFolders.h"

#include "mainwindow/Window1.h"

NSToolbarLoadFolders::NSToolbarLoadFolders(QWidget *parent) : platform::ToolbarButton(0, 0, 52, 23, parent) {
  setBezelStyle(11);
}

void NSToolbarLoadFolders::Event_Action() { Window1::instance()->Loadfolders(); }
