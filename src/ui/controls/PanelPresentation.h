#pragma once
// What the panel on screen shows, for the tray controller's keys: whether the preferences, the
// shortcut sheet, the crop workspace or a compact dropdown is up, and the dropdown to bring back when
// the panel is shown again after Quick Look. One per application, shared by the popover's and the
// detached window's panels; only the panel on screen writes it, the shell only reads it.

#include <QObject>
#include <QString>

#include <optional>

class PanelPresentation : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool preferencesPresented READ preferencesPresented WRITE setPreferencesPresented NOTIFY
            preferencesPresentedChanged)
    Q_PROPERTY(bool previewCropEditorPresented READ previewCropEditorPresented WRITE
            setPreviewCropEditorPresented NOTIFY previewCropEditorPresentedChanged)
    Q_PROPERTY(bool compactDropdownPresented READ compactDropdownPresented WRITE setCompactDropdownPresented
            NOTIFY compactDropdownPresentedChanged)
    Q_PROPERTY(bool shortcutCheatSheetPresented READ shortcutCheatSheetPresented WRITE
            setShortcutCheatSheetPresented NOTIFY shortcutCheatSheetPresentedChanged)
    Q_PROPERTY(std::optional<QString> pendingCompactPopoverRestoreID READ pendingCompactPopoverRestoreID WRITE
            setPendingCompactPopoverRestoreID NOTIFY pendingCompactPopoverRestoreIDChanged)
public:
    explicit PanelPresentation(QObject* parent = nullptr);

    // Each setter announces the change only when the value changes.
    bool preferencesPresented() const { return m_preferencesPresented; }
    void setPreferencesPresented(bool presented);
    bool previewCropEditorPresented() const { return m_previewCropEditorPresented; }
    void setPreviewCropEditorPresented(bool presented);
    bool compactDropdownPresented() const { return m_compactDropdownPresented; }
    void setCompactDropdownPresented(bool presented);
    bool shortcutCheatSheetPresented() const { return m_shortcutCheatSheetPresented; }
    void setShortcutCheatSheetPresented(bool presented);
    // The dropdown that Quick Look closed, by its restore name; taken when the panel comes back.
    std::optional<QString> pendingCompactPopoverRestoreID() const { return m_pendingCompactPopoverRestoreID; }
    void setPendingCompactPopoverRestoreID(const std::optional<QString>& id);

Q_SIGNALS:
    void preferencesPresentedChanged(bool presented);
    void previewCropEditorPresentedChanged(bool presented);
    void compactDropdownPresentedChanged(bool presented);
    void shortcutCheatSheetPresentedChanged(bool presented);
    void pendingCompactPopoverRestoreIDChanged(const std::optional<QString>& id);

private:
    bool m_preferencesPresented = false;
    bool m_previewCropEditorPresented = false;
    bool m_compactDropdownPresented = false;
    bool m_shortcutCheatSheetPresented = false;
    std::optional<QString> m_pendingCompactPopoverRestoreID;
};
