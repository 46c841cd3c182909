#pragma once
// A stored look: both frames, corners, shadow, black and white, aspect, background and smart colours,
// one member per row of the look's field table, named as its key. Choices are kept as their case
// texts and whole numbers as 64-bit numbers, and nothing is validated here: an unknown text or an
// out-of-range number stays in the record and is mapped only when the preset is applied.

#include "BorderLook.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <type_traits>

// How a preset keeps a setting of the look of type T.
template <typename T>
using PresetValue = std::conditional_t<LookField<T>::kind == LookFieldKind::choice, QString,
    std::conditional_t<LookField<T>::kind == LookFieldKind::integer
            || LookField<T>::kind == LookFieldKind::numberedChoice,
        qint64, T>>;

// A setting of the look as a preset keeps it.
template <typename T>
PresetValue<T> presetValue(T value)
{
    if constexpr (LookField<T>::kind == LookFieldKind::choice)
        return rawValue(value);
    else if constexpr (LookField<T>::kind == LookFieldKind::numberedChoice)
        return static_cast<qint64>(value);
    else
        return value;
}

struct PresetData
{
#define TESSALINE_PRESET_MEMBER(name, type, initial, lower, upper, flags, presetInitial, place)              \
    PresetValue<type> name = presetValue<type>(                                                              \
        TESSALINE_LOOK_FIELD_ROW(name, type, initial, lower, upper, flags, presetInitial).presetDefault());
    TESSALINE_BORDER_LOOK_FIELDS(TESSALINE_PRESET_MEMBER)
#undef TESSALINE_PRESET_MEMBER

    // Reals compare numerically, so a NaN never equals anything.
    friend bool operator==(const PresetData&, const PresetData&) = default;

    // Every key of the look, named as its member.
    QJsonObject toJson() const;
    // The frames and the rounded-corner switch are required: a missing key or a value of the
    // wrong kind fails the record. Every later field falls back to its default on its own.
    static std::optional<PresetData> fromJson(const QJsonObject& object);

    // The look the preset stores, mapped but not clamped: a choice it does not know is the choice's
    // first case, a whole number beyond an int's range its nearest end, a smart-colour mode outside
    // 0...7 none; widths and channels stay as stored for the setting or the render to limit. Of the
    // units, only the text of `otherUnit` gives that unit and every other text gives the other:
    // applied to the settings an unknown unit reads as pixels, rendered from a preview image's own
    // preset as a percentage. Stored previews rely on both.
    BorderLook look(WidthUnit otherUnit) const;

    // The eight default looks, generated from the slot index so they are the same on every machine.
    static PresetData makeRandom(int index);
    static QList<PresetData> defaultPresets();
};

// Calls `visit(LookField<T>, member of PresetData)` for each row of the look's table, in its order.
template <typename Visitor>
void forEachPresetField(Visitor&& visit)
{
#define TESSALINE_PRESET_VISIT(name, type, initial, lower, upper, flags, presetInitial, place)               \
    visit(TESSALINE_LOOK_FIELD_ROW(name, type, initial, lower, upper, flags, presetInitial),                 \
        &PresetData::name);
    TESSALINE_BORDER_LOOK_FIELDS(TESSALINE_PRESET_VISIT)
#undef TESSALINE_PRESET_VISIT
}
