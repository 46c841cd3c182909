// The property-list reader behind text clippings, fed any bytes. Built twice: FuzzBinaryPropertyList
// keeps every input on the binary path (the "bplist00" header is put in front), FuzzXmlPropertyList
// keeps it on the XML path.
//
// Promises checked beyond "no crash": what the reader hands out is bounded by the input (no text
// longer than the file, no more texts than bytes), every text is offered at most once however much
// the file shares, a match ends the search at once with that match, and the same bytes always
// read the same way.

#include "FuzzSupport.h"
#include "PropertyList.h"

#include <QStringList>

namespace {

QByteArray framed(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
#ifdef TESSALINE_FUZZ_BINARY
    return input.startsWith("bplist00") ? input : QByteArray("bplist00") + input;
#else
    return input.startsWith("bplist00") ? QByteArray() : input;
#endif
}

QStringList allTexts(const PropertyList& list)
{
    QStringList texts;
    const std::optional<QUrl> none = list.firstMatch([&](const QString& text) -> std::optional<QUrl> {
        texts.append(text);
        return std::nullopt;
    });
    FUZZ_CHECK(!none);
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = framed(data, size);
    if (bytes.isEmpty())
        return 0;
    const std::optional<PropertyList> list = PropertyList::parse(bytes);
    const std::optional<PropertyList> again = PropertyList::parse(bytes);
    FUZZ_CHECK(list.has_value() == again.has_value());
    if (!list)
        return 0;

    const QStringList texts = allTexts(*list);
    FUZZ_CHECK(texts == allTexts(*again));
    FUZZ_CHECK(texts.size() <= bytes.size());
    qsizetype total = 0;
    for (const QString& text : texts) {
        FUZZ_CHECK(text.size() <= bytes.size());
        total += text.size();
    }
    // Each text is searched once, so together they cannot outgrow the file they were read from.
    FUZZ_CHECK(
        total <= bytes.size(), QStringLiteral("%1 characters from %2 bytes").arg(total).arg(bytes.size()));

    if (texts.isEmpty())
        return 0;
    // Stop at a text chosen by the input: the search must end there and return what the match gave.
    const qsizetype stopAt = qsizetype(bytes.at(bytes.size() - 1) & 0x7F) % texts.size();
    qsizetype calls = 0;
    const QUrl marker(QStringLiteral("file:///found"));
    const std::optional<QUrl> found = list->firstMatch([&](const QString& text) -> std::optional<QUrl> {
        FUZZ_CHECK(calls < texts.size() && text == texts.at(calls));
        return calls++ == stopAt ? std::optional<QUrl>(marker) : std::nullopt;
    });
    FUZZ_CHECK(found == marker);
    FUZZ_CHECK(calls == stopAt + 1);
    return 0;
}
