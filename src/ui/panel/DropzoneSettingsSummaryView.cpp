#include "DropzoneSettingsSummaryView.h"

#include "AppSettings.h"
#include "DropAndSaveContent.h"
#include "DropzoneGlyphButton.h"
#include "L10n.h"
#include "PanelColors.h"
#include "PanelFonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double textPixels = 10;
constexpr double clearGlyphPixels = 11;

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// Paths have no spaces to wrap at; a zero-width space after each separator lets them wrap there.
QString breakablePath(QString text)
{
    text.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    return text;
}

std::optional<L10nKey> clearTooltip(DropAndSaveContent::SummaryClear clear)
{
    using DropAndSaveContent::SummaryClear;
    switch (clear) {
    case SummaryClear::none:
        return std::nullopt;
    case SummaryClear::destination:
        return L10nKey::prefsClearFolderTooltip;
    case SummaryClear::format:
        return L10nKey::prefsClearFormatTooltip;
    case SummaryClear::resolution:
        return L10nKey::prefsClearResolutionTooltip;
    }
    return std::nullopt;
}

} // namespace

DropzoneSettingsSummaryView::DropzoneSettingsSummaryView(
    AppSettings& settings, ColorScheme scheme, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dropzoneSettingsSummary"));
    setMaximumWidth(maximumWidth);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);

    const QFont font = panelFont(textPixels, QFont::Medium);
    const QColor textColor = withOpacity(PanelColors::secondaryText(scheme), 0.95);
    const QColor clearColor = withOpacity(PanelColors::secondaryText(scheme), 0.8);
    const auto summary = DropAndSaveContent::settingsSummary(settings);
    for (int index = 0; index < int(summary.size()); ++index) {
        const DropAndSaveContent::SummaryRow& row = summary[std::size_t(index)];
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setText(breakablePath(row.text));
        label->setAccessibleName(row.text);
        label->setFont(font);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, textColor);
        label->setPalette(palette);
        if (row.maximumLines > 0)
            label->setMaximumHeight(int(std::ceil(QFontMetricsF(font).lineSpacing() * row.maximumLines)));
        line->addWidget(label, 1);
        m_labels[index] = label;
        int rowWidth = int(std::ceil(QFontMetricsF(font).horizontalAdvance(row.text))) + 2;

        if (const std::optional<L10nKey> tooltip = clearTooltip(row.clear)) {
            auto* button = new DropzoneGlyphButton(DropzoneGlyphButton::Glyph::clearCircle, this);
            button->setGlyphMetrics(clearGlyphPixels, 0);
            button->setColors(clearColor);
            button->setToolTip(L10n::t(*tooltip));
            button->setAccessibleName(button->toolTip());
            const DropAndSaveContent::SummaryClear clear = row.clear;
            connect(button, &QAbstractButton::clicked, this,
                [&settings, clear] { DropAndSaveContent::applyClear(settings, clear); });
            line->addWidget(button, 0, Qt::AlignVCenter);
            m_clearButtons[index] = button;
            rowWidth += line->spacing() + button->sizeHint().width();
        }
        m_naturalWidth = std::max(m_naturalWidth, rowWidth);
        rows->addLayout(line);
    }
}

QSize DropzoneSettingsSummaryView::sizeHint() const
{
    const int width = std::min(m_naturalWidth, maximumWidth);
    return {width, layout()->heightForWidth(width)};
}
