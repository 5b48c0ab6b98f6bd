// The whole road of one worksheet (see WholeRoad.h) with the settings only a
// project file brings: its boxes hold any text, so the line pitch, the four
// margins, the font size and the print number are every 32-bit number, read
// after the switches in that order; a last byte sets the switches
// "体裁を整える", "ルビ" and "縦書き" (see OptionsOf).
//
// Such settings can leave room for one character a page (margins wider than
// the paper), so that a short text runs to thousands of pages, or for one
// character a row on a single page (a line pitch of zero or below). The
// document here stops at its page limit, and the question text and the decoy
// file (whose choices make the choice line) are cut after their first
// kFileLimit bytes: what comes before is laid out and checked by the
// sanitizers as any other page, and no input costs more than the limits. With
// rows of a character, a longer text only adds more of the same rows, and a
// page of one character more of the same pages: eight pages reach what 32 did
// (the same coverage from the same inputs) at one and a half times the speed.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "WholeRoad.h"

namespace {

constexpr int kPageLimit = 8;
constexpr std::size_t kFileLimit = 128;

class PageLimitedDocument : public qv::PreviewDocument {
 public:
  struct LimitReached {};
  using PreviewDocument::PreviewDocument;

  void NewPage() override {
    if (IsOpen() && PageCount() >= kPageLimit) throw LimitReached{};
    PreviewDocument::NewPage();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::fuzz::ByteReader controls({});
  qv::fuzz::RoadInput in = qv::fuzz::ReadRoadInput(data, size, controls);
  in.settings.LinePitch = controls.Int32();
  in.settings.MarginTop = controls.Int32();
  in.settings.MarginBottom = controls.Int32();
  in.settings.MarginLeft = controls.Int32();
  in.settings.MarginRight = controls.Int32();
  in.settings.PrnFontSize = controls.Int32();
  in.settings.PrnNum = controls.Int32();
  in.options = qv::fuzz::OptionsOf(controls.Byte());
  in.text = in.text.substr(0, kFileLimit);
  in.decoyFile = in.decoyFile.substr(0, kFileLimit);

  qv::fuzz::FixedWidth measurer;
  PageLimitedDocument document(measurer);
  try {
    qv::fuzz::RunRoad(in, document);
  } catch (const PageLimitedDocument::LimitReached&) {
    qv::fuzz::Check(document.PageCount() == kPageLimit);
  }
  return 0;
}
