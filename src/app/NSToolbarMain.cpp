/*
 * Configures the main toolbar and makes its items on request. The constructor fills the two
 * identifier lists that the list events hand out; for one identifier, the item event looks up its
 * row and wraps a matching button in a toolbar item.
 */
#include "app/NSToolbarMain.h"

#include "app/NSToolbarClearList.h"
#include "app/NSToolbarLoadFiles.h"
#include "app/NSToolbarLoadFolders.h"
#include "app/ToolbarRows.h"
#include "platform/SymbolIcons.h"
#include "platform/SystemInformation.h"
#include "platform/widgets/ToolbarItem.h"

NSToolbarMain::NSToolbarMain(QWidget *parent)
    : platform::CustomToolbar(QStringLiteral("my_application_mainToolbar"), parent) {
  Constructor();
}

void NSToolbarMain::Constructor() {
  setAllowsUserCustomization(false);
  setDisplayMode(1);
  setSizeMode(1);
  setCenteredItemIdentifier(QStringLiteral("loadfiles"));
  // The order here is the order in both lists, with the space between the load buttons and Clear
  // List.
  const QStringList identifiers{QStringLiteral("loadfiles"), QStringLiteral("loadfolders"), spaceItemIdentifier(),
                                QStringLiteral("clearlist")};
  AllowEdit << identifiers;
  ItemIdentifiers << identifiers;
}

platform::ToolbarItem *NSToolbarMain::Event_itemForItemIdentifier(const QString &identifier, bool) {
  const std::optional<toolbarrows::Row> row = toolbarrows::rowFor(identifier, platform::SystemInformation::isSequoia());
  // An identifier without a row gets no item, so callers must expect null.
  if (!row)
    return nullptr;
  platform::ToolbarButton *button = nullptr;
  // The row spells its identifier in lower case whatever the request looked like, so an exact
  // comparison is enough. The last branch is left with "clearlist", the only other row.
  if (row->identifier == QLatin1String("loadfiles"))
    button = new NSToolbarLoadFiles(this);
  else if (row->identifier == QLatin1String("loadfolders"))
    button = new NSToolbarLoadFolders(this);
  else
    button = new NSToolbarClearList(this);
  button->setObjectName(row->identifier + QStringLiteral("_button"));

  auto *item = new platform::ToolbarItem(row->identifier, this);
  item->setLabel(row->text);
  item->setPaletteLabel(row->text);
  item->setView(button);
  button->setAccessibleDescription(QString());
  item->setImage(platform::SymbolIcons::icon(row->symbol, row->pointSize));
  item->setImageIsTemplate(true);
  item->setItemToolTip(row->text);
  myItems.append(item);
  myItems.append(button);
  return item;
}

QStringList NSToolbarMain::Event_toolbarAllowedItemIdentifiers() { return AllowEdit; }

QStringList NSToolbarMain::Event_toolbarDefaultItemIdentifiers() { return ItemIdentifiers; }
