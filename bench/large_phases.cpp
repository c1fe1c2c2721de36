// The judgement at any size in its steps: reads the test data and the answer (and the jury's
// answer, where named) as verdict-testlib does, judges, and prints the time of each step in
// milliseconds, one "step<TAB>ms" a line, then the reason. For the benchmark's table only.
#include <chrono>
#include <cstdio>
#include <string>

#include "finding/finding.h"
#include "host/system_host.h"
#include "large/input.h"
#include "large/judgement.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: verdict-large-phases DATA ANSWER [JURY]\n");
    return 2;
  }
  host::SystemHost host;
  large::Phases phases;
  large::Graph graph;
  large::ReadFailure failure;
  if (!large::ReadTestData(host, argv[1], graph, failure)) {
    std::fprintf(stderr, "%s\n", failure.message.c_str());
    return 3;
  }
  phases.Mark("read and parse");
  large::AnswerLine line;
  large::AnswerLine jury;
  bool jury_read = false;
  if (!large::ReadAnswerAtAnySize(host, argv[2], graph.k, line, failure)) {
    std::fprintf(stderr, "%s\n", failure.message.c_str());
    return 3;
  }
  if (argc > 3 && large::SaysNoWay(line)) {
    jury_read = large::ReadAnswerAtAnySize(host, argv[3], graph.k, jury, failure);
  }
  phases.Mark("answers read");
  finding::Finding found = large::JudgeAtAnySize(graph, line, jury_read ? &jury : nullptr, &phases);
  for (const large::Phases::Phase& phase : phases.list) {
    std::printf("%s\t%.1f\n", phase.name.c_str(), phase.ms);
  }
  std::printf("%s\n", finding::Explain(found).substr(0, 120).c_str());
  return 0;
}
