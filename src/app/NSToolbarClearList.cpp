/*
 * Runs the main window's clearlist() when this toolbar button's action event arrives.
 */
#include "app/NSToolbarClearList.h"

#include "mainwindow/Window1.h"

NSToolbarClearList::NSToolbarClearList(QWidget *parent) : platform::ToolbarButton(0, 0, 52, 23, parent) {
  setBezelStyle(11);
}

void NSToolbarClearList::Event_Action() { Window1::instance()->clearlist(); }
