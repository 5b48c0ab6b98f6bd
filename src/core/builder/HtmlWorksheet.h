#pragma once
// The worksheet as one web page that students fill in and check themselves:
// a single UTF-8 file with its style and script inside, made from the same
// assembled sets as the paper. Each blank becomes a control (a drop-down of
// the symbols or words, or a text field as wide as the printed bracket); the
// answers are in the page only as salted hashes of their normal form, which
// the page's script compares. That keeps them out of plain sight in the page
// source; it is no protection against a determined reader.
#include <cstdint>
#include <cstddef>
#include <vector>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "builder/AssembledSets.h"
#include "builder/RandomSource.h"
#include "shell/WorksheetOptions.h"
#include "shell/WorksheetSettings.h"

namespace qv {

// The conversions the page needs that the core leaves to the platform.
struct HtmlTextConversion {
  // Shift-JIS bytes to UTF-8.
  std::function<std::string(std::string_view sjis)> toUtf8;
  // The form answers are compared in (UTF-8 to UTF-8): Unicode NFKC, case
  // folded, blanks trimmed at both ends. The page's script computes the same.
  std::function<std::string(std::string_view utf8)> normalise;
};

// The hash the page's script computes over the UTF-8 bytes of a text: two
// 32-bit multiply-xor lanes mixed at the end, as 16 lower-case hex digits.
std::string AnswerHash(std::string_view bytes);

// What is hashed for blank `blank` (1, 2, ... in reading order) of a page
// section with salt `salt`: salt, LF, the blank's number, LF, the answer in
// its normal form.
std::string AnswerHashInput(std::string_view salt, int blank, std::string_view normalAnswer);

// A fresh salt for one page: 16 hex digits drawn from the random source.
std::string PageSalt(RandomSource& random);

// &, <, >, " and ' as character references: safe in text and in attributes.
std::string EscapeHtml(std::string_view utf8);

// The mark of version `index` (0: "A" ... 25: "Z"; later ones continue "AA").
std::string VersionMark(std::size_t index);

class HtmlWorksheet {
 public:
  // With options.vertical the page is set in columns from right to left
  // (writing-mode vertical-rl), one to three half-width digits upright in one
  // cell as on paper. With options.ruby, sets assembled with their readings
  // show them as <ruby>, a hole over a reading has its control where the
  // reading stands, and answers and choices are compared without their notation.
  HtmlWorksheet(const WorksheetSettings& settings, HtmlTextConversion conversion,
                const WorksheetOptions& options = {});

  // The whole page: one section per version (each with its own header,
  // blanks, check button and score; marked A, B, ... when there is more than
  // one). The salt is mixed into every answer's hash; pass a fresh random one
  // per page. Lists out of step throw AppError::IndexOutOfRange.
  std::string Write(std::span<const AssembledSets> versions, std::string_view salt) const;

 private:
  void WriteVersion(std::string& out, const AssembledSets& sets, std::size_t version,
                    bool marked, std::string_view salt) const;
  void WriteSet(std::string& out, const AssembledSets& sets, std::size_t set, int& blank,
                const std::string& salt) const;
  void WriteChoices(std::string& out, int pattern, const std::vector<SjisString>& choices) const;
  std::string Utf8(std::string_view sjis) const;
  // Shift-JIS text as page text: escaped, and in columns with its short runs
  // of digits combined upright.
  std::string PageText(std::string_view sjis) const;
  std::string PageTextOfUtf8(std::string_view utf8) const;
  // A text as the page shows it: with ruby, its notation as <ruby> elements.
  std::string Shown(std::string_view sjis) const;
  // The form of an answer or choice the page compares.
  std::string Compared(std::string_view sjis) const;
  // The lines of a set with readings, each hole's control written by control.
  void WriteRubyLines(std::string& out, const RubySheets& ruby,
                      const std::function<std::string(std::size_t hole)>& control) const;

  const WorksheetSettings& settings_;
  HtmlTextConversion conversion_;
  bool ruby_ = false;
  bool vertical_ = false;
};

}  // namespace qv
