#pragma once
// Lays the preferences sheet over the panel while the panel's flag asks for it, and is the flag's
// one writer: present() and dismiss() set it, the sheet asks to close through it. A new sheet each
// time it opens, so its own states start fresh, faded in; faded out when the flag clears, however
// it was closed (the backdrop, a close button, Esc), and removed once the fade is over.

#include "ScheduledStep.h"

#include <QObject>
#include <QPointer>

class BorderWorkflowModel;
class PanelState;
class PreferencesOverlayView;
class QWidget;

class PreferencesSheetPresenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double sheetOpacity READ sheetOpacity WRITE setSheetOpacity)
public:
    static constexpr double fadeSeconds = 0.12;

    // The sheet covers `host`, whose PanelState `panel` holds the flag.
    PreferencesSheetPresenter(BorderWorkflowModel& model, PanelState& panel, QWidget* host);

    void present();
    void dismiss();
    // The sheet on screen, also while it fades out; else null.
    PreferencesOverlayView* sheet() const;
    double sheetOpacity() const { return m_opacity; }
    // The height the panel needs for the whole card while the sheet is presented; else 0.
    int requiredHeight() const;
    void setSheetOpacity(double opacity);

Q_SIGNALS:
    void requiredHeightChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void presentedChanged(bool presented);

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    QWidget* m_host;
    QPointer<PreferencesOverlayView> m_sheet;
    double m_opacity = 0;
    ScheduledStep m_removal {this};
};
