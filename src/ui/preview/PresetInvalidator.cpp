#include "PresetInvalidator.h"

#include "AppSettings.h"

#include <QEvent>
#include <QWidget>

PresetInvalidator::PresetInvalidator(AppSettings& settings, QWidget* host, std::function<void()> invalidate)
    : QObject(host)
    , m_settings(settings)
    , m_host(host)
    , m_invalidate(std::move(invalidate))
{
    // Every operation that moves the look announces it once; the comparison of the watched rows
    // with the last look tells whether one of them moved.
    connect(&m_settings, &AppSettings::lookChanged, this, &PresetInvalidator::scheduleCheck);

    host->installEventFilter(this);
    if (host->isVisible()) {
        m_watching = true;
        m_seen = watchedValues(m_settings);
    }
}

PresetInvalidator::Values PresetInvalidator::watchedValues(const AppSettings& settings)
{
    Values values {};
    std::size_t next = 0;
    forEachLookField([&](const auto& field) {
        if (!field.is(presetWatched))
            return;
        const auto value = settings.look().*field.member;
        if constexpr (kindOf<decltype(field)> == LookFieldKind::integer
            || kindOf<decltype(field)> == LookFieldKind::real)
            values[next++] = double(value);
        else
            values[next++] = double(static_cast<int>(value));
    });
    return values;
}

bool PresetInvalidator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host) {
        if (event->type() == QEvent::Show) {
            // What changed while the host was away is the look it comes back to, not a change.
            m_watching = true;
            m_seen = watchedValues(m_settings);
        } else if (event->type() == QEvent::Hide) {
            m_watching = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PresetInvalidator::scheduleCheck()
{
    if (!m_watching || m_checkQueued)
        return;
    m_checkQueued = true;
    // Compared once the operation that wrote the settings is through, so a look written by many
    // setters (a preset, a swap, a colour's three components) is judged whole, never half-written.
    QMetaObject::invokeMethod(this, &PresetInvalidator::check, Qt::QueuedConnection);
}

void PresetInvalidator::check()
{
    m_checkQueued = false;
    if (!m_watching)
        return;
    const Values now = watchedValues(m_settings);
    if (now == m_seen)
        return;
    m_seen = now;
    m_invalidate();
}
