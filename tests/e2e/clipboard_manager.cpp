// The least of a clipboard manager, as desktops run one: it owns the
// CLIPBOARD_MANAGER selection; a program that owns the clipboard and is about
// to end asks it to SAVE_TARGETS, and it takes the clipboard's text then and
// serves it from then on. Writes "ready" to standard output once it owns the
// selection; ends when it is killed.
//   clipboard_manager
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Set once at the start of main, before Atom or Notify use it.
xcb_connection_t* connection;

// The flag 0 makes the server create the atom if it is missing. A failed reply gives
// XCB_ATOM_NONE, and the reply buffer is freed either way.
xcb_atom_t Atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// A SelectionNotify whose property is XCB_ATOM_NONE tells the requestor the request was refused.
// It is flushed at once, because the loop next blocks in xcb_wait_for_event.
void Notify(xcb_window_t requestor, xcb_atom_t selection, xcb_atom_t target, xcb_atom_t property,
            xcb_timestamp_t time) {
    xcb_selection_notify_event_t event{};
    event.response_type = XCB_SELECTION_NOTIFY;
    event.requestor = requestor;
    event.selection = selection;
    event.target = target;
    event.property = property;
    event.time = time;
    xcb_send_event(connection, 0, requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

}  // namespace

int main() {
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // A 1x1 input-only window that is never mapped: it owns the selections and receives the saved
    // text in its property.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t manager = Atom("CLIPBOARD_MANAGER"), saveTargets = Atom("SAVE_TARGETS"),
                     clipboard = Atom("CLIPBOARD"), utf8 = Atom("UTF8_STRING"), targets = Atom("TARGETS"),
                     kept = Atom("KORVALEN_TEST_KEPT");
    // Setting the owner can fail without an error, so the owner is read back, and "ready" is
    // printed only once this window holds the selection.
    xcb_set_selection_owner(connection, window, manager, XCB_CURRENT_TIME);
    auto* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, manager), nullptr);
    if (!owner || owner->owner != window) return 1;
    std::free(owner);
    std::puts("ready");
    std::fflush(stdout);

    std::string text;
    // A requestor of XCB_WINDOW_NONE means no save is pending; a later SAVE_TARGETS replaces the
    // one held here.
    xcb_selection_request_event_t saving{};  // the SAVE_TARGETS request being answered
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        // Clearing the top bit treats events sent with SendEvent like server-generated ones.
        const auto type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST) {
            const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
            if (request->selection == manager && request->target == saveTargets) {
                saving = *request;
                // The clipboard's owner is asked to put its text as UTF8_STRING into the property
                // kept on this window; its answer arrives as the SelectionNotify handled below.
                xcb_convert_selection(connection, window, clipboard, utf8, kept, request->time);
                xcb_flush(connection);
            } else if (request->selection == clipboard && request->target == targets) {
                const xcb_atom_t offered[] = {targets, utf8};
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                                    XCB_ATOM_ATOM, 32, 2, offered);
                Notify(request->requestor, clipboard, targets, request->property, request->time);
            } else if (request->selection == clipboard && request->target == utf8) {
                // Before any save, text is empty and an empty property is written.
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                                    utf8, 8, static_cast<std::uint32_t>(text.size()), text.data());
                Notify(request->requestor, clipboard, utf8, request->property, request->time);
            } else {
                Notify(request->requestor, request->selection, request->target, XCB_ATOM_NONE, request->time);
            }
        } else if (type == XCB_SELECTION_NOTIFY && saving.requestor != XCB_WINDOW_NONE) {
            const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
            if (notify->property != XCB_ATOM_NONE) {
                auto* value = xcb_get_property_reply(
                    connection,
                    xcb_get_property(connection, 1, window, kept, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                    nullptr);
                if (value) {
                    text.assign(static_cast<const char*>(xcb_get_property_value(value)),
                                static_cast<std::size_t>(xcb_get_property_value_length(value)));
                    std::free(value);
                }
                // Takes the clipboard only when the owner gave its text, so the clipboard is
                // served from here on.
                xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
            }
            // The saver gets its own property back on success, XCB_ATOM_NONE otherwise. Clearing
            // saving then ignores later notifications.
            Notify(saving.requestor, manager, saveTargets,
                   notify->property != XCB_ATOM_NONE ? saving.property : xcb_atom_t{XCB_ATOM_NONE},
                   saving.time);
            saving = {};
        }
        std::free(event);
    }
    return 0;
}
