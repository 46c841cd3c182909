/*
 * Builds a fixed-width column of four labels above a row of two buttons, then leaves wording and
 * colouring to two callbacks registered at the end of the constructor. words() sets the texts that
 * depend on the language and applyColors() the colours that depend on the scheme, so either can
 * run again without rebuilding a widget. The version line is set once in the constructor because
 * it holds no translated text. The count is kept as a number so that its sentence can be formatted
 * again in another language.
 */
#include "AboutSheetView.h"

#include "HelpDocumentOpener.h"
#include "L10n.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "Retranslate.h"
#include "Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef TESSALINE_VERSION
#define TESSALINE_VERSION ""
#endif
#ifndef TESSALINE_BUILD_NUMBER
#define TESSALINE_BUILD_NUMBER ""
#endif

namespace {

constexpr int sheetWidth = 420;
constexpr int padding = 16;
constexpr int spacing = 10;

// The parent owns the returned label. Plain text format shows markup characters in a text
// literally, and word wrap lets a long translation grow downwards within the fixed width.
QLabel* addRow(QVBoxLayout* layout, QWidget* parent, const QFont& font)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    layout->addWidget(label);
    return label;
}

// Labels draw their text with WindowText and push buttons with ButtonText, so setting both lets
// one helper serve either. Starting from the widget's own palette keeps its other roles.
void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

// Maps an empty text to nullopt, which leaves the choice of placeholder to appVersionLine().
std::optional<QString> present(const char* text)
{
    const QString value = QString::fromUtf8(text);
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

} // namespace

AboutSheetView::AboutSheetView(qint64 totalProcessedCount, QWidget* parent)
    : QWidget(parent)
    , m_totalProcessedCount(totalProcessedCount)
{
    setFixedWidth(sheetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);

    m_title = addRow(layout, this, panelFont(13, QFont::Bold));
    m_description = addRow(layout, this, panelFont(11));
    m_version = addRow(layout, this, panelFont(10, QFont::DemiBold));
    m_version->setText(currentVersionLine());
    m_count = addRow(layout, this, panelFont(11, QFont::DemiBold));

    auto* buttons = new QHBoxLayout;
    m_help = new QPushButton(this);
    m_help->setFlat(true);
    m_help->setFont(panelFont(10));
    m_help->setCursor(Qt::PointingHandCursor);
    // In a dialog, an auto-default button becomes the default while it has focus; with this off,
    // Return stays with the close button.
    m_help->setAutoDefault(false);
    m_close = new QPushButton(this);
    m_close->setDefault(true);
    buttons->addWidget(m_help, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    buttons->addWidget(m_close, 0, Qt::AlignVCenter);
    layout->addLayout(buttons);

    // The help document opens beside the view, which stays open.
    connect(m_help, &QPushButton::clicked, this, [] { HelpDocumentOpener::openReadmeInTextEdit(); });
    connect(m_close, &QPushButton::clicked, this, &AboutSheetView::dismissRequested);

    // Both registrations come after every label and button exists, because words() and
    // applyColors() use those pointers unchecked. The scheme is stored first in the theme callback
    // since applyColors() reads it from the member.
    retranslateWith(this, [this] { words(); });
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        applyColors();
    });
}

QString AboutSheetView::appVersionLine(
    const std::optional<QString>& version, const std::optional<QString>& build)
{
    const QString unknown = QStringLiteral("?");
    // Version "2.1" without a build gives "v2.1 (?)". The two-argument arg() fills both places in
    // one pass, so a "%2" inside the version text would not be replaced.
    return QStringLiteral("v%1 (%2)").arg(version.value_or(unknown), build.value_or(unknown));
}

QString AboutSheetView::currentVersionLine()
{
    return appVersionLine(present(TESSALINE_VERSION), present(TESSALINE_BUILD_NUMBER));
}

void AboutSheetView::setTotalProcessedCount(qint64 count)
{
    // Stored as well as shown, since words() formats the sentence again from this member.
    m_totalProcessedCount = count;
    m_count->setText(L10n::tf(L10nKey::totalProcessedImagesFmt, m_totalProcessedCount));
}

void AboutSheetView::words()
{
    m_title->setText(L10n::t(L10nKey::aboutTitle));
    m_description->setText(L10n::t(L10nKey::aboutDescription));
    m_count->setText(L10n::tf(L10nKey::totalProcessedImagesFmt, m_totalProcessedCount));
    m_help->setText(L10n::t(L10nKey::helpButton));
    m_help->setToolTip(L10n::t(L10nKey::helpTooltip));
    m_help->setAccessibleName(L10n::t(L10nKey::helpButton));
    m_close->setText(L10n::t(L10nKey::close));
    m_close->setToolTip(L10n::t(L10nKey::close));
    m_close->setAccessibleName(L10n::t(L10nKey::close));
    setAccessibleName(L10n::t(L10nKey::about));
}

void AboutSheetView::applyColors()
{
    const QColor primary = PanelColors::primaryText(m_colorScheme);
    const QColor secondary = PanelColors::secondaryText(m_colorScheme);
    for (QLabel* label : {m_title, m_description, m_count})
        setTextColor(label, primary);
    setTextColor(m_version, secondary);
    setTextColor(m_help, secondary);
}
