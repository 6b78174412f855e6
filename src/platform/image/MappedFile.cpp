/*
 * Maps a regular file into memory and records its device, inode and modification time; the
 * constructor either completes the mapping or throws, and the destructor unmaps it.
 */
#include "platform/image/MappedFile.h"

#include "platform/PlatformError.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

MappedFile::MappedFile(const QString &path) {
  const QByteArray name = path.toLocal8Bit();
  struct stat before {};
  if (::stat(name.constData(), &before) != 0)
    throw PlatformError("The file does not exist: " + path.toStdString());
  // Tested before opening, because merely opening a FIFO or device can block or have effects.
  if (!S_ISREG(before.st_mode))
    throw PlatformError("Not a regular file: " + path.toStdString());
  // O_NONBLOCK: should the path be swapped for a FIFO after the test above,
  // opening still returns at once and fstat refuses it.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    throw PlatformError("The file cannot be opened: " + path.toStdString());
  // Size and identity come from the descriptor, so they describe the file being mapped even if the
  // path now names another.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw PlatformError("Not a regular file: " + path.toStdString());
  }
  // mmap refuses a length of zero.
  if (st.st_size <= 0) {
    ::close(fd);
    throw PlatformError("The file is empty: " + path.toStdString());
  }
  size_ = static_cast<size_t>(st.st_size);
  // The mapping stays valid after the descriptor is closed.
  void *mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED)
    throw PlatformError("The file cannot be read: " + path.toStdString());
  data_ = static_cast<const unsigned char *>(mapped);
  device_ = st.st_dev;
  inode_ = st.st_ino;
  // A time of 2 s and 5 ns becomes 2000000005.
  modified_ = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

MappedFile::~MappedFile() {
  if (data_)
    ::munmap(const_cast<unsigned char *>(data_), size_);
}

} // namespace platform
