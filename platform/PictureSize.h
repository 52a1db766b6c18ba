#pragma once
// A picture's size read from its file's header the way its decoder reads it,
// without decoding: so that a picture too big to hold is refused before any
// of it is decoded.
#include <string_view>

namespace pictures {

// `type` is the file's extension in lower case: "png", "jpg" or "jpeg",
// "bmp". False when the header gives no size the decoder would accept (not
// that type, cut short, a size of 0): such a file does not decode, or could
// not be judged before decoding, and is refused either way.
bool HeaderSize(std::string_view type, std::string_view bytes, long long& width, long long& height);

// The scans the JPEG decoder would read from `bytes`, up to the end of the
// picture: none when they are not a JPEG. Each scan is a pass over every
// block of its components, however few bytes it takes, so their number, not
// the file's size, bounds the time a JPEG takes to decode.
long long JpegScans(std::string_view bytes);

// Real progressive pictures have about ten scans (libjpeg writes 6 for grey,
// 10 for colour, 18 for CMYK). A scan of a 4096 x 4096 picture takes about
// 15 ms to decode however few bytes it has, so 32 keep the slowest picture
// within the caps under a second.
constexpr long long MaxJpegScans = 32;

} // namespace pictures
