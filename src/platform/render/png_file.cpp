#include "platform/render/png_file.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace redoubt::render {
namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
void Chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
  PutBigEndian(out, static_cast<uint32_t>(size));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(size + 4));
  PutBigEndian(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool WritePngFile(const std::string& path, const uint8_t* pixels, int width, int height, int stride,
                  std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot write " + path + ": " + why;
    return false;
  };
  if (width <= 0 || height <= 0 || !pixels) return fail("empty picture");

  // Rows of filter type 0 (none) of R, G, B, at the fastest level: on these flat pictures the
  // cleverer filters and strategies cost more time than they save bytes. The buffers are kept per
  // thread: a recording writes hundreds of frames of one size.
  thread_local std::vector<uint8_t> raw, packed;
  const size_t rowBytes = 3 * static_cast<size_t>(width);
  raw.resize(static_cast<size_t>(height) * (1 + rowBytes));
  uint8_t* o = raw.data();
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
    *o++ = 0;
    for (int x = 0; x < width; ++x, o += 3) {
      uint32_t argb;
      std::memcpy(&argb, row + 4 * x, 4);
      o[0] = static_cast<uint8_t>(argb >> 16);
      o[1] = static_cast<uint8_t>(argb >> 8);
      o[2] = static_cast<uint8_t>(argb);
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  packed.resize(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
    return fail("compression failed");

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filtering, no interlace
  Chunk(file, "IHDR", header.data(), header.size());
  Chunk(file, "IDAT", packed.data(), packedSize);
  Chunk(file, "IEND", nullptr, 0);

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return fail(std::strerror(errno));
  const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  const bool closed = std::fclose(f) == 0;
  if (!ok || !closed) return fail("write failed");
  return true;
}

}  // namespace redoubt::render
