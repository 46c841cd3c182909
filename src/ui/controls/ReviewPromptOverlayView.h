#pragma once
// The card that asks for a review once enough images have been bordered, laid over the whole panel
// on a dimmed background. Its first buttons open the review pages that the build has addresses for;
// Later and Never are reported to the owner, which decides what they do.

#include "ColorScheme.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

class ReviewPromptOverlayView : public QWidget
{
    Q_OBJECT
public:
    // Where the review buttons lead; a button without an address is left out.
    struct Links
    {
        QUrl shopGerman;
        QUrl shopEnglish;
        QUrl mapReview;
        QUrl shop(bool isGerman) const { return isGerman ? shopGerman : shopEnglish; }
        static bool leadsSomewhere(const QUrl& url) { return url.isValid() && !url.isEmpty(); }
        // Whether the card has a page to offer in this language: without one it asks for nothing.
        bool hasPage(bool isGerman) const
        {
            return leadsSomewhere(shop(isGerman)) || leadsSomewhere(mapReview);
        }
        // The addresses this build was configured with.
        static Links configured();
    };

    ReviewPromptOverlayView(
        int threshold, bool isGerman, Links links = Links::configured(), QWidget* parent = nullptr);

    void setThreshold(int threshold);
    void setIsGerman(bool isGerman);

    // Opens a review page; the desktop's browser unless the owner (or a test) puts another in.
    using UrlOpener = std::function<bool(const QUrl&)>;
    void setUrlOpener(UrlOpener opener);

    QWidget* card() const { return m_card; }
    QAbstractButton* shopButton() const { return m_shop; }
    QAbstractButton* mapButton() const { return m_map; }
    QAbstractButton* laterButton() const { return m_later; }
    QAbstractButton* neverButton() const { return m_never; }
    QLabel* bodyLabel() const { return m_body; }

Q_SIGNALS:
    void laterRequested();
    void neverRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void words();
    void applyColors();
    void updateLinkButtons();

    int m_threshold;
    bool m_isGerman;
    ColorScheme m_colorScheme = ColorScheme::light;
    Links m_links;
    UrlOpener m_openUrl;
    QWidget* m_card;
    QLabel* m_titleIcon;
    QLabel* m_title;
    QLabel* m_body;
    QLabel* m_hint;
    QAbstractButton* m_shop;
    QAbstractButton* m_map;
    QAbstractButton* m_later;
    QAbstractButton* m_never;
};
