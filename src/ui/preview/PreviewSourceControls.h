#pragma once
// The row at the bottom of the preview: choose an image, take the image on the clipboard, clear the
// preview. Choosing shows while the pointer is over the preview or the row; the clipboard button
// also shows without hovering while there is no preview, so an image just copied is one click away;
// clearing needs a preview. With no button to show the row is gone. Buttons that do not fit the
// preview's width side by side go on to a second line.

#include "PreviewOverlayLayer.h"

#include <QList>

class BorderWorkflowModel;
class PreviewSourceButton;

class PreviewSourceControls : public PreviewOverlayLayer
{
    Q_OBJECT
public:
    static constexpr int buttonSpacing = 8;
    static constexpr int bottomInset = 8;
    static constexpr int sideInset = 10;

    PreviewSourceControls(BorderWorkflowModel& model, PanelState& panel, QWidget* parent = nullptr);

    // The clear button's title in the language `code`; English for any code it does not know.
    static QString previewClearTitle(const QString& code);

    PreviewSourceButton* chooseButton() const { return m_choose; }
    PreviewSourceButton* clipboardButton() const { return m_clipboard; }
    PreviewSourceButton* clearButton() const { return m_clear; }
    // The buttons shown, in order.
    QList<PreviewSourceButton*> shownButtons() const;
    // Asks the model whether the clipboard holds an image; the paste button shows only then.
    void refreshClipboardAvailability();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placement
    {
        QList<QRect> rects; // of the shown buttons, in order
        QSize size;
    };
    Placement place(int width) const;
    void refresh();
    void layoutButtons();
    void retranslate();

    BorderWorkflowModel& m_model;
    PreviewSourceButton* m_choose = nullptr;
    PreviewSourceButton* m_clipboard = nullptr;
    PreviewSourceButton* m_clear = nullptr;
};
