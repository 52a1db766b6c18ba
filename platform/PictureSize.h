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

} // namespace pictures
