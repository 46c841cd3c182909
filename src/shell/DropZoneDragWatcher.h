#pragma once
// Notices drags that other applications run on an X11 desktop. A drag source takes the
// "XdndSelection" when a drag begins; XFixes tells us, and while the left button stays down the
// watcher looks at the pointer every 50 ms and reports it with what the drag carries.

#include "DropZoneDragState.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUrl>

#include <optional>

struct xcb_connection_t;

class DropZoneDragWatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    static constexpr double pollSeconds = 0.05;

    explicit DropZoneDragWatcher(QObject* parent = nullptr);
    ~DropZoneDragWatcher() override;

    // Starts watching. False, and nothing happens, off X11 (a native Wayland session has no way
    // to see other applications' drags) or without the XFixes extension.
    bool start();
    bool isWatching() const { return m_connection != nullptr; }
    const DropZoneDragState& state() const { return m_state; }

    // The URLs of a "text/uri-list" body: one per line, comment lines and blanks skipped.
    static QList<QUrl> parseUriList(const QByteArray& data);

    // The drag source's answer to our request for its "text/uri-list".
    struct UriListAnswer
    {
        enum class Kind {
            refused, // no data, or nothing readable
            list,
            inPieces, // too long for one transfer; not read
        };
        Kind kind = Kind::refused;
        QByteArray list;
    };
    // What the drag is known to carry after the answer: a refusal or an empty list means no files.
    static DropZoneDragState answered(DropZoneDragState state, const UriListAnswer& answer);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    // Every look at the pointer while a drag lasts.
    void dragMoved(const DropZoneDragState& state);
    // The left button went up (the drop, or the drag given up), or the source let go of the drag.
    void dragEnded(const QPoint& lastPointer);

private:
    void beginDrag(quint32 owner, quint32 timestamp);
    void endDrag();
    void poll();
    std::optional<bool> readOffersUriList(quint32 owner) const;
    void requestUrls(quint32 timestamp);
    void receiveUrls(quint32 property, quint32 time);
    quint32 internAtom(const char* name) const;

    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    quint32 m_requestor = 0;
    quint8 m_xfixesFirstEvent = 0;
    quint32 m_xdndSelection = 0;
    quint32 m_xdndTypeList = 0;
    quint32 m_uriList = 0;
    quint32 m_incr = 0;
    quint32 m_transferProperty = 0;

    DropZoneDragState m_state;
    quint32 m_requestTime = 0;
    bool m_pollScheduled = false;
};
