#pragma once

#include "platform/widgets/CustomToolbar.h"

#include <QList>
#include <QObject>
#include <QStringList>

// The main window's toolbar: Load Files, Load Folders, a fixed space and
// Clear List, with "loadfiles" centred. Not customisable.
class NSToolbarMain : public platform::CustomToolbar {
  Q_OBJECT
public:
  explicit NSToolbarMain(QWidget *parent = nullptr);

  // The allowed and the default item identifiers, the same four.
  QStringList AllowEdit;
  QStringList ItemIdentifiers;
  // Every item and button the item event made; it only grows. They are
  // children of the toolbar, so they live as long as it does.
  QList<QObject *> myItems;

  platform::ToolbarItem *Event_itemForItemIdentifier(const QString &identifier, bool willBeInserted) override;
  QStringList Event_toolbarAllowedItemIdentifiers() override;
  QStringList Event_toolbarDefaultItemIdentifiers() override;

private:
  void Constructor();
};
