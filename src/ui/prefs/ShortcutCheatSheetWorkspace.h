#pragma once
// The shortcut sheet as the panel hosts it: the overlay laid over the whole panel while the panel
// state's flag says so, in the panel's appearance and language, with Print wired to the print job
// and Close to closeRequested(). The panel sets the flag; this follows it, animated while the panel
// is on screen and at once when it is not.

#include <QObject>

class AppSettings;
class PanelState;
class QWidget;
class ShortcutCheatSheetOverlayView;
class ShortcutCheatSheetPrinter;

class ShortcutCheatSheetWorkspace : public QObject
{
    Q_OBJECT
public:
    static constexpr double keyColumnWidth = 138;

    // `host` is the panel; the overlay covers it and follows its size.
    ShortcutCheatSheetWorkspace(AppSettings& settings, PanelState& panel, QWidget* host);

    ShortcutCheatSheetOverlayView* overlay() const { return m_overlay; }
    ShortcutCheatSheetPrinter& printer() const { return *m_printer; }

Q_SIGNALS:
    // The sheet's Close button: the panel dismisses the sheet.
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(bool visible);

    PanelState& m_panel;
    QWidget* m_host;
    ShortcutCheatSheetOverlayView* m_overlay;
    ShortcutCheatSheetPrinter* m_printer;
};
