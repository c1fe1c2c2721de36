// Reading and splitting the control line.
#include "verdict/control_line.h"

#include "run/end_of_run.h"
#include "textio/reading.h"

namespace verdict {

ControlLine SplitControlLine(const textio::ByteString& line) {
  constexpr std::uint8_t Blank = ' ';
  // Leading, trailing and doubled blanks go; the first blank left divides the two names.
  textio::ByteString words;
  for (std::size_t i = 0; i < line.length; ++i) {
    std::uint8_t byte = line.bytes[i];
    if (byte == Blank && (words.length == 0 || words.bytes[words.length - 1] == Blank)) continue;
    words.bytes[words.length++] = byte;
  }
  if (words.length > 0 && words.bytes[words.length - 1] == Blank) --words.length;

  ControlLine names;
  std::size_t blank = 0;
  while (blank < words.length && words.bytes[blank] != Blank) ++blank;
  if (blank == words.length) {
    names.AnswerName = words;
    return names;
  }
  names.TestDataName = textio::ByteString::From(words.View().substr(0, blank));
  names.AnswerName = textio::ByteString::From(words.View().substr(blank + 1));
  return names;
}

bool ReadControlLine(run::RunContext& run, ControlLine& names) {
  textio::ByteString line;
  textio::ReadLine(run, run.StandardInput, line, textio::MaxByteStringLength);
  textio::SkipToNextLine(run, run.StandardInput);
  if (!run::CheckIoError(run, run::ErrorLocation::ControlLineRead)) return false;
  names = SplitControlLine(line);
  return true;
}

}  // namespace verdict
