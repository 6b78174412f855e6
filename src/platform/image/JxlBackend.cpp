/*
 * Reads JPEG XL through libjxl's event loop, in which each call to JxlDecoderProcessInput runs
 * until a subscribed event or a request for a buffer. The constructor reads only the header,
 * keeping size, orientation and alpha for later calls. properties() walks the metadata boxes and
 * decode() produces the pixels. Each starts a fresh decoder over the same file contents, so they
 * can be called in any order, but the FileContents must outlive the backend.
 */
#include "platform/image/JxlBackend.h"

#include "platform/PlatformError.h"
#include "platform/image/FileContents.h"
#include "platform/image/ImageLimits.h"
#include "platform/image/MetadataReader.h"

#include <QByteArray>
#include <cstring>
#include <jxl/decode.h>
#include <jxl/decode_cxx.h>
#include <jxl/thread_parallel_runner.h>
#include <jxl/thread_parallel_runner_cxx.h>

namespace platform {

namespace {

// The decoder reads from the file's memory without copying it, so the file must outlive the
// result. The whole input is given at once and then closed, which tells libjxl that nothing more
// will come. Keeping the orientation makes the sizes and pixels come as stored.
JxlDecoderPtr decoderFor(const FileContents &file, int events) {
  JxlDecoderPtr dec = JxlDecoderMake(nullptr);
  if (!dec || JxlDecoderSubscribeEvents(dec.get(), events) != JXL_DEC_SUCCESS ||
      JxlDecoderSetKeepOrientation(dec.get(), JXL_TRUE) != JXL_DEC_SUCCESS ||
      JxlDecoderSetInput(dec.get(), file.data(), file.size()) != JXL_DEC_SUCCESS)
    throw PlatformError("libjxl cannot start");
  JxlDecoderCloseInput(dec.get());
  return dec;
}

} // namespace

JxlBackend::JxlBackend(const FileContents &file) : file_(file) {
  const JxlSignature sig = JxlSignatureCheck(file.data(), file.size());
  if (sig != JXL_SIG_CODESTREAM && sig != JXL_SIG_CONTAINER)
    throw PlatformError("Not a JPEG XL image");
  JxlDecoderPtr dec = decoderFor(file, JXL_DEC_BASIC_INFO);
  JxlBasicInfo info;
  if (JxlDecoderProcessInput(dec.get()) != JXL_DEC_BASIC_INFO ||
      JxlDecoderGetBasicInfo(dec.get(), &info) != JXL_DEC_SUCCESS)
    throw PlatformError("The JPEG XL header cannot be read");
  // Clamped before the cast, since the header's sides are unsigned 32-bit: 3000000000 becomes
  // 2147483647 rather than a negative number, and checkSides then refuses it.
  size_ = QSize(int(qMin<uint32_t>(info.xsize, INT32_MAX)), int(qMin<uint32_t>(info.ysize, INT32_MAX)));
  orientation_ = int(info.orientation);
  alpha_ = info.alpha_bits > 0;
  ImageLimits::checkSides(size_);
}

std::optional<ImageProperties> JxlBackend::properties() {
  ImageProperties p;
  p.pixelWidth = size_.width();
  p.pixelHeight = size_.height();
  MetadataReader metadata;
  JxlDecoderPtr dec = decoderFor(file_, JXL_DEC_BOX);
  JxlDecoderSetDecompressBoxes(dec.get(), JXL_TRUE);
  QByteArray box;
  QByteArray type;
  qsizetype filled = 0;
  // Completes the box being collected, if there is one: a non-empty type means that a buffer is
  // still set. Releasing it returns the count of unused bytes, so a 65536-byte buffer with 65000
  // left holds a box of 536.
  auto finishBox = [&] {
    if (type.isEmpty())
      return;
    const size_t left = JxlDecoderReleaseBoxBuffer(dec.get());
    box.truncate(box.size() - qsizetype(left));
    if (type == "Exif" && box.size() > 8) {
      const auto *d = reinterpret_cast<const unsigned char *>(box.constData());
      // The Exif box starts with a big-endian offset to the TIFF header, counted from the end of
      // that 4-byte field. In a box of 100 bytes an offset of 6 gives a block of 90 bytes starting
      // at byte 10. The comparison keeps the length from wrapping.
      const quint32 offset = (quint32(d[0]) << 24) | (quint32(d[1]) << 16) | (quint32(d[2]) << 8) | quint32(d[3]);
      if (offset <= quint32(box.size() - 4))
        metadata.readExifBlock(d + 4 + offset, size_t(box.size()) - 4 - offset);
    } else if (type == "xml ") {
      metadata.readXmpPacket(box);
    }
    type.clear();
  };
  for (int guard = 0; guard < 100000; ++guard) {
    const JxlDecoderStatus status = JxlDecoderProcessInput(dec.get());
    if (status == JXL_DEC_BOX) {
      finishBox();
      JxlBoxType t;
      // JXL_TRUE asks for the type of the decompressed content, so a Brotli-packed Exif box is
      // also named "Exif" here.
      if (JxlDecoderGetBoxType(dec.get(), t, JXL_TRUE) != JXL_DEC_SUCCESS)
        break;
      const QByteArray name(t, 4);
      if (name == "Exif" || name == "xml ") {
        type = name;
        box = QByteArray(65536, Qt::Uninitialized);
        filled = 0;
        JxlDecoderSetBoxBuffer(dec.get(), reinterpret_cast<uint8_t *>(box.data()), size_t(box.size()));
      }
    } else if (status == JXL_DEC_BOX_NEED_MORE_OUTPUT) {
      // The buffer must be released before the resize, which may move the memory. Writing then
      // goes on at `filled`, behind what is already there. Doubling from 64 KiB reaches 64 MiB
      // after ten steps; a box that needs more ends the loop unread, while metadata from earlier
      // boxes is kept.
      const size_t left = JxlDecoderReleaseBoxBuffer(dec.get());
      filled = box.size() - qsizetype(left);
      if (box.size() >= (qsizetype(64) << 20))
        break;
      box.resize(box.size() * 2);
      JxlDecoderSetBoxBuffer(dec.get(), reinterpret_cast<uint8_t *>(box.data()) + filled, size_t(box.size() - filled));
    } else {
      finishBox();
      break; // success, error or the end of the input
    }
  }
  metadata.fillProperties(p);
  if (!p.orientation && orientation_ >= 1 && orientation_ <= 8)
    p.orientation = orientation_;
  return p;
}

// The requested size is ignored; the caller scales the result down.
QImage JxlBackend::decode(int) {
  ImageLimits::checkDecode(size_); // libjxl decodes whole
  JxlDecoderPtr dec = decoderFor(file_, JXL_DEC_FULL_IMAGE);
  auto runner = JxlThreadParallelRunnerMake(nullptr, JxlThreadParallelRunnerDefaultNumWorkerThreads());
  if (JxlDecoderSetParallelRunner(dec.get(), JxlThreadParallelRunner, runner.get()) != JXL_DEC_SUCCESS)
    throw PlatformError("libjxl cannot start its threads");
  const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  // Both formats take 4 bytes a pixel in the order libjxl writes them, so the decoder can fill the
  // image directly.
  QImage image(size_, alpha_ ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
  if (image.isNull())
    throw PlatformError("Not enough memory for the image");
  for (;;) {
    const JxlDecoderStatus status = JxlDecoderProcessInput(dec.get());
    if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
      size_t needed = 0;
      // The sizes must agree exactly, or libjxl's row layout would not be the image's. For 100 x
      // 50 both are 20000 bytes, as rows of 4-byte pixels need no padding.
      if (JxlDecoderImageOutBufferSize(dec.get(), &format, &needed) != JXL_DEC_SUCCESS ||
          needed != size_t(image.sizeInBytes()) ||
          JxlDecoderSetImageOutBuffer(dec.get(), &format, image.bits(), needed) != JXL_DEC_SUCCESS)
        throw PlatformError("The JPEG XL image cannot be decoded");
    } else if (status == JXL_DEC_FULL_IMAGE) {
      return image; // the first frame
    } else {
      // Input that ends too early lands here too, so a partly filled image is never returned.
      throw PlatformError("The JPEG XL image cannot be decoded");
    }
  }
}

} // namespace platform
