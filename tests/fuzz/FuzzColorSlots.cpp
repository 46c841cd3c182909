// The colour slots' data reader: any bytes as the stored colour slots, in the current form
// ("colorSlots_v3") or, when the first byte is odd, in the older six-per-frame form ("colorSlots_v2").
//
// Promises: two frames of five opaque colours, whatever was stored; a table that is taken holds whole
// 1/255 sRGB steps and is kept as it is; what the first store settled on (a table taken, converted
// from the older form, or the defaults it made) reads back as the same colours.

#include "BorderColorCoding.h"
#include "ColorSlotStore.h"
#include "FuzzSupport.h"
#include "UserDefaults.h"

#include <QDir>

#include <memory>

namespace {

void checkSlots(const QList<QList<QColor>>& slots, bool quantized)
{
    FUZZ_CHECK(slots.size() == ColorSlotStore::frameCount);
    for (const QList<QColor>& frame : slots) {
        FUZZ_CHECK(frame.size() == ColorSlotStore::slotCount);
        for (const QColor& color : frame) {
            FUZZ_CHECK(color.isValid() && color.alphaF() == 1);
            FUZZ_CHECK(!quantized || BorderColorCoding::srgbColor(color) == color, color.name());
        }
    }
}

// The defaults a store makes are kept in memory as drawn and on disk in whole steps.
bool sameColors(const QList<QList<QColor>>& a, const QList<QList<QColor>>& b)
{
    for (int frame = 0; frame < ColorSlotStore::frameCount; ++frame) {
        for (int index = 0; index < ColorSlotStore::slotCount; ++index) {
            if (!ColorSlotStore::colorsEqual(a.at(frame).at(index), b.at(frame).at(index)))
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    QDir(UserDefaults::defaultFolder()).removeRecursively();
    const bool legacy = data[0] & 1;
    const QByteArray stored = fuzz::bytes(data + 1, size - 1);
    auto defaults = std::make_unique<UserDefaults>(UserDefaults::defaultFolder());
    const QString key = legacy ? QStringLiteral("colorSlots_v2") : QStringLiteral("colorSlots_v3");
    defaults->setBytes(key, stored);
    UserDefaults::setStandard(defaults.get());

    QList<QList<QColor>> loaded;
    {
        const ColorSlotStore store;
        loaded = store.slots();
    }
    // The current form is rewritten unless the store took it.
    const bool taken = !legacy && defaults->bytesValue(key) == stored;
    checkSlots(loaded, taken);
    {
        const ColorSlotStore again;
        checkSlots(again.slots(), true);
        FUZZ_CHECK(sameColors(again.slots(), loaded));
        FUZZ_CHECK(!taken || again.slots() == loaded);
    }
    UserDefaults::setStandard(nullptr);
    return 0;
}
