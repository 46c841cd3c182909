#pragma once
// The blue progress card over the immediate drop zone while a batch runs: a spinner with what is
// happening, and once the run has files, a bar, the count, the time left, a note that more drops
// are queued and a stop button. It shows while the panel's state says so, fading in and out, and
// reads the model's counters itself; the card does not decide when it shows.

#include "BorderWorkflowModel.h"
#include "PanelState.h"

#include <QPixmap>
#include <QWidget>

class QLabel;
class QProgressBar;
class QGraphicsOpacityEffect;
class ProcessingSpinner;
class StopProcessingButton;

class DropzoneProcessingOverlay : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double cardOpacity READ cardOpacity WRITE setCardOpacity)
public:
    static constexpr int barWidth = 190;

    DropzoneProcessingOverlay(BorderWorkflowModel& model, PanelState& panel, QWidget* parent = nullptr);

    double cardOpacity() const { return m_opacity; }
    void setCardOpacity(double opacity);

    // As wide as the bar with the card's padding; given less width, the card narrows its bar and
    // wraps its hint onto more lines, and heightForWidth says how tall it then is.
    QSize sizeHint() const override;
    // With no wrapping row (only the spinner's), the height its rows need at any width.
    int heightForWidth(int width) const override;

    // The rows the card shows now, for its tests and its screen-reader description.
    bool showsProgress() const;
    bool showsEstimate() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void prepareFirstShowing();
    void paintBackground(QPaintDevice& device) const;
    void refresh();
    void shownChanged(bool shown);

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    ProcessingSpinner* m_spinner;
    QLabel* m_title;
    QProgressBar* m_bar;
    QLabel* m_count;
    QLabel* m_estimate;
    QLabel* m_queueHint;
    StopProcessingButton* m_stop;
    QGraphicsOpacityEffect* m_fade = nullptr;
    double m_opacity = 0;
    // The card and its shadow as last painted, for as long as the size and the scale stay.
    QPixmap m_background;
};
