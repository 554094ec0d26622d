// The floor of the start-up comparison: a window of plain xcb, with no
// toolkit, that asks to be maximized as the Qt programs do and draws one line
// and one text in the X server's own font. It paints each frame into a pixmap
// and copies it to the window in one request, as a toolkit's backing store does,
// so that the probe sees its frame as one DAMAGE rectangle.
#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

}  // namespace

int main() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;

    const xcb_window_t window = xcb_generate_id(connection);
    // No background, as Qt's windows have none: the server paints nothing of
    // its own that the probe could take for a frame.
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE,
                               XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 312, 212, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    const char title[] = "floor";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof title - 1, title);
    const auto pid = static_cast<uint32_t>(getpid());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, "_NET_WM_PID"),
                        XCB_ATOM_CARDINAL, 32, 1, &pid);
    const xcb_atom_t state[] = {atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
                                atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 2, state);

    const xcb_font_t font = xcb_generate_id(connection);
    const char fontName[] = "fixed";
    xcb_open_font(connection, font, sizeof fontName - 1, fontName);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    const uint32_t gcValues[] = {screen->black_pixel, screen->white_pixel, font};
    xcb_create_gc(connection, gc, window, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT, gcValues);
    const xcb_gcontext_t background = xcb_generate_id(connection);
    xcb_create_gc(connection, background, window, XCB_GC_FOREGROUND, &screen->white_pixel);

    xcb_map_window(connection, window);
    xcb_flush(connection);

    uint16_t width = 312, height = 212;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            width = configure->width;
            height = configure->height;
        } else if (type == XCB_EXPOSE && reinterpret_cast<xcb_expose_event_t*>(event)->count == 0) {
            const xcb_pixmap_t pixmap = xcb_generate_id(connection);
            xcb_create_pixmap(connection, screen->root_depth, pixmap, window, width, height);
            const xcb_rectangle_t all = {0, 0, width, height};
            xcb_poly_fill_rectangle(connection, pixmap, background, 1, &all);
            const xcb_point_t line[] = {{16, static_cast<int16_t>(height - 16)},
                                        {static_cast<int16_t>(width - 16), 16}};
            xcb_poly_line(connection, XCB_COORD_MODE_ORIGIN, pixmap, gc, 2, line);
            const char text[] = "y=kx+b";
            xcb_image_text_8(connection, sizeof text - 1, pixmap, gc, 16, 32, text);
            xcb_copy_area(connection, pixmap, window, gc, 0, 0, 0, 0, width, height);
            xcb_free_pixmap(connection, pixmap);
            xcb_flush(connection);
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}
