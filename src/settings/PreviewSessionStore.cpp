/*
 * Holds the loaded images and routes each edit to the items it should reach. Frame looks and
 * preset markers go through changeReachedItems, which follows the propagation mode; image edits
 * and crops go straight to changeSelectedItem. Both change the items in place, then announce the
 * whole list once, and stay silent when there is no item to change.
 */
#include "PreviewSessionStore.h"

void PreviewSessionStore::setItems(const QList<PreviewSessionItem>& items)
{
    m_items = items;
    Q_EMIT itemsChanged(m_items);
}

void PreviewSessionStore::setSelectedIndex(int index)
{
    // Stored without a range check, so it may lie outside the list, for instance after setItems
    // shortens it; selectedItem and changeSelectedItem test it before use.
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged(m_selectedIndex);
}

void PreviewSessionStore::setLookPropagationMode(PreviewLookPropagationMode mode)
{
    m_lookPropagationMode = mode;
    Q_EMIT lookPropagationModeChanged(m_lookPropagationMode);
}

void PreviewSessionStore::setEditPreviewStyle(ImageEditPreviewStyle style)
{
    m_editPreviewStyle = style;
    Q_EMIT editPreviewStyleChanged(m_editPreviewStyle);
}

std::optional<PreviewSessionItem> PreviewSessionStore::selectedItem() const
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_items.size())
        return std::nullopt;
    return m_items.at(m_selectedIndex);
}

template <typename Change> void PreviewSessionStore::changeSelectedItem(Change change)
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_items.size())
        return;
    // Indexing the member for writing detaches the shared list, so copies handed out earlier keep
    // their old items.
    change(m_items[m_selectedIndex]);
    Q_EMIT itemsChanged(m_items);
}

template <typename Change> void PreviewSessionStore::changeReachedItems(Change change)
{
    if (m_lookPropagationMode == PreviewLookPropagationMode::currentImageOnly) {
        changeSelectedItem(change);
        return;
    }
    if (m_items.isEmpty())
        return;
    for (PreviewSessionItem& item : m_items)
        change(item);
    Q_EMIT itemsChanged(m_items);
}

void PreviewSessionStore::applyFramePreset(const PresetData& preset)
{
    changeReachedItems([&preset](PreviewSessionItem& item) { item.framePreset = preset; });
}

void PreviewSessionStore::syncPresetSelection(std::optional<int> active, std::optional<int> modified)
{
    changeReachedItems([&](PreviewSessionItem& item) {
        item.activePresetSlotIndex = active;
        item.modifiedPresetSlotIndex = modified;
    });
}

void PreviewSessionStore::applyImageEditSettings(const ImageEditSettings& settings)
{
    // Clamped before any item is touched, which keeps the rule that an item's edit settings are
    // stored clamped.
    const ImageEditSettings clamped = settings.clamped();
    changeSelectedItem([&clamped](PreviewSessionItem& item) { item.imageEditSettings = clamped; });
}

void PreviewSessionStore::applyContentTransform(const ImageContentTransform& transform)
{
    changeSelectedItem([&transform](PreviewSessionItem& item) { item.contentTransform = transform; });
}

void PreviewSessionStore::clear()
{
    // The list is emptied first, so a listener that asks for the selected item while the old index
    // still stands gets none.
    setItems({});
    setSelectedIndex(0);
    setLookPropagationMode(PreviewLookPropagationMode::currentImageOnly);
    setEditPreviewStyle(ImageEditPreviewStyle::imageOnly);
}
