#include "ExportCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <system_error>
#include <utility>

#include "Cp932Codec.h"
#include "Fonts.h"
#include "MessageBox.h"
#include "PdfExport.h"
#include "TplPrev.h"
#include "builder/CreatedText.h"
#include "builder/RandomSource.h"
#include "builder/WorksheetDrawer.h"
#include "text/AppError.h"
#include "text/NumberFromText.h"

#ifndef QV_VERSION
#define QV_VERSION "0"
#endif

namespace qv::exporter {
namespace {

// Messages of the window hold CR LF between their lines; a console takes LF.
std::string ConsoleText(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return out.toStdString();
}

void PrintError(std::ostream& err, const QString& text) { err << ConsoleText(text) << '\n'; }

std::optional<std::uint32_t> ParseSeed(const QString& text) {
  const std::string s = text.toStdString();
  if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// The start texts of the five boxes of the printing tab, in project order.
std::array<SjisString, kProjectBoxCount> StartBoxTexts(const WorksheetSettings& s) {
  return {DecimalText(s.LinePitch), DecimalText(s.MarginTop), DecimalText(s.MarginBottom),
          DecimalText(s.MarginLeft), DecimalText(s.MarginRight)};
}

std::int32_t& BoxField(WorksheetSettings& s, int box) {
  switch (box) {
    case kBoxRowPitch: return s.LinePitch;
    case kBoxTop: return s.MarginTop;
    case kBoxBottom: return s.MarginBottom;
    case kBoxLeft: return s.MarginLeft;
    default: return s.MarginRight;
  }
}

// A file written under a temporary name beside its target and renamed over
// the target only when it is whole. The temporary is removed unless committed.
class StagedFile {
 public:
  explicit StagedFile(const QString& target) : target_(target), shown_(ShownName(target)) {
    const QFileInfo info(target);
    const QString dir = info.absolutePath();
    QString reason;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const QString name = QStringLiteral(".%1.%2.part")
                               .arg(info.fileName())
                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
      QFile file(QDir(dir).filePath(name));
      if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        temp_ = file.fileName();
        return;
      }
      reason = file.errorString();
      if (file.error() != QFileDevice::OpenError || !QFileInfo(dir).isDir()) break;
      if (!QFileInfo::exists(file.fileName())) break;  // not a name clash: give up
    }
    throw AppError::CannotCreate(shown_, reason.toStdString());
  }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile() {
    if (!committed_ && !temp_.isEmpty()) QFile::remove(temp_);
  }

  const QString& TempPath() const { return temp_; }
  const SjisString& Shown() const { return shown_; }

  void WriteBytes(const std::string& bytes) {
    QFile file(temp_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.flush()) {
      throw AppError::CannotCreate(shown_, file.errorString().toStdString());
    }
  }

  void Commit() {
    std::error_code ec;
    std::filesystem::rename(NativePathOf(temp_), NativePathOf(target_), ec);
    if (ec) throw AppError::CannotCreate(shown_, ec.message());
    committed_ = true;
  }

 private:
  QString target_;
  SjisString shown_;
  QString temp_;
  bool committed_ = false;
};

bool SameFile(const QString& a, const QString& b) {
  return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
         QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

}  // namespace

// --- Command line ---------------------------------------------------------------

ParsedArguments ParseArguments(const QStringList& args) {
  ParsedArguments parsed;
  ExportOptions& o = parsed.options;
  auto fail = [&](const QString& message) {
    parsed.action = ParsedArguments::Action::UsageError;
    parsed.error = message;
    return parsed;
  };

  bool optionsEnded = false;
  bool printNumberGiven = false;
  bool noPrintNumberGiven = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (optionsEnded || arg == QStringLiteral("-") || !arg.startsWith(QLatin1Char('-'))) {
      if (!o.project.isEmpty()) return fail(QStringLiteral("only one project may be given: '%1'").arg(arg));
      if (arg.isEmpty()) return fail(QStringLiteral("the project name is empty"));
      o.project = arg;
      continue;
    }
    if (arg == QStringLiteral("--")) {
      optionsEnded = true;
      continue;
    }

    // An option with a value: "--name value", "--name=value", and "-oFILE".
    QString name = arg;
    std::optional<QString> value;
    if (arg.startsWith(QStringLiteral("--"))) {
      const qsizetype eq = arg.indexOf(QLatin1Char('='));
      if (eq > 0) {
        name = arg.left(eq);
        value = arg.mid(eq + 1);
      }
    } else if (arg.startsWith(QStringLiteral("-o")) && arg.size() > 2) {
      name = QStringLiteral("-o");
      value = arg.mid(2);
    }
    const bool takesValue = name == QStringLiteral("-o") || name == QStringLiteral("--output") ||
                            name == QStringLiteral("--text") ||
                            name == QStringLiteral("--print-number") ||
                            name == QStringLiteral("--seed");
    if (takesValue && !value) {
      if (i + 1 >= args.size()) return fail(QStringLiteral("option '%1' needs a value").arg(name));
      value = args[++i];
    }
    if (!takesValue && value) {
      return fail(QStringLiteral("option '%1' takes no value").arg(name));
    }

    if (name == QStringLiteral("--help") || name == QStringLiteral("-h")) {
      parsed.action = ParsedArguments::Action::Help;
      return parsed;
    }
    if (name == QStringLiteral("--version")) {
      parsed.action = ParsedArguments::Action::Version;
      return parsed;
    }
    if (name == QStringLiteral("-o") || name == QStringLiteral("--output")) {
      if (value->isEmpty()) return fail(QStringLiteral("the output file name is empty"));
      o.output = *value;
    } else if (name == QStringLiteral("--text")) {
      if (value->isEmpty()) return fail(QStringLiteral("the text file name is empty"));
      o.textOutput = *value;
    } else if (name == QStringLiteral("--utf8")) {
      o.utf8 = true;
    } else if (name == QStringLiteral("--print-number")) {
      const std::optional<std::int32_t> n = ParseNumber(value->toStdString());
      if (!n) return fail(QStringLiteral("'%1' is no whole number for --print-number").arg(*value));
      o.printNumber = *n;
      printNumberGiven = true;
    } else if (name == QStringLiteral("--no-print-number")) {
      o.printNumberOn = false;
      noPrintNumberGiven = true;
    } else if (name == QStringLiteral("--no-name-box")) {
      o.nameBoxOn = false;
    } else if (name == QStringLiteral("--no-shuffle")) {
      o.shuffle = false;
    } else if (name == QStringLiteral("--fixed-brackets")) {
      o.fixedBrackets = true;
    } else if (name == QStringLiteral("--seed")) {
      const std::optional<std::uint32_t> seed = ParseSeed(*value);
      if (!seed) return fail(QStringLiteral("'%1' is no seed: give a whole number from 0 to 4294967295").arg(*value));
      o.seed = *seed;
    } else {
      return fail(QStringLiteral("unknown option '%1'").arg(arg));
    }
  }

  if (printNumberGiven && noPrintNumberGiven) {
    return fail(QStringLiteral("--print-number and --no-print-number exclude each other"));
  }
  if (o.project.isEmpty()) return fail(QStringLiteral("no project given"));
  if (o.output.isEmpty()) return fail(QStringLiteral("no output file given (-o WORKSHEET.pdf)"));
  if (!o.textOutput.isEmpty() && SameFile(o.output, o.textOutput)) {
    return fail(QStringLiteral("-o and --text name the same file"));
  }
  return parsed;
}

QString HelpText() {
  return QStringLiteral(
      "Usage: quorvane-export PROJECT.prj -o WORKSHEET.pdf [options]\n"
      "\n"
      "Builds the worksheet of a project (question sheet, then answer sheet) into a\n"
      "PDF file, page for page as the preview of Quorvane shows it, on A4 paper.\n"
      "\n"
      "  -o, --output FILE     the PDF file to write (required)\n"
      "  --text FILE           also write the created-problem text with its marker\n"
      "                        lines, in Shift-JIS (code page 932) with CR LF\n"
      "  --utf8                write that text in UTF-8 instead\n"
      "  --print-number N      print the number N after \"問題No.\" (default 1)\n"
      "  --no-print-number     print no number\n"
      "  --no-name-box         print no name box\n"
      "  --no-shuffle          keep the choices in their natural order\n"
      "  --fixed-brackets      give every blank bracket the same width\n"
      "  --seed N              shuffle with the seed N (0 to 4294967295), so that\n"
      "                        the same seed gives the same worksheet\n"
      "  -h, --help            show this help and stop\n"
      "  --version             show the version and stop\n"
      "\n"
      "The font, size, line pitch, margins and sentences come from the project.\n"
      "Paths of question files in the project are opened as written: a relative\n"
      "path is taken from the current directory. A file is written only when the\n"
      "whole export succeeded; an existing file is then replaced.\n"
      "Exit status: 0 done, 1 the export failed, 2 wrong command line.\n"
      "\n"
      "使い方: quorvane-export プロジェクト.prj -o ワークシート.pdf [オプション]\n"
      "\n"
      "プロジェクトのワークシート(問題用紙と解答用紙)を、Quorvane のプレビューと\n"
      "同じページで、A4 の PDF ファイルに書き出します。\n"
      "\n"
      "  -o, --output ファイル  書き出す PDF ファイル(必須)\n"
      "  --text ファイル        作成問題のテキスト(区切り行つき)も書き出す。\n"
      "                         文字コードは Shift-JIS、改行は CR LF\n"
      "  --utf8                 そのテキストを UTF-8 で書き出す\n"
      "  --print-number N       「問題No.」の番号を N にする(既定は 1)\n"
      "  --no-print-number      問題番号を印刷しない\n"
      "  --no-name-box          名前欄を印刷しない\n"
      "  --no-shuffle           選択肢をランダムに並べ替えない\n"
      "  --fixed-brackets       ( )の幅を一定にする\n"
      "  --seed N               並べ替えの種を N(0～4294967295)にする。\n"
      "                         同じ種からは同じワークシートができる\n"
      "  -h, --help             この説明を表示して終わる\n"
      "  --version              バージョンを表示して終わる\n"
      "\n"
      "フォント、サイズ、行間、余白、問題文はプロジェクトから読みます。\n"
      "プロジェクト内の問題ファイルのパスはそのまま開きます。相対パスは現在の\n"
      "フォルダーから数えます。ファイルは書き出し全体が成功したときだけ書かれ、\n"
      "既にあるファイルはそのとき置き換えられます。\n"
      "終了コード: 0 成功、1 書き出し失敗、2 コマンドラインの誤り。\n");
}

QString VersionText() {
  return QStringLiteral("%1 %2\n").arg(QLatin1String(kProgramName), QLatin1String(QV_VERSION));
}

// --- Paths -----------------------------------------------------------------------

std::filesystem::path NativePathOf(const QString& path) {
#ifdef _WIN32
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

std::filesystem::path NativePathOfSjis(std::string_view sjisPath) {
  const DecodeResult decoded = Cp932Codec::Instance().Decode(sjisPath);
  if (!decoded.ok()) return BytesAsNativePath(sjisPath);
  return NativePathOf(decoded.text);
}

SjisString ShownName(const QString& path) { return Cp932Codec::Instance().Encode(path).bytes; }

// --- Project ---------------------------------------------------------------------

SettingsProjectTarget::SettingsProjectTarget(WorksheetSettings& settings)
    : settings_(settings), boxTexts_(StartBoxTexts(settings)) {}

void SettingsProjectTarget::ClearRows() { rows_.clear(); }

void SettingsProjectTarget::SetFontName(const SjisString& name) { settings_.PrnFontName = name; }

void SettingsProjectTarget::SetFontSize(std::int32_t points) { settings_.PrnFontSize = points; }

void SettingsProjectTarget::SetBoxText(int box, const SjisString& text) {
  if (box < 0 || box >= kProjectBoxCount) return;
  // As in the window: a box whose text does not change converts nothing.
  if (boxTexts_[box] == text) return;
  boxTexts_[box] = text;
  if (const std::optional<std::int32_t> value = ParseNumber(text)) {
    BoxField(settings_, box) = *value;
  } else {
    warnings_.push_back(ErrorText(AppError::NotInteger(text)));
  }
}

void SettingsProjectTarget::SetSentence(int index, const SjisString& text) {
  switch (index) {
    case 0: settings_.QSentence1 = text; break;
    case 1: settings_.QSentence2 = text; break;
    case 2: settings_.QSentence3 = text; break;
    default: break;
  }
}

void SettingsProjectTarget::AddRow(const SjisString& path, const SjisString& digit) {
  rows_.push_back(SelectedSet{path, digit});
}

LoadedProject LoadProject(const FileRef& file) {
  LoadedProject loaded;
  loaded.settings = WorksheetSettings::Defaults();
  SettingsProjectTarget target(loaded.settings);
  ReadProjectFile(file, target);
  loaded.rows = target.Rows();
  loaded.warnings = target.Warnings();
  return loaded;
}

void ApplyOptions(const ExportOptions& options, WorksheetSettings& settings) {
  settings.PrnNum = options.printNumber.value_or(1);
  settings.PrintNumOn = options.printNumberOn ? 1 : 0;
  settings.NameBoxOn = options.nameBoxOn ? 1 : 0;
  settings.rgRandom = options.shuffle ? 1 : 0;
  settings.rgBrackets = options.fixedBrackets ? 1 : 0;
}

// --- Export ----------------------------------------------------------------------

int RunExport(const ExportOptions& options, std::ostream& err) {
  try {
    const FileRef projectFile{NativePathOf(options.project), ShownName(options.project)};
    LoadedProject project = LoadProject(projectFile);
    for (const QString& warning : project.warnings) {
      err << "warning: " << ConsoleText(warning) << '\n';
    }
    ApplyOptions(options, project.settings);

    StandardRandomSource random = options.seed ? StandardRandomSource(*options.seed)
                                               : StandardRandomSource();
    AssembledSets sets;
    const std::optional<AssemblyFailure> failure = AssembleWorksheet(
        project.rows, project.settings, random,
        [](const SjisString& path) { return NativePathOfSjis(path); }, sets);
    if (failure) {
      PrintError(err, ErrorText(failure->Message()));
      return kExitFailure;
    }

    TplPrev document;
    document.SetForceA4(true);
    CreatedText created;
    WorksheetDrawer(document, project.settings).DrawDocument(sets, created);

    // Both files are made whole under temporary names first; only then are
    // they put in place.
    StagedFile pdf(options.output);
    if (!WritePdf(document, pdf.TempPath(), document.Title)) {
      throw AppError::CannotCreate(pdf.Shown(), "the PDF could not be written");
    }
    std::optional<StagedFile> text;
    if (!options.textOutput.isEmpty()) {
      text.emplace(options.textOutput);
      const SjisString bytes = created.Text();
      text->WriteBytes(options.utf8 ? FromSjis(bytes).toStdString() : bytes);
    }
    pdf.Commit();
    if (text) text->Commit();
    return kExitOk;
  } catch (const AppError& error) {
    PrintError(err, ErrorText(error));
  } catch (const std::exception& error) {
    err << kProgramName << ": " << error.what() << '\n';
  }
  return kExitFailure;
}

int RunCommand(const QStringList& args, std::ostream& out, std::ostream& err) {
  const ParsedArguments parsed = ParseArguments(args);
  switch (parsed.action) {
    case ParsedArguments::Action::Help:
      out << HelpText().toStdString();
      return kExitOk;
    case ParsedArguments::Action::Version:
      out << VersionText().toStdString();
      return kExitOk;
    case ParsedArguments::Action::UsageError:
      err << kProgramName << ": " << parsed.error.toStdString() << '\n'
          << "Try '" << kProgramName << " --help' for more information.\n";
      return kExitUsage;
    case ParsedArguments::Action::Run:
      break;
  }
  return RunExport(parsed.options, err);
}

int ExportMain(int argc, char* argv[]) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args.push_back(QString::fromLocal8Bit(argv[i]));

  const ParsedArguments parsed = ParseArguments(args);
  if (parsed.action != ParsedArguments::Action::Run) {
    return RunCommand(args, std::cout, std::cerr);
  }

  // Fonts need an application object, not a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  }
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  InstallFontSubstitutions();
  return RunExport(parsed.options, std::cerr);
}

}  // namespace qv::exporter
