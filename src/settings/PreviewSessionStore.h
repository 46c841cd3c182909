#pragma once
// The images loaded into the preview and the selected one. In memory only: nothing here is stored.
// Main thread only.

#include "ImageEditEnums.h"
#include "PreviewLookPropagationMode.h"
#include "PreviewSessionItem.h"

#include <QList>
#include <QObject>

#include <optional>

class PreviewSessionStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<PreviewSessionItem> items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(PreviewLookPropagationMode lookPropagationMode READ lookPropagationMode WRITE
            setLookPropagationMode NOTIFY lookPropagationModeChanged)
    Q_PROPERTY(ImageEditPreviewStyle editPreviewStyle READ editPreviewStyle WRITE setEditPreviewStyle NOTIFY
            editPreviewStyleChanged)

public:
    using QObject::QObject;

    const QList<PreviewSessionItem>& items() const { return m_items; }
    int selectedIndex() const { return m_selectedIndex; }
    PreviewLookPropagationMode lookPropagationMode() const { return m_lookPropagationMode; }
    ImageEditPreviewStyle editPreviewStyle() const { return m_editPreviewStyle; }

    void setItems(const QList<PreviewSessionItem>& items);
    void setSelectedIndex(int index);
    void setLookPropagationMode(PreviewLookPropagationMode mode);
    void setEditPreviewStyle(ImageEditPreviewStyle style);

    // A copy of the item at selectedIndex; none when the index lies outside the list.
    std::optional<PreviewSessionItem> selectedItem() const;

    // Reach the selected item, or every item in allLoadedImages; the markers stay as they are.
    void applyFramePreset(const PresetData& preset);
    void syncPresetSelection(std::optional<int> active, std::optional<int> modified);
    // Always the selected item only.
    void applyImageEditSettings(const ImageEditSettings& settings); // stored clamped
    void applyContentTransform(const ImageContentTransform& transform); // stored as given

    void clear();

Q_SIGNALS:
    void itemsChanged(const QList<PreviewSessionItem>& items);
    void selectedIndexChanged(int index);
    void lookPropagationModeChanged(PreviewLookPropagationMode mode);
    void editPreviewStyleChanged(ImageEditPreviewStyle style);

private:
    template <typename Change> void changeReachedItems(Change change);
    template <typename Change> void changeSelectedItem(Change change);

    QList<PreviewSessionItem> m_items;
    int m_selectedIndex = 0;
    PreviewLookPropagationMode m_lookPropagationMode = PreviewLookPropagationMode::currentImageOnly;
    ImageEditPreviewStyle m_editPreviewStyle = ImageEditPreviewStyle::imageOnly;
};
