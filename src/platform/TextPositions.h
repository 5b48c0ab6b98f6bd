#pragma once
// The mapping between a Qt text widget's positions (UTF-16 units, one per line
// break) and byte positions of the same text in Shift-JIS with CR LF line
// breaks (a double-byte character counts 2, a line break counts 2).
#include <QString>
#include <string>

namespace qv {

// Shift-JIS byte length of one UTF-16 unit of widget text. A line break is
// 2 (CR LF); a character CP932 cannot hold counts as the "?" it becomes; the
// low half of a surrogate pair counts 0.
int SjisByteLength(QChar c);

// Byte position of widget position pos in text (text as the widget gives it,
// '\n' between lines). pos is limited to the text.
qsizetype WidgetToBytePos(const QString& text, qsizetype pos);

// Widget position of byte position bytePos. A byte position inside a
// double-byte character or a line break maps to the start of that character.
qsizetype ByteToWidgetPos(const QString& text, qsizetype bytePos);

// Widget text (lines separated by '\n', U+2029 or U+2028) to Shift-JIS text
// with CR LF line breaks; unrepresentable characters become "?".
std::string WidgetTextToSjis(const QString& text);

// Shift-JIS text to widget text: CR LF, lone CR and lone LF become '\n'.
QString SjisToWidgetText(std::string_view bytes);

// The line breaks of decoded text as the widget holds them: CR LF and a lone
// CR become '\n', in place.
QString WithWidgetLineBreaks(QString text);

}  // namespace qv
