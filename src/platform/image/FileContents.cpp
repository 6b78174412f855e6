#include "platform/image/FileContents.h"

#include "platform/PlatformError.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// The mappings in use, read by the SIGBUS handler without locks.
constexpr int kSlots = 256;
struct Slot {
  std::atomic<std::uintptr_t> start{0};
  std::atomic<std::size_t> length{0};
};
Slot slots[kSlots];
struct sigaction previousBusAction {};

void onBus(int signal, siginfo_t *info, void *context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (Slot &s : slots) {
    const std::uintptr_t start = s.start.load(std::memory_order_acquire);
    if (start != 0 && address >= start && address < start + s.length.load(std::memory_order_acquire)) {
      // The file was shortened under the mapping: put a page of zeros in place
      // of the vanished one and let the reader go on.
      const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
      void *at = reinterpret_cast<void *>(address & ~(page - 1));
      if (::mmap(at, page, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_ANONYMOUS, -1, 0) != MAP_FAILED)
        return;
      break;
    }
  }
  // Not ours: whatever handled it before us.
  if (previousBusAction.sa_flags & SA_SIGINFO) {
    if (previousBusAction.sa_sigaction) {
      previousBusAction.sa_sigaction(signal, info, context);
      return;
    }
  } else if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN &&
             previousBusAction.sa_handler) {
    previousBusAction.sa_handler(signal);
    return;
  }
  ::signal(SIGBUS, SIG_DFL);
  ::raise(SIGBUS);
}

void installBusHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = onBus;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previousBusAction);
  });
}

int claimSlot(const void *start, std::size_t length) {
  for (int i = 0; i < kSlots; ++i) {
    std::uintptr_t expected = 0;
    // Length first, so the handler never sees a start without its length.
    if (slots[i].start.load(std::memory_order_relaxed) == 0) {
      slots[i].length.store(length, std::memory_order_release);
      if (slots[i].start.compare_exchange_strong(expected, reinterpret_cast<std::uintptr_t>(start),
                                                 std::memory_order_acq_rel))
        return i;
    }
  }
  return -1;
}

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0)
      ::close(fd);
  }
};
} // namespace

FileContents::FileContents(const QString &path) {
  const QByteArray name = path.toLocal8Bit();
  struct stat before {};
  if (::stat(name.constData(), &before) != 0)
    throw PlatformError("The file does not exist: " + path.toStdString());
  if (!S_ISREG(before.st_mode))
    throw PlatformError("Not a regular file: " + path.toStdString());
  // O_NONBLOCK: should the path be swapped for a FIFO after the test above,
  // opening still returns at once and fstat refuses it.
  const Descriptor file{::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0)
    throw PlatformError("The file cannot be opened: " + path.toStdString());
  struct stat st {};
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
    throw PlatformError("Not a regular file: " + path.toStdString());
  if (st.st_size <= 0)
    throw PlatformError("The file is empty: " + path.toStdString());

  installBusHandler();
  size_ = static_cast<size_t>(st.st_size);
  void *mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file.fd, 0);
  if (mapped == MAP_FAILED)
    throw PlatformError("The file cannot be read: " + path.toStdString());
  slot_ = claimSlot(mapped, size_);
  if (slot_ < 0) {
    ::munmap(mapped, size_);
    throw PlatformError("Too many files open at once: " + path.toStdString());
  }
  data_ = static_cast<const unsigned char *>(mapped);
  device_ = st.st_dev;
  inode_ = st.st_ino;
  modified_ = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  changed_ = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

FileContents::~FileContents() {
  if (slot_ >= 0)
    slots[slot_].start.store(0, std::memory_order_release);
  if (data_)
    ::munmap(const_cast<unsigned char *>(data_), size_);
}

} // namespace platform
