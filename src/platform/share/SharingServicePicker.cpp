#include "platform/share/SharingServicePicker.h"

namespace platform {

void SharingServicePicker::showRelativeToRect(const QRect &, QWidget *, int) {}

} // namespace platform
