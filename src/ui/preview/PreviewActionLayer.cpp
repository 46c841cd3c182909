/*
 * Holds four output buttons and a warning bubble, and sends each click to the model's matching
 * service. Panel flags and the preview image decide whether the layer is shown, while the settings
 * decide whether the warning is, and in which colour. One function, place, computes all the
 * geometry; the size hint and the layout of the children both use it with the same available
 * width, so they agree. The model is held by reference and must outlive the layer.
 */
#include "PreviewActionLayer.h"

#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "ClipboardIntake.h"
#include "L10n.h"
#include "LivePreview.h"
#include "OutputActions.h"
#include "PanelFonts.h"
#include "PreviewActionButton.h"
#include "Retranslate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

using Flag = PanelState::Flag;

namespace {

// sizeFor adds these insets around the text and place subtracts the horizontal ones from the room,
// so the label's own margins must stay equal to them.
constexpr int textHorizontalInset = 10;
constexpr int textVerticalInset = 6;
constexpr double cornerRadius = 9;
// Room for the bubble's shadow: 5 pixels of blur, moved 1 down.
constexpr QMargins warningShadow(5, 4, 5, 6);

const QColor saveFill = QColor::fromRgbF(0.16f, 0.62f, 0.28f);
const QColor darkFill = QColor::fromRgbF(0, 0, 0, 0.62f);

// The warning: white text on a red or orange rounded card with a soft shadow.
class WarningBubble : public QWidget
{
public:
    explicit WarningBubble(QWidget* parent)
        : QWidget(parent)
        , m_label(new QLabel(this))
    {
        setObjectName(QStringLiteral("previewOverwriteWarning"));
        m_label->setTextFormat(Qt::PlainText);
        m_label->setWordWrap(true);
        m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_label->setFont(panelFont(TypeRole::body, QFont::DemiBold));
        QPalette palette = m_label->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgbF(1, 1, 1, 0.96f));
        m_label->setPalette(palette);
        m_label->setContentsMargins(
            textHorizontalInset, textVerticalInset, textHorizontalInset, textVerticalInset);
    }
    QLabel* label() const { return m_label; }
    QColor fill() const { return m_fill; }
    void setFill(const QColor& fill)
    {
        m_fill = fill;
        update();
    }
    // The size for text that may take up to `maximumTextWidth` before it wraps, shadow included.
    QSize sizeFor(int maximumTextWidth) const
    {
        const QFontMetrics metrics(m_label->font());
        // With a limit of 290, a text 200 wide gives a label of 201 + 20 = 221 and a widget of 231
        // with the shadow. A text 400 wide is held to 290 and wraps in a label of 310.
        const int natural = metrics.horizontalAdvance(m_label->text()) + 1;
        // The lower bound of 1 matters in a very narrow preview, where the caller's limit can be
        // zero or negative.
        const int textWidth = std::max(1, std::min(natural, maximumTextWidth));
        const int labelWidth = textWidth + 2 * textHorizontalInset;
        const QSize bubble(labelWidth, m_label->heightForWidth(labelWidth));
        return bubble.grownBy(warningShadow);
    }

protected:
    // Takes off the same margins that sizeFor added, so the label covers just the card and the
    // shadow keeps its strip.
    void resizeEvent(QResizeEvent*) override { m_label->setGeometry(rect().marginsRemoved(warningShadow)); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bubble = QRectF(rect().marginsRemoved(warningShadow));
        painter.setPen(Qt::NoPen);
        // Five faint rings overlap, so the shadow is darkest near the card. The widest reaches 5
        // to each side, 4 above and 6 below because of the shift, which is what warningShadow
        // reserves; a wider ring would be clipped.
        for (int step = 5; step >= 1; --step) {
            painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.25f / 5));
            const QRectF ring = bubble.translated(0, 1).adjusted(-step, -step, step, step);
            painter.drawRoundedRect(ring, cornerRadius + step, cornerRadius + step);
        }
        QPainterPath path;
        path.addRoundedRect(bubble.adjusted(0.4, 0.4, -0.4, -0.4), cornerRadius, cornerRadius);
        painter.fillPath(path, m_fill);
        painter.strokePath(path, QPen(QColor::fromRgbF(1, 1, 1, 0.18f), 0.8));
    }

private:
    QLabel* m_label;
    QColor m_fill;
};

} // namespace

PreviewActionLayer::PreviewActionLayer(
    BorderWorkflowModel& model, PanelState& panel, PreviewOverlayHooks hooks, QWidget* parent)
    : PreviewOverlayLayer(panel, Flag::isPreviewActionOverlayHovered, parent)
    , m_model(model)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("previewActionLayer"));
    // Fills, names, the texts in retranslate and the button accessors share one order: share,
    // print, save, copy. Changing it in one place means changing it in all of them.
    const QColor fills[4] = {darkFill, darkFill, saveFill, darkFill};
    const char* names[4]
        = {"previewShareButton", "previewPrintButton", "previewSaveButton", "previewCopyButton"};
    for (int index = 0; index < 4; ++index) {
        m_buttons[index] = new PreviewActionButton(QString(), fills[index], content());
        m_buttons[index]->setObjectName(QString::fromLatin1(names[index]));
    }
    connect(shareButton(), &QAbstractButton::clicked, this,
        [this] { m_model.outputActions().openShareMenuForCurrentPreviewImage(); });
    connect(printButton(), &QAbstractButton::clicked, this,
        [this] { m_model.outputActions().printCurrentPreviewImage(); });
    connect(saveButton(), &QAbstractButton::clicked, this, [this] { m_model.batchQueue().processCurrentPreviewImage(); });
    connect(copyButton(), &QAbstractButton::clicked, this,
        [this] { m_model.clipboardIntake().copyCurrentPreviewImageToClipboard(); });
    auto* warning = new WarningBubble(content());
    m_warning = warning;
    m_warningLabel = warning->label();

    connect(&m_panel, &PanelState::flagChanged, this, [this](Flag which) {
        // These are the flags refreshVisibility reads. A flag added there needs a case here too,
        // or its change would not update the layer.
        switch (which) {
        case Flag::isPreviewHovered:
        case Flag::isPreviewFocused:
        case Flag::isPreviewActionOverlayHovered:
        case Flag::isQuickLookHovered:
        case Flag::isResizingDropzones:
            refreshVisibility();
            break;
        default:
            break;
        }
    });
    connect(&m_model.livePreview(), &LivePreview::previewBorderedImageChanged, this,
        [this] { refreshVisibility(); });
    AppSettings& settings = m_model.settings();
    connect(&settings, &AppSettings::overwriteOriginalChanged, this, [this] { refreshWarning(); });
    connect(&settings, &AppSettings::exportModeEnabledChanged, this, [this] { refreshWarning(); });
    retranslateWith(this, [this] { retranslate(); });
    // Sets the starting state; the connections above act only on later changes.
    refreshWarning();
    refreshVisibility();
}

QWidget* PreviewActionLayer::warning() const
{
    // isHidden tells of the warning's own state. isVisible would also be false whenever the layer
    // itself is hidden.
    return m_warning->isHidden() ? nullptr : m_warning;
}

QColor PreviewActionLayer::warningFill() const
{
    // The member is a plain QWidget because WarningBubble is known only in this source file. The
    // cast holds since the constructor stores nothing else in it.
    return static_cast<WarningBubble*>(m_warning)->fill();
}

void PreviewActionLayer::retranslate()
{
    // The first text of each pair is the label and accessible name, the second the tooltip and
    // accessible description.
    const std::pair<L10nKey, L10nKey> texts[4] = {
        {L10nKey::shareBorderedImage, L10nKey::sharePreviewNow},
        {L10nKey::printBorderedImage, L10nKey::printPreviewNow},
        {L10nKey::saveOverlayButton, L10nKey::saveOverlayButton},
        {L10nKey::copyBorderedImage, L10nKey::copyPreviewNow},
    };
    for (int index = 0; index < 4; ++index) {
        PreviewActionButton* button = m_buttons[index];
        button->setText(L10n::t(texts[index].first));
        button->setAccessibleName(button->text());
        button->setToolTip(L10n::t(texts[index].second));
        button->setAccessibleDescription(button->toolTip());
        button->updateGeometry();
    }
    m_warningLabel->setText(L10n::t(L10nKey::overwriteWarningDrop));
    // Comes last because it measures the new texts, and because the save button's tooltip from the
    // hook has to replace the general one set in the loop.
    refreshWarning();
}

void PreviewActionLayer::refreshWarning()
{
    const AppSettings& settings = m_model.settings();
    // The save button's tooltip names what saving does in the current save mode.
    if (m_hooks.savePreviewHelpText) {
        saveButton()->setToolTip(m_hooks.savePreviewHelpText());
        saveButton()->setAccessibleDescription(saveButton()->toolTip());
    }
    const bool atRisk = settings.overwriteOriginal() || settings.exportModeEnabled();
    // Overwriting takes precedence: with both settings on, the bubble is red.
    static_cast<WarningBubble*>(m_warning)->setFill(settings.overwriteOriginal()
            ? QColor::fromRgbF(0.72f, 0.12f, 0.12f, 0.9f)
            : QColor::fromRgbF(0.84f, 0.44f, 0.08f, 0.9f));
    // Must precede the layout, since place leaves a hidden warning out of the size. The children
    // are laid out here directly because a resize event comes only if the layer's size changes.
    m_warning->setVisible(atRisk);
    layoutChildren();
    refreshPlacement();
}

void PreviewActionLayer::refreshVisibility()
{
    // The layer's own hover counts, so moving the pointer from the preview onto a button does not
    // take the buttons away.
    const bool attended = m_panel.flag(Flag::isPreviewHovered) || m_panel.flag(Flag::isPreviewFocused)
        || m_panel.flag(Flag::isPreviewActionOverlayHovered) || m_panel.flag(Flag::isQuickLookHovered);
    setShown(!m_model.livePreview().previewBorderedImage().isNull() && attended
        && !m_panel.flag(Flag::isResizingDropzones));
}

PreviewActionLayer::Placement PreviewActionLayer::place(int width) const
{
    Placement placement;
    const QMargins margins = PreviewActionButton::shadowMargins;
    QSize capsules[4];
    // The hints include each button's shadow. Working with the bare capsules makes the spacing
    // hold between the visible shapes; the margins are added back for the final geometry, where
    // neighbouring shadows may overlap.
    for (int index = 0; index < 4; ++index)
        capsules[index] = m_buttons[index]->sizeHint().shrunkBy(margins);
    const int columnWidths[2] = {std::max(capsules[0].width(), capsules[1].width()),
        std::max(capsules[2].width(), capsules[3].width())};
    const int rowWidth = columnWidths[0] + buttonSpacing + columnWidths[1];
    const int rowHeight = std::max(capsules[0].height() + buttonSpacing + capsules[1].height(),
        capsules[2].height() + buttonSpacing + capsules[3].height());

    const int room = std::max(1, width - 2 * inset);
    QSize warningSize;
    if (!m_warning->isHidden()) {
        // At a width of 250 the room is 230 and the text gets 210; at 400 it would get 360, so the
        // maximum of 290 applies.
        const int textRoom = room - 2 * textHorizontalInset;
        warningSize
            = static_cast<WarningBubble*>(m_warning)->sizeFor(std::min(warningMaximumWidth, textRoom));
    }
    // A default QSize is invalid, which here stands for no warning and counts as zero width.
    const QSize warningBubble = warningSize.isValid() ? warningSize.shrunkBy(warningShadow) : QSize(0, 0);
    const int contentWidth = std::max(rowWidth, warningBubble.width());
    // With a row of 200 and a bubble of 300, the right edge is at 310 and the row starts at 110.
    const int right = inset + contentWidth;

    // Trailing-aligned: the row and the warning end at the same edge; each column centres its buttons.
    int columnLeft = right - rowWidth;
    for (int column = 0; column < 2; ++column) {
        int top = inset;
        for (int row = 0; row < 2; ++row) {
            // Column 0 takes buttons 0 and 1, column 1 takes 2 and 3. In a column 80 wide, a
            // capsule of 60 is moved in by 10.
            const int index = column * 2 + row;
            QRect capsule(QPoint(columnLeft + (columnWidths[column] - capsules[index].width()) / 2, top),
                capsules[index]);
            placement.buttons[index] = capsule.marginsAdded(margins);
            top += capsules[index].height() + buttonSpacing;
        }
        columnLeft += columnWidths[column] + buttonSpacing;
    }
    int bottom = inset + rowHeight;
    if (warningSize.isValid()) {
        const QRect bubble(QPoint(right - warningBubble.width(), bottom + warningSpacing), warningBubble);
        placement.warning = bubble.marginsAdded(warningShadow);
        // QRect's bottom is the last row inside it, so 1 is added to get the edge below.
        bottom = bubble.bottom() + 1;
    }
    placement.size = QSize(right + inset, bottom + inset);
    return placement;
}

QSize PreviewActionLayer::sizeHint() const
{
    return place(availableWidth()).size;
}

void PreviewActionLayer::resizeEvent(QResizeEvent* event)
{
    PreviewOverlayLayer::resizeEvent(event);
    layoutChildren();
}

void PreviewActionLayer::layoutChildren()
{
    const Placement placement = place(availableWidth());
    // The preview places the layer by its top-trailing corner.
    const int shift = width() - placement.size.width();
    for (int index = 0; index < 4; ++index)
        m_buttons[index]->setGeometry(placement.buttons[index].translated(shift, 0));
    if (!m_warning->isHidden())
        m_warning->setGeometry(placement.warning.translated(shift, 0));
}
