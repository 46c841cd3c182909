#pragma once
// The image editor's toolbar: the title with the photo's name, Copy and Paste of the adjustments,
// the switch between the framed and the bare photo, the button that asks for the large window (or
// back), Cancel and Done. It shows what the screen gives it and reports the user's choices; it
// changes nothing by itself.

#include "ColorScheme.h"
#include "EditorLabelButton.h"
#include "ImageEditEnums.h"

#include <QWidget>

class BarSwitch;
class EditorGlyphView;
class EditorLabelButton;
class QHBoxLayout;
class QLabel;
class QSpacerItem;

class ImageEditWorkspaceToolbar : public QWidget
{
    Q_OBJECT
public:
    explicit ImageEditWorkspaceToolbar(QWidget* parent = nullptr);

    // Compact: the one-column screen narrower than 720 points. The large-window layout: the screen
    // in its expanded, side-by-side form.
    void setArrangement(bool compact, bool expandedLayout);
    bool isCompact() const { return m_compact; }
    void setImageName(const QString& name);
    void setCanPasteSettings(bool canPaste);
    void setPreviewStyle(ImageEditPreviewStyle style);

    QLabel* titleLabel() const { return m_title; }
    QLabel* imageNameLabel() const { return m_imageName; }
    QWidget* titleBlock() const { return m_titleBlock; }
    EditorLabelButton* copyButton() const { return m_copy; }
    EditorLabelButton* pasteButton() const { return m_paste; }
    BarSwitch* frameSwitch() const { return m_frameSwitch; }
    QWidget* frameSwitchRow() const { return m_frameRow; }
    EditorLabelButton* largeWindowButton() const { return m_largeWindow; }
    EditorLabelButton* cancelButton() const { return m_cancel; }
    EditorLabelButton* doneButton() const { return m_done; }

Q_SIGNALS:
    void copyRequested();
    void pasteRequested();
    void previewStyleChosen(ImageEditPreviewStyle style);
    void expandedLayoutToggled();
    void cancelRequested();
    void doneRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void restyle();
    void retranslate();
    void fitTitles();
    void showActionGlyphs(bool shown);
    static QString titleText();

    bool m_compact = false;
    bool m_expandedLayout = false;
    ColorScheme m_scheme = ColorScheme::dark;
    QString m_imageNameText;

    QHBoxLayout* m_row;
    QSpacerItem* m_gap;
    QHBoxLayout* m_actions;
    QWidget* m_titleBlock;
    EditorGlyphView* m_icon;
    QLabel* m_title;
    QLabel* m_imageName;
    EditorLabelButton* m_copy;
    EditorLabelButton* m_paste;
    QWidget* m_frameRow;
    GlyphPainter m_copyGlyph;
    GlyphPainter m_pasteGlyph;
    bool m_actionGlyphsShown = true;
    QLabel* m_frameCaption;
    BarSwitch* m_frameSwitch;
    EditorLabelButton* m_largeWindow;
    EditorLabelButton* m_cancel;
    EditorLabelButton* m_done;
};
