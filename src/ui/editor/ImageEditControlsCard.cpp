/*
 * Builds the editor's adjustments card: a header with the page switch, the black-and-white preset
 * menu and the reset button, then a divider and the sliders' view. The owner pushes state in
 * through the set methods, which emit nothing themselves. What the user does goes through
 * writeSettings or writeTab, which store the value here first and then signal it; a reset is only
 * passed on as a request. The selected tab and the expanded flag together decide where the preset
 * menu sits, whether it shows and whether it fades. Colours and texts are applied separately, by
 * restyle and retranslate, so a change of theme or language rebuilds no widgets.
 */
#include "ImageEditControlsCard.h"

#include "Animations.h"
#include "AutoExposure.h"
#include "EditorCardStyle.h"
#include "EditorLabelButton.h"
#include "EditorSegmentedToggle.h"
#include "ImageEditControlsView.h"
#include "ImageEditText.h"
#include "L10n.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "Retranslate.h"
#include "Theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

using PanelColors::withOpacity;

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// The switch carries its options as variants. Its label function and the selection handler read
// them back as the same enum type, so options must be made here and not from plain integers.
QVariant option(ImageEditWorkspaceTab tab)
{
    return QVariant::fromValue(tab);
}

// Neutral leaves the switch and shares the final return, which also gives a value outside the enum
// a title.
L10nKey presetKey(ImageEditBlackAndWhitePreset preset)
{
    switch (preset) {
    case ImageEditBlackAndWhitePreset::neutral:
        break;
    case ImageEditBlackAndWhitePreset::highContrast:
        return L10nKey::blackAndWhiteHighContrast;
    case ImageEditBlackAndWhitePreset::matte:
        return L10nKey::blackAndWhiteMatte;
    }
    return L10nKey::blackAndWhiteNeutral;
}

// The menu's order. The constructor adds one action for each entry and retranslate finds the title
// by the same position, so an extra menu entry or a separator would shift the titles.
constexpr ImageEditBlackAndWhitePreset presets[] {ImageEditBlackAndWhitePreset::neutral,
    ImageEditBlackAndWhitePreset::highContrast, ImageEditBlackAndWhitePreset::matte};

// A one-point line across the card.
class Divider : public QWidget
{
public:
    explicit Divider(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    ColorScheme scheme = ColorScheme::dark;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // 0.12 times 0.5 gives the line an opacity of 0.06.
        QPainter painter(this);
        // The desktop's separator: the text colour, faint, at half strength again.
        painter.fillRect(rect(), PanelColors::primaryText(scheme, 0.12 * 0.5));
    }
};

} // namespace

ImageEditControlsCard::ImageEditControlsCard(QWidget* parent)
    : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);

    m_header = new QWidget(this);
    m_headerRow = new QHBoxLayout(m_header);
    m_headerRow->setSpacing(8);
    m_pickerArea = new QWidget(m_header);
    auto* pickerGrid = new QGridLayout(m_pickerArea);
    pickerGrid->setContentsMargins(0, 0, 0, 0);
    pickerGrid->setHorizontalSpacing(8);
    m_tabPicker = new EditorSegmentedToggle(
        {option(ImageEditWorkspaceTab::basics), option(ImageEditWorkspaceTab::blackAndWhite)},
        [](const QVariant& tab) {
            // The label is looked up whenever the switch asks for it, so it follows the current
            // language without being stored.
            if (tab.value<ImageEditWorkspaceTab>() == ImageEditWorkspaceTab::blackAndWhite)
                return L10n::t(L10nKey::blackAndWhite);
            return ImageEditText::value(u("Basis"), u("Basics"),
                {.fr = u("Base"),
                    .es = u("Básicos"),
                    .it = u("Base"),
                    .pt = u("Básico"),
                    .nl = u("Basis"),
                    .pl = u("Podstawy"),
                    .ja = u("基本"),
                    .zh = u("基本"),
                    .sv = u("Grund"),
                    .tr = u("Temel")});
        },
        214, 32, 12, m_pickerArea);

    m_presetPicker = new EditorLabelButton(symbolGlyphPainter(SymbolGlyph::chevronDown), 9, m_pickerArea);
    m_presetPicker->setGlyphSide(EditorLabelButton::GlyphSide::trailing);
    m_presetPicker->setGlyphSpacing(6);
    m_presetPicker->setFont(panelFont(11, QFont::DemiBold));
    m_presetPicker->setPadding(10, 6);
    m_presetMenu = new QMenu(m_presetPicker);
    for (const ImageEditBlackAndWhitePreset preset : presets) {
        // Added without text; retranslate fills in the titles. The preset is captured by value,
        // since the loop variable is gone by the time the action is triggered.
        QAction* action = m_presetMenu->addAction(QString());
        connect(action, &QAction::triggered, this, [this, preset] { choosePreset(preset); });
    }
    connect(m_presetPicker, &QAbstractButton::clicked, this, [this] {
        m_presetMenu->popup(m_presetPicker->mapToGlobal(QPoint(0, m_presetPicker->height() + 2)));
    });
    m_headerRow->addWidget(m_pickerArea, 1);

    m_reset = new EditorLabelButton(symbolGlyphPainter(SymbolGlyph::arrowCounterclockwise), 11, m_header);
    m_reset->setFixedSize(26, 22);
    m_headerRow->addWidget(m_reset, 0, Qt::AlignVCenter);
    m_column->addWidget(m_header);

    m_divider = new Divider(this);
    m_column->addWidget(m_divider);

    m_controlsFrame = new QWidget(this);
    auto* controlsLayout = new QVBoxLayout(m_controlsFrame);
    m_controls = new ImageEditControlsView(m_singleColumn, m_controlsFrame);
    m_controls->setAutoExposureAvailable(true);
    controlsLayout->addWidget(m_controls);
    m_column->addWidget(m_controlsFrame, 1);

    connect(m_tabPicker, &EditorSegmentedToggle::selectionEdited, this,
        [this](const QVariant& tab) { writeTab(tab.value<ImageEditWorkspaceTab>()); });
    connect(m_reset, &QAbstractButton::clicked, this, &ImageEditControlsCard::resetSettingsRequested);
    connect(m_controls, &ImageEditControlsView::settingsEdited, this, &ImageEditControlsCard::writeSettings);
    connect(m_controls, &ImageEditControlsView::autoExposureRequested, this,
        &ImageEditControlsCard::runAutoExposure);

    // Needs the widgets created above, as it places the pickers and sets the preset menu's first
    // visibility from the selected tab.
    relayout();
    themeWith(this, [this](const Theme& theme) {
        m_scheme = theme.scheme();
        restyle();
    });
    retranslateWith(this, [this] { retranslate(); });
}

void ImageEditControlsCard::setConfiguration(bool singleColumn, bool expanded)
{
    // Either flag alone is enough to go on: the column count concerns the sliders' view, while
    // margins, picker placement and the menu's fade depend on the expanded flag.
    if (singleColumn == m_singleColumn && expanded == m_expanded)
        return;
    m_singleColumn = singleColumn;
    m_expanded = expanded;
    m_controls->setSingleColumn(singleColumn);
    relayout();
}

// An owner that answers settingsWritten by handing the same value back ends at the comparison, so
// the round trip stops here.
void ImageEditControlsCard::setSettings(const ImageEditSettings& settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    m_controls->setSettings(settings);
    updatePresetPicker();
}

void ImageEditControlsCard::setSelectedTab(ImageEditWorkspaceTab tab)
{
    if (tab == m_selectedTab)
        return;
    // Stored before the menu is updated, because updatePresetPickerShown reads the tab from the
    // member. The sliders' view is given the tab itself, not the page it was mapped to for the
    // switch.
    m_selectedTab = tab;
    // The tone curve lives on the basics page.
    m_tabPicker->setSelection(
        option(tab == ImageEditWorkspaceTab::blackAndWhite ? ImageEditWorkspaceTab::blackAndWhite
                                                           : ImageEditWorkspaceTab::basics));
    updatePresetPickerShown(true);
    m_controls->setSelectedTab(tab);
}

void ImageEditControlsCard::setImageOnlyPreview(const QImage& image)
{
    // Kept as well as passed on: runAutoExposure falls back to it while there is no before
    // picture.
    m_imageOnlyPreview = image;
    m_controls->setPreviewImage(image);
}

void ImageEditControlsCard::setBeforeImageOnlyPreview(const QImage& image)
{
    m_beforeImageOnlyPreview = image;
}

QString ImageEditControlsCard::currentBlackAndWhitePresetTitle() const
{
    return L10n::t(presetKey(m_settings.blackAndWhitePreset));
}

// Analyses one picture and writes exposure, shadows and highlights as three separate edits, so a
// successful run emits settingsWritten three times. Without a result nothing is written and the
// settings stay as they are.
void ImageEditControlsCard::runAutoExposure()
{
    // The photo before the edits gives the same proposal on every press; the edited photo would
    // drift with each one.
    const QImage source = m_beforeImageOnlyPreview.isNull() ? m_imageOnlyPreview : m_beforeImageOnlyPreview;
    const std::optional<AutoToneResult> result = AutoExposure::analyze(source);
    if (!result)
        return;
    ImageEditSettings edited = m_settings;
    edited.exposure = result->exposure;
    writeSettings(edited);
    // Read again after each write, because the owner may have replaced the settings during the
    // signal. If it answered an exposure of 0.8 with 0.5, the shadows are added to settings that
    // hold 0.5; going on with the earlier copy would bring 0.8 back.
    edited = m_settings;
    edited.shadows = result->shadows;
    writeSettings(edited);
    edited = m_settings;
    edited.highlights = result->highlights;
    writeSettings(edited);
}

// Signals even when the value equals the one held, since the comparison in setSettings does not
// stop the emission. Pass a copy and not m_settings itself: a directly connected owner can
// overwrite that member while other slots still read the reference.
void ImageEditControlsCard::writeSettings(const ImageEditSettings& settings)
{
    // Kept before it is reported: an owner that answers at once replaces it with its own value.
    setSettings(settings);
    Q_EMIT settingsWritten(settings);
}

void ImageEditControlsCard::writeTab(ImageEditWorkspaceTab tab)
{
    setSelectedTab(tab);
    Q_EMIT selectedTabWritten(tab);
}

// Changes the preset alone in a copy of the current settings, so the other adjustments are kept.
void ImageEditControlsCard::choosePreset(ImageEditBlackAndWhitePreset preset)
{
    ImageEditSettings edited = m_settings;
    edited.blackAndWhitePreset = preset;
    writeSettings(edited);
}

void ImageEditControlsCard::relayout()
{
    // The expanded card has margins of 7 at the sides, top and bottom; the embedded one has 10 at
    // the sides and 8 at top and bottom. Header and sliders share the side margin and so stay
    // aligned.
    const int horizontal = m_expanded ? 7 : 10;
    m_headerRow->setContentsMargins(horizontal, m_expanded ? 7 : 8, horizontal, 3);
    const int bottom = m_expanded ? 7 : 8;
    m_controlsFrame->layout()->setContentsMargins(horizontal, 0, horizontal, bottom);

    auto* grid = static_cast<QGridLayout*>(m_pickerArea->layout());
    // Both pickers leave the grid before they are placed again, as their cells differ between the
    // two arrangements. The stretches are cleared too: one left over from the other arrangement
    // would go on claiming room.
    grid->removeWidget(m_tabPicker);
    grid->removeWidget(m_presetPicker);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(2, 0);
    if (m_expanded) {
        // From the leading edge: the switch, the preset menu, then the room that is left.
        m_tabPicker->setMinimumWidth(0);
        // The embedded arrangement fixes both limits at 210, so the minimum has to be released as
        // well as the maximum lowered to 206.
        m_tabPicker->setMaximumWidth(206);
        grid->addWidget(m_tabPicker, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(m_presetPicker, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
        // The empty third column takes the spare width, which keeps the two pickers together at
        // the leading edge.
        grid->setColumnStretch(2, 1);
    } else {
        // The switch centred over the card, the preset menu at its trailing end.
        m_tabPicker->setFixedWidth(210);
        grid->addWidget(m_tabPicker, 0, 0, Qt::AlignCenter);
        // Shares the switch's cell, so the menu takes no width from it and the switch stays
        // centred whether the menu shows or not.
        grid->addWidget(m_presetPicker, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->setColumnStretch(0, 1);
    }
    // Not animated: a new arrangement shows or hides the menu at once.
    updatePresetPickerShown(false);
}

void ImageEditControlsCard::updatePresetPickerShown(bool animated)
{
    const bool wanted = m_selectedTab == ImageEditWorkspaceTab::blackAndWhite;
    // Embedded, the menu comes in from the trailing edge and fades, and leaves the same way; in
    // the large window it simply appears.
    if (!animated || m_expanded) {
        // Brings the reveal to full with no duration, so a fade that was under way does not leave
        // the menu half transparent the next time it is shown.
        Animations::animate(m_presetPicker, "reveal", 1.0, 0, Animations::easeInOut());
        m_presetPicker->setVisible(wanted);
        return;
    }
    if (wanted) {
        // Starts from nothing only if the menu was hidden. If it is still fading out, a reset
        // would make it vanish for a moment before coming back.
        if (m_presetPicker->isHidden())
            m_presetPicker->setReveal(0);
        m_presetPicker->show();
        Animations::animate(m_presetPicker, "reveal", 1.0, 0.18, Animations::easeInOut());
        return;
    }
    // Asks for the widget's own hidden state, not whether it is on screen, so the answer also
    // holds while the window around the card is not shown.
    if (m_presetPicker->isHidden())
        return;
    QVariantAnimation* leaving
        = Animations::animate(m_presetPicker, "reveal", 0.0, 0.18, Animations::easeInOut());
    // Without an animation there is no finished signal to wait for, so the menu is hidden here.
    if (!leaving) {
        m_presetPicker->hide();
        return;
    }
    // A tab chosen again before the end stops this animation, and the menu stays.
    connect(leaving, &QVariantAnimation::finished, m_presetPicker, [this] {
        // The tab is read when the fade ends, not when it began, so a return to black and white in
        // between keeps the menu.
        if (m_selectedTab != ImageEditWorkspaceTab::blackAndWhite)
            m_presetPicker->hide();
    });
}

void ImageEditControlsCard::restyle()
{
    const ColorScheme scheme = m_scheme;
    // The cast relies on the constructor having made this widget a Divider. Its scheme is a plain
    // field that triggers no repaint, hence the update that follows.
    static_cast<Divider*>(m_divider)->scheme = scheme;
    m_divider->update();

    EditorLabelButton::Look reset = EditorLabelButton::borderedLook(scheme);
    reset.text = PanelColors::primaryText(scheme, 0.62);
    m_reset->setLook(reset);

    EditorLabelButton::Look preset;
    preset.fill = EditorChipColors::fill(scheme);
    preset.pressedFill = PanelColors::primaryText(scheme, 0.16);
    preset.stroke = withOpacity(EditorChipColors::edge(scheme), 0.88);
    preset.text = PanelColors::primaryText(scheme, 0.9);
    preset.radius = -1;
    m_presetPicker->setLook(preset);
    update();
}

void ImageEditControlsCard::retranslate()
{
    m_reset->setToolTip(ImageEditText::value(u("Alle Regler auf Standard zurücksetzen"),
        u("Reset all adjustments to default"),
        {.fr = u("Rétablir tous les réglages par défaut"),
            .es = u("Restablecer todos los ajustes"),
            .it = u("Ripristina tutte le regolazioni"),
            .pt = u("Repor todos os ajustes"),
            .nl = u("Alle aanpassingen herstellen"),
            .pl = u("Przywróć domyślne korekty"),
            .ja = u("すべての調整を初期値に戻す"),
            .zh = u("将所有调整恢复为默认值"),
            .sv = u("Återställ alla justeringar"),
            .tr = u("Tüm ayarları varsayılana döndür")}));
    // The button is given a glyph but no text, so the tooltip also serves as its name for screen
    // readers.
    m_reset->setAccessibleName(m_reset->toolTip());
    const QList<QAction*> actions = m_presetMenu->actions();
    for (int i = 0; i < actions.size(); ++i)
        actions.at(i)->setText(L10n::t(presetKey(presets[i])));
    // A repaint is enough for the switch, whose labels come from the function given to it. The
    // preset button holds its text and has to be given the new one.
    m_tabPicker->update();
    updatePresetPicker();
}

// Runs after a change of settings and after a change of language, since the title depends on both.
// The title alone does not say what it belongs to, so the description adds the black-and-white
// label for screen readers.
void ImageEditControlsCard::updatePresetPicker()
{
    m_presetPicker->setText(currentBlackAndWhitePresetTitle());
    m_presetPicker->setAccessibleName(m_presetPicker->text());
    m_presetPicker->setAccessibleDescription(L10n::t(L10nKey::blackAndWhite));
}

// Paints the card's surface behind the child widgets in the scheme kept by the theme callback; the
// update at the end of restyle brings a new scheme here.
void ImageEditControlsCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    EditorCardStyle::controlsCard(m_scheme).paintSurface(painter, QRectF(rect()));
}
