/*
 * Lays out a painted bar and a label in one row without margins, and leaves that row open for
 * further controls behind them. The label gets its colour from the theme callback, while the bar
 * asks for the accent colour each time it paints.
 */
#include "EditorSectionHeader.h"

#include "PanelColors.h"
#include "PanelFonts.h"
#include "Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

class AccentBar : public QWidget
{
public:
    explicit AccentBar(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(3, 12);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor accent = PanelColors::accent();
        accent.setAlphaF(0.72f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        // The horizontal radius of 1.5 is half the bar's width of 3, so its ends come out round
        // instead of flat.
        painter.drawRoundedRect(QRectF(rect()), 1.5, 2);
    }
};

} // namespace

EditorSectionHeader::EditorSectionHeader(int spacing, QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
    , m_bar(new AccentBar(this))
    , m_title(new QLabel(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(spacing);
    // A title that happens to contain markup characters is shown as typed.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(panelFont(10, QFont::Bold));
    m_row->addWidget(m_bar, 0, Qt::AlignVCenter);
    m_row->addWidget(m_title, 0, Qt::AlignVCenter);
    themeWith(this, [this](const Theme& theme) {
        QPalette palette = m_title->palette();
        palette.setColor(QPalette::WindowText, PanelColors::primaryText(theme.scheme(), 0.48));
        m_title->setPalette(palette);
    });
}

void EditorSectionHeader::setTitle(const QString& title)
{
    m_titleText = title;
    m_title->setText(title.toUpper());
    // A screen reader gets the title as it was given, not the capitals made for the eye.
    m_title->setAccessibleName(title);
}
