/*
 * Builds one row per save setting in the constructor and afterwards changes only how the paths in
 * them are displayed. One index ties a row's data, label and optional clear button together across
 * three arrays. Each resize runs the path fitting, which starts again from the stored full text,
 * so a path cut in a narrow view grows back in a wider one. The preferred width comes from the
 * full texts and does not change with the shortening.
 */
#include "DropzoneSettingsSummaryView.h"

#include "AppSettings.h"
#include "DropAndSaveContent.h"
#include "DropzoneGlyphButton.h"
#include "L10n.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "PreferencesPathBar.h"

#include <QDir>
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
    // Scales the alpha the colour already has: 0.5 with an opacity of 0.8 gives 0.4.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// Paths have no spaces to wrap at; a zero-width space after each separator lets them wrap there.
QString breakablePath(QString text)
{
    text.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    return text;
}

// A tooltip reads text that looks like markup as markup; a path is shown as it is, on one line.
QString plainToolTip(const QString& text)
{
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

// An empty result also means that the row gets no clear button.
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
    // The member arrays have four places, so the summary must not hold more rows than that.
    for (int index = 0; index < int(summary.size()); ++index) {
        const DropAndSaveContent::SummaryRow& row = summary[std::size_t(index)];
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setText(breakablePath(row.text));
        // The accessible name keeps the full text without the zero-width spaces, and later
        // shortening leaves it alone.
        label->setAccessibleName(row.text);
        label->setFont(font);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, textColor);
        label->setPalette(palette);
        // Rounded up so the last line is not clipped: two lines of 12.2 pixels give 25. fitPaths
        // uses this height as its limit; a row with no positive line count has none and is never
        // shortened.
        if (row.maximumLines > 0)
            label->setMaximumHeight(int(std::ceil(QFontMetricsF(font).lineSpacing() * row.maximumLines)));
        line->addWidget(label, 1);
        m_labels[index] = label;
        m_rows[index] = row;
        int rowWidth = int(std::ceil(QFontMetricsF(font).horizontalAdvance(row.text))) + 2;

        if (const std::optional<L10nKey> tooltip = clearTooltip(row.clear)) {
            auto* button = new DropzoneGlyphButton(DropzoneGlyphButton::Glyph::clearCircle, this);
            button->setGlyphMetrics(clearGlyphPixels, 0);
            button->setColors(clearColor);
            button->setToolTip(L10n::t(*tooltip));
            button->setAccessibleName(button->toolTip());
            // Copied because row refers into the local summary, which is gone by the time of a
            // click. The settings are captured by reference and must outlive this view.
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

void DropzoneSettingsSummaryView::resizeEvent(QResizeEvent* event)
{
    // The layout has handled the resize by now, so fitPaths reads the labels' new widths.
    QWidget::resizeEvent(event);
    fitPaths();
}

void DropzoneSettingsSummaryView::fitPaths()
{
    for (int index = 0; index < int(std::size(m_labels)); ++index) {
        const DropAndSaveContent::SummaryRow& row = m_rows[index];
        QLabel* label = m_labels[index];
        if (!label || row.path.isEmpty() || row.maximumLines < 1 || label->width() < 1)
            continue;
        // The row keeps to its lines: a long path loses whole folder names from its middle, and the
        // tooltip and a screen reader still have it whole.
        const qsizetype at = row.text.lastIndexOf(row.path);
        const auto withPath = [&row, at](const QString& path) {
            QString text = row.text;
            return at < 0 ? text : text.replace(at, row.path.size(), path);
        };
        // Testing a candidate also writes it to the label, because heightForWidth measures the
        // label's current text. After a search the label holds the last candidate tried, not the
        // chosen one, so the final setText below is needed.
        const auto fits = [&](const QString& path) {
            const QString text = breakablePath(withPath(path));
            label->setText(text);
            // A name too long for a line is not broken but runs past the label's sides.
            const QRectF needed = QFontMetricsF(label->font())
                                      .boundingRect(QRectF(0, 0, label->width(), 1e6),
                                          Qt::TextWordWrap | Qt::AlignHCenter, text);
            return needed.width() <= label->width()
                && label->heightForWidth(label->width()) <= label->maximumHeight();
        };
        std::optional<QString> shown = PreferencesPathBar::shortenedPath(row.path, fits);
        if (!shown) {
            // Not even the folder's own name fits: it is cut at its end, as little as will do.
            const QString root
                = row.path.startsWith(QDir::separator()) ? QString(QDir::separator()) : QString();
            // An absolute path keeps its leading separator, so /data/photos can become /…/phot…,
            // while a relative one starts with the ellipsis.
            const QString above = root + QChar(0x2026) + QDir::separator();
            const QString name = row.path.section(QDir::separator(), -1);
            // Binary search for the longest beginning of the name that fits. With eight characters
            // of which five fit, it tries 4, 6 and 5, and ends with low at 5. Rounding middle up
            // is what ends the loop: with low 4 and high 5, rounding down would try 4 forever.
            // Zero is never tested, so it is the fallback when no beginning fits.
            qsizetype low = 0;
            qsizetype high = name.size();
            while (low < high) {
                const qsizetype middle = (low + high + 1) / 2;
                if (fits(above + name.left(middle) + QChar(0x2026)))
                    low = middle;
                else
                    high = middle - 1;
            }
            shown = above + name.left(low) + QChar(0x2026);
        }
        label->setText(breakablePath(withPath(*shown)));
        label->setToolTip(*shown == row.path ? QString() : plainToolTip(row.path));
    }
}

QSize DropzoneSettingsSummaryView::sizeHint() const
{
    // A natural width of 500 is capped at 420, and the height is then that of the rows wrapped at
    // 420.
    const int width = std::min(m_naturalWidth, maximumWidth);
    return {width, layout()->heightForWidth(width)};
}
