/*
 * Builds the editor's top bar, forwards its buttons as signals and fits its texts into whatever
 * width is left. The icon and names stand left in a title block, an expanding gap follows, then
 * the actions, the window button, Cancel and Done. relayout() applies the sizes of the
 * arrangement, restyle() the colours and retranslate() the wording. Changes of width, name,
 * language or arrangement end in fitTitles(), which shrinks or cuts the names and, in the compact
 * bar, may first have showActionGlyphs() drop the drawings of Copy and Paste and call it again
 * later.
 */
#include "ImageEditWorkspaceToolbar.h"

#include "BarSwitch.h"
#include "EditorCardStyle.h"
#include "EditorLabelButton.h"
#include "ImageEditText.h"
#include "L10n.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "PreviewGlyph.h"
#include "Retranslate.h"
#include "Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

using PanelColors::withOpacity;

namespace {

// Icon and spacing together take 22 of the title block's width. The layout, the size hints and
// fitTitles() all count with these two, so the room for the names stays in step with them.
constexpr int iconSide = 16;
constexpr int iconSpacing = 6;

QString text(const char* de, const char* en, const ImageEditText::OtherLanguages& others = {})
{
    return ImageEditText::value(QString::fromUtf8(de), QString::fromUtf8(en), others);
}

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

QLabel* oneLineLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Plain text, so that an image name that looks like markup is shown letter by letter instead
    // of being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    // The title block decides how much room the names get; they shrink and then cut themselves short.
    label->setMinimumWidth(1);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}

// The colour and the white title of Cancel and Done.
EditorLabelButton::Look primaryLook(const QColor& background)
{
    EditorLabelButton::Look look;
    look.fill = background;
    // A factor of 115 divides the colour's HSV value by 1.15, so the 0.84 of Cancel's red becomes
    // about 0.73 while pressed.
    look.pressedFill = background.darker(115);
    look.stroke = Qt::transparent;
    look.text = Qt::white;
    look.radius = 8;
    return look;
}

// Sets `label`'s font to the largest of `pixels` down to `minimumScale` of it in which `full` fits
// `room`, and cuts the text short when even that does not fit.
void fitLabel(
    QLabel* label, const QString& full, double pixels, QFont::Weight weight, double room, double minimumScale)
{
    const QFont font = fittedPanelFont(full, pixels, weight, room, minimumScale);
    label->setFont(font);
    // Measured with the font chosen above, so the cut matches what is drawn. The label may then
    // hold a shortened text, which is why the full one is given as accessible name elsewhere.
    label->setText(QFontMetricsF(font).elidedText(full, Qt::ElideRight, room));
}

// The icon and the two names. It asks for the room its names take at full size, up to its limit,
// and makes do with less.
class TitleBlock : public QWidget
{
public:
    using QWidget::QWidget;
    std::function<double()> naturalTextWidth;

    QSize sizeHint() const override
    {
        const QSize base = QWidget::sizeHint();
        const int natural
            = iconSide + iconSpacing + int(std::ceil(naturalTextWidth ? naturalTextWidth() : 0));
        // With names 120.3 wide the wish is 22 + 121 = 143. Names 140 wide would ask for 162,
        // which the compact bar's maximum of 150 cuts back. The maximum comes from relayout().
        return {std::min(natural, maximumWidth()), base.height()};
    }
    QSize minimumSizeHint() const override
    {
        // The layout may squeeze the block down to 46: the icon, its spacing and 24 for the names,
        // whose own minimum is 1.
        return {iconSide + iconSpacing + 24, QWidget::minimumSizeHint().height()};
    }
};

} // namespace

ImageEditWorkspaceToolbar::ImageEditWorkspaceToolbar(QWidget* parent)
    : QWidget(parent)
{
    m_row = new QHBoxLayout(this);

    auto* titleBlock = new TitleBlock(this);
    // Measured on demand at the full sizes of 13 and 9, not at the fitted ones; otherwise a block
    // once made narrow would go on asking for too little. The layout caches hints, so a changed
    // name or language needs updateGeometry().
    titleBlock->naturalTextWidth = [this] {
        return std::max(QFontMetricsF(panelFont(13, QFont::Bold)).horizontalAdvance(titleText()),
            QFontMetricsF(panelFont(9, QFont::Medium)).horizontalAdvance(m_imageNameText));
    };
    m_titleBlock = titleBlock;
    m_titleBlock->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* titleRow = new QHBoxLayout(m_titleBlock);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(iconSpacing);
    m_icon = new EditorGlyphView(symbolGlyphPainter(SymbolGlyph::slidersHorizontal), iconSide, m_titleBlock);
    titleRow->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    m_title = oneLineLabel(m_titleBlock);
    m_imageName = oneLineLabel(m_titleBlock);
    titles->addWidget(m_title);
    titles->addWidget(m_imageName);
    titleRow->addLayout(titles, 1);
    // The block can change width while the bar does not, for instance when a button's text grows,
    // so its own resizes are watched as well.
    m_titleBlock->installEventFilter(this);
    // Left-aligned, the block gets no more than its hinted width and leaves spare room to what
    // follows.
    m_row->addWidget(m_titleBlock, 0, Qt::AlignVCenter | Qt::AlignLeft);

    m_gap = new QSpacerItem(10, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_row->addItem(m_gap);

    m_actions = new QHBoxLayout;
    m_actions->setSpacing(7);
    auto* actionRow = new QHBoxLayout;
    actionRow->setSpacing(4);
    const QFont actionFont = panelFont(11, QFont::DemiBold);
    // Kept as members because showActionGlyphs() takes the drawings away and hands the same ones
    // back.
    m_copyGlyph = symbolGlyphPainter(SymbolGlyph::docOnDoc);
    m_pasteGlyph = [](QPainter& painter, const QRectF& area, const QColor& color) {
        paintPreviewGlyph(painter, PreviewGlyph::clipboard, area, color);
    };
    m_copy = new EditorLabelButton(m_copyGlyph, 11, this);
    m_copy->setFont(actionFont);
    m_paste = new EditorLabelButton(m_pasteGlyph, 11, this);
    m_paste->setFont(actionFont);
    actionRow->addWidget(m_copy);
    actionRow->addWidget(m_paste);
    m_actions->addLayout(actionRow);

    m_frameRow = new QWidget(this);
    auto* frameLayout = new QHBoxLayout(m_frameRow);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(6);
    // The stretch gathers the row's spare width at its left, so the caption stays beside the
    // switch.
    frameLayout->addStretch(1);
    m_frameCaption = oneLineLabel(m_frameRow);
    m_frameCaption->setFont(panelFont(11, QFont::DemiBold));
    m_frameCaption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Unlike the title's names, the caption is never cut: the row gives up its spare room first.
    m_frameCaption->setMinimumWidth(0);
    m_frameSwitch = new BarSwitch(m_frameRow);
    frameLayout->addWidget(m_frameCaption, 0, Qt::AlignVCenter);
    frameLayout->addWidget(m_frameSwitch, 0, Qt::AlignVCenter);
    m_actions->addWidget(m_frameRow, 0, Qt::AlignVCenter);
    m_row->addLayout(m_actions);

    m_largeWindow = new EditorLabelButton(symbolGlyphPainter(SymbolGlyph::arrowsOutward), 12, this);
    m_largeWindow->setPadding(6, 6);
    // The 12 drawing with a padding of 6 on either side fills the square exactly: 6 + 12 + 6 = 24.
    m_largeWindow->setFixedSize(24, 24);
    m_row->addWidget(m_largeWindow, 0, Qt::AlignVCenter);

    const QFont primaryFont = panelFont(10, QFont::DemiBold);
    m_cancel = new EditorLabelButton(symbolGlyphPainter(SymbolGlyph::xmarkCircle), 10, this);
    m_done = new EditorLabelButton(symbolGlyphPainter(SymbolGlyph::checkmarkCircle), 10, this);
    for (EditorLabelButton* button : {m_cancel, m_done}) {
        button->setFont(primaryFont);
        button->setPadding(11, 6);
        m_row->addWidget(button, 0, Qt::AlignVCenter);
    }
    m_cancel->setLook(primaryLook(QColor::fromRgbF(0.84f, 0.24f, 0.21f)));
    m_done->setLook(primaryLook(QColor::fromRgbF(0.17f, 0.64f, 0.3f)));

    connect(m_copy, &QAbstractButton::clicked, this, &ImageEditWorkspaceToolbar::copyRequested);
    connect(m_paste, &QAbstractButton::clicked, this, &ImageEditWorkspaceToolbar::pasteRequested);
    connect(m_frameSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        Q_EMIT previewStyleChosen(on ? ImageEditPreviewStyle::withFrame : ImageEditPreviewStyle::imageOnly);
    });
    connect(
        m_largeWindow, &QAbstractButton::clicked, this, &ImageEditWorkspaceToolbar::expandedLayoutToggled);
    connect(m_cancel, &QAbstractButton::clicked, this, &ImageEditWorkspaceToolbar::cancelRequested);
    connect(m_done, &QAbstractButton::clicked, this, &ImageEditWorkspaceToolbar::doneRequested);

    m_frameSwitch->showValue(false);
    m_paste->setEnabled(false);
    // Has to follow the creation of the widgets above: relayout() touches the gap, the switch's
    // row and the window button, and its fitTitles() can reach Copy and Paste.
    relayout();
    themeWith(this, [this](const Theme& theme) {
        m_scheme = theme.scheme();
        restyle();
    });
    retranslateWith(this, [this] { retranslate(); });
}

void ImageEditWorkspaceToolbar::setArrangement(bool compact, bool expandedLayout)
{
    if (compact == m_compact && expandedLayout == m_expandedLayout)
        return;
    m_compact = compact;
    m_expandedLayout = expandedLayout;
    relayout();
    // The window button's tooltip and accessible name depend on the expanded flag, so new wording
    // is needed even though the language is the same.
    retranslate();
}

void ImageEditWorkspaceToolbar::setImageName(const QString& name)
{
    if (name == m_imageNameText)
        return;
    m_imageNameText = name;
    m_imageName->setAccessibleName(name);
    m_titleBlock->updateGeometry();
    // A new name need not change the block's width, for example when it is at its maximum, so no
    // resize event can be relied on.
    fitTitles();
}

void ImageEditWorkspaceToolbar::setCanPasteSettings(bool canPaste)
{
    m_paste->setEnabled(canPaste);
}

void ImageEditWorkspaceToolbar::setPreviewStyle(ImageEditPreviewStyle style)
{
    m_frameSwitch->showValue(style == ImageEditPreviewStyle::withFrame);
}

void ImageEditWorkspaceToolbar::relayout()
{
    m_row->setSpacing(m_compact ? 5 : 8);
    // Compact wins over expanded: its margins are 5 and 4 in both layouts. Otherwise the large
    // window gets 4 and 3, the embedded bar 6 and 5.
    const int horizontal = m_compact ? 5 : (m_expandedLayout ? 4 : 6);
    const int vertical = m_compact ? 4 : (m_expandedLayout ? 3 : 5);
    m_row->setContentsMargins(horizontal, vertical, horizontal, vertical);
    m_titleBlock->setMaximumWidth(m_compact ? 150 : 236);
    m_gap->changeSize(m_compact ? 2 : 10, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    // The switch's row has its given width while the bar has room for it, and only what its caption
    // and switch take where it has not, so that no text of the bar is cut short in a language of
    // long words.
    m_frameRow->setMinimumWidth(0);
    m_frameRow->setMaximumWidth(m_compact ? 104 : (m_expandedLayout ? 118 : 112));
    m_frameRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_largeWindow->setGlyph(
        symbolGlyphPainter(m_expandedLayout ? SymbolGlyph::arrowsInward : SymbolGlyph::arrowsOutward));
    // changeSize() on a spacer takes effect only after the layout is invalidated.
    m_row->invalidate();
    fitTitles();
}

void ImageEditWorkspaceToolbar::restyle()
{
    // Cancel and Done are left out here because their colours are the same in both schemes and
    // were set once in the constructor.
    const ColorScheme scheme = m_scheme;
    m_icon->setColor(withOpacity(PanelColors::accent(), 0.95));
    setTextColor(m_title, PanelColors::primaryText(scheme));
    setTextColor(m_imageName, PanelColors::primaryText(scheme, 0.66));
    setTextColor(m_frameCaption, PanelColors::primaryText(scheme, 0.92));
    for (EditorLabelButton* button : {m_copy, m_paste})
        button->setLook(EditorLabelButton::borderedLook(scheme));
    EditorLabelButton::Look chip;
    chip.fill = EditorChipColors::fill(scheme);
    chip.pressedFill = PanelColors::primaryText(scheme, 0.16);
    chip.stroke = withOpacity(EditorChipColors::edge(scheme), 0.6);
    chip.text = PanelColors::primaryText(scheme, 0.75);
    chip.radius = 5;
    m_largeWindow->setLook(chip);
    update();
}

void ImageEditWorkspaceToolbar::retranslate()
{
    // The title's width depends on the language, so the cached hint is dropped; the title's text
    // itself is set by fitTitles() at the end.
    m_titleBlock->updateGeometry();
    m_copy->setText(text("Kopieren", "Copy",
        {.fr = u("Copier"),
            .es = u("Copiar"),
            .it = u("Copia"),
            .pt = u("Copiar"),
            .nl = u("Kopiëren"),
            .pl = u("Kopiuj"),
            .ja = u("コピー"),
            .zh = u("拷贝"),
            .sv = u("Kopiera"),
            .tr = u("Kopyala")}));
    m_paste->setText(text("Einfügen", "Paste",
        {.fr = u("Coller"),
            .es = u("Pegar"),
            .it = u("Incolla"),
            .pt = u("Colar"),
            .nl = u("Plakken"),
            .pl = u("Wklej"),
            .ja = u("ペースト"),
            .zh = u("粘贴"),
            .sv = u("Klistra in"),
            .tr = u("Yapıştır")}));
    m_frameCaption->setText(text("Rahmen", "Frame",
        {.fr = u("Cadre"),
            .es = u("Marco"),
            .it = u("Cornice"),
            .pt = u("Moldura"),
            .nl = u("Kader"),
            .pl = u("Ramka"),
            .ja = u("フレーム"),
            .zh = u("边框"),
            .sv = u("Ram"),
            .tr = u("Çerçeve")}));
    m_frameRow->setToolTip(text("Zwischen Ansicht mit Rahmen und ohne Rahmen wechseln",
        "Toggle between framed and image-only preview",
        {.fr = u("Basculer entre l’aperçu avec cadre et l’image seule"),
            .es = u("Alternar entre la vista con marco y solo la imagen"),
            .it = u("Alterna tra anteprima con cornice e solo immagine"),
            .pt = u("Alternar entre a pré-visualização com moldura e só a imagem"),
            .nl = u("Wisselen tussen voorvertoning met kader en alleen de afbeelding"),
            .pl = u("Przełącz między podglądem z ramką a samym obrazem"),
            .ja = u("フレーム付きと画像のみのプレビューを切り替え"),
            .zh = u("在带边框预览和仅图像预览之间切换"),
            .sv = u("Växla mellan förhandsvisning med ram och enbart bild"),
            .tr = u("Çerçeveli ve yalnızca görüntü önizlemesi arasında geçiş yap")}));
    m_frameSwitch->setToolTip(m_frameRow->toolTip());
    m_frameSwitch->setAccessibleName(m_frameCaption->text());
    m_frameSwitch->setAccessibleDescription(m_frameRow->toolTip());
    // These two stay English in every language but German.
    m_largeWindow->setToolTip(m_expandedLayout
            ? text("Zum eingebetteten Fenster zurückkehren", "Return to embedded window")
            : text("Als großes Fenster öffnen", "Open as large window"));
    m_largeWindow->setAccessibleName(m_largeWindow->toolTip());
    m_cancel->setText(L10n::t(L10nKey::cancelAction));
    m_done->setText(L10n::t(L10nKey::cropEditDone));
    for (EditorLabelButton* button : {m_copy, m_paste, m_cancel, m_done})
        button->setAccessibleName(button->text());
    fitTitles();
}

bool ImageEditWorkspaceToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_titleBlock && event->type() == QEvent::Resize)
        fitTitles();
    return QWidget::eventFilter(watched, event);
}

// Looked up at each call instead of stored, so the width measurement and the fitting agree on the
// current language.
QString ImageEditWorkspaceToolbar::titleText()
{
    return text("Bild bearbeiten", "Edit image",
        {.fr = u("Modifier l’image"),
            .es = u("Editar imagen"),
            .it = u("Modifica immagine"),
            .pt = u("Editar imagem"),
            .nl = u("Foto bewerken"),
            .pl = u("Edytuj obraz"),
            .ja = u("画像を編集"),
            .zh = u("编辑图像"),
            .sv = u("Redigera bild"),
            .tr = u("Resmi düzenle")});
}

void ImageEditWorkspaceToolbar::fitTitles()
{
    const QString title = titleText();
    m_title->setAccessibleName(title);
    // The names get what the block has beside the icon.
    const double room = std::max(1, m_titleBlock->width() - iconSide - iconSpacing);
    // Where even the title's smallest size finds no room, as in the panel in a language of long
    // words, Copy and Paste give up their drawings before any text is cut short; they take them
    // back once the bar has room for both.
    const double titleMinimum = QFontMetricsF(panelFont(13 * 0.9, QFont::Bold)).horizontalAdvance(title);
    // 11 is the drawing size the constructor gives both buttons, so the two places have to agree.
    // It makes 30 in all.
    const double glyphRoom = 2 * (11 + 4);
    // Two thresholds keep the bar from flickering, because dropping the drawings itself frees
    // room. With a smallest title of 100, shown drawings go once the room is under 99.5, and
    // hidden ones return only from 130 on.
    const bool glyphsFit
        = m_actionGlyphsShown ? titleMinimum <= room + 0.5 : titleMinimum <= room - glyphRoom;
    if (m_compact && !glyphsFit && m_actionGlyphsShown) {
        showActionGlyphs(false);
        return;
    }
    // Outside the compact bar the drawings come back whatever the room.
    if ((!m_compact || glyphsFit) && !m_actionGlyphsShown) {
        showActionGlyphs(true);
        return;
    }
    fitLabel(m_title, title, 13, QFont::Bold, room, 0.9);
    fitLabel(m_imageName, m_imageNameText, 9, QFont::Medium, room, 0.85);
}

void ImageEditWorkspaceToolbar::showActionGlyphs(bool shown)
{
    m_actionGlyphsShown = shown;
    m_copy->setGlyph(shown ? m_copyGlyph : GlyphPainter {});
    m_paste->setGlyph(shown ? m_pasteGlyph : GlyphPainter {});
    // The title is fitted again once the bar has been laid out anew.
    m_row->invalidate();
    // Queued, because the title block still has its old width here; a direct call would measure
    // that. With the toolbar as context, the call is dropped if it is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { fitTitles(); }, Qt::QueuedConnection);
}

void ImageEditWorkspaceToolbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    EditorCardStyle::toolbar(m_scheme).paintSurface(painter, QRectF(rect()));
}

void ImageEditWorkspaceToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTitles();
}
