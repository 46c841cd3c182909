// The hex colour field's parser: any text typed or pasted into it.
//
// Promises: an accepted text is ASCII inside its surrounding white space and gives components in
// 0...255; the canonical "#RRGGBB" form of what it gave reads back to the same colour; letter case
// and surrounding white space never change the answer.

#include "AppSettings.h"
#include "BorderColorCoding.h"
#include "FuzzSupport.h"

namespace {

// Only the hex letters: other letters may change length when their case changes.
QString asciiLower(QString text)
{
    for (QChar& c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const std::optional<RGBTriple> parsed = AppSettings::parseHex(text);
    FUZZ_CHECK(AppSettings::parseHex(asciiLower(text)) == parsed, text);
    FUZZ_CHECK(AppSettings::parseHex(QStringLiteral(" \t") + text + QStringLiteral("\n ")) == parsed, text);
    if (!parsed)
        return 0;
    // Hex digits, number signs and one sign are all ASCII; only the white space around them may not be.
    for (const QChar c : text.trimmed())
        FUZZ_CHECK(c.unicode() < 0x80, text);
    for (const int component : {parsed->red, parsed->green, parsed->blue})
        FUZZ_CHECK(component >= 0 && component <= 255, text);
    const QString canonical = BorderColorCoding::hex(parsed->red, parsed->green, parsed->blue);
    FUZZ_CHECK(AppSettings::parseHex(canonical) == parsed, canonical);
    return 0;
}
