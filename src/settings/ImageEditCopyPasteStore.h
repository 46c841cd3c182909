#pragma once
// The copy buffer that carries image adjustments from one preview image to another. Never persisted.

#include "ImageEditSettings.h"

#include <QObject>

#include <optional>

class ImageEditCopyPasteStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        std::optional<ImageEditSettings> copiedSettings READ copiedSettings NOTIFY copiedSettingsChanged)

public:
    using QObject::QObject;

    const std::optional<ImageEditSettings>& copiedSettings() const { return m_copiedSettings; }
    // The buffer always holds clamped values, whatever the source held.
    void copy(const ImageEditSettings& settings);

Q_SIGNALS:
    void copiedSettingsChanged(const std::optional<ImageEditSettings>& settings);

private:
    std::optional<ImageEditSettings> m_copiedSettings;
};
