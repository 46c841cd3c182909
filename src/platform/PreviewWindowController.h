#pragma once
// The application's one Quick Look window: a picture fitted to the screen, closed with Space or Esc.
// Showing it makes the panel step aside ("requestClosePopover"); closing it brings the panel back
// once ("requestOpenPopover"). Main thread only. Formerly FinderQuickLookController.

#include "QuickLookItem.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

class PreviewWindowController : public QObject
{
    Q_OBJECT
public:
    static PreviewWindowController& shared();

    // Shows the file; with toggle true and the window already up, only hides the window.
    void show(const QUrl& url, const QString& title, bool toggle);
    // Hides the window and, when this controller had made the panel step aside, brings it back.
    void hide();

    // False without a widget application: there is nowhere to show a window then.
    bool panelExists() const;
    bool isPanelVisible() const;
    // The window, created on first use; null without a widget application.
    QWidget* panel();

    std::optional<QUrl> itemURL() const { return m_itemURL; }
    QString itemTitle() const { return m_itemTitle; }
    bool reopenPopoverOnClose() const { return m_reopenPopoverOnClose; }

    // The data the window shows: one item while a file is set.
    int numberOfPreviewItems() const { return m_itemURL ? 1 : 0; }
    std::optional<QuickLookItem> previewItem(int index) const;

    // The window's size for a picture: its size in device-independent pixels, reduced to fit
    // `available` with the aspect kept; never enlarged.
    static QSize fittedWindowSize(const QSize& imagePixels, qreal devicePixelRatio, const QSize& available);

protected:
    // The close observer: a window closed by its key or its frame brings the panel back.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PreviewWindowController() = default;
    void installCloseObserverIfNeeded(QWidget* window);
    void reopenPopoverIfNeeded();
    void reloadData();

    std::optional<QUrl> m_itemURL;
    QString m_itemTitle;
    bool m_reopenPopoverOnClose = false;
    bool m_closeObserverInstalled = false;
    QPointer<QWidget> m_panel;
};
