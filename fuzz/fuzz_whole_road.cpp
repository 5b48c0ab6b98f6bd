// The whole road of one worksheet (see WholeRoad.h) with the settings a
// teacher can give in the window, so that one input stays cheap.
//
// After the switches, the controls give the line pitch, the four margins, the
// font size and the print number as 32-bit numbers, each folded into what its
// control takes: the line pitch and the print number boxes take any number;
// the top and bottom margin boxes take three characters (-99 to 999), the
// left and right ones two (-9 to 99); the font dialog gives whole points up to
// 512 (0 for a font it gives in pixels below half a point). A last byte sets
// "体裁を整える" (low bit).
//
// Settings beyond these, which only a project file can bring, are fed by
// fuzz_whole_road_extreme.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "WholeRoad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::fuzz::ByteReader controls({});
  qv::fuzz::RoadInput in = qv::fuzz::ReadRoadInput(data, size, controls);
  in.settings.LinePitch = controls.Int32();
  in.settings.MarginTop = controls.Int32In(-99, 999);
  in.settings.MarginBottom = controls.Int32In(-99, 999);
  in.settings.MarginLeft = controls.Int32In(-9, 99);
  in.settings.MarginRight = controls.Int32In(-9, 99);
  in.settings.PrnFontSize = controls.Int32In(0, 512);
  in.settings.PrnNum = controls.Int32();
  in.options.typeset = controls.Byte() & 1;

  qv::fuzz::FixedWidth measurer;
  qv::PreviewDocument document(measurer);
  qv::fuzz::RunRoad(in, document);
  return 0;
}
