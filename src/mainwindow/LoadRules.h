#pragma once

#include "platform/OpenPanel.h"

#include <QList>
#include <QString>

// The name rules shared by the three loaders and the open panel's filters.
namespace loadrules {

// Case-blind test that the name ends in one of the 25 accepted extensions,
// checked in their fixed order.
bool hasAcceptedExtension(const QString &name);

// The folder walk's and the drop's name test: ".jxl" names go only where JPEG
// XL decodes, then the accepted-extension test.
bool passesLoaderNameTest(const QString &name, bool jxlDecodes);

// Folders that are packages or applications on the Mac side, skipped by the
// folder walk with what is inside them. They reach Linux disks from macOS
// libraries and copied volumes; a photo library holds derived copies that must
// not be listed beside the originals. A folder counts when its name ends
// (letter case ignored) in one of:
//   .app .appex .bundle .framework .plugin .kext .xpc .prefPane .saver
//   .qlgenerator .mdimporter .pkg .mpkg .photoslibrary .photolibrary
//   .migratedphotolibrary .aplibrary .lrdata .imovielibrary .fcpbundle
//   .rtfd .sparsebundle
bool isPackageFolderName(const QString &name);

// The open panel's filters: first one that takes every listed type at once
// (a Qt file dialog shows one filter at a time), then one per file type in
// the panel's order, JPEG XL only where it decodes. Each pattern is given in
// lower and upper case, since Linux file names are case-sensitive.
QList<platform::OpenPanelFilter> openPanelFilters(bool jxlDecodes);

// The name of the first filter.
QString allPhotosFilterName();

} // namespace loadrules
