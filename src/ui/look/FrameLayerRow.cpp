/*
 * Builds one card of width and colour controls and carries edits and new values between those
 * controls and an owner. The stored unit, widths and colours change in the setters alone, so an
 * edit reaches them once the owner answers its signal. Typed hex text takes a longer path: it is
 * filtered to digits, then committed at once when there are six, or after a pause when there are
 * three. m_lastAutoAppliedHex, set from the stored colour as well as from commits, keeps one
 * colour from going out twice in a row.
 */
#include "FrameLayerRow.h"

#include "ArrowStepNumberField.h"
#include "ColorSlotSwatches.h"
#include "ColorWell.h"
#include "ContentBlockTransition.h"
#include "HexDigitsTextField.h"
#include "L10n.h"
#include "LogPercentSlider.h"
#include "LogPixelSlider.h"
#include "LookCard.h"
#include "NumberFormatter.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "Retranslate.h"
#include "Theme.h"
#include "WidthUnitSwitch.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double hexBoxRadius = 6;
constexpr double sliderMinimumPixel = 1;
constexpr double sliderMaximumPixel = 1500;
constexpr double sliderMinimumPercent = 0.1;
constexpr double sliderMaximumPercent = 100;
constexpr double sliderZeroZone = 0.055;
constexpr int lineHeight = 22;
constexpr int colorWellWidth = 44;

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

// The label colour for hints and captions, dimmed further by `opacity`.
QColor secondaryLabel(ColorScheme scheme, double opacity = 1)
{
    return withOpacity(PanelColors::secondaryText(scheme), opacity);
}

// Changes one role in a copy of the label's own palette, so its other colours stay as they were.
void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// Qt takes pixel sizes as whole numbers, so a fraction is cut off: 12.9 gives 12.
QFont monospacedFont(double pixels)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(int(pixels));
    font.setWeight(QFont::Medium);
    return font;
}

// The hex field's rounded box, drawn in the input boxes' colours.
class HexBox : public QWidget
{
public:
    explicit HexBox(QWidget* parent)
        : QWidget(parent)
    {
        themeWith(this, [this](const Theme& theme) {
            m_scheme = theme.scheme();
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        // Inset by half a pixel because the 1-pixel outline is centred on the path: on the bare
        // rectangle its outer half would be clipped at the widget's edge.
        box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), hexBoxRadius, hexBoxRadius);
        painter.fillPath(box, PanelColors::inputBoxFill.in(m_scheme));
        painter.strokePath(box, QPen(PanelColors::raisedEdge.in(m_scheme), 1));
    }

private:
    ColorScheme m_scheme = ColorScheme::light;
};

// Compares with ASCII ranges on purpose: QChar::isDigit() would also accept the decimal digits of
// other scripts.
bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// The layout belongs to `line`, which must not have one yet.
QHBoxLayout* lineLayout(QWidget* line)
{
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return layout;
}

} // namespace

FrameLayerRow::FrameLayerRow(ColorSlotStore& store, int frameIndex, QWidget* parent)
    : QWidget(parent)
    , m_frameIndex(frameIndex)
    , m_store(store)
{
    auto* card = new QVBoxLayout(this);
    card->setContentsMargins(10, 8, 10, 8);
    card->setSpacing(5);
    card->addWidget(buildHeader());
    m_contentBlock = new ContentBlockTransition(buildContent(), this);
    card->addWidget(m_contentBlock);
    card->addStretch(1);
    // Needs the two width lines from buildContent(). With m_widthUnit at its initial pixel value
    // it hides the percent line.
    showUnit();
    // Both callbacks are registered last because applyColors() and words() write to the labels and
    // fields built above, without checking for null.
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        applyColors();
    });
    retranslateWith(this, [this] { words(); });
}

// The pending entry belongs to the row: it must not be applied once the row is gone.
FrameLayerRow::~FrameLayerRow() = default;

QWidget* FrameLayerRow::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(1);
    m_title = new QLabel(header);
    // Titles come from the owner; plain text shows characters such as < and & as they are, where
    // QLabel's default would look for markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(panelFont(14, QFont::DemiBold));
    // The text's own width is left out of the layout, so a long title is cut off instead of
    // widening the card or pushing the unit switch away.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_subtitle = new QLabel(header);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setFont(panelFont(TypeRole::micro));
    // Hidden until setSubtitle() brings a text; a hidden label takes no room in the layout.
    m_subtitle->hide();
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    row->addLayout(titles, 1);
    row->addSpacing(8);
    m_unitSwitch = new WidthUnitSwitch(header);
    row->addWidget(m_unitSwitch, 0, Qt::AlignTop);
    // The choice is passed on without touching m_widthUnit, so the visible width line stays the
    // same until setWidthUnit() is called.
    connect(m_unitSwitch, &WidthUnitSwitch::unitChosen, this, &FrameLayerRow::widthUnitEdited);
    return header;
}

// Stacks the two width lines, the colour line and the captions. The widget is made without a
// parent because the constructor hands it to ContentBlockTransition.
QWidget* FrameLayerRow::buildContent()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);

    // Each unit keeps its own width, so each has its own slider and field; the chosen one shows.
    m_pixelLine = new QWidget(content);
    auto* pixels = lineLayout(m_pixelLine);
    m_pixelSlider = new LogPixelSlider(sliderMinimumPixel, sliderMaximumPixel, sliderZeroZone, m_pixelLine);
    m_pixelField = new ArrowStepNumberField(m_pixelWidth,
        NumberFormatter(double(minimumPixelWidth), double(maximumPixelWidth), 0), 1, true, QString(),
        m_pixelLine);
    pixels->addWidget(m_pixelSlider, 1);
    pixels->addWidget(m_pixelField);
    // Slider positions are fractional, so they go through the same rounding and range as typed
    // numbers: 12.6 leaves as 13.
    connect(m_pixelSlider, &MappedSlider::valueEdited, this, [this](double value) {
        if (const auto pixels = pixelWidthFromField(value))
            Q_EMIT pixelWidthEdited(*pixels);
    });
    connect(m_pixelField, &ArrowStepNumberField::valueEdited, this, [this](double value) {
        if (const auto pixels = pixelWidthFromField(value)) {
            Q_EMIT pixelWidthEdited(*pixels);
            return;
        }
        // Refused: the field goes back to the stored width rather than keep a number it cannot hold.
        m_pixelField->setValue(m_pixelWidth);
    });

    m_percentLine = new QWidget(content);
    auto* percent = lineLayout(m_percentLine);
    m_percentSlider
        = new LogPercentSlider(sliderMinimumPercent, sliderMaximumPercent, sliderZeroZone, m_percentLine);
    m_percentField = new ArrowStepNumberField(
        m_percentWidth, NumberFormatter::percentFormatter(), 0.1, false, QString(), m_percentLine);
    percent->addWidget(m_percentSlider, 1);
    percent->addWidget(m_percentField);
    // Percent values go out as they arrive, from slider and field alike; this class neither rounds
    // nor limits them, unlike the pixel widths.
    connect(m_percentSlider, &MappedSlider::valueEdited, this, &FrameLayerRow::percentWidthEdited);
    connect(m_percentField, &ArrowStepNumberField::valueEdited, this, &FrameLayerRow::percentWidthEdited);

    // Both fields get one size and both lines one height, so switching units moves nothing else in
    // the card.
    for (ArrowStepNumberField* field : {m_pixelField, m_percentField}) {
        field->setFixedSize(fieldWidth, lineHeight);
        field->setFont(panelFont(TypeRole::body));
    }
    for (QWidget* line : {m_pixelLine, m_percentLine}) {
        line->setFixedHeight(lineHeight);
        column->addWidget(line);
    }

    auto* colorLine = new QWidget(content);
    auto* colors = lineLayout(colorLine);
    m_colorWell = new ColorWell(m_color, colorLine);
    m_colorSlots = new ColorSlotSwatches(m_store, m_frameIndex, m_color, colorLine);
    colors->addWidget(m_colorWell, 0, Qt::AlignVCenter);
    colors->addWidget(m_colorSlots, 0, Qt::AlignVCenter);
    // The hex box is created as a child of the row; adding it to this layout moves it under
    // colorLine.
    colors->addWidget(buildHexBox(), 0, Qt::AlignVCenter);
    colors->addStretch(1);
    column->addWidget(colorLine);
    connect(m_colorWell, &ColorWell::colorPicked, this, &FrameLayerRow::colorEdited);
    connect(m_colorSlots, &ColorSlotSwatches::picked, this, &FrameLayerRow::colorEdited);

    auto* hintLine = new QWidget(content);
    auto* hints = lineLayout(hintLine);
    m_colorLabel = new QLabel(hintLine);
    m_colorLabel->setObjectName(QStringLiteral("colorWellCaption"));
    m_colorLabel->setFont(panelFont(TypeRole::caption, QFont::Medium));
    m_colorLabel->setAlignment(Qt::AlignCenter);
    // With the 8-pixel spacing of lineLayout(), this width makes the slot hint start 44 + 8 = 52
    // pixels from the left edge, whatever the caption's translation.
    m_colorLabel->setFixedWidth(colorWellWidth);
    m_slotHint = new QLabel(hintLine);
    m_slotHint->setObjectName(QStringLiteral("colorSlotHint"));
    m_slotHint->setFont(panelFont(TypeRole::caption));
    m_slotHint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A long translated hint is cut off here instead of setting the card's minimum width.
    m_slotHint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    hints->addWidget(m_colorLabel);
    hints->addWidget(m_slotHint, 1);
    column->addWidget(hintLine);
    return content;
}

QWidget* FrameLayerRow::buildHexBox()
{
    auto* box = new HexBox(this);
    m_hexBox = box;
    // Starts at full width; setCompactHexField() later changes the width alone, and the text field
    // takes up the difference.
    box->setFixedSize(hexBoxWidth, hexBoxHeight);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(7, 0, 0, 0);
    row->setSpacing(0);
    m_hashMark = new QLabel(QStringLiteral("#"), box);
    m_hashMark->setFont(monospacedFont(12));
    row->addWidget(m_hashMark);
    row->addSpacing(2);
    m_hexField = new HexDigitsTextField(box);
    row->addWidget(m_hexField, 1);
    connect(m_hexField, &HexDigitsTextField::textChange, this, &FrameLayerRow::handleHexInputChange);
    connect(m_hexField, &HexDigitsTextField::editingEnd, this, &FrameLayerRow::handleHexEditingEnd);
    // The typed flag is cleared at both the start and the end of editing. The end must therefore
    // be reported here after handleHexEditingEnd() has run: with the flag already cleared, that
    // method would return early and drop a three-digit entry still waiting for its pause.
    connect(m_hexField, &HexDigitsTextField::editingChanged, this, [this](bool editing) {
        m_isHexEditing = editing;
        m_hexTypedSinceColour = false;
        // Whatever was typed has been handed on by now: the field shows the frame's colour
        // again, not a text that may no longer be it.
        if (!editing)
            takeOverHexValue();
    });
    return box;
}

// Runs on a language change and from setTitle(), because the accessible names contain the frame's
// title as well as translated text.
void FrameLayerRow::words()
{
    const QString widthHint = L10n::t(L10nKey::widthScrollHint);
    const QString widthName = L10n::tf(L10nKey::frameWidthA11yFmt, m_titleText);
    for (QWidget* control :
        std::initializer_list<QWidget*> {m_pixelSlider, m_pixelField, m_percentSlider, m_percentField}) {
        control->setToolTip(widthHint);
        control->setAccessibleDescription(widthHint);
    }
    m_pixelSlider->setAccessibleLabel(widthName);
    m_percentSlider->setAccessibleLabel(widthName);
    m_pixelField->setAccessibleName(widthName);
    m_percentField->setAccessibleName(widthName);
    m_pixelField->setPlaceholderText(L10n::t(L10nKey::pixel));
    m_percentField->setPlaceholderText(L10n::t(L10nKey::percent));
    m_colorWell->setToolTip(L10n::t(L10nKey::colorPickerTooltip));
    m_hexBox->setToolTip(L10n::t(L10nKey::hexInputTooltip));
    m_hexField->setToolTip(L10n::t(L10nKey::hexInputTooltip));
    // Both frames' rows hold the same controls: their names say which frame each belongs to.
    m_colorWell->setSpokenName(
        L10n::tf(L10nKey::frameColorWellA11yFmt, m_titleText), L10n::t(L10nKey::colorPickerTooltip));
    m_hexField->setAccessibleName(L10n::tf(L10nKey::frameHexA11yFmt, m_titleText));
    m_hexField->setAccessibleDescription(L10n::t(L10nKey::hexInputTooltip));
    m_colorSlots->setFrameName(m_titleText);
    m_colorLabel->setText(L10n::t(L10nKey::colorPickerLabel));
    m_slotHint->setText(L10n::t(L10nKey::colorSlotHint));
}

void FrameLayerRow::applyColors()
{
    setTextColor(m_title, PanelColors::primaryText(m_colorScheme));
    setTextColor(m_subtitle, secondaryLabel(m_colorScheme));
    setTextColor(m_hashMark, secondaryLabel(m_colorScheme));
    // The captions' own dimmer shades do not read on the card: made just strong enough.
    const QColor card = LookCard::fill(m_colorScheme);
    setTextColor(m_colorLabel, PanelColors::legibleOn(secondaryLabel(m_colorScheme, 0.58), card));
    setTextColor(m_slotHint, PanelColors::legibleOn(secondaryLabel(m_colorScheme, 0.55), card));
    // Starting from the field's current palette keeps the roles that are not set here.
    QPalette fieldPalette = m_hexField->palette();
    fieldPalette.setColor(QPalette::Text, PanelColors::primaryText(m_colorScheme));
    fieldPalette.setColor(QPalette::PlaceholderText, secondaryLabel(m_colorScheme));
    m_hexField->setPalette(fieldPalette);
    // The card's background is drawn by this widget from m_colorScheme, so it needs a repaint of
    // its own besides the palette changes.
    update();
}

void FrameLayerRow::setTitle(const QString& title)
{
    if (title == m_titleText)
        return;
    m_titleText = title;
    m_title->setText(title);
    m_title->setAccessibleName(title);
    words();
}

// No value hides the line, while an empty string leaves it visible and blank, still taking up its
// height.
void FrameLayerRow::setSubtitle(const std::optional<QString>& subtitle)
{
    m_subtitle->setText(subtitle.value_or(QString()));
    m_subtitle->setVisible(subtitle.has_value());
}

// There is no check for an unchanged unit, so a repeated call still reaches the switch and the
// lines.
void FrameLayerRow::setWidthUnit(WidthUnit unit)
{
    m_widthUnit = unit;
    m_unitSwitch->setUnit(unit);
    showUnit();
}

// Shows the line of the stored unit and hides the other, which then takes no room in the column.
void FrameLayerRow::showUnit()
{
    m_pixelLine->setVisible(m_widthUnit == WidthUnit::pixel);
    m_percentLine->setVisible(m_widthUnit == WidthUnit::percent);
}

// The stored width is also what the pixel field returns to after a refused entry, so it is kept
// together with both controls. The range is not enforced here.
void FrameLayerRow::setPixelWidth(int pixels)
{
    m_pixelWidth = pixels;
    m_pixelSlider->setValue(pixels);
    m_pixelField->setValue(pixels);
}

void FrameLayerRow::setPercentWidth(double percent)
{
    m_percentWidth = percent;
    m_percentSlider->setValue(percent);
    m_percentField->setValue(percent);
}

// Leaves the hex field alone: its text comes from setHexValue(), so an owner changing the colour
// has to call both.
void FrameLayerRow::setColor(const QColor& color)
{
    m_color = color;
    m_colorWell->setColor(color);
    m_colorSlots->setCurrentColor(color);
}

void FrameLayerRow::setHexValue(const QString& hex)
{
    // An unchanged colour leaves the typing state alone, including an entry waiting for its pause.
    // A changed one, such as the owner's answer to a commit, goes on below.
    if (hex == m_hexValue)
        return;
    m_hexValue = hex;
    // What the user is typing stays in the field until the typing ends; a typed colour is compared
    // with the frame's colour as it is now, so typing the colour it had before still applies it.
    // The colour set elsewhere is also newer than anything typed before it: neither a pending
    // entry nor the end of this editing hands that text on any more.
    if (m_isHexEditing) {
        m_lastAutoAppliedHex = appliedForm(m_hexValue);
        m_pendingHexApply.cancel();
        m_hexTypedSinceColour = false;
    } else
        takeOverHexValue();
}

void FrameLayerRow::setCompactHexField(bool compact)
{
    m_compactHexField = compact;
    m_hexBox->setFixedWidth(compact ? compactHexBoxWidth : hexBoxWidth);
}

void FrameLayerRow::setContentTransitionEdge(std::optional<Qt::Edge> edge)
{
    m_contentBlock->setEdge(edge);
}

void FrameLayerRow::setContentAnimationToken(int token)
{
    m_contentBlock->setToken(token);
}

// Brings the field back to the stored colour each time the row is shown, unless the user is
// editing it.
void FrameLayerRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_isHexEditing)
        takeOverHexValue();
}

// The cut to six comes last, so that blanks and number signs do not use up places: " #aa11ffcc"
// gives "AA11FF". Characters that are not hex digits are kept, unlike in filteredHex().
QString FrameLayerRow::cleanedHex(const QString& hexValue)
{
    return hexValue.trimmed().remove(QLatin1Char('#')).toUpper().left(6);
}

// Has the same shape as normalizedHex() so the two can be compared directly. The empty result for
// a value without six characters matches no commit, because a normalized entry starts with "#".
QString FrameLayerRow::appliedForm(const QString& hexValue)
{
    const QString cleaned = cleanedHex(hexValue);
    return cleaned.size() == 6 ? QLatin1Char('#') + cleaned : QString();
}

// Puts the field's text and the last applied colour in step with the stored one, so that typing
// this same colour afterwards sends nothing.
void FrameLayerRow::takeOverHexValue()
{
    m_hexInput = cleanedHex(m_hexValue);
    m_lastAutoAppliedHex = appliedForm(m_hexValue);
    m_hexField->setBoundText(m_hexInput);
}

// Other characters are skipped, not treated as an end: "#1g2F-3" gives "12F3", and a pasted
// "#AABBCCDD" stops at "AABBCC".
QString FrameLayerRow::filteredHex(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        if (kept.size() == 6)
            break;
        if (isHexDigit(c))
            kept.append(c);
    }
    return kept;
}

// Any length but three just gets the number sign, so "ab" would give "#AB"; the callers here pass
// three or six digits. Upper case makes "aabbcc" and "AABBCC" compare as equal.
QString FrameLayerRow::normalizedHex(const QString& filtered)
{
    const QString upper = filtered.toUpper();
    if (upper.size() != 3)
        return QLatin1Char('#') + upper;
    QString doubled;
    for (const QChar c : upper)
        doubled.append(c).append(c);
    return QLatin1Char('#') + doubled;
}

std::optional<int> FrameLayerRow::pixelWidthFromField(double value)
{
    // 2^63: from here on a number has no 64-bit integer, so it cannot stand for a width at all.
    constexpr double unrepresentable = 9223372036854775808.0;
    // NaN needs the first test, as its comparison with the limit is false.
    if (!std::isfinite(value) || std::abs(value) >= unrepresentable)
        return std::nullopt;
    // Limited before the conversion, because turning a double outside int's range into an int is
    // undefined. 0.4 rounds to 0 and is raised to 1, 12.5 gives 13, and 2000 gives 1500.
    const double held = std::clamp(std::round(value), double(minimumPixelWidth), double(maximumPixelWidth));
    return int(held);
}

void FrameLayerRow::handleHexInputChange(const QString& text)
{
    // Each change restarts the wait: "1F3" followed by a fourth digit within the pause is not
    // applied as a short colour.
    m_pendingHexApply.cancel();
    m_hexTypedSinceColour = true;
    const QString filtered = filteredHex(text);
    m_hexInput = filtered;
    // Takes rejected characters out of the visible text, too: "a1g" becomes "a1".
    if (filtered != text)
        m_hexField->setBoundText(filtered);
    // Entries of one, two, four or five digits wait for more typing. The delayed call keeps its
    // own copy of the digits, since `text` is just a reference.
    if (filtered.size() == 6)
        commitHexIfValid(filtered);
    else if (filtered.size() == 3)
        m_pendingHexApply.schedule(shortHexDelaySeconds, [this, filtered] { commitHexIfValid(filtered); });
}

// Ends the wait for a three-digit entry by applying it now. If the pause had already applied it,
// the comparison in commitHexIfValid() stops a second signal. Entries of other lengths are
// dropped.
void FrameLayerRow::handleHexEditingEnd(const QString& text)
{
    m_pendingHexApply.cancel();
    // An untouched field holds the colour it showed, which may no longer be the frame's.
    if (!m_hexTypedSinceColour)
        return;
    const QString filtered = filteredHex(text);
    if (filtered.size() == 3 || filtered.size() == 6)
        commitHexIfValid(filtered);
}

// The comparison uses the normalized form, so "abc" applied after the pause and then retyped as
// "AABBCC" counts as the same colour.
void FrameLayerRow::commitHexIfValid(const QString& filtered)
{
    const QString normalized = normalizedHex(filtered);
    // Handed on once: the settings' own colour and an entry already applied are not applied again.
    if (normalized == m_lastAutoAppliedHex)
        return;
    // Recorded before the signal: an owner that answers directly through setHexValue() replaces
    // this with its stored colour, and a later assignment here would overwrite that.
    m_lastAutoAppliedHex = normalized;
    Q_EMIT hexChanged(normalized);
}

// Qt draws the child widgets after their parent, so the card lies behind all the controls.
void FrameLayerRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    LookCard::paint(painter, rect(), m_colorScheme);
}
