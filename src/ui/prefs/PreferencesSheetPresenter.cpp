/*
 * Turns one panel flag into the life of an overlay: create, fade in, fade out, delete. present()
 * and dismiss() only write the flag; flagChanged brings the change back to presentedChanged(),
 * which does the work. The fade runs through the sheetOpacity property, while a scheduled step of
 * the same length deletes the sheet, so reopening has to cancel that step first.
 */
#include "PreferencesSheetPresenter.h"

#include "Animations.h"
#include "PanelState.h"
#include "PreferencesOverlayView.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QWidget>

PreferencesSheetPresenter::PreferencesSheetPresenter(
    BorderWorkflowModel& model, PanelState& panel, QWidget* host)
    : QObject(host)
    , m_model(model)
    , m_panel(panel)
    , m_host(host)
{
    host->installEventFilter(this);
    connect(&m_panel, &PanelState::flagChanged, this, [this](PanelState::Flag which, bool on) {
        if (which == PanelState::Flag::showPreferences)
            presentedChanged(on);
    });
}

void PreferencesSheetPresenter::present()
{
    m_panel.setFlag(PanelState::Flag::showPreferences, true);
}

void PreferencesSheetPresenter::dismiss()
{
    m_panel.setFlag(PanelState::Flag::showPreferences, false);
}

PreferencesOverlayView* PreferencesSheetPresenter::sheet() const
{
    return m_sheet;
}

int PreferencesSheetPresenter::requiredHeight() const
{
    // The flag counts as well as the pointer: a sheet still fading out already gives 0.
    return m_sheet && m_panel.flag(PanelState::Flag::showPreferences) ? m_sheet->cardHeight() : 0;
}

void PreferencesSheetPresenter::presentedChanged(bool presented)
{
    if (presented) {
        // Reopened within the 0.12 s fade, the old sheet is reused; a removal left pending would
        // delete it while it is shown.
        m_removal.cancel();
        if (!m_sheet) {
            m_sheet = new PreferencesOverlayView(m_model, m_panel, m_host);
            m_sheet->setGeometry(m_host->rect());
            // Needs m_sheet set, since the effect goes on that widget; done before show(), so the
            // sheet does not flash up at full opacity.
            setSheetOpacity(0);
            connect(m_sheet, &PreferencesOverlayView::cardHeightChanged, this,
                &PreferencesSheetPresenter::requiredHeightChanged);
            connect(m_sheet, &PreferencesOverlayView::dismissRequested, this,
                &PreferencesSheetPresenter::dismiss);
        }
        // Undoes the click-through state of a fade-out that was cut short.
        m_sheet->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        m_sheet->show();
        m_sheet->raise();
        Animations::animate(this, "sheetOpacity", 1.0, fadeSeconds, Animations::easeInOut());
        Q_EMIT requiredHeightChanged();
        return;
    }
    if (!m_sheet)
        return;
    // Fading out, the sheet no longer takes clicks: they go to the panel coming back under it.
    m_sheet->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    Animations::animate(this, "sheetOpacity", 0.0, fadeSeconds, Animations::easeInOut());
    m_removal.schedule(fadeSeconds, [this] {
        if (m_sheet)
            m_sheet->deleteLater();
        // deleteLater() keeps the object alive until the event loop runs, so the pointer is
        // cleared by hand and sheet() gives null to whoever hears the signal below.
        m_sheet = nullptr;
        // The panel may shrink back only once the sheet is gone from over it.
        Q_EMIT requiredHeightChanged();
    });
}

void PreferencesSheetPresenter::setSheetOpacity(double opacity)
{
    m_opacity = opacity;
    if (!m_sheet)
        return;
    // The effect renders the sheet offscreen, so it is there only while the sheet fades.
    if (opacity >= 1.0) {
        m_sheet->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_sheet->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_sheet);
        m_sheet->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

bool PreferencesSheetPresenter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize && m_sheet)
        m_sheet->setGeometry(m_host->rect());
    // The base class returns false, so the host still handles its own resize.
    return QObject::eventFilter(watched, event);
}
