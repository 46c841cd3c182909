#include "ShortcutCheatSheetPrintView.h"

#include "L10n.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "ShortcutCheatSheetGrid.h"
#include "ShortcutCheatSheetStyle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double scale = ShortcutCheatSheetPrintView::layoutScale;

int scaled(double points)
{
    return int(std::lround(points * scale));
}

const QString appIconResource = QStringLiteral(":/icons/hicolor/scalable/apps/org.tessaline.Tessaline.svg");

// The application's own icon, drawn from its drawing so it prints sharp at any size; the icon the
// desktop gave the application when the drawing cannot be read.
class PrintIcon : public QWidget
{
public:
    explicit PrintIcon(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(scaled(44), scaled(44));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 10 * scale, 10 * scale);
        painter.setClipPath(clip);
        QSvgRenderer drawing(appIconResource);
        if (drawing.isValid()) {
            drawing.render(&painter, QRectF(rect()));
            return;
        }
        const QIcon icon = QApplication::windowIcon();
        if (!icon.isNull())
            icon.paint(&painter, rect());
    }
};

QLabel* headerLabel(const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont unhinted = font;
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    label->setFont(unhinted);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

ShortcutCheatSheetPrintView::ShortcutCheatSheetPrintView(
    const QList<ShortcutCheatSheetGroup>& groups, int columns, double keyColumnWidth, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(int(sheetSize.width() * scale), int(sheetSize.height() * scale));
    // Its words are the ones of the moment it was made for: it lives for one print job.
    auto* column = new QVBoxLayout(this);
    const int padding = scaled(26);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(scaled(20));

    auto* header = new QHBoxLayout;
    header->setSpacing(scaled(14));
    m_icon = new PrintIcon(this);
    header->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(scaled(4));
    m_appName = headerLabel(panelFont(scaled(28), QFont::Black), QColor::fromRgbF(0, 0, 0, 0.92f), this);
    m_appName->setText(L10n::t(L10nKey::appName));
    QColor accent = PanelColors::accent();
    accent.setAlphaF(0.95f);
    m_title = headerLabel(panelFont(scaled(18), QFont::Bold), accent, this);
    m_title->setText(L10n::t(L10nKey::statusMenuShortcutsTitle));
    names->addWidget(m_appName);
    names->addWidget(m_title);
    header->addLayout(names, 1);
    column->addLayout(header);

    m_grid = new ShortcutCheatSheetGrid(this);
    m_grid->setContent(groups, ShortcutCheatSheetStyle::paper(keyColumnWidth, scale));
    m_grid->setColumnCount(columns);
    column->addWidget(m_grid);
    column->addStretch(1);
}

void ShortcutCheatSheetPrintView::layOut()
{
    // Never shown, the sheet has no one to lay it out: polished first, so every text is measured in
    // its final font, then each layout, parents before their children, takes the size its widget
    // was given and places what it holds.
    QList<QWidget*> widgets {this};
    widgets += findChildren<QWidget*>();
    for (QWidget* widget : std::as_const(widgets)) {
        widget->ensurePolished();
        if (QLayout* layout = widget->layout())
            layout->invalidate();
    }
    for (QWidget* widget : std::as_const(widgets)) {
        if (QLayout* layout = widget->layout())
            layout->activate();
    }
}

int ShortcutCheatSheetPrintView::contentBottom() const
{
    return std::max({m_icon->geometry().bottom(), m_title->geometry().bottom(), m_grid->geometry().bottom()})
        + 1;
}

void ShortcutCheatSheetPrintView::paintSheet(QPainter& painter, const QRectF& target)
{
    layOut();
    const double fit = std::min(target.width() / width(), target.height() / height());
    painter.save();
    painter.translate(target.center() - QPointF(width() * fit / 2, height() * fit / 2));
    painter.scale(fit, fit);
    // Recorded first: a widget drawn straight onto a printer goes through a bitmap, a recording
    // keeps its text and shapes as they are.
    QPicture recording;
    {
        QPainter recorder(&recording);
        render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    }
    // Played back, a recording is scaled from the default resolution to the device's; the sheet is
    // already scaled to its target, so that scaling is undone first.
    painter.scale(double(recording.logicalDpiX()) / painter.device()->logicalDpiX(),
        double(recording.logicalDpiY()) / painter.device()->logicalDpiY());
    painter.drawPicture(0, 0, recording);
    painter.restore();
}

void ShortcutCheatSheetPrintView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
