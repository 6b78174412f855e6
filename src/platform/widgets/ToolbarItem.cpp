/*
 * Builds a toolbar entry as one container widget with the view on top and the caption below it.
 * The constructor makes container and caption at once, so the setters can rely on them, while the
 * view may arrive later or be replaced. Image and tool tip are kept in the action and applied
 * again when a view is set, so the order of the calls does not matter.
 */
#include "platform/widgets/ToolbarItem.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace platform {

ToolbarItem::ToolbarItem(const QString &identifier, QObject *parent) : QWidgetAction(parent), identifier_(identifier) {
  setObjectName(identifier);
  build();
}

void ToolbarItem::build() {
  // Made without a parent because setDefaultWidget hands it to the action.
  auto *container = new QWidget;
  container->setObjectName(identifier_ + QStringLiteral("_item"));
  auto *layout = new QVBoxLayout(container);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  auto *caption = new QLabel(container);
  caption->setObjectName(identifier_ + QStringLiteral("_label"));
  caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QFont font = caption->font();
  font.setPointSizeF(font.pointSizeF() * 0.85);
  caption->setFont(font);
  caption->hide();
  layout->addWidget(caption, 0, Qt::AlignHCenter);
  container_ = container;
  caption_ = caption;
  setDefaultWidget(container);
}

void ToolbarItem::setLabel(const QString &label) {
  label_ = label;
  setText(label);
  caption_->setText(label);
  caption_->setVisible(!label.isEmpty());
}

void ToolbarItem::setItemToolTip(const QString &tip) {
  setToolTip(tip);
  container_->setToolTip(tip);
  if (view_)
    view_->setToolTip(tip);
}

void ToolbarItem::setView(QWidget *view) {
  // Deleted later, as the old view may still be handling an event.
  if (view_)
    view_->deleteLater();
  view_ = view;
  if (!view)
    return;
  auto *layout = static_cast<QVBoxLayout *>(container_->layout());
  // Index 0 keeps the view above the caption; the layout also makes it a child of the container.
  layout->insertWidget(0, view, 0, Qt::AlignHCenter);
  view->setToolTip(toolTip());
  applyImage();
}

void ToolbarItem::setImage(const QIcon &image) {
  setIcon(image);
  applyImage();
}

void ToolbarItem::applyImage() {
  auto *button = qobject_cast<QAbstractButton *>(view_.data());
  // A missing view and a view that is no button both end here.
  if (!button)
    return;
  button->setIcon(icon());
  // The symbol fills the button less its bezel.
  const int side = std::max(8, std::min(button->width(), button->height()) - 6);
  // A 32 by 24 button gets 24 - 6 = 18; a 10 by 10 one would get 4 and is raised to 8.
  button->setIconSize(QSize(side, side));
}

void ToolbarItem::setLabelShown(bool shown) { caption_->setVisible(shown && !label_.isEmpty()); }

ToolbarItem *ToolbarItem::fixedSpace(const QString &identifier, int width, QObject *parent) {
  auto *item = new ToolbarItem(identifier, parent);
  item->container_->setFixedWidth(width);
  return item;
}

} // namespace platform
