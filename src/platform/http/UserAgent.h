#pragma once

#include <QByteArray>

namespace platform {

// The User-Agent of every request we make to map and geocoding services:
// the application, its version and a contact, as their usage policies ask.
QByteArray userAgent();

} // namespace platform
