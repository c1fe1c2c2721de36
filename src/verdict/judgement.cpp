// The judgement of an answer and the writing of the verdict.
#include "verdict/judgement.h"

#include <string_view>

#include "textio/end_of_run.h"
#include "textio/reading.h"
#include "textio/writing.h"
#include "verdict/connectivity.h"

namespace verdict {
namespace {

constexpr std::string_view NoWayAnswer = "No way";

bool IsConnectedUnder(TestData& data, const Orientation& orientation) {
  ApplyOrientation(data, orientation);
  return StronglyConnected(data.arcs, data.n);
}

}  // namespace

void ApplyOrientation(TestData& data, const Orientation& orientation) {
  const SwitchableEdges& edges = data.edges;
  // First undo every edge's arcs, then add them all: parallel edges each keep their own arc.
  for (int i = 0; i < data.k; ++i) {
    int a = edges.a[i];
    int b = edges.b[i];
    data.arcs.Set(a, b, data.fixed.Has(a, b));
    data.arcs.Set(b, a, data.fixed.Has(b, a));
  }
  for (int i = 0; i < data.k; ++i) {
    int a = edges.a[i];
    int b = edges.b[i];
    if (orientation[i] != EdgeDirection::BToA) data.arcs.Add(a, b);
    if (orientation[i] != EdgeDirection::AToB) data.arcs.Add(b, a);
  }
}

bool ParseOrientation(const textio::ByteString& line, std::int16_t k, Orientation& orientation) {
  if (line.length < k) return false;
  for (int i = 0; i < k; ++i) {
    if (line.bytes[i] != '0' && line.bytes[i] != '1') return false;
  }
  for (int i = 0; i < k; ++i) {
    orientation[i] = line.bytes[i] == '0' ? EdgeDirection::AToB : EdgeDirection::BToA;
  }
  return true;
}

bool NextOrientation(Orientation& orientation, std::int16_t k) {
  int i = k - 1;
  while (i >= 0 && orientation[i] == EdgeDirection::BToA) orientation[i--] = EdgeDirection::AToB;
  if (i < 0) return false;
  orientation[i] = EdgeDirection::BToA;
  return true;
}

std::uint8_t SearchOrientations(TestData& data) {
  Orientation orientation;
  orientation.fill(EdgeDirection::BothWays);
  if (!IsConnectedUnder(data, orientation)) return 'Y';
  for (int i = 0; i < data.k; ++i) {
    orientation[i] = EdgeDirection::AToB;
    if (IsConnectedUnder(data, orientation)) continue;
    orientation[i] = EdgeDirection::BToA;
    if (IsConnectedUnder(data, orientation)) continue;
    return 'Y';  // edge i is a bridge: every orientation needs it both ways
  }
  return 'N';  // `orientation` connects the graph
}

Verdict JudgeAnswerLine(TestData& data, const textio::ByteString& answer_line) {
  if (answer_line.View() == NoWayAnswer) return {SearchOrientations(data), false};
  Orientation orientation{};
  if (!ParseOrientation(answer_line, data.k, orientation)) return {'N', false};
  return {IsConnectedUnder(data, orientation) ? std::uint8_t{'Y'} : std::uint8_t{'N'}, true};
}

bool JudgeAnswer(textio::RunContext& run, const textio::ByteString& name, TestData& data) {
  using textio::ErrorLocation;
  textio::TextStream& stream = run.FileStream;
  textio::BindStream(stream, name);
  textio::OpenForReading(run, stream);
  if (!textio::CheckIoError(run, ErrorLocation::AnswerOpen)) return false;

  textio::ByteString answer_line;
  textio::ReadLine(run, stream, answer_line, textio::MaxByteStringLength);
  textio::SkipToNextLine(run, stream);
  if (!textio::CheckIoError(run, ErrorLocation::AnswerRead)) return false;

  textio::CloseStream(run, stream);
  if (!textio::CheckIoError(run, ErrorLocation::AnswerClose)) return false;

  Verdict verdict = JudgeAnswerLine(data, answer_line);
  textio::WriteLetter(run, run.StandardOutput, verdict.letter, 0);
  if (verdict.line_end) {
    textio::WriteLineEnd(run, run.StandardOutput);
  } else {
    textio::EndWrite(run, run.StandardOutput);
  }
  return textio::CheckIoError(run, ErrorLocation::VerdictWrite);
}

}  // namespace verdict
