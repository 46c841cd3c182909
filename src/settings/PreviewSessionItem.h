#pragma once
// One image loaded into the preview, with its own look, preset-slot markers, adjustments and crop.

#include "ImageContentTransform.h"
#include "ImageEditSettings.h"
#include "PresetData.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

struct PreviewSessionItem
{
    QUuid id = QUuid::createUuid();
    QUrl sourceURL;
    QString displayName; // the file name without its extension
    PresetData framePreset;
    std::optional<int> activePresetSlotIndex;
    std::optional<int> modifiedPresetSlotIndex;
    ImageEditSettings imageEditSettings; // always stored clamped
    ImageContentTransform contentTransform;

    // Memberwise, the id included: two loads of the same file are two items.
    friend bool operator==(const PreviewSessionItem&, const PreviewSessionItem&) = default;
};
