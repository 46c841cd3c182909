/*
 * Decides which of the three source buttons show, breaks them into centred lines and sends their
 * clicks to the model. Panel flags and the preview image drive refresh(), which sets each button's
 * visibility, shows or hides the layer, lays the buttons out and asks the parent to place the row
 * again. The hidden state of the buttons is itself the record of what shows: shownButtons() reads
 * it, and place() and layoutButtons() both follow its order.
 */
#include "PreviewSourceControls.h"

#include "BorderWorkflowModel.h"
#include "ClipboardIntake.h"
#include "L10n.h"
#include "LivePreview.h"
#include "PreviewSession.h"
#include "PreviewSourceButton.h"
#include "Retranslate.h"

using Flag = PanelState::Flag;

PreviewSourceControls::PreviewSourceControls(BorderWorkflowModel& model, PanelState& panel, QWidget* parent)
    : PreviewOverlayLayer(panel, Flag::isPreviewSourceControlsHovered, parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("previewSourceControls"));
    m_choose = new PreviewSourceButton(PreviewGlyph::photo, content());
    m_choose->setObjectName(QStringLiteral("previewChooseButton"));
    m_clipboard = new PreviewSourceButton(PreviewGlyph::clipboard, content());
    m_clipboard->setObjectName(QStringLiteral("previewClipboardButton"));
    m_clear = new PreviewSourceButton(PreviewGlyph::xmark, content());
    m_clear->setObjectName(QStringLiteral("previewClearButton"));

    connect(
        m_choose, &QAbstractButton::clicked, this, [this] { m_model.previewSession().choosePreviewImage(); });
    connect(m_clipboard, &QAbstractButton::clicked, this, [this] {
        m_model.clipboardIntake().loadPreviewFromClipboard();
        // What the clipboard holds after the paste decides whether the button stays.
        refreshClipboardAvailability();
    });
    connect(m_clear, &QAbstractButton::clicked, this,
        [this] { m_model.clipboardIntake().clearPreviewSession(); });

    // These are the flags refresh() reads; one it comes to depend on needs a case here too, or the
    // row goes stale.
    connect(&m_panel, &PanelState::flagChanged, this, [this](Flag which) {
        switch (which) {
        case Flag::isPreviewHovered:
        case Flag::isPreviewFocused:
        case Flag::isPreviewSourceControlsHovered:
        case Flag::canLoadPreviewFromClipboard:
            refresh();
            break;
        default:
            break;
        }
    });
    connect(&m_model.livePreview(), &LivePreview::previewBorderedImageChanged, this, [this] { refresh(); });
    retranslateWith(this, [this] { retranslate(); });
    refresh();
}

QString PreviewSourceControls::previewClearTitle(const QString& code)
{
    static const std::pair<const char*, const char*> titles[] = {
        {"de", "Vorschau leeren"},
        {"fr", "Effacer l’aperçu"},
        {"es", "Vaciar vista previa"},
        {"it", "Svuota anteprima"},
        {"pt", "Limpar pré-visualização"},
        {"nl", "Preview leegmaken"},
        {"pl", "Wyczyść podgląd"},
        {"ja", "プレビューを消去"},
        {"zh", "清空预览"},
        {"sv", "Rensa förhandsvisning"},
        {"tr", "Önizlemeyi temizle"},
    };
    // The whole code must match: "pt" finds its title, while "pt-BR" would get the English one.
    for (const auto& [language, title] : titles)
        if (code == QLatin1String(language))
            return QString::fromUtf8(title);
    return QStringLiteral("Clear preview");
}

void PreviewSourceControls::retranslate()
{
    m_choose->setTitle(L10n::t(L10nKey::chooseNewPreviewImage));
    m_clipboard->setTitle(L10n::t(L10nKey::choosePreviewFromClipboard));
    m_clear->setTitle(previewClearTitle(L10n::currentLanguageCode()));
    // New titles have new natural widths and can move a button to another line, which changes the
    // row's size.
    refreshPlacement();
}

void PreviewSourceControls::refresh()
{
    const bool attended = m_panel.flag(Flag::isPreviewHovered) || m_panel.flag(Flag::isPreviewFocused)
        || m_panel.flag(Flag::isPreviewSourceControlsHovered);
    const bool hasPreview = !m_model.livePreview().previewBorderedImage().isNull();
    m_choose->setVisible(attended);
    // An empty preview offers the clipboard without hovering; once there is a preview the button
    // needs attention like the others.
    m_clipboard->setVisible(m_panel.flag(Flag::canLoadPreviewFromClipboard) && (!hasPreview || attended));
    m_clear->setVisible(hasPreview && attended);
    setShown(!shownButtons().isEmpty());
    // Laid out here as well as in resizeEvent(), because a change of buttons that leaves the
    // layer's size alone brings no resize.
    layoutButtons();
    refreshPlacement();
}

void PreviewSourceControls::refreshClipboardAvailability()
{
    // The answer goes only into the panel flag; the row follows through flagChanged.
    m_panel.setFlag(Flag::canLoadPreviewFromClipboard, m_model.clipboardIntake().canLoadPreviewFromClipboard());
}

QList<PreviewSourceButton*> PreviewSourceControls::shownButtons() const
{
    QList<PreviewSourceButton*> shown;
    // isHidden() tells a button's own state. isVisible() would be false for all of them while the
    // layer's content is hidden, and the row could then never come back.
    for (PreviewSourceButton* button : {m_choose, m_clipboard, m_clear})
        if (!button->isHidden())
            shown.append(button);
    return shown;
}

// Works out the buttons' rectangles and the row's size without moving anything, so that sizeHint()
// and layoutButtons() agree. With a width of 300 the room is 280: buttons of 120, 110 and 90 make
// a first line of 120 + 8 + 110 = 238, and the third, which would reach 336, starts a second line.
PreviewSourceControls::Placement PreviewSourceControls::place(int width) const
{
    // Lines of buttons at their natural widths, each line centred; a button wider than a whole line
    // gets the line and shrinks its title.
    const int room = std::max(0, width - 2 * sideInset);
    QList<QList<QSize>> lines;
    int lineWidth = 0;
    for (PreviewSourceButton* button : shownButtons()) {
        QSize size = button->sizeHint();
        size.setWidth(std::min(size.width(), room));
        if (!lines.isEmpty() && lineWidth + buttonSpacing + size.width() <= room) {
            lines.last().append(size);
            lineWidth += buttonSpacing + size.width();
        } else {
            lines.append({size});
            lineWidth = size.width();
        }
    }
    Placement placement;
    int top = 0;
    int widest = 0;
    for (const QList<QSize>& line : lines) {
        // Starting one gap below zero leaves gaps only between buttons: 120 and 110 give -8 + 128
        // + 118 = 238.
        int total = -buttonSpacing;
        int height = 0;
        for (const QSize& size : line) {
            total += buttonSpacing + size.width();
            height = std::max(height, size.height());
        }
        widest = std::max(widest, total);
        int left = 0;
        for (const QSize& size : line) {
            placement.rects.append(QRect(QPoint(left, top + (height - size.height()) / 2), size));
            left += size.width() + buttonSpacing;
        }
        top += height + buttonSpacing;
    }
    // Each line centred in the overlay.
    const int contentWidth = widest;
    int index = 0;
    for (const QList<QSize>& line : lines) {
        int total = -buttonSpacing;
        for (const QSize& size : line)
            total += buttonSpacing + size.width();
        // In the example the first line moves by 10 and the second by 10 + (238 - 90) / 2 = 84.
        const int shift = sideInset + (contentWidth - total) / 2;
        for (qsizetype i = 0; i < line.size(); ++i)
            placement.rects[index++].translate(shift, 0);
    }
    // With no button shown the size stays invalid, which as a size hint means no preference.
    if (lines.isEmpty())
        return placement;
    placement.size = QSize(contentWidth + 2 * sideInset, top - buttonSpacing + bottomInset);
    return placement;
}

QSize PreviewSourceControls::sizeHint() const
{
    return place(availableWidth()).size;
}

void PreviewSourceControls::resizeEvent(QResizeEvent* event)
{
    PreviewOverlayLayer::resizeEvent(event);
    layoutButtons();
}

void PreviewSourceControls::layoutButtons()
{
    const QList<PreviewSourceButton*> buttons = shownButtons();
    // Uses the parent's width, as sizeHint() does, so the lines break at the same places; the
    // shift then centres the block in whatever width the layer was given.
    const Placement placement = place(availableWidth());
    const int shift = (width() - placement.size.width()) / 2;
    for (qsizetype index = 0; index < buttons.size(); ++index)
        buttons[index]->setGeometry(placement.rects[index].translated(shift, 0));
}
