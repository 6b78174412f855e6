#pragma once

#include <QString>
#include <cstddef>
#include <sys/types.h>

namespace platform {

// A regular file mapped read-only into memory. Never opens anything else: a
// FIFO or device named like a photo would block the reader or never end.
class MappedFile {
public:
  explicit MappedFile(const QString &path);
  ~MappedFile();
  MappedFile(const MappedFile &) = delete;
  MappedFile &operator=(const MappedFile &) = delete;

  const unsigned char *data() const { return data_; }
  size_t size() const { return size_; }

  // What identifies this content of the file for caching.
  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }
  qint64 modifiedNanoseconds() const { return modified_; }

private:
  const unsigned char *data_ = nullptr;
  size_t size_ = 0;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  qint64 modified_ = 0;
};

} // namespace platform
