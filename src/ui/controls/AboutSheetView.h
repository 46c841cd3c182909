#pragma once
// The small About view: what Tessaline is, which version runs, how many images it has bordered,
// and the way to the help document. It words itself again on every language change.

#include "ColorScheme.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

class AboutSheetView : public QWidget
{
    Q_OBJECT
public:
    explicit AboutSheetView(qint64 totalProcessedCount, QWidget* parent = nullptr);

    // "v" then the version, then the build in brackets; a part that is missing shows as "?".
    static QString appVersionLine(const std::optional<QString>& version, const std::optional<QString>& build);
    // The line of this build, from the project's version and build number.
    static QString currentVersionLine();

    void setTotalProcessedCount(qint64 count);

    QPushButton* helpButton() const { return m_help; }
    QPushButton* closeButton() const { return m_close; }

Q_SIGNALS:
    // The close button was pressed; the presenter closes the popover the view sits in.
    void dismissRequested();

private:
    void words();
    void applyColors();

    qint64 m_totalProcessedCount;
    ColorScheme m_colorScheme = ColorScheme::light;
    QLabel* m_title;
    QLabel* m_description;
    QLabel* m_version;
    QLabel* m_count;
    QPushButton* m_help;
    QPushButton* m_close;
};
