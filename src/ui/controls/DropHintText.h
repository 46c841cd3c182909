#pragma once
// The centred block of texts a drop zone shows: a title with an optional subtitle, optional extra
// content, a warning line, a small note and a call-to-action button. The texts arrive localized
// and are shown verbatim, as plain text.

#include "ColorScheme.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QAbstractButton;

class DropHintText : public QWidget
{
    Q_OBJECT
public:
    struct Pieces
    {
        QString title;
        QString subtitle;
        bool operator==(const Pieces&) const = default;
    };
    // Cuts the text at its first line break: the title before it, the subtitle (empty without a
    // break) after it, later breaks kept in the subtitle.
    static Pieces split(const QString& text);

    // `scheme` is the appearance the drop zone sits in; it colours the title. `details` becomes a
    // child shown under the subtitle.
    DropHintText(ColorScheme scheme, const QString& text,
        const std::optional<QString>& warning = std::nullopt,
        const std::optional<QString>& footnote = std::nullopt,
        const std::optional<QString>& ctaTitle = std::nullopt, std::function<void()> ctaAction = {},
        QWidget* details = nullptr, QWidget* parent = nullptr);

    void setColorScheme(ColorScheme scheme);

    // The parts, for the panel's tests and its layout; absent parts are not created.
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    QLabel* warningLabel() const { return m_warning; }
    QLabel* footnoteLabel() const { return m_footnote; }
    QAbstractButton* ctaButton() const { return m_cta; }

private:
    void applyColors();

    ColorScheme m_colorScheme;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_warning = nullptr;
    QLabel* m_footnote = nullptr;
    QAbstractButton* m_cta = nullptr;
};
