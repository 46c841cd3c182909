// The preset slots' data reader: any bytes as the stored "presetSlots_v1" value.
//
// Promises: the store always ends with its eight slots; stored slots that it takes are kept as
// they were (what it then writes reads back to the same looks); slots it rejects are replaced by
// the default looks as a whole, and those are what the store then holds on disk.

#include "FuzzSupport.h"
#include "PresetStore.h"
#include "UserDefaults.h"

#include <QDir>

#include <memory>

namespace {

const QString slotsKey = QStringLiteral("presetSlots_v1");

// Reals compare numerically, so a look holding NaN never equals itself; no JSON number is NaN.
void checkSameLooks(const QList<PresetData>& expected, const QList<PresetData>& actual, const char* when)
{
    FUZZ_CHECK(actual.size() == expected.size(), QString::fromLatin1(when));
    for (qsizetype i = 0; i < expected.size(); ++i)
        FUZZ_CHECK(actual.at(i) == expected.at(i),
            QStringLiteral("%1: slot %2").arg(QString::fromLatin1(when)).arg(i));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QDir(UserDefaults::defaultFolder()).removeRecursively();
    const QByteArray stored = fuzz::bytes(data, size);
    auto defaults = std::make_unique<UserDefaults>(UserDefaults::defaultFolder());
    defaults->setBytes(slotsKey, stored);
    UserDefaults::setStandard(defaults.get());

    QList<PresetData> loaded;
    bool kept = false;
    {
        const PresetStore store;
        loaded = store.presets();
        FUZZ_CHECK(loaded.size() == PresetStore::slotCount);
        kept = defaults->bytesValue(slotsKey) == stored;
        if (!kept)
            checkSameLooks(PresetData::defaultPresets(), loaded, "rejected slots");
        FUZZ_CHECK(!store.activeIndex() && !store.modifiedIndex());
    }
    {
        // What the store took or wrote loads again to the same looks, and nothing is written then.
        const QByteArray settled = defaults->bytesValue(slotsKey).value_or(QByteArray());
        const PresetStore again;
        checkSameLooks(loaded, again.presets(), kept ? "kept slots" : "default slots");
        FUZZ_CHECK(defaults->bytesValue(slotsKey) == settled);
    }
    if (kept) {
        // A stored look survives the store's own writing: each slot's JSON reads back the same.
        for (const PresetData& preset : loaded) {
            const std::optional<PresetData> back = PresetData::fromJson(preset.toJson());
            FUZZ_CHECK(back && *back == preset);
        }
    }
    UserDefaults::setStandard(nullptr);
    return 0;
}
