/*
 * Keeps one dropdown's popup in step with the panel's state. A click changes only that state; the
 * state's signal then leads to follow, which presents or dismisses the popup, and a popup that
 * closes by itself is written back. The presenter and these connections are made in setContent, so
 * the popup works only once a subclass has handed over its content.
 */
#include "CompactDropdownControl.h"

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "CompactDropdownPresenter.h"
#include "PanelFonts.h"
#include "Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CompactDropdownControl::CompactDropdownControl(BorderWorkflowModel& model, PanelState& panel,
    LookPanelHooks hooks, PanelState::Dropdown dropdown, PanelState::Measure widthMeasure,
    CompactDropdownButton::Style buttonStyle, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_panel(panel)
    , m_hooks(std::move(hooks))
    , m_dropdown(dropdown)
    , m_widthMeasure(widthMeasure)
    , m_button(new CompactDropdownButton(buttonStyle, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_button->installEventFilter(this);
    // The theme takes up the model's settings first, so the scheme read next already reflects
    // them.
    Theme::current().follow(m_model.settings());
    m_scheme = Theme::current().scheme();
    connect(m_button, &QAbstractButton::clicked, this, &CompactDropdownControl::toggle);
}

CompactDropdownControl::~CompactDropdownControl() = default;

// Gives the content its fixed width and margins and hands back an untexted title through the
// reference; the caller fills it and adds its rows to the returned column.
QVBoxLayout* CompactDropdownControl::startPanelContent(QWidget* content, QLabel*& title)
{
    content->setFixedWidth(int(panelWidth));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);
    title = new QLabel(content);
    title->setFont(panelFont(11, QFont::DemiBold));
    title->setTextFormat(Qt::PlainText);
    column->addWidget(title);
    return column;
}

void CompactDropdownControl::setContent(QWidget* content)
{
    m_content = content;
    m_presenter = new CompactDropdownPresenter(m_button, content, this);
    // Without this the state would still say open, and the next click would close it instead of
    // showing the popup again.
    connect(m_presenter, &CompactDropdownPresenter::dismissedByItself, this,
        [this] { m_panel.closeDropdown(m_dropdown); });
    // A change to another dropdown leaves this one be.
    connect(&m_panel, &PanelState::openDropdownChanged, this, [this] {
        // Compared first, so a popup already in the right state is not presented or dismissed
        // again.
        if (isOpen() != m_presenter->isPresented())
            follow();
    });
    // The first colours come from the subclass, once its content is built; later ones from here.
    connect(&Theme::current(), &Theme::schemeChanged, this, [this](ColorScheme scheme) {
        m_scheme = scheme;
        applyColors();
    });
    // The dropdown may already be open in the state by now, and no signal would come for that.
    follow();
}

void CompactDropdownControl::toggle()
{
    if (isOpen()) {
        m_panel.closeDropdown(m_dropdown);
        return;
    }
    // Text focus is cleared only on opening, before the state changes and the popup can appear.
    if (m_hooks.clearTextFocusAcrossWindows)
        m_hooks.clearTextFocusAcrossWindows();
    m_panel.setOpenDropdown(m_dropdown);
}

void CompactDropdownControl::follow()
{
    if (!isOpen()) {
        m_presenter->dismiss();
        return;
    }
    // A missing hook counts as not detached. The hook is asked at each presentation, so its answer
    // may change between openings.
    m_presenter->present(m_hooks.isDetachedWindowContent && m_hooks.isDetachedWindowContent());
}

bool CompactDropdownControl::eventFilter(QObject* watched, QEvent* event)
{
    // The inline panel's arrow points at the middle of the button as last measured.
    if (watched == m_button && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        m_panel.setMeasure(m_widthMeasure, m_button->width());
    // The event is only observed; passing it on lets the button handle it as usual.
    return QWidget::eventFilter(watched, event);
}
