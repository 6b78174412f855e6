/*
 * Maps a toolbar item's identifier to its fixed texts, symbol and point size.
 */
#include "app/ToolbarRows.h"

namespace toolbarrows {

std::optional<Row> rowFor(const QString &identifier, bool sequoia) {
  // Letter case is ignored only in the request: "LoadFiles" yields a row whose identifier reads
  // "loadfiles", which NSToolbarMain relies on for its exact comparison.
  const auto is = [&identifier](const char *name) {
    return identifier.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
  };
  if (is("loadfiles"))
    return Row{QStringLiteral("loadfiles"), QStringLiteral("Load Files"), QStringLiteral("photo"), 30};
  if (is("loadfolders"))
    return Row{QStringLiteral("loadfolders"), QStringLiteral("Load Folders"),
               QStringLiteral("photo.on.rectangle.angled"), 24};
  if (is("clearlist"))
    return Row{QStringLiteral("clearlist"), QStringLiteral("Clear List"),
               sequoia ? QStringLiteral("document") : QStringLiteral("doc"), 25};
  return std::nullopt;
}

} // namespace toolbarrows
