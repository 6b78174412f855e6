#pragma once

#include <QIcon>
#include <QString>

namespace platform {

// Icons standing in for the system's symbol font: our own SVG drawings in
// resources/icons, tinted with the palette's text colour and rendered for
// every device pixel ratio. "document" and "doc" are the same drawing: the
// newer name is what SystemInformation::isSequoia() selects.
class SymbolIcons {
public:
  static QIcon icon(const QString &symbolName, int pointSize);
  static bool has(const QString &symbolName);
};

} // namespace platform
