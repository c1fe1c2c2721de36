// Whole numbers: every accepted and refused token form, and the 16-bit value a caller keeps.
#include <gtest/gtest.h>

#include <string>

#include "textio/reading.h"

namespace {

std::optional<std::int32_t> Parse(const std::string& token) {
  return textio::ParseWholeNumber(
      {reinterpret_cast<const std::uint8_t*>(token.data()), token.size()});
}

struct Accepted {
  const char* token;
  std::int32_t value;
  std::int16_t low16;
};

// Catches a wrong sign, radix, leading-zero or overflow rule, and a wrong 16-bit reduction.
TEST(ParseWholeNumber, AcceptedFormsAndTheirSixteenBitValues) {
  const Accepted cases[] = {
      {"0", 0, 0},
      {"+5", 5, 5},
      {"-5", -5, -5},
      {"007", 7, 7},
      {"-0", 0, 0},
      {"+0", 0, 0},
      {"$10", 16, 16},
      {"$ff", 255, 255},
      {"$FF", 255, 255},
      {"$fF", 255, 255},
      {"-$10", -16, -16},
      {"+$10", 16, 16},
      {"$000000000001", 1, 1},
      {"32767", 32767, 32767},
      {"32768", 32768, -32768},
      {"40000", 40000, -25536},
      {"65535", 65535, -1},
      {"65536", 65536, 0},
      {"65537", 65537, 1},
      {"100000", 100000, -31072},
      {"-32768", -32768, -32768},
      {"-32769", -32769, 32767},
      {"2147483647", 2147483647, -1},
      {"-2147483648", INT32_MIN, 0},
      {"$FFFF", 65535, -1},
      {"$FFFFFFFF", -1, -1},
      {"$80000000", INT32_MIN, 0},
      {"-$80000000", INT32_MIN, 0},
      {"-$1", -1, -1},
      {"00000000000000000000000000000001", 1, 1},  // 32 bytes, leading zeros
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.token);
    std::optional<std::int32_t> value = Parse(c.token);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.value);
    EXPECT_EQ(textio::Low16(*value), c.low16);
  }
}

// Catches a parser that takes a prefix, skips a bad byte, or lets a value wrap.
TEST(ParseWholeNumber, RefusedForms) {
  const char* cases[] = {
      "+",          "-",           "++1",         "--1",          "+-1",        "$",
      "$-1",        "$+1",         "-$",          "$g",           "$1g",        "12abc",
      "1.5",        "1e3",         "0x10",        "abc",          "2147483648", "-2147483649",
      "4294967295", "12345678901", "10000000000", "-10000000000", "$100000000", "$123456789",
      "1-",         "5$",          "\x80",        "1\xff",
  };
  for (const char* token : cases) {
    SCOPED_TRACE(token);
    EXPECT_FALSE(Parse(token).has_value());
  }
}

}  // namespace
