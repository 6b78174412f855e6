/*
 * Builds a segmented control from checkable tool buttons that sit edge to edge and share one
 * exclusive button group. AddSegment gives a button its position in the segment list as its group
 * id, so the id the group reports for a click or for the checked button is already the segment
 * index. The selection lives in the buttons alone; the list keeps caption, width and button
 * pointer.
 */
#include "platform/widgets/SegmentedButton.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace platform {

SegmentedButton::SegmentedButton(QWidget *parent)
    : QWidget(parent), group_(new QButtonGroup(this)), layout_(new QHBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  group_->setExclusive(true);
  // A click raises idClicked, setChecked does not, so adding a selected segment emits no Pressed.
  connect(group_, &QButtonGroup::idClicked, this, [this](int id) { Q_EMIT Pressed(id); });
}

void SegmentedButton::AddSegment(const QString &caption, int width, bool selected) {
  auto *button = new QToolButton(this);
  button->setText(caption);
  button->setCheckable(true);
  // Checked before joining the group: on joining, the group unchecks the earlier choice, so the
  // last segment added as selected wins.
  button->setChecked(selected);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  button->setMinimumWidth(0);
  const int index = static_cast<int>(segments_.size());
  group_->addButton(button, index);
  // The width is a stretch factor, not pixels: widths 50 and 100 divide the row about 1 to 2, as
  // far as the buttons' size hints allow.
  layout_->addWidget(button, width);
  segments_.append({caption, width, button});
}

void SegmentedButton::ResizeSegmentsToFit() {
  // The segments share the control's width in proportion to their widths.
  for (int i = 0; i < segments_.size(); ++i)
    layout_->setStretch(i, segments_[i].width);
}

int SegmentedButton::segmentCount() const { return static_cast<int>(segments_.size()); }

// An index out of range gives a default Segment, hence an empty caption here and 0 for the width.
QString SegmentedButton::segmentCaption(int index) const { return segments_.value(index).caption; }

int SegmentedButton::segmentWidth(int index) const { return segments_.value(index).width; }

bool SegmentedButton::segmentSelected(int index) const {
  return index >= 0 && index < segments_.size() && segments_[index].button->isChecked();
}

// The group answers -1 while no segment is checked.
int SegmentedButton::selectedSegmentIndex() const { return group_->checkedId(); }

QToolButton *SegmentedButton::segmentButton(int index) const {
  return index >= 0 && index < segments_.size() ? segments_[index].button : nullptr;
}

void SegmentedButton::setSegmentFont(const QFont &font) {
  for (const Segment &s : segments_)
    s.button->setFont(font);
}

} // namespace platform
