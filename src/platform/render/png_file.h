#pragma once
// Fast PNG files of opaque pictures. cairo's own PNG writer compresses hard, which costs tens of
// milliseconds per full-screen frame; recorded frames are flat colours that compress well at the
// fastest zlib level, several times quicker, so a recording run stays well above real time.

#include <cstdint>
#include <string>

namespace redoubt::render {

/// Writes `width` × `height` pixels of 0xAARRGGBB (native byte order, `stride` bytes a row) as an RGB
/// PNG, dropping alpha. False with `error` set when the file cannot be written.
bool WritePngFile(const std::string& path, const uint8_t* pixels, int width, int height, int stride,
                  std::string* error = nullptr);

}  // namespace redoubt::render
