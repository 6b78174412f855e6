/*
 * Reads a HEIF container through libheif's C handles. The constructor opens a context on the
 * file's bytes, takes the primary image and checks its size; the other methods work from that
 * handle. decode and embeddedThumbnail share decodeHandle, while properties gathers the metadata
 * blocks. libheif reads the bytes in place, so the FileContents must outlive this object. Failures
 * throw PlatformError, except that unreadable metadata blocks and thumbnails count as absent.
 */
#include "platform/image/HeifBackend.h"

#include "platform/PlatformError.h"
#include "platform/image/FileContents.h"
#include "platform/image/HeifTransforms.h"
#include "platform/image/ImageLimits.h"

#include <QByteArray>
#include <libheif/heif.h>
#include <memory>
#include <thread>
#include <vector>

namespace platform {

namespace {

void check(const heif_error &error, const char *what) {
  if (error.code != heif_error_Ok)
    throw PlatformError(std::string(what) + ": " + (error.message ? error.message : "libheif error"));
}

// For a picture coded as 4000 x 3000 with a quarter turn, the handle's own size is 3000 x 4000,
// while this gives 4000 x 3000, matching the undisturbed pixels of decodeHandle. The handle's size
// is used only when the coded one is missing.
QSize storedSize(heif_image_handle *handle) {
  // ispe is the size as coded; the handle's own size has the turns applied.
  const int w = heif_image_handle_get_ispe_width(handle);
  const int h = heif_image_handle_get_ispe_height(handle);
  if (w > 0 && h > 0)
    return {w, h};
  return {heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
}

std::vector<heif_item_id> metadataIds(heif_image_handle *handle, const char *type) {
  const int n = heif_image_handle_get_number_of_metadata_blocks(handle, type);
  std::vector<heif_item_id> ids(size_t(n > 0 ? n : 0));
  if (n > 0)
    heif_image_handle_get_list_of_metadata_block_IDs(handle, type, ids.data(), n);
  return ids;
}

QByteArray metadataBlock(heif_image_handle *handle, heif_item_id id) {
  const size_t size = heif_image_handle_get_metadata_size(handle, id);
  // The size comes from the file, so it is bounded at 64 MiB before memory is taken. An empty
  // result stands for no block, too large a block or a failed read.
  if (size == 0 || size > (size_t(64) << 20))
    return {};
  QByteArray data(qsizetype(size), Qt::Uninitialized);
  if (heif_image_handle_get_metadata(handle, id, data.data()).code != heif_error_Ok)
    return {};
  return data;
}

} // namespace

HeifBackend::HeifBackend(const FileContents &file) : file_(file) {
  context_ = heif_context_alloc();
  if (!context_)
    throw PlatformError("libheif cannot start");
  // hardware_concurrency may return 0 when the count is unknown.
  heif_context_set_max_decoding_threads(context_, int(std::max(1u, std::thread::hardware_concurrency())));
  try {
    check(heif_context_read_from_memory_without_copy(context_, file.data(), file.size(), nullptr), "Not a HEIF image");
    check(heif_context_get_primary_image_handle(context_, &primary_), "No primary image");
    size_ = storedSize(primary_);
    ImageLimits::checkSides(size_);
  } catch (...) {
    // The destructor does not run for a constructor that throws, so both handles are released
    // here; primary_ is still null if opening failed before it was set.
    if (primary_)
      heif_image_handle_release(primary_);
    heif_context_free(context_);
    throw;
  }
}

HeifBackend::~HeifBackend() {
  heif_image_handle_release(primary_);
  heif_context_free(context_);
}

std::optional<ImageProperties> HeifBackend::properties() {
  ImageProperties p;
  p.pixelWidth = size_.width();
  p.pixelHeight = size_.height();
  MetadataReader metadata;
  for (const heif_item_id id : metadataIds(primary_, "Exif")) {
    const QByteArray block = metadataBlock(primary_, id);
    // The block starts with the offset of the TIFF header behind it.
    if (block.size() < 8)
      continue;
    const auto *d = reinterpret_cast<const unsigned char *>(block.constData());
    const quint32 offset = (quint32(d[0]) << 24) | (quint32(d[1]) << 16) | (quint32(d[2]) << 8) | quint32(d[3]);
    // The offset counts from the end of its own four bytes: with 00 00 00 06 the TIFF header
    // starts at byte 10. Comparing with the size less 4, instead of adding to the offset, cannot
    // overflow and keeps the length passed below from wrapping. The first block that reads well
    // ends the search.
    if (offset > quint32(block.size() - 4))
      continue;
    if (metadata.readExifBlock(d + 4 + offset, size_t(block.size()) - 4 - offset))
      break;
  }
  for (const heif_item_id id : metadataIds(primary_, "mime")) {
    const char *type = heif_image_handle_get_metadata_content_type(primary_, id);
    // Blocks of type "mime" can hold other content, so only those declared as RDF are tried as
    // XMP.
    if (type && QByteArray(type) == "application/rdf+xml" && metadata.readXmpPacket(metadataBlock(primary_, id)))
      break;
  }
  metadata.fillProperties(p);
  // Without an EXIF orientation, the container's own turn and mirror say it.
  if (!p.orientation)
    p.orientation = HeifTransforms::orientation(file_.data(), file_.size());
  return p;
}

QImage HeifBackend::decodeHandle(heif_image_handle *handle) const {
  ImageLimits::checkDecode(storedSize(handle)); // libheif decodes whole
  std::unique_ptr<heif_decoding_options, void (*)(heif_decoding_options *)> options(heif_decoding_options_alloc(),
                                                                                    heif_decoding_options_free);
  // The orientation property already reports the turn; applied here as well, it would be done
  // twice.
  options->ignore_transformations = 1;
  options->convert_hdr_to_8bit = 1;
  // Four bytes a pixel: Qt scales RGBX directly, without a converted copy.
  const bool alpha = heif_image_handle_has_alpha_channel(handle);
  heif_image *image = nullptr;
  check(heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options.get()),
        "The image cannot be decoded");
  int stride = 0;
  // Rows may be padded, so the stride, not four times the width, has to go to QImage.
  uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  const int w = heif_image_get_width(image, heif_channel_interleaved);
  const int h = heif_image_get_height(image, heif_channel_interleaved);
  if (!plane || w <= 0 || h <= 0) {
    // No QImage owns the pixels yet, so they are released by hand before the throw.
    heif_image_release(image);
    throw PlatformError("The image cannot be decoded");
  }
  // The picture keeps libheif's pixels and releases them with itself.
  QImage picture(
      plane, w, h, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888,
      [](void *img) { heif_image_release(static_cast<heif_image *>(img)); }, image);
  if (picture.isNull()) {
    // A QImage that refuses the buffer does not run the cleanup function, which leaves the pixels
    // ours to release.
    heif_image_release(image);
    throw PlatformError("The image cannot be decoded");
  }
  return picture;
}

QImage HeifBackend::embeddedThumbnail(int) {
  if (thumbnailRead_)
    return thumbnail_;
  // Set before the attempt, so a missing or broken thumbnail is remembered too and later calls
  // return a null image without trying again.
  thumbnailRead_ = true;
  const int n = heif_image_handle_get_number_of_thumbnails(primary_);
  if (n <= 0)
    return {};
  std::vector<heif_item_id> ids(static_cast<size_t>(n));
  heif_image_handle_get_list_of_thumbnail_IDs(primary_, ids.data(), n);
  heif_image_handle *handle = nullptr;
  // Only the first thumbnail listed is tried, whatever size was asked for.
  if (heif_image_handle_get_thumbnail(primary_, ids[0], &handle).code != heif_error_Ok)
    return {};
  try {
    // Caught here so that the handle below is released after a failed decode as well.
    thumbnail_ = decodeHandle(handle);
  } catch (const PlatformError &) {
    thumbnail_ = QImage(); // a broken thumbnail counts as none
  }
  heif_image_handle_release(handle);
  return thumbnail_;
}

// The size asked for is ignored: the result has the full stored size, and each call decodes anew.
QImage HeifBackend::decode(int) { return decodeHandle(primary_); }

} // namespace platform
