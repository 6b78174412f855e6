// Loading photos from the open panel, from folders and from drops.
#include "mainwindow/Window1.h"

#include "mainwindow/LoadRules.h"
#include "platform/Delay.h"
#include "platform/FolderDialog.h"
#include "platform/MessageDialogs.h"
#include "platform/OpenPanel.h"
#include "platform/SystemInformation.h"
#include "platform/widgets/DragItem.h"
#include "platform/widgets/ListBox.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <exception>
#include <optional>
#include <set>
#include <utility>

#include <sys/stat.h>

namespace {
// A dialog started in a folder that does not exist offers nothing to choose:
// the last folder may have been removed or unmounted since (its nearest
// remaining parent is taken), and a fresh account may have no Pictures folder.
QString startFolder(const QString &thefolder) {
  if (!thefolder.isEmpty()) {
    QString folder = QDir::cleanPath(thefolder);
    while (!QFileInfo(folder).isDir() && QFileInfo(folder).absolutePath() != folder)
      folder = QFileInfo(folder).absolutePath();
    if (QFileInfo(folder).isDir())
      return folder;
  }
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// However a load ends, even by a failure passing through, the list is usable
// again and the count true.
class LoadEnd {
public:
  explicit LoadEnd(Window1 *window) : window_(window) {}
  ~LoadEnd() {
    // More exceptions in flight than at construction means this scope is being left by a throw.
    // After a normal end nothing happens here, as the loading methods then restore the list and
    // count themselves.
    if (std::uncaught_exceptions() > unwinding_) {
      window_->PhotoList->setEnabled(true);
      window_->refreshCount();
    }
  }
  LoadEnd(const LoadEnd &) = delete;
  LoadEnd &operator=(const LoadEnd &) = delete;

private:
  Window1 *window_;
  // The baseline for the destructor: 0 here and 1 there means a failure. Testing for more than 0
  // alone would misfire for an object made while another exception is already unwinding.
  int unwinding_ = std::uncaught_exceptions();
};

// A folder as the file system knows it, whichever path or link leads to it.
using FolderId = std::pair<dev_t, ino_t>;

std::optional<FolderId> folderId(const QString &path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return std::nullopt;
  return FolderId{st.st_dev, st.st_ino};
}

// One load, with all its nested walks, enters each folder once: folders
// that link to each other, or back to where the walk is, would otherwise
// be walked again for every way into them.
struct Walk {
  Window1 &window;
  bool jxlDecodes;
  std::set<FolderId> entered;
};

// Each link stands for the item it points to; a broken one stays itself and
// fails the tests like a vanished file.
QFileInfo resolved(const QFileInfo &entry) {
  if (!entry.isSymLink())
    return entry;
  // The canonical path is empty when the link's target does not exist.
  const QString target = entry.canonicalFilePath();
  return target.isEmpty() ? entry : QFileInfo(target);
}

void walkFolder(Walk &walk, const QString &folder, bool subfolders) {
  Window1 &w = walk.window;
  w.PhotoList->setEnabled(false);
  const std::optional<FolderId> id = folderId(folder);
  if (id && walk.entered.insert(*id).second) {
    // Hidden entries are left out, as file managers show folders. An
    // unreadable folder lists nothing and is passed over.
    const QFileInfoList children = QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                                              QDir::Name | QDir::IgnoreCase);
    int counter = 0;
    for (const QFileInfo &entry : children) {
      const QFileInfo child = resolved(entry);
      if (child.isDir() && loadrules::isPackageFolderName(child.fileName()))
        continue;
      ++counter;
      const QString name = child.fileName();
      const QString path = child.absoluteFilePath();
      if (child.isDir()) {
        if (subfolders)
          walkFolder(walk, path, true);
        continue;
      }
      if (!loadrules::passesLoaderNameTest(name, walk.jxlDecodes))
        continue;
      if (!w.isvalidpic(child))
        continue;
      w.addPhotoRow(name, path);
      if (counter % 100 == 0) {
        w.refreshCount();
        w.PhotoList->setEnabled(true);
        platform::Delay::wait(0.1);
        w.PhotoList->setEnabled(false);
      }
    }
  }
  w.PhotoList->setEnabled(true);
}
} // namespace

void Window1::refreshCount() {
  const QString count = dorowcount();
  numberofphotos->setText(count);
  // The callback is optional and runs after the label has its new text.
  if (countRefreshed)
    countRefreshed(count);
}

void Window1::loadfiles() {
  platform::OpenPanelSpec spec;
  spec.prompt = QStringLiteral("Add Photos to List");
  spec.allowFolderSelection = false;
  spec.initialDirectory = startFolder(thefolder);
  spec.multipleSelection = true;
  spec.filters = loadrules::openPanelFilters(platform::SystemInformation::isSonoma());
  const QStringList files = platform::OpenPanel::show(spec);
  platform::Delay::wait(0.1);

  // Made before the list is disabled, so a throw from anywhere in the loop still enables it again.
  LoadEnd end(this);
  if (!files.isEmpty()) {
    PhotoList->setEnabled(false);
    int added = 0;
    for (const QString &file : files) {
      const QFileInfo f(file);
      const QString name = f.fileName();
      // Set before the tests, so even a rejected file decides where the next dialog opens; the
      // last file wins.
      thefolder = f.absolutePath();
      const QString path = f.absoluteFilePath();
      if (!loadrules::hasAcceptedExtension(name))
        continue;
      if (!isvalidpic(f))
        continue;
      ++added;
      addPhotoRow(name, path);
      // Counts accepted photos, unlike the folder walk, so the display moves on at 10, 20, 30
      // added rows.
      if (added % 10 == 0) {
        refreshCount();
        platform::Delay::wait(0.08);
      }
    }
  }
  PhotoList->setEnabled(true);
  refreshCount();
}

QString Window1::dorowcount() { return QString::number(PhotoList->RowCount()); }

void Window1::Loadfolders() {
  folderselect = platform::FolderDialog::choose(startFolder(thefolder));
  if (folderselect.isEmpty()) {
    refreshCount();
    return;
  }

  platform::MessageDialogSpec question;
  question.title = QStringLiteral("Load All Sub Folders");
  question.message = QStringLiteral("Do You Want to Load All Images in All Sub Folders?");
  question.actionCaption = QStringLiteral("Yes");
  question.cancelVisible = false;
  question.alternateCaption = QStringLiteral("No");
  question.alternateVisible = true;
  question.explanation =
      QStringLiteral("By selecting 'Yes', All Images from the Sub Folders would be included in the list.");
  // Any answer other than the action button loads the chosen folder alone.
  const bool subfolders = platform::MessageDialogs::showModal(question) == platform::DialogButton::Action;
  platform::Delay::wait(0.1);

  LoadEnd end(this);
  stuffinside = folderselect;
  // Remembered before the load, so the next dialog starts here even if the load fails.
  thefolder = stuffinside;
  loadrecursive(stuffinside, subfolders);
  refreshCount();
}

// Its callers refresh the count, at the end as after a failure.
void Window1::loadrecursive(const QString &folder, bool subfolders) {
  // The chain of open folders starts empty for each call, so separately dropped folders do not
  // block one another.
  Walk walk{*this, platform::SystemInformation::isSonoma(), {}};
  walkFolder(walk, folder, subfolders);
}

// The dropped folders are walked as loadrecursive walks them, sharing what
// the drop has entered: a folder dropped along with one that holds or links
// to it is not listed twice.
void Window1::PhotoList_DropObject(platform::DragItem &obj, int) {
  LoadEnd end(this);
  const bool jxlDecodes = platform::SystemInformation::isSonoma();
  Walk walk{*this, jxlDecodes, {}};
  PhotoList->setEnabled(false);
  int counter = 0;
  while (obj.FolderItemAvailable()) {
    ++counter;
    if (counter % 100 == 0) {
      refreshCount();
      platform::Delay::wait(0.08);
    }
    const QFileInfo item(obj.FolderItem());
    if (item.isDir()) {
      walkFolder(walk, item.absoluteFilePath(), true);
    } else if (loadrules::passesLoaderNameTest(item.fileName(), jxlDecodes) && isvalidpic(item)) {
      addPhotoRow(item.fileName(), item.absoluteFilePath());
    }
    if (!obj.NextItem())
      break;
  }
  refreshCount();
  PhotoList->setEnabled(true);
}
