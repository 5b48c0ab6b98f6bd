// Feeds a command line of quorvane-export to its reading: the input cut at
// every NUL byte into the arguments after the program's name, handed over as
// the system hands argv (NUL-terminated, read in the locale's encoding).
//
// Stops on a broken promise besides sanitizer reports: a usage error without
// its message or a message without one; a run without a project or without an
// output, with a number of versions out of range, with versions that could
// not differ, with a print number that is also switched off, or with two
// outputs naming one file; or a run whose options, written back as a command
// line, read as other options.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "ExportOptions.h"
#include "ExportPaths.h"
#include "FuzzInput.h"
#include "ProgramArguments.h"

namespace {

using qv::exporter::ExportOptions;
using qv::exporter::ParsedArguments;
using qv::fuzz::Check;

bool SameOptions(const ExportOptions& a, const ExportOptions& b) {
  return a.project == b.project && a.output == b.output && a.textOutput == b.textOutput &&
         a.htmlOutput == b.htmlOutput && a.utf8 == b.utf8 && a.printNumber == b.printNumber &&
         a.printNumberOn == b.printNumberOn && a.nameBoxOn == b.nameBoxOn && a.shuffle == b.shuffle &&
         a.fixedBrackets == b.fixedBrackets && a.seed == b.seed && a.creationDate == b.creationDate &&
         a.worksheet.typeset == b.worksheet.typeset && a.worksheet.versions == b.worksheet.versions &&
         a.worksheet.ruby == b.worksheet.ruby && a.worksheet.vertical == b.worksheet.vertical;
}

// The options of a run written as a command line, each option in its long
// form with its value as the next argument, the project last after "--".
QStringList CommandLineOf(const ExportOptions& o) {
  QStringList args;
  auto valued = [&](const char* name, const QString& value) {
    if (!value.isEmpty()) args << QString::fromLatin1(name) << value;
  };
  auto flag = [&](const char* name, bool on) {
    if (on) args << QString::fromLatin1(name);
  };
  valued("--output", o.output);
  valued("--text", o.textOutput);
  valued("--html", o.htmlOutput);
  flag("--utf8", o.utf8);
  if (o.printNumber) args << QStringLiteral("--print-number") << QString::number(*o.printNumber);
  flag("--no-print-number", !o.printNumberOn);
  flag("--no-name-box", !o.nameBoxOn);
  flag("--no-shuffle", !o.shuffle);
  flag("--fixed-brackets", o.fixedBrackets);
  flag("--typeset", o.worksheet.typeset);
  flag("--ruby", o.worksheet.ruby);
  flag("--vertical", o.worksheet.vertical);
  if (o.seed) args << QStringLiteral("--seed") << QString::number(*o.seed);
  if (o.worksheet.versions != 1) args << QStringLiteral("--versions") << QString::number(o.worksheet.versions);
  args << QStringLiteral("--") << o.project;
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = qv::fuzz::CutAtEveryNul(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> strings(parts.begin(), parts.end());
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("quorvane-export"));
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const QStringList args = qv::ProgramArguments(static_cast<int>(argv.size() - 1), argv.data());
  Check(args.size() == static_cast<qsizetype>(parts.size()));

  const ParsedArguments parsed = qv::exporter::ParseArguments(args);
  Check((parsed.action == ParsedArguments::Action::UsageError) == !parsed.error.isEmpty());
  if (parsed.action != ParsedArguments::Action::Run) return 0;

  const ExportOptions& o = parsed.options;
  Check(!o.project.isEmpty());
  Check(!o.output.isEmpty() || !o.htmlOutput.isEmpty());
  Check(o.worksheet.versions >= 1 && o.worksheet.versions <= qv::WorksheetOptions::kMaxVersions);
  Check(o.shuffle || o.worksheet.versions == 1);
  Check(!(o.printNumber && !o.printNumberOn));
  const QString* outputs[] = {&o.output, &o.textOutput, &o.htmlOutput};
  for (int i = 0; i < 3; ++i) {
    for (int j = i + 1; j < 3; ++j) {
      if (!outputs[i]->isEmpty() && !outputs[j]->isEmpty()) {
        Check(!qv::exporter::SameFile(*outputs[i], *outputs[j]));
      }
    }
  }

  const ParsedArguments again = qv::exporter::ParseArguments(CommandLineOf(o));
  Check(again.action == ParsedArguments::Action::Run);
  Check(SameOptions(again.options, o));
  return 0;
}
