#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QToolBar>

namespace platform {

class ToolbarItem;

// A toolbar that asks its subclass for its items, as a toolbar delegate
// does: the default identifiers in display order, then one item per
// identifier. The items are asked for once, when the toolbar first goes
// into a window or is first shown.
class CustomToolbar : public QToolBar {
  Q_OBJECT
public:
  explicit CustomToolbar(const QString &identifier, QWidget *parent = nullptr);

  QString identifier() const { return objectName(); }

  // The identifier of the standard fixed space between items.
  static QString spaceItemIdentifier();
  static constexpr int kSpaceWidth = 32;

  // False: the toolbar cannot be moved, floated, hidden or edited by the user.
  void setAllowsUserCustomization(bool allowed);
  bool allowsUserCustomization() const { return customizable_; }
  // 0 default, 1 icon and label, 2 icon only, 3 label only.
  void setDisplayMode(int mode);
  int displayMode() const { return displayMode_; }
  // 0 default, 1 regular, 2 small.
  void setSizeMode(int mode) { sizeMode_ = mode; }
  int sizeMode() const { return sizeMode_; }
  // The item kept at the toolbar's horizontal centre.
  void setCenteredItemIdentifier(const QString &identifier);
  QString centeredItemIdentifier() const { return centered_; }

  // The items shown, in display order, spaces included.
  QList<ToolbarItem *> items() const { return shown_; }
  ToolbarItem *item(const QString &identifier) const;
  bool itemsLoaded() const { return loaded_; }
  void loadItems();

  // Takes the toolbar out of its window and deletes it once none of its
  // buttons is still running its action.
  void retire();

protected:
  virtual ToolbarItem *Event_itemForItemIdentifier(const QString &identifier, bool willBeInserted);
  virtual QStringList Event_toolbarAllowedItemIdentifiers() { return {}; }
  virtual QStringList Event_toolbarDefaultItemIdentifiers() { return {}; }

  bool event(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  void applyDisplayMode();
  void keepCentred();
  void deleteWhenIdle();

  bool customizable_ = true;
  int displayMode_ = 0;
  int sizeMode_ = 0;
  QString centered_;
  bool loaded_ = false;
  bool retired_ = false;
  bool deleting_ = false;
  bool centring_ = false;
  QList<ToolbarItem *> shown_;
  QPointer<QWidget> lead_;
};

} // namespace platform
