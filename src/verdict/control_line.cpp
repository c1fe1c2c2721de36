// Reading and splitting the control line.
#include "verdict/control_line.h"

#include "run/end_of_run.h"
#include "textio/reading.h"

namespace verdict {

// Turns one line of standard input into the two file names of a run: ReadControlLine takes the
// line, and only after the error check passes does SplitControlLine squeeze its blanks and cut it
// at the first one left.
ControlLine SplitControlLine(const textio::ByteString& line) {
  constexpr std::uint8_t Blank = ' ';
  // Leading, trailing and doubled blanks go; the first blank left divides the two names.
  textio::ByteString words;
  for (std::size_t i = 0; i < line.length; ++i) {
    std::uint8_t byte = line.bytes[i];
    if (byte == Blank && (words.length == 0 || words.bytes[words.length - 1] == Blank)) continue;
    words.bytes[words.length++] = byte;
  }
  // The loop lets no two blanks stand together, so at most one can trail.
  if (words.length > 0 && words.bytes[words.length - 1] == Blank) --words.length;

  ControlLine names;
  std::size_t blank = 0;
  while (blank < words.length && words.bytes[blank] != Blank) ++blank;
  if (blank == words.length) {
    names.answer_name = words;
    return names;
  }
  // From "  a  b c " the loop made "a b c": blank is 1, giving "a" and "b c".
  names.test_data_name = textio::ByteString::From(words.View().substr(0, blank));
  names.answer_name = textio::ByteString::From(words.View().substr(blank + 1));
  return names;
}

bool ReadControlLine(run::RunContext& context, ControlLine& names) {
  textio::ByteString line;
  textio::ReadLine(context, context.standard_input, line, textio::MaxByteStringLength);
  textio::SkipToNextLine(context, context.standard_input);
  if (!run::CheckIoError(context, run::ErrorLocation::ControlLineRead)) return false;
  // Reached only after a good read, so a failure leaves names as it was.
  names = SplitControlLine(line);
  return true;
}

}  // namespace verdict
