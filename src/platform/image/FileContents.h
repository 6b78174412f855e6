#pragma once

#include <QString>
#include <cstddef>
#include <sys/types.h>

namespace platform {

// The bytes of a regular file, mapped read-only. Never opens anything else:
// a FIFO or device named like a photo would block the reader or never end.
// Should another program shorten the file while it is decoded, the pages past
// its new end read as zeros instead of bringing the process down.
class FileContents {
public:
  explicit FileContents(const QString &path);
  ~FileContents();
  FileContents(const FileContents &) = delete;
  FileContents &operator=(const FileContents &) = delete;

  const unsigned char *data() const { return data_; }
  size_t size() const { return size_; }

  // What identifies this content of the file for caching. The status change
  // time moves with every write, also one that keeps the size and sets the
  // modification time back (an editor's "keep the date").
  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }
  qint64 modifiedNanoseconds() const { return modified_; }
  qint64 changedNanoseconds() const { return changed_; }

private:
  const unsigned char *data_ = nullptr;
  size_t size_ = 0;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  qint64 modified_ = 0;
  qint64 changed_ = 0;
  int slot_ = -1;
};

} // namespace platform
