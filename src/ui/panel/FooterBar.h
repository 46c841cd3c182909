#pragma once
// The bottom strip of the main panel: how many images have been bordered so far (or, for a while,
// the model's latest status message in its place), the way to the shortcut sheet, the interface
// appearance (system, light, dark) and random looks with the die that rolls a new one.

#include "BarGlyphs.h"
#include "ColorScheme.h"
#include "ScheduledStep.h"
#include "SelfDrawnText.h"
#include "SettingEnums.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>

class BarLabel;
class BarSwitch;
class BorderWorkflowModel;
class PanelState;
class Theme;

struct AppearanceButtonLook
{
    QColor symbol;
    QColor fill;
    QColor stroke;
};

AppearanceButtonLook appearanceButtonLook(bool selected, ColorScheme scheme);

// A flat button of the bars: a glyph, optionally followed by its text, in one colour.
class BarButton : public QAbstractButton, public SelfDrawnText
{
    Q_OBJECT
public:
    BarButton(BarGlyph glyph, double glyphPixels, QMargins padding, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QSize sizeHint() const override;

    QString drawnText() const override { return text(); }
    QFont drawnFont() const override { return font(); }
    QRectF drawnTextArea() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BarGlyph m_glyph;
    double m_glyphPixels;
    QMargins m_padding;
    QColor m_color = Qt::black;
};

// One of the three appearance buttons: a glyph in a capsule that is filled while it is chosen. It
// is checkable so a screen reader announces the chosen one.
class AppearanceButton : public QAbstractButton
{
    Q_OBJECT
public:
    AppearanceButton(InterfaceAppearanceMode mode, BarGlyph glyph, QWidget* parent = nullptr);

    InterfaceAppearanceMode mode() const { return m_mode; }
    QSize sizeHint() const override { return {28, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    InterfaceAppearanceMode m_mode;
    BarGlyph m_glyph;
    ColorScheme m_colorScheme = ColorScheme::light;
};

class FooterBar : public QWidget
{
    Q_OBJECT
public:
    FooterBar(BorderWorkflowModel& model, PanelState& panel, QWidget* parent = nullptr);

    // How long a status message stays in place of the count once it is on screen.
    static constexpr double statusHoldSeconds = 8;

    BarLabel* statistics() const { return m_statistics; }
    // The status line: shown in place of the count while the model's status says something.
    BarLabel* statusLine() const { return m_statusLine; }
    BarButton* shortcutSheetButton() const { return m_shortcutSheet; }
    QWidget* appearanceControl() const { return m_appearanceControl; }
    AppearanceButton* appearanceButton(InterfaceAppearanceMode mode) const
    {
        return m_appearance[std::size_t(mode)];
    }
    BarSwitch* randomSwitch() const { return m_randomSwitch; }
    BarButton* dieButton() const { return m_die; }

Q_SIGNALS:
    // The panel closes its dropdowns and presents the shortcut sheet.
    void shortcutSheetRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showStatus(const QString& text);
    void showCount();
    void words();
    void applyColors(const Theme& theme);
    void showSettings();
    void rollRandomLook();

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    ColorScheme m_colorScheme = ColorScheme::light;
    BarLabel* m_statistics = nullptr;
    BarLabel* m_statusLine = nullptr;
    ScheduledStep m_statusHold {this};
    BarButton* m_shortcutSheet = nullptr;
    QWidget* m_appearanceControl = nullptr;
    std::array<AppearanceButton*, 3> m_appearance {};
    QWidget* m_randomGroup = nullptr;
    BarLabel* m_randomCaption = nullptr;
    BarSwitch* m_randomSwitch = nullptr;
    BarButton* m_die = nullptr;
};
