/*
 * Turns assembled problem sets into the text of one self-checking web page. Write checks the lists
 * of every version, writes the head and style, has WriteVersion write each version, and closes
 * with the script. WriteVersion calls WriteSet for each set, which cuts the lines at their blanks
 * and puts a control there with a salted hash of its answer. The script hashes what the student
 * enters in the same way, so the normal form, the hash and the text that is hashed have to change
 * together in C++ and in the script.
 */
#include "builder/HtmlWorksheet.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <utility>
#include <vector>

#include "builder/ColumnText.h"
#include "builder/RubyAssembly.h"
#include "builder/WorksheetDrawer.h"
#include "text/AppError.h"
#include "text/SjisConstants.h"

namespace qv {
namespace {

// Japanese faces of the usual systems (macOS and iPadOS, Windows, Android and
// ChromeOS, Linux), then the generic family.
constexpr std::string_view kMinchoFaces =
    "\"Hiragino Mincho ProN\", \"Hiragino Mincho Pro\", \"Yu Mincho\", YuMincho, \"MS Mincho\", "
    "\"Noto Serif JP\", \"Noto Serif CJK JP\", \"IPAexMincho\", \"IPAMincho\", serif";
// Also ends the list for the instruction sentences, whatever the text face is. A browser takes the
// first face it can use, so the generic family has to stay last.
constexpr std::string_view kGothicFaces =
    "\"Hiragino Kaku Gothic ProN\", \"Hiragino Sans\", \"Yu Gothic\", YuGothic, Meiryo, "
    "\"MS Gothic\", \"Noto Sans JP\", \"Noto Sans CJK JP\", \"IPAexGothic\", \"IPAGothic\", sans-serif";

constexpr std::string_view kStyle = R"CSS(
html { font-size: 100%; -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body { margin: 0; color: #000; background: #fff; font-family: var(--text-face); font-size: 1.125rem; line-height: 2.1; }
main { max-width: 50rem; margin: 0 auto; padding: 1rem 1.25rem 3rem; }
.version + .version { margin-top: 3rem; border-top: 0.125rem dashed #888; padding-top: 1.5rem; }
.head { display: flex; flex-wrap: wrap; justify-content: space-between; align-items: baseline; gap: 0.5rem 1.5rem; font-family: var(--sentence-face); margin-bottom: 1rem; }
.number { margin: 0; font-size: 1rem; }
.name { font-size: 1.125rem; white-space: nowrap; margin-left: auto; }
.name input { font: inherit; width: 12rem; max-width: 60vw; margin-left: 0.5rem; padding: 0.25rem 0.5rem; border: 0.0625rem solid #666; border-radius: 0.25rem; }
.version-mark { font-family: var(--sentence-face); font-size: 1.25rem; margin: 0 0 0.5rem; }
.set { margin: 0 0 2rem; }
.instruction { font-family: var(--sentence-face); margin: 0 0 0.5rem; }
.text { margin: 0; white-space: pre-wrap; line-break: strict; overflow-wrap: anywhere; }
.line { min-height: 2.1em; }
.blank { white-space: nowrap; }
.blank select, .blank input { font: inherit; font-size: 1em; line-height: 1.4; margin: 0 0.125rem; padding: 0.125rem 0.25rem; min-height: 2.25rem; border: 0.0625rem solid #555; border-radius: 0.25rem; background: #fff; color: #000; vertical-align: baseline; }
.blank select { min-width: 3.5em; }
.blank input { min-width: 2.5em; max-width: 100%; box-sizing: content-box; }
.blank .gap { display: none; }
.blank .mark:empty { display: none; }
.blank .mark { display: inline-block; min-width: 1.25em; font-family: var(--sentence-face); font-weight: bold; text-align: center; }
.blank.right select, .blank.right input { border: 0.1875rem solid #1565c0; background: #e3f2fd; }
.blank.right .mark { color: #1565c0; }
.blank.wrong select, .blank.wrong input { border: 0.1875rem solid #c62828; background: #ffebee; }
.blank.wrong .mark { color: #c62828; }
.choices { list-style: none; margin: 1rem 0 0; padding: 0.5rem 1rem; border: 0.125rem solid #000; }
.choices li { display: inline-block; margin: 0 1.5em 0 0; white-space: pre-wrap; }
.rule { font-family: var(--sentence-face); font-size: 0.9375rem; margin: 1rem 0; }
.actions { display: flex; flex-wrap: wrap; align-items: center; gap: 0.75rem 1rem; margin: 1.5rem 0 0; font-family: var(--sentence-face); }
.actions button { font: inherit; font-size: 1.125rem; min-height: 2.75rem; padding: 0.25rem 1.5rem; border: 0.125rem solid #333; border-radius: 0.375rem; background: #f4f4f4; color: #000; cursor: pointer; }
.actions button:focus-visible, .blank select:focus-visible, .blank input:focus-visible, .name input:focus-visible { outline: 0.1875rem solid #f9a825; outline-offset: 0.125rem; }
.score { font-size: 1.5rem; font-weight: bold; min-width: 5em; }
.sr { position: absolute; width: 0.0625rem; height: 0.0625rem; overflow: hidden; clip: rect(0 0 0 0); white-space: nowrap; }
@media (max-width: 40rem) { main { padding: 0.75rem 0.75rem 2rem; } body { font-size: 1.0625rem; } }
@media print {
  @page { size: A4; margin: 20mm; }
  body { font-size: 11pt; line-height: 2; }
  main { max-width: none; padding: 0; }
  .actions, .rule, .mark, .blank select, .blank input { display: none !important; }
  .blank .gap { display: inline-block; }
  .name input { border: none; border-bottom: 0.3mm solid #000; border-radius: 0; }
  .choices { border-width: 0.3mm; break-inside: avoid; }
  .version + .version { break-before: page; border-top: none; margin-top: 0; padding-top: 0; }
}
)CSS";

// Columns from right to left, as on vertical paper: the page scrolls from its
// right edge, widths along the text become heights.
constexpr std::string_view kVerticalStyle = R"CSS(
html.vertical { writing-mode: vertical-rl; }
html.vertical main { max-width: none; max-height: 46rem; margin: 0; padding: 1.25rem 1rem 1.25rem 3rem; }
html.vertical .version + .version { margin-top: 0; border-top: none; padding-top: 0; margin-left: 3rem; border-left: 0.125rem dashed #888; padding-left: 1.5rem; }
html.vertical .head { margin-bottom: 0; margin-left: 1rem; }
html.vertical .name input { width: auto; max-width: none; height: 12rem; max-height: 60vh; }
html.vertical .text { line-height: 2.8; }
html.vertical .line { min-height: 0; min-width: 2.8em; }
html.vertical .blank select, html.vertical .blank input { min-height: 2.5em; min-width: 0; margin: 0.125rem 0; padding: 0.25rem 0.125rem; }
html.vertical .choices { margin: 0 1rem 0 0; padding: 1rem 0.5rem; }
html.vertical .choices li { margin: 0 0 1.5em 0; }
html.vertical .actions { margin: 0 1.5rem 0 0; }
html.vertical .tcy { text-combine-upright: all; }
@media print { html.vertical .version + .version { border-left: none; margin-left: 0; padding-left: 0; } }
)CSS";

// The leading rt makes these selectors outweigh the plain .blank rules of kStyle, while the
// thicker .right and .wrong borders still win after a check.
constexpr std::string_view kRubyStyle = R"CSS(rt .blank select, rt .blank input { font-size: 1em; min-height: 0; padding: 0 0.125rem; border-width: 0.0625rem; }
rt .blank .mark { min-width: 0; }
)CSS";

// The page's own check, with no network and no browser cryptography (which
// pages opened from a file may lack): the same normal form and hash as
// HtmlWorksheet computes in C++.
constexpr std::string_view kScript = R"JS(
(function () {
  'use strict';
  var BLANKS = /^[\t-\r \u0085\p{Zs}\p{Zl}\p{Zp}]+|[\t-\r \u0085\p{Zs}\p{Zl}\p{Zp}]+$/gu;
  function normalForm(text) {
    return text.normalize('NFKC').toLowerCase().replace(/\u03c2/g, '\u03c3').replace(BLANKS, '');
  }
  function hex(n) { return ('0000000' + (n >>> 0).toString(16)).slice(-8); }
  function hash(text) {
    var bytes = new TextEncoder().encode(text);
    var h1 = 0xdeadbeef | 0, h2 = 0x41c6ce57 | 0;
    for (var i = 0; i < bytes.length; i++) {
      h1 = Math.imul(h1 ^ bytes[i], 2654435761);
      h2 = Math.imul(h2 ^ bytes[i], 1597334677);
    }
    h1 = Math.imul(h1 ^ (h1 >>> 16), 2246822507);
    h1 ^= Math.imul(h2 ^ (h2 >>> 13), 3266489909);
    h2 = Math.imul(h2 ^ (h2 >>> 16), 2246822507);
    h2 ^= Math.imul(h1 ^ (h1 >>> 13), 3266489909);
    return hex(h2) + hex(h1);
  }
  function clearMark(blank) {
    blank.classList.remove('right', 'wrong');
    blank.querySelector('.mark').innerHTML = '';
    blank.querySelector('select, input').removeAttribute('aria-invalid');
  }
  function setMark(blank, right) {
    blank.classList.add(right ? 'right' : 'wrong');
    blank.querySelector('.mark').innerHTML = right
        ? '<span aria-hidden="true">\u25cb</span><span class="sr">\u6b63\u89e3</span>'
        : '<span aria-hidden="true">\u00d7</span><span class="sr">\u4e0d\u6b63\u89e3</span>';
    blank.querySelector('select, input').setAttribute('aria-invalid', right ? 'false' : 'true');
  }
  Array.prototype.forEach.call(document.querySelectorAll('.sheet'), function (sheet) {
    var salt = sheet.getAttribute('data-salt');
    var blanks = sheet.querySelectorAll('.blank');
    var score = sheet.querySelector('.score');
    Array.prototype.forEach.call(blanks, function (blank) {
      var control = blank.querySelector('select, input');
      var forget = function () { clearMark(blank); };
      control.addEventListener('input', forget);
      control.addEventListener('change', forget);
      if (control.tagName === 'INPUT') {
        control.addEventListener('keydown', function (e) { if (e.key === 'Enter') e.preventDefault(); });
      }
    });
    sheet.querySelector('.check').addEventListener('click', function () {
      var right = 0;
      Array.prototype.forEach.call(blanks, function (blank) {
        var control = blank.querySelector('select, input');
        var given = hash(salt + '\n' + blank.getAttribute('data-blank') + '\n' + normalForm(control.value));
        var ok = given === blank.getAttribute('data-answer');
        clearMark(blank);
        setMark(blank, ok);
        if (ok) right++;
      });
      score.textContent = right + ' / ' + blanks.length;
    });
    sheet.querySelector('.again').addEventListener('click', function () {
      Array.prototype.forEach.call(blanks, function (blank) {
        var control = blank.querySelector('select, input');
        if (control.tagName === 'SELECT') control.selectedIndex = 0; else control.value = '';
        clearMark(blank);
      });
      score.textContent = '';
      if (blanks.length) blanks[0].querySelector('select, input').focus();
    });
  });
})();
)JS";

// Tells students what the normal form ignores, so it has to change with normalForm in the script
// and with the normalise conversion.
constexpr std::string_view kFreeWritingRule =
    "書いて答える空欄は、全角と半角、大文字と小文字、前後の空白の違いを区別せずに採点します。";

// Unsigned multiplication keeps the low 32 bits of the product, the same bits that Math.imul keeps
// in the script: 0x80000001 times 2 gives 2 in both.
std::uint32_t Mul(std::uint32_t a, std::uint32_t b) { return a * b; }

std::string Hex8(std::uint32_t v) {
  // Eight digits and the terminating NUL. Leading zeros are kept, so 0x1f becomes 0000001f, as the
  // script's hex gives it.
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

// A face name inside a CSS string: quotes, backslashes and "<" (which could
// end the style element) as escapes; line breaks dropped.
std::string CssString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    switch (c) {
      // The blank after the digits ends the CSS escape. Without it a following letter A would be
      // read as a third hex digit, giving one wrong character.
      case '"': out += "\\22 "; break;
      case '\\': out += "\\5c "; break;
      case '<': out += "\\3c "; break;
      case '\r': case '\n': case '\f': break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

// n half-width blanks as a CSS length: half an em each.
std::string HalfEms(std::size_t n) { return std::to_string(n / 2) + (n % 2 ? ".5" : "") + "em"; }

// Chooses which fallback list follows the text face. The search is case-sensitive and finds a word
// anywhere in the name; an empty name gives false and so the Mincho list.
bool LooksGothic(std::string_view utf8) {
  for (const std::string_view word : {"ゴシック", "Gothic", "gothic", "Sans", "sans", "メイリオ", "Meiryo"}) {
    if (utf8.find(word) != std::string_view::npos) return true;
  }
  return false;
}

// The choice symbol at position p of a pattern 1 or 2 set (Shift-JIS).
std::string_view SymbolAt(int pattern, std::size_t p) {
  // A position past the end of the symbol table gives an empty view instead of reading beyond it.
  if (pattern == 1) return p < sjis::kNumberSymbols.size() ? sjis::kNumberSymbols[p] : std::string_view();
  return p < sjis::kKanaSymbols.size() ? sjis::kKanaSymbols[p] : std::string_view();
}

}  // namespace

// Both lanes take in every byte, each with its own start value and multiplier. These numbers and
// the order of the steps are repeated in the script's hash; a change on one side alone would mark
// right answers wrong.
std::string AnswerHash(std::string_view bytes) {
  std::uint32_t h1 = 0xdeadbeefu;
  std::uint32_t h2 = 0x41c6ce57u;
  for (const char c : bytes) {
    // Goes through unsigned char because char may be signed: byte 0xE3 would otherwise widen to
    // 0xFFFFFFE3, while the script's encoder yields 0xE3.
    const auto b = static_cast<std::uint32_t>(static_cast<unsigned char>(c));
    h1 = Mul(h1 ^ b, 2654435761u);
    h2 = Mul(h2 ^ b, 1597334677u);
  }
  // The order matters here: h1 is finished with the h2 left by the loop, then h2 is finished with
  // the new h1.
  h1 = Mul(h1 ^ (h1 >> 16), 2246822507u);
  h1 ^= Mul(h2 ^ (h2 >> 13), 3266489909u);
  h2 = Mul(h2 ^ (h2 >> 16), 2246822507u);
  h2 ^= Mul(h1 ^ (h1 >> 13), 3266489909u);
  // The second lane comes first, as in the script.
  return Hex8(h2) + Hex8(h1);
}

// Salt ab-0, blank 3 and answer tokyo give the three lines ab-0, 3 and tokyo. The number makes
// equal answers in two blanks hash differently, and the line feeds keep blank 1 with answer 2x
// apart from blank 12 with answer x.
std::string AnswerHashInput(std::string_view salt, int blank, std::string_view normalAnswer) {
  std::string input(salt);
  input += '\n';
  input += std::to_string(blank);
  input += '\n';
  input += normalAnswer;
  return input;
}

std::string PageSalt(RandomSource& random) {
  std::string salt;
  // The mask keeps the index between 0 and 15 whatever number is drawn.
  for (int i = 0; i < 16; ++i) salt += "0123456789abcdef"[random.Draw(16) & 15];
  return salt;
}

// Works byte by byte, which is sound for UTF-8 because the bytes of a multi-byte character are all
// 0x80 or above. One pass over the input means the & of a reference just written is not escaped
// again.
std::string EscapeHtml(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string VersionMark(std::size_t index) {
  std::string mark;
  // Counts in base 26 without a zero digit, last letter first, hence the n - 1 in both places.
  // Index 27 starts with n = 28: 27 % 26 gives B, n becomes 27 / 26 = 1, which gives A, and the
  // mark is AB.
  for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26) {
    mark.insert(mark.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return mark;
}

// The settings are kept by reference, so they must outlive this object. From the options only the
// two flags are copied.
HtmlWorksheet::HtmlWorksheet(const WorksheetSettings& settings, HtmlTextConversion conversion,
                             const WorksheetOptions& options)
    : settings_(settings), conversion_(std::move(conversion)), ruby_(options.ruby), vertical_(options.vertical) {}

// Both conversions have to be set by the caller: calling an empty std::function throws
// std::bad_function_call.
std::string HtmlWorksheet::Utf8(std::string_view sjis) const { return conversion_.toUtf8(sjis); }

std::string HtmlWorksheet::PageText(std::string_view sjis) const { return PageTextOfUtf8(Utf8(sjis)); }

// Takes UTF-8 so that text already converted, such as the print number in the header, gets the
// same treatment as PageText gives.
std::string HtmlWorksheet::PageTextOfUtf8(std::string_view utf8) const {
  if (!vertical_) return EscapeHtml(utf8);
  // The digits that stand combined on paper (ColumnText.h): runs of one to
  // three half-width digits, or as many at the end of a run after a sign.
  auto inRun = [](char c) { return c > ' ' && c < 0x7f && c != '(' && c != ')'; };
  std::string out;
  // Splits the text into alternating stretches: printable ASCII without parentheses, and
  // everything else. No byte of a multi-byte character passes inRun, so a cut never falls inside
  // one.
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (!inRun(utf8[pos])) {
      std::size_t end = pos + 1;
      while (end < utf8.size() && !inRun(utf8[end])) ++end;
      out += EscapeHtml(utf8.substr(pos, end - pos));
      pos = end;
      continue;
    }
    std::size_t end = pos;
    while (end < utf8.size() && inRun(utf8[end])) ++end;
    const std::string_view run = std::string_view(utf8).substr(pos, end - pos);
    // For the run 12, a count of 2 leaves an empty head and puts both digits in the span. The
    // count may not exceed the run's length, or the subtractions below would wrap around.
    const std::size_t digits = CombinedDigitsAtEnd(run);
    out += EscapeHtml(run.substr(0, run.size() - digits));
    // The tail is added unescaped, which relies on it holding digits only.
    if (digits > 0) out += "<span class=\"tcy\">" + std::string(run.substr(run.size() - digits)) + "</span>";
    pos = end;
  }
  return out;
}

std::string HtmlWorksheet::Shown(std::string_view sjis) const {
  if (!ruby_) return PageText(sjis);
  const RubyLine line = RubyLineOf(sjis);
  std::string out;
  std::size_t pos = 0;
  // Needs the rubies in ascending order without overlap, since r.begin - pos is unsigned. With a
  // base at bytes 0 to 4 of a 6-byte text, nothing is written before the ruby element, pos becomes
  // 4, and the last two bytes follow after the loop.
  for (const Ruby& r : line.rubies) {
    out += PageText(std::string_view(line.text).substr(pos, r.begin - pos));
    out += "<ruby>" + PageText(std::string_view(line.text).substr(r.begin, r.end - r.begin)) + "<rt>" +
           PageText(r.reading) + "</rt></ruby>";
    pos = r.end;
  }
  // The rest after the last reading, or the whole text when there are no readings.
  return out + PageText(std::string_view(line.text).substr(pos));
}

std::string HtmlWorksheet::Compared(std::string_view sjis) const {
  // With readings on, the student writes (and picks) the text, not its notation.
  return Utf8(ruby_ ? std::string_view(RubyLineOf(sjis).text) : sjis);
}

void HtmlWorksheet::WriteRubyLines(std::string& out, const RubySheets& ruby,
                                   const std::function<std::string(std::size_t hole)>& control) const {
  // Each line's holes: in its text by column, or as the reading of one of its rubies.
  struct Place {
    std::size_t hole;
    // Points into ruby.blanks, which stays unchanged during the call.
    const RubyBlankPlace* at;
  };
  // Groups the holes by line first, so that each line below looks only at its own. The index k is
  // kept because control finds the answer by it.
  std::vector<std::vector<Place>> byLine(ruby.questionLines.size());
  for (std::size_t k = 0; k < ruby.blanks.size(); ++k) {
    const RubyBlankPlace& place = ruby.blanks[k];
    if (place.line >= byLine.size()) throw AppError::IndexOutOfRange(static_cast<long long>(k));
    byLine[place.line].push_back({k, &place});
  }
  for (std::size_t l = 0; l < ruby.questionLines.size(); ++l) {
    const RubyLine& line = ruby.questionLines[l];
    const std::string_view text = line.text;
    std::vector<Place> inText;
    // npos marks a reading without a hole, which is then written as it stands.
    std::vector<std::size_t> inReading(line.rubies.size(), std::string::npos);
    for (const Place& p : byLine[l]) {
      // A hole with no ruby index lies in the line's text; otherwise it replaces the reading with
      // that index, and its column is not used.
      if (p.at->ruby == std::string::npos) {
        if (p.at->column + p.at->length > text.size()) throw AppError::IndexOutOfRange(static_cast<long long>(p.hole));
        inText.push_back(p);
      } else {
        if (p.at->ruby >= line.rubies.size()) throw AppError::IndexOutOfRange(static_cast<long long>(p.hole));
        inReading[p.at->ruby] = p.hole;
      }
    }
    // writeText moves through the line once from left to right, so the holes have to come in
    // column order.
    std::sort(inText.begin(), inText.end(),
              [](const Place& a, const Place& b) { return a.at->column < b.at->column; });
    out += "<div class=\"line\">";
    // pos and nextHole are shared by all calls of writeText on this line: each call goes on where
    // the last one stopped, so the ends must be passed in ascending order.
    std::size_t pos = 0;
    std::size_t nextHole = 0;
    // Text up to `end`, with the holes in it.
    const auto writeText = [&](std::size_t end) {
      for (; nextHole < inText.size() && inText[nextHole].at->column < end; ++nextHole) {
        const RubyBlankPlace& place = *inText[nextHole].at;
        // A hole that begins inside the one before it would make the length below wrap around, so
        // overlapping holes throw.
        if (place.column < pos) throw AppError::IndexOutOfRange(static_cast<long long>(inText[nextHole].hole));
        out += PageText(text.substr(pos, place.column - pos));
        out += control(inText[nextHole].hole);
        pos = place.column + place.length;
      }
      if (end > pos) out += PageText(text.substr(pos, end - pos));
      // A hole may reach past end, and then pos is already beyond it; taking the larger value
      // keeps the hole's bytes from being written again as text.
      pos = std::max(pos, end);
    };
    for (std::size_t r = 0; r < line.rubies.size(); ++r) {
      // From here to the end of the loop, ruby is this one reading and hides the parameter of the
      // same name.
      const Ruby& ruby = line.rubies[r];
      writeText(ruby.begin);
      out += "<ruby>";
      // The base is written inside the ruby element, so a hole that starts in it gets its control
      // there. With a base at bytes 4 to 8, a hole at column 2 was already written by the call
      // before, one at column 4 is written here.
      writeText(ruby.end);
      out += "<rt>";
      // A control in the reading is made after those in its base, so it also gets the later
      // number.
      out += inReading[r] == std::string::npos ? PageText(ruby.reading) : control(inReading[r]);
      out += "</rt></ruby>";
    }
    writeText(text.size());
    // An empty line would otherwise leave a div with nothing in it.
    if (text.empty()) out += "<br>";
    out += "</div>";
  }
}

std::string HtmlWorksheet::Write(std::span<const AssembledSets> versions, std::string_view salt) const {
  // Every version's lists are checked before anything is written.
  for (const AssembledSets& sets : versions) {
    const std::size_t n = sets.SetCount();
    // Three sets need three entries in each of the first lists but four line starts. These checks
    // come first because WriteSet indexes the lists by set.
    if (sets.slChoiceLine.size() != n || sets.slAnswerKey.size() != n || sets.slBlankPlaces.size() != n ||
        sets.slSetLineStart.size() != n + 1) {
      throw AppError::IndexOutOfRange(static_cast<long long>(n));
    }
    for (std::size_t i = 0; i < n; ++i) {
      // Place k and answer k belong together by index, so the two lists must be equally long.
      if (sets.slBlankPlaces[i].size() != sets.slAnswerKey[i].size()) {
        throw AppError::IndexOutOfRange(static_cast<long long>(i));
      }
    }
  }

  const std::string textFace = Utf8(settings_.PrnFontName);
  // Without a font name the list starts directly with the fallback faces.
  std::string textFaces = textFace.empty() ? std::string() : CssString(textFace) + ", ";
  textFaces += LooksGothic(textFace) ? kGothicFaces : kMinchoFaces;
  std::string sentenceFaces = CssString(Utf8(sjis::kFontGothic)) + ", ";
  sentenceFaces += kGothicFaces;

  std::string title = "穴埋め問題";
  if (settings_.PrintNumOn == 1) title += " " + Utf8(sjis::kPrintNumberPrefix) + DecimalText(settings_.PrnNum);

  // The page is built in a local string, so when a position check further down throws, the caller
  // gets no half-written page.
  std::string out;
  out += vertical_ ? "<!DOCTYPE html>\n<html lang=\"ja\" class=\"vertical\">\n<head>\n<meta charset=\"utf-8\">\n"
                   : "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  // Nothing may be fetched: no fonts, styles, scripts, images or connections.
  out += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
         "style-src 'unsafe-inline'; script-src 'unsafe-inline'; form-action 'none'; base-uri 'none'\">\n";
  out += "<meta name=\"generator\" content=\"Quorvane\">\n";
  // The title is escaped as HTML, but the face names are not: a style element does not decode
  // character references, which is why CssString uses CSS escapes.
  out += "<title>" + EscapeHtml(title) + "</title>\n<style>\n:root { --text-face: " + textFaces +
         "; --sentence-face: " + sentenceFaces + "; }";
  out += kStyle;
  if (vertical_) out += kVerticalStyle;
  // A control in a reading is set at the reading's size.
  if (ruby_) out += kRubyStyle;
  out += "</style>\n</head>\n<body>\n<main>\n";
  // A single version carries no mark, neither in its header nor in its name field.
  const bool marked = versions.size() > 1;
  for (std::size_t v = 0; v < versions.size(); ++v) {
    WriteVersion(out, versions[v], v, marked, salt);
  }
  out += "</main>\n<script>";
  out += kScript;
  out += "</script>\n</body>\n</html>\n";
  return out;
}

void HtmlWorksheet::WriteVersion(std::string& out, const AssembledSets& sets, std::size_t version,
                                 bool marked, std::string_view salt) const {
  const std::string mark = marked ? VersionMark(version) : std::string();
  out += "<section class=\"version\"";
  if (marked) out += " aria-label=\"" + mark + "版\"";
  out += ">\n<div class=\"head\">\n";
  // The header of the paper: the print number (with the version mark beside
  // it) and the name box.
  std::string number;
  // With print number 12, the second of several versions shows the prefix and 12-B. With the
  // number off it shows B, and a single version then has no number line.
  if (settings_.PrintNumOn == 1) {
    number = Utf8(sjis::kPrintNumberPrefix) + DecimalText(settings_.PrnNum);
    if (marked) number += "-" + mark;
  } else if (marked) {
    number = mark;
  }
  if (!number.empty()) out += "<p class=\"number\">" + PageTextOfUtf8(number) + "</p>\n";
  if (settings_.NameBoxOn == 1) {
    out += "<label class=\"name\">氏名<input type=\"text\" name=\"name" + mark +
           "\" autocomplete=\"off\"></label>\n";
  }
  out += "</div>\n";
  if (marked) out += "<h2 class=\"version-mark\">" + mark + "版</h2>\n";

  // Each version checks its own blanks under its own salt.
  const std::string versionSalt = std::string(salt) + "-" + std::to_string(version);
  // The script reads the salt back from this attribute, with the character references already
  // decoded, so it gets the very string that WriteSet hashes with.
  out += "<div class=\"sheet\" data-salt=\"" + EscapeHtml(versionSalt) + "\">\n";
  // Passed by reference through all sets of the version: if the first set has three blanks, the
  // second starts at number 4. It starts again at 1 for the next version.
  int blank = 0;
  bool freeWriting = false;
  for (std::size_t i = 0; i < sets.SetCount(); ++i) {
    WriteSet(out, sets, i, blank, versionSalt);
    // The rule about typed answers is shown only if some set without choices really has a blank.
    if (!HasChoices(sets.patterns[i]) && !sets.slAnswerKey[i].empty()) freeWriting = true;
  }
  if (freeWriting) out += "<p class=\"rule\">" + std::string(kFreeWritingRule) + "</p>\n";
  // The script finds the buttons and the score by these class names inside the .sheet element, so
  // they have to stay within that div.
  out += "<div class=\"actions\">\n<button type=\"button\" class=\"check\">答え合わせ</button>\n"
         "<button type=\"button\" class=\"again\">やり直す</button>\n"
         "<output class=\"score\" aria-live=\"polite\"></output>\n</div>\n</div>\n</section>\n";
}

void HtmlWorksheet::WriteSet(std::string& out, const AssembledSets& sets, std::size_t set, int& blank,
                             const std::string& salt) const {
  const int pattern = sets.patterns[set];
  const std::vector<SjisString> lines = sets.QuestionLines(set);
  const std::vector<BlankPlace>& places = sets.slBlankPlaces[set];
  const std::vector<SjisString>& key = sets.slAnswerKey[set];
  const std::vector<SjisString>& choices = sets.slChoiceLine[set];

  // Patterns 1 and 2 share a sentence, 3 has its own, and any other value takes the third.
  const SjisString& sentence = pattern == 1 || pattern == 2 ? settings_.QSentence1
                               : pattern == 3               ? settings_.QSentence2
                                                            : settings_.QSentence3;
  out += "<section class=\"set\">\n<p class=\"instruction\">" + PageText(sentence) + "</p>\n";

  // The drop-down's options are the same for every blank of the set.
  std::string options;
  if (HasChoices(pattern)) {
    // The empty first option is the unanswered state, which the script's again button restores by
    // selecting index 0.
    options = "<option value=\"\"></option>";
    for (std::size_t p = 0; p < choices.size(); ++p) {
      // Pattern 3 offers the words themselves; patterns 1 and 2 offer the symbol at the same
      // position in the list. An option counts as right only if its normal form equals that of the
      // answer key.
      const std::string value = EscapeHtml(pattern == 3 ? Compared(choices[p]) : Utf8(SymbolAt(pattern, p)));
      options += "<option value=\"" + value + "\">" + value + "</option>";
    }
  }

  // Lengths along the text: widths in rows, heights in columns.
  const std::string lengthProperty = vertical_ ? "height" : "width";
  // The control of hole k, whose bracket is `length` bytes long, numbered in reading order.
  const auto control = [&](std::size_t k, std::size_t length) {
    // Counts up on every call, so it must be called exactly once per hole and in the order the
    // controls appear on the page.
    ++blank;
    const std::string number = std::to_string(blank);
    // The number hashed here is also written as data-blank, from which the script rebuilds the
    // same input.
    const std::string hash = AnswerHash(AnswerHashInput(salt, blank, conversion_.normalise(Compared(key[k]))));
    // The gap stands for the bracket's blanks on a printed page.
    const std::size_t halfWidths = length >= 2 ? length - 2 : 0;
    const std::string width = HalfEms(std::max<std::size_t>(halfWidths, 4));
    const std::string gapWidth = HalfEms(halfWidths);
    // The parentheses are written here because the callers skip the whole printed bracket, its own
    // parentheses included.
    std::string html = "<span class=\"blank\" data-blank=\"" + number + "\" data-answer=\"" + hash + "\">(";
    if (HasChoices(pattern)) {
      html += "<select aria-label=\"空欄" + number + "\">" + options + "</select>";
    } else {
      html += "<input type=\"text\" aria-label=\"空欄" + number +
              "\" autocomplete=\"off\" autocapitalize=\"off\" spellcheck=\"false\" style=\"" + lengthProperty + ": " + width + "\">";
    }
    // The mark starts out empty and is filled by the script after a check.
    html += "<span class=\"gap\" style=\"" + lengthProperty + ": " + gapWidth + "\"></span>)<span class=\"mark\"></span></span>";
    return html;
  };

  const RubySheets* ruby = ruby_ && set < sets.slRuby.size() ? &sets.slRuby[set] : nullptr;
  // The sheet with readings is used only if it has one blank per answer, since control looks up
  // key[k], and if it has lines wherever the plain set has some. Otherwise the set is written from
  // its plain lines below.
  if (ruby && ruby->blanks.size() == key.size() && (!ruby->questionLines.empty() || lines.empty())) {
    out += "<div class=\"text\">";
    WriteRubyLines(out, *ruby, [&](std::size_t k) { return control(k, ruby->blanks[k].length); });
    out += "</div>\n";
    WriteChoices(out, pattern, choices);
    out += "</section>\n";
    return;
  }

  // The blanks in reading order; entry k of places belongs to key k.
  std::vector<std::size_t> order(places.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&places](std::size_t a, std::size_t b) {
    return std::pair(places[a].line, places[a].column) < std::pair(places[b].line, places[b].column);
  });

  out += "<div class=\"text\">";
  // Runs on from line to line and is not reset, so each blank is written once.
  std::size_t next = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::string_view line = lines[l];
    out += "<div class=\"line\">";
    std::size_t copied = 0;
    for (; next < order.size() && places[order[next]].line == l; ++next) {
      const std::size_t k = order[next];
      const BlankPlace& place = places[k];
      // Rejects a blank that overlaps the one before it or runs past the end of the line; either
      // would cut the text at a wrong place.
      if (place.column < copied || place.column + place.length > line.size()) {
        throw AppError::IndexOutOfRange(static_cast<long long>(k));
      }
      out += Shown(line.substr(copied, place.column - copied));
      // In a 20-byte line with an 8-byte bracket at column 6, bytes 0 to 6 are shown, the control
      // stands for bytes 6 to 14, and the text goes on from byte 14.
      copied = place.column + place.length;
      out += control(k, place.length);
    }
    if (next < order.size() && places[order[next]].line < l) {
      throw AppError::IndexOutOfRange(static_cast<long long>(order[next]));
    }
    out += Shown(line.substr(copied));
    if (line.empty()) out += "<br>";
    out += "</div>";
  }
  // Blanks left over here name a line beyond the last one, so their controls could not be placed.
  if (next != order.size()) throw AppError::IndexOutOfRange(static_cast<long long>(order[next]));
  out += "</div>\n";

  WriteChoices(out, pattern, choices);
  out += "</section>\n";
}

void HtmlWorksheet::WriteChoices(std::string& out, int pattern, const std::vector<SjisString>& choices) const {
  // Leaves out the box altogether, since an empty list would still draw its border.
  if (!HasChoices(pattern) || choices.empty()) return;
  out += "<ul class=\"choices\" aria-label=\"選択肢\">";
  // Here a reading can appear as a ruby element; the drop-down's options carry plain text without
  // it.
  for (const SjisString& choice : choices) out += "<li>" + Shown(choice) + "</li>";
  out += "</ul>\n";
}

}  // namespace qv
