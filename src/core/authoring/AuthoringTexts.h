#pragma once
// Fixed messages of the authoring tab (UTF-8; the window shows them as they
// are). Shown in modal boxes with the single button OK.
#include <string_view>

namespace qv::authoring_text {

// Make hole: the selection meets an existing hole.
inline constexpr std::string_view kCloseHoleFirst = "一度穴を塞いでから、穴を開けてください";

// Make hole: the hole count reached one of the limits of the answer patterns.
inline constexpr std::string_view kLimitNumberSymbols =
    "選択肢が数字記号で解答させる場合の限界数(20個)になりました。";
inline constexpr std::string_view kLimitKatakanaSymbols =
    "選択肢がカタカナ記号で解答させる場合の限界数(42個)になりました。";
inline constexpr std::string_view kLimitWordChoices =
    "選択肢が正答を選択させる場合の限界数(100個)になりました。";

// Typing detection: the user changed the text while holes existed or blank
// mode was on.
inline constexpr std::string_view kInputDetected = "入力を感知いたしましたので、穴開けモードを解除します";

// Colour settings of blank mode.
inline constexpr std::string_view kNewHoleColourNextTime = "次回の穴開けから新しい文字色が有効になります。";
inline constexpr std::string_view kNewBackgroundNextTime = "次回の穴開けモードから新しい背景色が有効になります。";

}  // namespace qv::authoring_text
