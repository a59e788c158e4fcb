#pragma once
// Tile-compressed FITS images (fpack's .fz: Rice, GZIP, HCOMPRESS, PLIO) checked before cfitsio
// unpacks them. cfitsio's decoders trust the file: a tile descriptor pointing past the file's end,
// a damaged Rice or HCOMPRESS stream or a GZIP stream that unpacks without end make them read or
// write past their buffers or run for minutes. So every tile is first looked at here: its
// descriptor against the table's heap and the file, and its stream unpacked once into a buffer
// of the tile's own size (with a margin the decoder cannot read past), to the exact number of
// pixels the tile holds. Only a file all of whose tiles pass is given to cfitsio to read.
#include <fitsio.h>

#include <cstdint>
#include <string>

namespace uf {

// Given cfitsio's file at the HDU of a compressed image, the number of bytes of the file and the
// image's pixels (all planes); returns true when every tile can be unpacked safely, or false
// with a one-line reason in error ("tile 3 of 12 (RICE_1) is damaged", "the file is too short
// for its 4096 x 4096 pixels", ...).
bool compressedTilesReadable(fitsfile* file, std::int64_t fileBytes, std::int64_t pixels,
                             std::string& error);

}  // namespace uf
