// Text put into markup: what must be escaped is, and nothing else changes.
#include "textio/markup.h"

#include <gtest/gtest.h>

namespace {

// Catches a markup byte let through (a name that ends a label or an attribute early) or a
// byte changed that needed no change (a UTF-8 name, an apostrophe).
TEST(MarkupEscaped, TheMarkupBytesAloneAreEscaped) {
  EXPECT_EQ(textio::MarkupEscaped("a < b && c > \"d\""),
            "a &lt; b &amp;&amp; c &gt; &quot;d&quot;");
  EXPECT_EQ(textio::MarkupEscaped("it's \xC3\xA9t\xC3\xA9"), "it's \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(textio::MarkupEscaped(std::string("\0x", 2)), std::string("\0x", 2));
  EXPECT_EQ(textio::MarkupEscaped(""), "");
}

}  // namespace
