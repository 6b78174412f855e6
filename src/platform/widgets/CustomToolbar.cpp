/*
 * Fills a toolbar once from the identifiers its subclass returns, and keeps one chosen item in the
 * middle. loadItems() runs when the toolbar gets a parent or is shown; show, resize and layout
 * events then call keepCentred(), which widens an empty lead widget at the front. retire() removes
 * the toolbar from its window and defers the deletion while a button's action is running.
 */
#include "platform/widgets/CustomToolbar.h"

#include "platform/widgets/ToolbarButton.h"
#include "platform/widgets/ToolbarItem.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <algorithm>

namespace platform {

CustomToolbar::CustomToolbar(const QString &identifier, QWidget *parent) : QToolBar(parent) {
  setObjectName(identifier);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The lead keeps the centred item in the middle; it has no width until then.
  auto *lead = new QWidget(this);
  lead->setObjectName(QStringLiteral("lead"));
  lead->setFixedWidth(0);
  addWidget(lead);
  lead_ = lead;
}

QString CustomToolbar::spaceItemIdentifier() { return QStringLiteral("NSToolbarSpaceItem"); }

void CustomToolbar::setAllowsUserCustomization(bool allowed) {
  customizable_ = allowed;
  setMovable(allowed);
  setFloatable(allowed);
  // No context menu here, and none from the window to hide the toolbar.
  setContextMenuPolicy(allowed ? Qt::DefaultContextMenu : Qt::PreventContextMenu);
  toggleViewAction()->setVisible(allowed);
  toggleViewAction()->setEnabled(allowed);
}

void CustomToolbar::setDisplayMode(int mode) {
  displayMode_ = mode;
  applyDisplayMode();
}

void CustomToolbar::applyDisplayMode() {
  const bool labels = displayMode_ != 2;
  setToolButtonStyle(displayMode_ == 2   ? Qt::ToolButtonIconOnly
                     : displayMode_ == 3 ? Qt::ToolButtonTextOnly
                                         : Qt::ToolButtonTextUnderIcon);
  for (ToolbarItem *item : std::as_const(shown_))
    item->setLabelShown(labels);
}

void CustomToolbar::setCenteredItemIdentifier(const QString &identifier) {
  centered_ = identifier;
  keepCentred();
}

ToolbarItem *CustomToolbar::item(const QString &identifier) const {
  for (ToolbarItem *i : shown_)
    if (i->itemIdentifier() == identifier)
      return i;
  return nullptr;
}

ToolbarItem *CustomToolbar::Event_itemForItemIdentifier(const QString &, bool) { return nullptr; }

void CustomToolbar::loadItems() {
  if (loaded_)
    return;
  // Set before the subclass is asked, so an event raised while items are added cannot load them
  // twice.
  loaded_ = true;
  const QStringList identifiers = Event_toolbarDefaultItemIdentifiers();
  for (const QString &identifier : identifiers) {
    ToolbarItem *item = identifier == spaceItemIdentifier() ? ToolbarItem::fixedSpace(identifier, kSpaceWidth, this)
                                                            : Event_itemForItemIdentifier(identifier, true);
    // An identifier the subclass returns no item for is left out.
    if (!item)
      continue;
    addAction(item);
    shown_.append(item);
  }
  applyDisplayMode();
  keepCentred();
}

bool CustomToolbar::event(QEvent *event) {
  const bool result = QToolBar::event(event);
  switch (event->type()) {
  case QEvent::ParentChange:
    if (parentWidget())
      loadItems();
    break;
  // Covers a parent given to the constructor, when this override could not yet be called.
  case QEvent::Show:
    loadItems();
    keepCentred();
    break;
  case QEvent::LayoutRequest:
    keepCentred();
    break;
  default:
    break;
  }
  return result;
}

void CustomToolbar::resizeEvent(QResizeEvent *event) {
  QToolBar::resizeEvent(event);
  keepCentred();
}

// Measures where the item sits and corrects the lead by the difference. In a toolbar 600 wide, an
// item 100 wide at x 150 belongs at 250, so a lead of 0 becomes 100; a second pass finds it at 250
// and changes nothing. When the items before it already reach past the middle, the lead shrinks to
// 0 and the item sits right of centre.
void CustomToolbar::keepCentred() {
  ToolbarItem *centred = item(centered_);
  if (!centred || !lead_ || centring_ || orientation() != Qt::Horizontal)
    return;
  QWidget *widget = widgetForAction(centred);
  if (!widget || !layout())
    return;
  // Activating the layout and resizing the lead can raise events that call this method again.
  centring_ = true;
  layout()->activate();
  const int want = (width() - widget->width()) / 2;
  const int lead = std::max(0, lead_->width() + want - widget->x());
  if (lead != lead_->width()) {
    lead_->setFixedWidth(lead);
    layout()->activate();
  }
  centring_ = false;
}

void CustomToolbar::retire() {
  if (retired_)
    return;
  retired_ = true;
  if (auto *window = qobject_cast<QMainWindow *>(parentWidget()))
    window->removeToolBar(this);
  hide();
  const QList<ToolbarButton *> buttons = findChildren<ToolbarButton *>();
  // A running button is a child of the toolbar and would be deleted with it, so each ended action
  // checks again.
  for (ToolbarButton *button : buttons)
    connect(button, &ToolbarButton::actionEnded, this, &CustomToolbar::deleteWhenIdle);
  deleteWhenIdle();
}

void CustomToolbar::deleteWhenIdle() {
  const QList<ToolbarButton *> buttons = findChildren<ToolbarButton *>();
  for (const ToolbarButton *button : buttons)
    if (button->isRunningAction())
      return;
  if (!deleting_) {
    deleting_ = true;
    deleteLater();
  }
}

} // namespace platform
