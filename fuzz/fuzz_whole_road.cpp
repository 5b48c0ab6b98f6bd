// The whole road of one worksheet (see WholeRoad.h) with the settings a
// teacher can give in the window, so that one input stays cheap.
//
// After the switches, the controls give the line pitch, the four margins, the
// font size and the print number as 32-bit numbers, each folded into the
// range its control states: the line pitch as its up-down steps it (0 to 300),
// the margins as their labels say (top 21 to 119 mm, bottom 18 to 119, left
// and right 15 to 32); the font dialog gives whole points up to 512 (0 for a
// font it gives in pixels below half a point); the print number box takes any
// number. A last byte sets the switches "体裁を整える", "ルビ" and "縦書き" (see
// OptionsOf).
//
// The boxes take more when it is typed (three characters for the top and
// bottom margins, any number for the line pitch): a top margin of 999 mm or a
// pitch longer than the page leaves room for one character a page, or, in
// columns, one a column. Those settings, and every other a project file can
// bring, are fed by fuzz_whole_road_extreme, which stops at a page limit.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "WholeRoad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::fuzz::ByteReader controls({});
  qv::fuzz::RoadInput in = qv::fuzz::ReadRoadInput(data, size, controls);
  in.settings.LinePitch = controls.Int32In(0, 300);
  in.settings.MarginTop = controls.Int32In(21, 119);
  in.settings.MarginBottom = controls.Int32In(18, 119);
  in.settings.MarginLeft = controls.Int32In(15, 32);
  in.settings.MarginRight = controls.Int32In(15, 32);
  in.settings.PrnFontSize = controls.Int32In(0, 512);
  in.settings.PrnNum = controls.Int32();
  in.options = qv::fuzz::OptionsOf(controls.Byte());

  qv::fuzz::FixedWidth measurer;
  qv::PreviewDocument document(measurer);
  qv::fuzz::RunRoad(in, document);
  return 0;
}
