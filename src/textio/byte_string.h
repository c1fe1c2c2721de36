// A bounded byte string: a length of 0 to 255 and that many bytes, none of them special.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace textio {

inline constexpr std::size_t MaxByteStringLength = 255;

struct ByteString {
  std::uint8_t length = 0;
  std::uint8_t bytes[MaxByteStringLength] = {};

  std::string_view View() const { return {reinterpret_cast<const char*>(bytes), length}; }
  bool operator==(std::string_view other) const { return View() == other; }

  // Test and caller convenience: a string of at most 255 bytes from `text`.
  static ByteString From(std::string_view text) {
    ByteString s;
    s.length = static_cast<std::uint8_t>(text.size() < MaxByteStringLength ? text.size()
                                                                           : MaxByteStringLength);
    std::memcpy(s.bytes, text.data(), s.length);
    return s;
  }
};

}  // namespace textio
