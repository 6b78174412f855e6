/*
 * Takes a window colour of lightness 0 to 127 as dark.
 */
#include "platform/Appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

bool Appearance::isDarkMode() { return QGuiApplication::palette().color(QPalette::Window).lightness() < 128; }

} // namespace platform
