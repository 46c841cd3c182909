#pragma once
// A compact, read-only bar that shows a folder's path: a folder icon and the path, shortened in
// the middle by whole folder names when it does not fit, always as plain text. Hidden while there is no
// folder. It gives way to its neighbours when space is short.

#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QFontMetricsF;

class PreferencesPathBar : public QWidget
{
    Q_OBJECT
public:
    explicit PreferencesPathBar(QWidget* parent = nullptr);

    // The folder shown; none (or an empty URL) hides the bar.
    void setUrl(const std::optional<QUrl>& url);
    std::optional<QUrl> url() const { return m_url; }
    QString pathText() const;

    // `path` as `fits` takes it: whole, or with as few folder names in the middle left out as
    // will do; none when not even the folder's own name alone will.
    static std::optional<QString> shortenedPath(
        const QString& path, const std::function<bool(const QString&)>& fits);
    // `path` as it fits in `width` pixels: whole, or with folder names in the middle left out.
    static QString fittedText(const QString& path, const QFontMetricsF& metrics, double width);
    // The text drawn at the bar's current width.
    QString displayedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF textRect() const;

    std::optional<QUrl> m_url;
};
