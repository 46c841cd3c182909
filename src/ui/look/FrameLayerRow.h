#pragma once
// The card of one frame in the borders section: its title and unit switch, a width slider with a
// number field beside it, the colour well, the frame's colour slots and a hex field. The row changes
// nothing by itself: every edit leaves it as a signal, and its owner writes the settings and shows
// the new values back through the setters. Its own logic is the hex field's input handling and the
// slide of its controls when the frames swap.

#include "ColorScheme.h"
#include "ScheduledStep.h"
#include "SettingEnums.h"

#include <QColor>
#include <QWidget>

#include <optional>

class ArrowStepNumberField;
class ColorSlotStore;
class ColorSlotSwatches;
class ContentBlockTransition;
class HexDigitsTextField;
class LogPercentSlider;
class LogPixelSlider;
class ColorWell;
class QLabel;
class WidthUnitSwitch;

class FrameLayerRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int fieldWidth = 72;
    static constexpr int hexBoxWidth = 84;
    static constexpr int compactHexBoxWidth = 66;
    static constexpr int hexBoxHeight = 24;
    // A three-digit entry may be the start of six: it is applied after this pause.
    static constexpr double shortHexDelaySeconds = 1.0;
    static constexpr int minimumPixelWidth = 1;
    static constexpr int maximumPixelWidth = 1500;

    FrameLayerRow(ColorSlotStore& store, int frameIndex, QWidget* parent = nullptr);
    ~FrameLayerRow() override;

    int frameIndex() const { return m_frameIndex; }

    // What the owner shows in the row.
    void setTitle(const QString& title);
    void setSubtitle(const std::optional<QString>& subtitle);
    void setWidthUnit(WidthUnit unit);
    void setPixelWidth(int pixels);
    void setPercentWidth(double percent);
    void setColor(const QColor& color);
    // The frame colour as "#RRGGBB"; taken into the hex field unless the user is typing there.
    void setHexValue(const QString& hex);
    void setCompactHexField(bool compact);
    void setContentTransitionEdge(std::optional<Qt::Edge> edge);
    // A new token slides the controls out and in again; set it before the new values.
    void setContentAnimationToken(int token);

    WidthUnit widthUnit() const { return m_widthUnit; }
    QColor color() const { return m_color; }
    bool isCompactHexField() const { return m_compactHexField; }

    // The hex field's state.
    QString hexInput() const { return m_hexInput; }
    bool isHexEditing() const { return m_isHexEditing; }
    bool hasPendingHexApply() const { return m_pendingHexApply.isPending(); }
    QString lastAutoAppliedHex() const { return m_lastAutoAppliedHex; }

    // The field's text after every change, at the end of editing, and a filtered entry to apply.
    void handleHexInputChange(const QString& text);
    void handleHexEditingEnd(const QString& text);
    void commitHexIfValid(const QString& filtered);

    // The hexadecimal digits of `text`, in order and in their own case, at most six.
    static QString filteredHex(const QString& text);
    // "#" and the digits in upper case, each doubled when there are three: a1F gives #AA11FF.
    static QString normalizedHex(const QString& filtered);
    // What the pixel field writes for the number typed: none for a number that is not finite or too
    // large for a 64-bit integer, else the number held to the setter's range and rounded.
    static std::optional<int> pixelWidthFromField(double value);

    QLabel* titleLabel() const { return m_title; }
    WidthUnitSwitch* unitSwitch() const { return m_unitSwitch; }
    LogPixelSlider* pixelSlider() const { return m_pixelSlider; }
    ArrowStepNumberField* pixelField() const { return m_pixelField; }
    LogPercentSlider* percentSlider() const { return m_percentSlider; }
    ArrowStepNumberField* percentField() const { return m_percentField; }
    ColorWell* colorWell() const { return m_colorWell; }
    ColorSlotSwatches* colorSlots() const { return m_colorSlots; }
    HexDigitsTextField* hexField() const { return m_hexField; }
    QWidget* hexBox() const { return m_hexBox; }
    ContentBlockTransition* contentBlock() const { return m_contentBlock; }

Q_SIGNALS:
    void widthUnitEdited(WidthUnit unit);
    void pixelWidthEdited(int pixels);
    void percentWidthEdited(double percent);
    // From the colour well and from a tapped colour slot.
    void colorEdited(const QColor& color);
    // A colour typed into the hex field, normalized to "#RRGGBB".
    void hexChanged(const QString& hex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildContent();
    QWidget* buildHexBox();
    void takeOverHexValue();
    // `hexValue` without white space and number signs, in upper case, at most six characters.
    static QString cleanedHex(const QString& hexValue);
    // "#" and the six digits of `hexValue` as a commit compares them; empty when it has no six.
    static QString appliedForm(const QString& hexValue);
    void showUnit();
    void words();
    void applyColors();

    const int m_frameIndex;
    ColorSlotStore& m_store;
    ColorScheme m_colorScheme = ColorScheme::light;
    WidthUnit m_widthUnit = WidthUnit::pixel;
    int m_pixelWidth = 0;
    double m_percentWidth = 0;
    QColor m_color = Qt::white;
    QString m_hexValue;
    bool m_compactHexField = false;
    QString m_titleText;

    QString m_hexInput;
    bool m_isHexEditing = false;
    ScheduledStep m_pendingHexApply {this};
    QString m_lastAutoAppliedHex;
    // The user changed the field's text since the editing began or the frame's colour last changed.
    bool m_hexTypedSinceColour = false;

    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    WidthUnitSwitch* m_unitSwitch = nullptr;
    ContentBlockTransition* m_contentBlock = nullptr;
    QWidget* m_pixelLine = nullptr;
    QWidget* m_percentLine = nullptr;
    LogPixelSlider* m_pixelSlider = nullptr;
    ArrowStepNumberField* m_pixelField = nullptr;
    LogPercentSlider* m_percentSlider = nullptr;
    ArrowStepNumberField* m_percentField = nullptr;
    ColorWell* m_colorWell = nullptr;
    ColorSlotSwatches* m_colorSlots = nullptr;
    QWidget* m_hexBox = nullptr;
    QLabel* m_hashMark = nullptr;
    HexDigitsTextField* m_hexField = nullptr;
    QLabel* m_colorLabel = nullptr;
    QLabel* m_slotHint = nullptr;
};
