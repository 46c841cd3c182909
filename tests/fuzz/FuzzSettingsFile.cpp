// The settings file a person edits by hand, read through the typed defaults store and the
// settings' load rules. Any bytes become Tessaline.json.
//
// Promises: a JSON object is taken key for key; anything else leaves the store empty and keeps the
// person's file aside byte for byte (a rejected file loses nothing); every loaded setting lies in
// its range and every real is finite; the load rules are a fixed point (what loading writes back
// loads the same again) and what the store then writes to disk reads back to the same settings.

#include "AppSettings.h"
#include "FuzzSupport.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>

#include <cmath>
#include <memory>

namespace {

struct Range
{
    const char* name;
    double lower;
    double upper;
};

// The ranges the settings promise their readers, whatever the file said, besides the look's own,
// which its field table gives.
constexpr Range ranges[] = {
    {"jpegQuality", 0.05, 1},
    {"heicQuality", 0.05, 1},
    {"pngCompression", 0, 9},
    {"outputMaxLongEdge", 0, 20000},
    {"reviewPromptNextThreshold", 100, 2147483647.0},
    {"popoverHeight", 560, 1800},
};

QVariantMap properties(const AppSettings& settings)
{
    QVariantMap values;
    const QMetaObject* meta = settings.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        values.insert(QString::fromLatin1(property.name()), property.read(&settings));
    }
    return values;
}

// The language code is handed on as stored, and the localization layer stores its own lower-cased
// form of it (or removes a code it does not know): it is the one setting whose next load may differ.
const QString handedOn = QStringLiteral("preferredLanguageCode");

void checkSameSettings(const QVariantMap& expected, const QVariantMap& actual, const char* when)
{
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (it.key() == handedOn)
            continue;
        const QVariant other = actual.value(it.key());
        if (it.value() != other)
            fuzz::fail("same settings", __FILE__, __LINE__,
                QStringLiteral("%1: %2 differs (%3 / %4)")
                    .arg(QString::fromLatin1(when), it.key(), it.value().toString(), other.toString()));
    }
}

void checkRanges(const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.value().metaType() == QMetaType::fromType<double>())
            FUZZ_CHECK(std::isfinite(it.value().toDouble()), it.key());
    }
    const auto check = [&values](const Range& range) {
        const QVariant value = values.value(QString::fromLatin1(range.name));
        FUZZ_CHECK(value.isValid(), QString::fromLatin1(range.name));
        const double number = value.toDouble();
        FUZZ_CHECK(number >= range.lower && number <= range.upper,
            QStringLiteral("%1 = %2").arg(QString::fromLatin1(range.name)).arg(number));
    };
    for (const Range& range : ranges)
        check(range);
    forEachLookField([&check](const auto& field) {
        if constexpr (kindOf<decltype(field)> == LookFieldKind::integer
            || kindOf<decltype(field)> == LookFieldKind::real)
            check({field.key, field.lower, field.upper});
    });
}

QStringList asideFiles()
{
    return QDir(UserDefaults::defaultFolder())
        .entryList({QStringLiteral("Tessaline.json.unreadable-*")}, QDir::Files);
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
    QDir().mkpath(UserDefaults::defaultFolder());
    const QByteArray input = fuzz::bytes(data, size);
    const QString path = UserDefaults::defaultFolder() + QStringLiteral("/Tessaline.json");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            fuzz::fail("file.open", __FILE__, __LINE__);
        file.write(input);
    }
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(input, &error);
    const bool accepted = error.error == QJsonParseError::NoError && document.isObject();

    auto defaults = std::make_unique<UserDefaults>(UserDefaults::defaultFolder());
    if (accepted) {
        const QJsonObject object = document.object();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            FUZZ_CHECK(defaults->object(it.key()) == it.value(), it.key());
        FUZZ_CHECK(asideFiles().isEmpty());
    } else {
        FUZZ_CHECK(!QFile::exists(path));
        const QStringList aside = asideFiles();
        FUZZ_CHECK(aside.size() == 1, aside.join(QLatin1Char(' ')));
        QFile kept(UserDefaults::defaultFolder() + QLatin1Char('/') + aside.first());
        FUZZ_CHECK(kept.open(QIODevice::ReadOnly) && kept.readAll() == input);
    }

    UserDefaults::setStandard(defaults.get());
    QVariantMap loaded;
    {
        const AppSettings first;
        loaded = properties(first);
    }
    checkRanges(loaded);
    {
        const AppSettings second;
        checkSameSettings(loaded, properties(second), "loaded twice");
    }
    FUZZ_CHECK(defaults->flush());
    UserDefaults::setStandard(nullptr);
    defaults = std::make_unique<UserDefaults>(UserDefaults::defaultFolder());
    UserDefaults::setStandard(defaults.get());
    {
        const AppSettings reread;
        checkSameSettings(loaded, properties(reread), "read back from disk");
    }
    UserDefaults::setStandard(nullptr);
    return 0;
}
