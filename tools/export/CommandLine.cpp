/*
 * Turns the arguments of quorvane-export into a ParsedArguments value and writes the help from the
 * same table of options. ParseArguments goes through the arguments from left to right, finds the
 * table row for each option and lets its apply function store the value in ExportOptions. Apply
 * functions report a bad value as text, and the first error ends the parsing as a UsageError.
 * Checks that involve several options wait until the loop is over, so the order on the command
 * line does not affect them. HelpText sets the table's rows between fixed paragraphs, once in
 * English and once in Japanese.
 */
#include "CommandLine.h"

#include <charconv>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "ExportPaths.h"
#include "shell/WorksheetOptions.h"
#include "text/NumberFromText.h"

#ifndef QV_VERSION
// Used when the build defines no version, so that VersionText still compiles.
#define QV_VERSION "0"
#endif

namespace qv::exporter {
namespace {

// What the options said beyond the values they store: for the checks that
// look at several options together.
struct Given {
  // The stored number cannot show that the option was used: "--print-number 1" leaves the same
  // value as the default. The conflict check needs this separate note.
  bool printNumber = false;
  bool noPrintNumber = false;
};

// One option: its names, its value, its help line in both languages and what
// it does. An option with a value has a non-empty value name.
struct OptionSpec {
  // Every accepted spelling, dashes included. FindOption compares them exactly and the help joins
  // them with commas.
  QStringList names;
  // This text also decides in ParseArguments whether the option takes a value. valueJa must be
  // empty in the same rows, or the Japanese help would disagree with the parser.
  const char* valueEn;
  const char* valueJa;
  const char* helpEn;  // lines after the first are continuation lines
  const char* helpJa;
  // Any action other than Run ends the parsing before apply would be called, which is why such
  // rows may have a null apply.
  ParsedArguments::Action action;  // Run: an ordinary option
  // Stores the value; returns the usage error, or an empty text.
  QString (*apply)(ExportOptions& o, Given& given, const QString& value);
};

std::optional<std::uint32_t> ParseSeed(const QString& text) {
  const std::string s = text.toStdString();
  // The empty test has to come first, since front() needs a character. Requiring a leading digit
  // rejects signs and spaces, so "-1" and "+5" are no seeds.
  if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The error code catches overflow, as with 4294967296, and the end pointer catches trailing
  // text: "12x" stops at the x and is refused.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// The table is built on the first call and lives until the program ends, so pointers from
// FindOption stay valid. The order of the rows is the order of the help. The apply lambdas must
// capture nothing, because they are stored as plain function pointers.
const std::vector<OptionSpec>& Options() {
  using A = ParsedArguments::Action;
  static const std::vector<OptionSpec> options = {
      {{QStringLiteral("-o"), QStringLiteral("--output")}, "FILE", "ファイル",
       "the PDF file to write (required unless --html is given)",
       "書き出す PDF ファイル(--html がなければ必須)", A::Run,
       [](ExportOptions& o, Given&, const QString& v) {
         // An empty name can arrive through "--output=". It has to be refused here, because
         // ParseArguments later reads an empty output as an option that was not given.
         if (v.isEmpty()) return QStringLiteral("the output file name is empty");
         o.output = v;
         return QString();
       }},
      {{QStringLiteral("--text")}, "FILE", "ファイル",
       "also write the created-problem text with its marker\n"
       "lines, in Shift-JIS (code page 932) with CR LF",
       "作成問題のテキスト(区切り行つき)も書き出す。\n"
       "文字コードは Shift-JIS、改行は CR LF",
       A::Run,
       [](ExportOptions& o, Given&, const QString& v) {
         if (v.isEmpty()) return QStringLiteral("the text file name is empty");
         o.textOutput = v;
         return QString();
       }},
      {{QStringLiteral("--utf8")}, "", "", "write that text in UTF-8 instead",
       "そのテキストを UTF-8 で書き出す", A::Run,
       [](ExportOptions& o, Given&, const QString&) {
         o.utf8 = true;
         return QString();
       }},
      {{QStringLiteral("--html")}, "FILE", "ファイル",
       "also (or only) write the worksheet as one web page\n"
       "that students fill in and check on a tablet or PC\n"
       "(UTF-8, offline, everything in the one file)",
       "ワークシートを1つの Web ページとしても(だけでも)\n"
       "書き出す。タブレットや PC で記入して答え合わせできる\n"
       "(UTF-8、オフライン、1ファイルで完結)",
       A::Run,
       [](ExportOptions& o, Given&, const QString& v) {
         if (v.isEmpty()) return QStringLiteral("the web page file name is empty");
         o.htmlOutput = v;
         return QString();
       }},
      {{QStringLiteral("--print-number")}, "N", "N", "print the number N after \"問題No.\" (default 1)",
       "「問題No.」の番号を N にする(既定は 1)", A::Run,
       [](ExportOptions& o, Given& given, const QString& v) {
         const std::optional<std::int32_t> n = ParseNumber(v.toStdString());
         if (!n) return QStringLiteral("'%1' is no whole number for --print-number").arg(v);
         o.printNumber = *n;
         // Noted only after the number was accepted; a bad one has already ended the parsing.
         given.printNumber = true;
         return QString();
       }},
      {{QStringLiteral("--no-print-number")}, "", "", "print no number", "問題番号を印刷しない", A::Run,
       [](ExportOptions& o, Given& given, const QString&) {
         o.printNumberOn = false;
         given.noPrintNumber = true;
         return QString();
       }},
      {{QStringLiteral("--no-name-box")}, "", "", "print no name box", "名前欄を印刷しない", A::Run,
       [](ExportOptions& o, Given&, const QString&) {
         o.nameBoxOn = false;
         return QString();
       }},
      {{QStringLiteral("--no-shuffle")}, "", "", "keep the choices in their natural order",
       "選択肢をランダムに並べ替えない", A::Run,
       [](ExportOptions& o, Given&, const QString&) {
         o.shuffle = false;
         return QString();
       }},
      {{QStringLiteral("--fixed-brackets")}, "", "", "give every blank bracket the same width",
       "( )の幅を一定にする", A::Run,
       [](ExportOptions& o, Given&, const QString&) {
         o.fixedBrackets = true;
         return QString();
       }},
      {{QStringLiteral("--typeset")}, "", "",
       "typeset the pages the Japanese way: line-breaking\n"
       "rules, brackets and choices kept whole",
       "体裁を整える(禁則処理をし、括弧と選択肢は\n"
       "行をまたいで分けない)",
       A::Run,
       [](ExportOptions& o, Given&, const QString&) {
         o.worksheet.typeset = true;
         return QString();
       }},
      {{QStringLiteral("--ruby")}, "", "",
       "set readings written in the Aozora Bunko notation\n"
       "(漢字《かんじ》, ｜漢字《かんじ》) as ruby over their bases",
       "青空文庫の記法(漢字《かんじ》、｜漢字《かんじ》)の\n"
       "読みをルビにする",
       A::Run,
       [](ExportOptions& o, Given&, const QString&) {
         o.worksheet.ruby = true;
         return QString();
       }},
      {{QStringLiteral("--vertical")}, "", "",
       "set the sheets vertically, in columns from right\n"
       "to left (tategaki)",
       "縦書きにする(右から左へ列を並べる)",
       A::Run,
       [](ExportOptions& o, Given&, const QString&) {
         o.worksheet.vertical = true;
         return QString();
       }},
      {{QStringLiteral("--seed")}, "N", "N",
       "shuffle with the seed N (0 to 4294967295), so that\n"
       "the same seed gives the same worksheet",
       "並べ替えの種を N(0～4294967295)にする。\n"
       "同じ種からは同じワークシートができる",
       A::Run,
       [](ExportOptions& o, Given&, const QString& v) {
         const std::optional<std::uint32_t> seed = ParseSeed(v);
         if (!seed) return QStringLiteral("'%1' is no seed: give a whole number from 0 to 4294967295").arg(v);
         o.seed = *seed;
         return QString();
       }},
      {{QStringLiteral("--versions")}, "N", "N",
       "build N versions (1 to 26), each with its own choice\n"
       "order, then a marking key of all of them (default 1)",
       "選択肢の順番が違う版を N 個(1～26)作り、最後に全版の\n"
       "解答一覧をつける(既定は 1)",
       A::Run,
       [](ExportOptions& o, Given&, const QString& v) {
         const std::optional<std::int32_t> n = ParseNumber(v.toStdString());
         // The first test guards the two after it, which read the number. The upper limit comes
         // from kMaxVersions, but the help strings above spell out 26, so a new limit has to be
         // entered there as well.
         if (!n || *n < 1 || *n > WorksheetOptions::kMaxVersions) {
           return QStringLiteral("'%1' is no number of versions: give a whole number from 1 to %2")
               .arg(v)
               .arg(WorksheetOptions::kMaxVersions);
         }
         o.worksheet.versions = *n;
         return QString();
       }},
      {{QStringLiteral("-h"), QStringLiteral("--help")}, "", "", "show this help and stop",
       "この説明を表示して終わる", A::Help, nullptr},
      {{QStringLiteral("--version")}, "", "", "show the version and stop",
       "バージョンを表示して終わる", A::Version, nullptr},
  };
  return options;
}

// Only full names match, and case counts: "--out" is not taken as short for "--output". The caller
// has to handle the null result for an unknown name.
const OptionSpec* FindOption(const QString& name) {
  for (const OptionSpec& option : Options()) {
    if (option.names.contains(name)) return &option;
  }
  return nullptr;
}


// Columns a text takes in a terminal: East Asian wide characters take two.
int DisplayWidth(const QString& text) {
  int width = 0;
  // A rough rule that suits the table's texts: everything from U+1100 up counts as two columns,
  // except the halfwidth comma U+FF64. "--text ファイル" is 7 + 4 × 2 = 15 columns wide.
  for (const QChar c : text) width += c.unicode() >= 0x1100 && c.unicode() != 0xFF64 ? 2 : 1;
  return width;
}

// The option lines of the help: the names and value padded to a column, the
// help text beside them and its continuation lines below.
QString OptionLines(bool japanese) {
  // The widest Japanese entry, "-o, --output ファイル", takes 21 columns, so 23 leaves two spaces
  // before its help. A longer option may need a larger column here.
  const int column = japanese ? 23 : 22;
  QString lines;
  for (const OptionSpec& option : Options()) {
    QString syntax = option.names.join(QStringLiteral(", "));
    const char* value = japanese ? option.valueJa : option.valueEn;
    if (*value) syntax += QLatin1Char(' ') + QString::fromUtf8(value);
    const QStringList help = QString::fromUtf8(japanese ? option.helpJa : option.helpEn).split(QLatin1Char('\n'));
    // Padding counts terminal columns, not characters, or the Japanese rows would not line up. At
    // least one space remains when an entry reaches the column, so that it never runs into its
    // help text.
    const int pad = std::max(1, column - DisplayWidth(syntax));
    lines += QStringLiteral("  ") + syntax + QString(pad, QLatin1Char(' ')) + help.front() + QLatin1Char('\n');
    for (qsizetype i = 1; i < help.size(); ++i) {
      // The extra 2 matches the indent in front of the option names, so continuation lines start
      // right below the first line's help.
      lines += QString(column + 2, QLatin1Char(' ')) + help[i] + QLatin1Char('\n');
    }
  }
  return lines;
}

}  // namespace

ParsedArguments ParseArguments(const QStringList& args) {
  ParsedArguments parsed;
  ExportOptions& o = parsed.options;
  // Returns a copy of parsed. Options stored before the error remain in it, so callers must look
  // at the action before they use them.
  auto fail = [&](const QString& message) {
    parsed.action = ParsedArguments::Action::UsageError;
    parsed.error = message;
    return parsed;
  };

  Given given;
  bool optionsEnded = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    // A lone "-" counts as a project name, and so does everything after "--". An empty argument
    // also comes this way and is refused below; since it is never stored, an empty o.project
    // reliably means that no project was seen yet.
    if (optionsEnded || arg == QStringLiteral("-") || !arg.startsWith(QLatin1Char('-'))) {
      if (!o.project.isEmpty()) return fail(QStringLiteral("only one project may be given: '%1'").arg(arg));
      if (arg.isEmpty()) return fail(QStringLiteral("the project name is empty"));
      o.project = arg;
      continue;
    }
    // Only the first "--" gets here. A second one is taken as the project name, because
    // optionsEnded is tested earlier.
    if (arg == QStringLiteral("--")) {
      optionsEnded = true;
      continue;
    }

    // An option with a value: "--name value", "--name=value", and "-oFILE".
    QString name = arg;
    // Being optional keeps "--output=", a value that is empty, apart from "--output", where the
    // value is still to come.
    std::optional<QString> value;
    if (arg.startsWith(QStringLiteral("--"))) {
      // The split is at the first equals sign, so "--html=a=b.html" gives the name "--html" and
      // the value "a=b.html".
      const qsizetype eq = arg.indexOf(QLatin1Char('='));
      if (eq > 0) {
        name = arg.left(eq);
        value = arg.mid(eq + 1);
      }
    } else if (arg.startsWith(QStringLiteral("-o")) && arg.size() > 2) {
      name = QStringLiteral("-o");
      // "-oout.pdf" gives "out.pdf". All that follows the two characters belongs to the file name.
      value = arg.mid(2);
    }
    const OptionSpec* option = FindOption(name);
    if (!option) return fail(QStringLiteral("unknown option '%1'").arg(arg));
    const bool takesValue = *option->valueEn != '\0';
    if (takesValue && !value) {
      if (i + 1 >= args.size()) return fail(QStringLiteral("option '%1' needs a value").arg(name));
      // The next argument is consumed whatever it looks like, so "--print-number -3" hands "-3" to
      // the option. Advancing i keeps the loop from reading it again as an argument of its own.
      value = args[++i];
    }
    // Refuses forms like "--utf8=yes". As this comes before the action is looked at, "--help=x" is
    // a usage error too.
    if (!takesValue && value) return fail(QStringLiteral("option '%1' takes no value").arg(name));

    // Help and version take effect at once: later arguments are not read and the checks after the
    // loop are passed over, so "--help" needs no project. An error further left still wins.
    if (option->action != ParsedArguments::Action::Run) {
      parsed.action = option->action;
      return parsed;
    }
    // A repeated option simply stores again, so "--seed 1 --seed 2" ends with 2. Options without a
    // value receive an empty text and ignore it.
    const QString error = option->apply(o, given, value.value_or(QString()));
    if (!error.isEmpty()) return fail(error);
  }

  if (given.printNumber && given.noPrintNumber) {
    return fail(QStringLiteral("--print-number and --no-print-number exclude each other"));
  }
  // "--versions 1" passes together with --no-shuffle, since a single version has nothing to differ
  // from.
  if (!o.shuffle && o.worksheet.versions > 1) {
    return fail(QStringLiteral("--no-shuffle and --versions %1 exclude each other: versions differ only "
                               "in the order of their choices")
                    .arg(o.worksheet.versions));
  }
  if (o.project.isEmpty()) return fail(QStringLiteral("no project given"));
  // The --text file does not count here: it accompanies a PDF or a web page and cannot be the only
  // output.
  if (o.output.isEmpty() && o.htmlOutput.isEmpty()) {
    return fail(QStringLiteral("no output file given (-o WORKSHEET.pdf or --html WORKSHEET.html)"));
  }
  // Each output file once: the same name twice would leave only the last.
  const std::pair<const char*, const QString*> outputs[] = {
      {"-o", &o.output}, {"--text", &o.textOutput}, {"--html", &o.htmlOutput}};
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    // Starting at i + 1 compares each pair once and no name with itself: -o with --text, -o with
    // --html, then --text with --html.
    for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
      // An option that was not given has an empty name and takes no part in the comparison.
      if (outputs[i].second->isEmpty() || outputs[j].second->isEmpty()) continue;
      if (SameFile(*outputs[i].second, *outputs[j].second)) {
        return fail(QStringLiteral("%1 and %2 name the same file")
                        .arg(QLatin1String(outputs[i].first), QLatin1String(outputs[j].first)));
      }
    }
  }
  return parsed;
}

// Only the option rows come from the table. The paragraphs around them are written out by hand, so
// a change to the exit codes or to SOURCE_DATE_EPOCH has to be made in both languages.
QString HelpText() {
  return QStringLiteral(
             "Usage: quorvane-export PROJECT.prj -o WORKSHEET.pdf [options]\n"
             "       quorvane-export PROJECT.prj --html WORKSHEET.html [options]\n"
             "\n"
             "Builds the worksheet of a project (question sheet, then answer sheet) into a\n"
             "PDF file, page for page as the preview of Quorvane shows it, on A4 paper,\n"
             "and/or into one web page on which students fill in the blanks and check\n"
             "their answers (the answers are stored hashed, against casual peeking only).\n"
             "\n") +
         OptionLines(false) +
         QStringLiteral(
             "\n"
             "The font, size, line pitch, margins and sentences come from the project.\n"
             "Paths of question files in the project are opened as written: a relative\n"
             "path is taken from the current directory. A file is written only when the\n"
             "whole export succeeded; an existing file is then replaced.\n"
             "With SOURCE_DATE_EPOCH set (seconds since 1970-01-01 UTC) the PDF records\n"
             "that date as its creation date: with --seed, equal exports give equal files.\n"
             "Exit status: 0 done, 1 the export failed, 2 wrong command line.\n"
             "\n"
             "使い方: quorvane-export プロジェクト.prj -o ワークシート.pdf [オプション]\n"
             "        quorvane-export プロジェクト.prj --html ワークシート.html [オプション]\n"
             "\n"
             "プロジェクトのワークシート(問題用紙と解答用紙)を、Quorvane のプレビューと\n"
             "同じページで、A4 の PDF ファイルに書き出します。また、生徒が空欄に記入して\n"
             "答え合わせできる1つの Web ページにも書き出せます(答えはハッシュ化して\n"
             "あり、ちょっとのぞかれるのを防ぐだけのものです)。\n"
             "\n") +
         OptionLines(true) +
         QStringLiteral(
             "\n"
             "フォント、サイズ、行間、余白、問題文はプロジェクトから読みます。\n"
             "プロジェクト内の問題ファイルのパスはそのまま開きます。相対パスは現在の\n"
             "フォルダーから数えます。ファイルは書き出し全体が成功したときだけ書かれ、\n"
             "既にあるファイルはそのとき置き換えられます。\n"
             "環境変数 SOURCE_DATE_EPOCH(1970-01-01 UTC からの秒数)があれば、PDF の\n"
             "作成日時はその日時になり、--seed と合わせて同じ書き出しは同じファイルになります。\n"
             "終了コード: 0 成功、1 書き出し失敗、2 コマンドラインの誤り。\n");
}

// The text ends its own line, because RunCommand writes it out unchanged.
QString VersionText() {
  return QStringLiteral("%1 %2\n").arg(QLatin1String(kProgramName), QLatin1String(QV_VERSION));
}

}  // namespace qv::exporter
