// Layout of a worksheet typeset against the same layout without typesetting:
// 60 sets of seeded, varied Japanese text (full stops, commas, brackets and
// small kana at random places, holes at random words) under the four answer
// patterns, laid out on the pages of the preview component with the real
// font metrics. The ratio of the two is printed at the end (target <= 1.2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Cp932Codec.h"
#include "QtBench.h"
#include "TplPrev.h"
#include "builder/AssembledSets.h"
#include "builder/CreatedText.h"
#include "builder/WorksheetDrawer.h"
#include "shell/WorksheetSettings.h"

namespace {

constexpr int kSets = 60;
constexpr int kLinesPerSet = 12;

// The assembled lists of the benchmark's worksheet, as the assembly leaves
// them: question lines with blank brackets, answer lines with keys, choices.
qv::AssembledSets MakeWorksheet() {
  std::mt19937 random(20261216);
  const std::vector<QString> words = {
      QStringLiteral("地球の水は"), QStringLiteral("すがたを変えながら"), QStringLiteral("海と陸と空の"),
      QStringLiteral("あいだをめぐっている"), QStringLiteral("太陽の熱で"), QStringLiteral("ちょっとずつ"),
      QStringLiteral("コーヒーのように"), QStringLiteral("人々は"), QStringLiteral("「雲」となり"),
      QStringLiteral("（注）"), QStringLiteral("なぜだろう？"), QStringLiteral("ゆっくりと"),
      QStringLiteral("water cycle"), QStringLiteral("雨や雪になって")};
  const std::vector<QString> ends = {QString(), QStringLiteral("、"), QStringLiteral("。"), QStringLiteral("」")};
  const std::vector<QString> symbols = {QStringLiteral("①"), QStringLiteral("②"), QStringLiteral("③"),
                                        QStringLiteral("④"), QStringLiteral("⑤"), QStringLiteral("⑥")};
  auto pick = [&](const auto& list) { return list[random() % list.size()]; };

  qv::AssembledSets sets;
  for (int set = 0; set < kSets; ++set) {
    const int pattern = set % 4 + 1;
    std::vector<qv::SjisString> choices;
    for (int c = 0; c < 6; ++c) {
      const QString word = pick(words);
      choices.push_back(qv::ToSjis(pattern == 1   ? symbols[c] + word
                                   : pattern == 2 ? QStringLiteral("ア ") + word
                                                  : word));
    }
    for (int line = 0; line < kLinesPerSet; ++line) {
      QString question, answer;
      const int pieces = 6 + static_cast<int>(random() % 20);
      for (int i = 0; i < pieces; ++i) {
        if (random() % 5 == 0) {
          const int hole = static_cast<int>(random() % choices.size());
          question += QStringLiteral("(") + QString(static_cast<int>(2 + random() % 8), QLatin1Char(' ')) +
                      QStringLiteral(")");
          answer += QStringLiteral("( ") + (pattern <= 2 ? symbols[hole] : pick(words)) + QStringLiteral(" )");
        } else {
          const QString piece = pick(words) + pick(ends);
          question += piece;
          answer += piece;
        }
      }
      sets.slQuestionText.push_back(qv::ToSjis(question));
      sets.slAnswerText.push_back(qv::ToSjis(answer));
    }
    sets.slSetLineStart.push_back(sets.slSetLineStart.back() + kLinesPerSet);
    sets.slChoiceLine.push_back(pattern == 4 ? std::vector<qv::SjisString>{} : choices);
    sets.slAnswerKey.emplace_back();
    sets.patterns.push_back(pattern);
  }
  return sets;
}

const qv::AssembledSets& Worksheet() {
  static const qv::AssembledSets sets = MakeWorksheet();
  return sets;
}

qv::WorksheetSettings Settings() {
  qv::WorksheetSettings settings = qv::WorksheetSettings::Defaults();
  settings.PrnNum = 3;
  return settings;
}

// One whole layout of the worksheet into doc; returns its pages.
int Layout(qv::TplPrev& doc, bool typeset) {
  qv::WorksheetOptions options;
  options.typeset = typeset;
  qv::CreatedText created;
  qv::WorksheetDrawer(doc, Settings(), options).DrawDocument(Worksheet(), created);
  return doc.PageCount();
}

void BM_Layout(benchmark::State& state) {
  const bool typeset = state.range(0) != 0;
  qv::TplPrev doc;
  doc.SetForceA4(true);
  int pages = 0;
  for (auto _ : state) {
    pages = Layout(doc, typeset);
    benchmark::DoNotOptimize(doc.Pages().data());
  }
  state.counters["pages"] = pages;
  state.SetLabel(typeset ? "typeset" : "plain");
}
BENCHMARK(BM_Layout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Processor time of the process in milliseconds: the machine may be shared,
// and the ratio should not follow what else runs on it.
double CpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Both layouts in turn, several rounds, the fastest round of each: the ratio
// is taken from the same run under the same load.
void PrintTypesetRatio() {
  qv::TplPrev doc;
  doc.SetForceA4(true);
  Layout(doc, false);  // fonts and metrics loaded before timing
  double plain = 1e300, typeset = 1e300;
  int plainPages = 0, typesetPages = 0;
  for (int round = 0; round < 15; ++round) {
    double start = CpuMs();
    plainPages = Layout(doc, false);
    plain = std::min(plain, CpuMs() - start);
    start = CpuMs();
    typesetPages = Layout(doc, true);
    typeset = std::min(typeset, CpuMs() - start);
  }
  std::printf("layout of %d sets, processor time: plain %.1f ms (%d pages), typeset %.1f ms (%d pages), "
              "ratio %.2f (target <= 1.2)\n",
              kSets, plain, plainPages, typeset, typesetPages, typeset / plain);
}

}  // namespace

int main(int argc, char** argv) { return qv::bench::RunQtBenchmarks(argc, argv, nullptr, PrintTypesetRatio); }
