/*
 * Follows drags between X11 clients by watching who owns the XdndSelection. A new owner starts a
 * drag: its types are read, its URLs are requested, and a poll begins that reports the pointer
 * with dragMoved. The URLs arrive later as a selection event and are merged into the state, which
 * the next poll passes on. The drag ends when the selection loses its owner or the poll finds the
 * left button up, whichever comes first. All of it runs on Qt's own X connection, and start must
 * succeed before any event is handled.
 */
#include "DropZoneDragWatcher.h"

#include "Clock.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

Q_LOGGING_CATEGORY(lcDropZone, "tessaline.dropzone")

DropZoneDragWatcher::DropZoneDragWatcher(QObject* parent)
    : QObject(parent)
{
}

// Without a connection start never got as far as the filter and the window, so there is nothing to
// undo. The connection belongs to Qt and stays open.
DropZoneDragWatcher::~DropZoneDragWatcher()
{
    if (!m_connection)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_destroy_window(m_connection, m_requestor);
    xcb_flush(m_connection);
}

// Returns true at once when already started. Each check that can fail comes before m_connection is
// set, so a failed start leaves nothing to clean up.
bool DropZoneDragWatcher::start()
{
    if (m_connection)
        return true;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present) {
        qCInfo(lcDropZone) << "[DropZone] no XFixes: the drop-zone panel stays off";
        return false;
    }
    // Every client states the XFixes version it speaks before using it.
    std::free(xcb_xfixes_query_version_reply(connection,
        xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));

    // Must be set before the atoms are interned, as internAtom uses it.
    m_connection = connection;
    // The server assigns extension event numbers at run time, so the filter has to compare against
    // this base.
    m_xfixesFirstEvent = xfixes->first_event;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    m_xdndSelection = internAtom("XdndSelection");
    m_xdndTypeList = internAtom("XdndTypeList");
    m_uriList = internAtom("text/uri-list");
    m_incr = internAtom("INCR");
    m_transferProperty = internAtom("_TESSALINE_DRAGGED_URIS");

    // An input-only window of our own to receive the dragged URLs into.
    m_requestor = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_requestor, m_root, -1, -1, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Asks for changes of owner and also for the owner's window or client going away, so a source
    // that crashes during a drag still ends it.
    xcb_xfixes_select_selection_input(connection, m_root, m_xdndSelection,
        XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
            | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
            | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
    return true;
}

// Waits for the server's answer. The 0 asks it to create the atom if it does not exist yet; a
// failed request gives XCB_ATOM_NONE.
quint32 DropZoneDragWatcher::internAtom(const char* name) const
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, qstrlen(name), name), nullptr);
    const quint32 atom = reply ? reply->atom : quint32(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

bool DropZoneDragWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!m_connection || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client, as selection answers are: 159 becomes 31,
    // which is XCB_SELECTION_NOTIFY.
    const quint8 type = event->response_type & ~0x80;
    if (type == m_xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
        if (notify->selection != m_xdndSelection)
            return false;
        // A real owner means a new drag. A cleared owner, a destroyed window and a closed client
        // all take the other branch.
        if (notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notify->owner != XCB_NONE)
            beginDrag(notify->owner, notify->selection_timestamp);
        else
            endDrag();
    } else if (type == XCB_SELECTION_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        if (notify->requestor == m_requestor && notify->selection == m_xdndSelection)
            receiveUrls(notify->property, notify->time);
    }
    // Never swallowed: Qt's own drag and clipboard handling sees the same events.
    return false;
}

void DropZoneDragWatcher::beginDrag(quint32 owner, quint32 timestamp)
{
    // Whatever the last drag carried does not belong to this one.
    m_state = DropZoneDragState();
    m_state.active = true;
    m_state.pointer = QCursor::pos();
    m_state.offersUriList = readOffersUriList(owner);
    // An unreadable type list counts as a possible yes, so the URLs are requested then too. Only a
    // list known to lack the type skips the request.
    if (m_state.offersUriList.value_or(true)) {
        requestUrls(timestamp);
        // Until the source answers, the panel waits: a drag of text near the top of the screen
        // must not flash it.
        m_state.awaitingUrls = true;
    }
    // A poll left over from the previous drag picks up the new one. Scheduling a second would
    // leave two chains running side by side.
    if (!m_pollScheduled) {
        m_pollScheduled = true;
        Clock::shared().schedule(Clock::Duration::zero(), this, [this] { poll(); });
    }
}

// Both the selection events and the poll can get here for the same drag; the check lets dragEnded
// go out once.
void DropZoneDragWatcher::endDrag()
{
    if (!m_state.active)
        return;
    m_state.active = false;
    m_requestTime = 0;
    Q_EMIT dragEnded(m_state.pointer);
}

void DropZoneDragWatcher::poll()
{
    m_pollScheduled = false;
    if (!m_state.active)
        return;
    // The button was pressed in another application, so Qt's own button state cannot be relied on
    // and the server is asked. No reply counts as released, which ends the drag rather than
    // polling on.
    xcb_query_pointer_reply_t* pointer
        = xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr);
    const bool leftButtonDown = pointer && (pointer->mask & XCB_BUTTON_MASK_1);
    std::free(pointer);
    if (!leftButtonDown) {
        endDrag();
        return;
    }
    m_state.pointer = QCursor::pos();
    Q_EMIT dragMoved(m_state);
    // Slots run inside the emit, so the state is checked again before the next look is scheduled.
    if (m_state.active && !m_pollScheduled) {
        m_pollScheduled = true;
        Clock::shared().schedule(seconds(pollSeconds), this, [this] { poll(); });
    }
}

// None means the types are unknown, which differs from false: false is returned only when a list
// was read and lacks the URI type.
std::optional<bool> DropZoneDragWatcher::readOffersUriList(quint32 owner) const
{
    // Sources list their types here only when they have more than three; otherwise the types travel
    // in the messages to the window under the pointer, which we cannot see.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, owner, m_xdndTypeList, XCB_ATOM_ATOM, 0, 1024), nullptr);
    std::optional<bool> offers;
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32
        && xcb_get_property_value_length(reply) > 0) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes and an atom takes four, so 16 bytes hold 4 atoms.
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        offers = std::find(atoms, atoms + count, m_uriList) != atoms + count;
    }
    std::free(reply);
    return offers;
}

// Only sends the request. The answer comes through nativeEventFilter, and its time is matched
// against m_requestTime to tell it from an answer to an earlier drag.
void DropZoneDragWatcher::requestUrls(quint32 timestamp)
{
    // Sources hand out their data while the drag lasts; a refusal says there are no files to drop.
    m_requestTime = timestamp ? timestamp : XCB_CURRENT_TIME;
    xcb_convert_selection(
        m_connection, m_requestor, m_xdndSelection, m_uriList, m_transferProperty, m_requestTime);
    xcb_flush(m_connection);
}

void DropZoneDragWatcher::receiveUrls(quint32 property, quint32 time)
{
    if (!m_state.active || time != m_requestTime)
        return; // the answer to an earlier drag
    UriListAnswer answer;
    if (property != XCB_NONE) {
        // Deletes the property once it is read in full. The length counts 32-bit units, so 65536
        // of them allow 262144 bytes; anything beyond shows up in bytes_after and is treated as
        // sent in pieces.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection,
            xcb_get_property(m_connection, 1, m_requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
            nullptr);
        if (reply && (reply->type == m_incr || reply->bytes_after > 0)) {
            answer.kind = UriListAnswer::Kind::inPieces;
        } else if (reply && reply->format == 8) {
            answer.kind = UriListAnswer::Kind::list;
            // QByteArray copies the bytes here, so the reply can be freed below.
            answer.list = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                xcb_get_property_value_length(reply));
        }
        std::free(reply);
    }
    m_state = answered(m_state, answer);
}

// Works on a copy of the state and touches no member, so an answer can be applied without a
// running drag.
DropZoneDragState DropZoneDragWatcher::answered(DropZoneDragState state, const UriListAnswer& answer)
{
    state.awaitingUrls = false;
    switch (answer.kind) {
    case UriListAnswer::Kind::refused:
        // An empty list, not none: the source has answered and there is nothing to drop.
        state.urls = QList<QUrl>();
        break;
    case UriListAnswer::Kind::list:
        state.urls = parseUriList(answer.list);
        state.offersUriList = true;
        break;
    case UriListAnswer::Kind::inPieces:
        // The panel then judges by the types alone.
        state.offersUriList = true;
        break;
    }
    return state;
}

QList<QUrl> DropZoneDragWatcher::parseUriList(const QByteArray& data)
{
    QList<QUrl> urls;
    for (const QByteArray& rawLine : data.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (url.isValid())
            urls.append(url);
    }
    return urls;
}
