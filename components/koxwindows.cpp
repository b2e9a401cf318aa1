// The window list of an X11 display, read through xcb. Each call connects to
// $DISPLAY afresh, so a program that starts without a display and gets one
// later still sees it; without a display there are no windows.
#include "components/koprocess.h"

#ifdef KO_HAVE_XCB

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/cp1252.h"

namespace Kovra {

namespace {

// Property reads ask for this many 32-bit units, so a title longer than 1024 bytes comes back cut
// short.
constexpr uint32_t kTitleWords = 256;  // titles are read up to 1024 bytes
// Compared with the first 32-bit value of the ICCCM WM_STATE property.
constexpr uint32_t kIconicState = 3;   // WM_STATE of a minimised window

// xcb replies are allocated with malloc and must be released with free; this deleter does that
// when a Reply goes out of scope.
struct ReplyFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, ReplyFree>;

// UTF-8 text as Windows-1252 bytes; what does not decode becomes "?".
std::string Utf8To1252(std::string_view s) {
    // Decodes into UTF-16 first so KoCp1252Encode can map the code points; only code points up to
    // 0xFFFF are kept.
    std::u16string text;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The count of continuation bytes after the lead byte; -1 marks a byte that cannot start a
        // sequence, such as a stray continuation byte.
        int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // The whole sequence must fit: a two-byte lead in the last position fails, and only that
        // lead byte is skipped below.
        bool ok = extra >= 0 && i + static_cast<size_t>(std::max(extra, 0)) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = cp << 6 | (cc & 0x3F);
        }
        // Bad bytes and characters beyond 16 bits each become one question mark. An invalid
        // sequence advances one byte so the next byte is tried as a lead, while a valid four-byte
        // one is skipped whole.
        if (!ok || cp > 0xFFFF) {
            text.push_back(u'?');
            i += ok ? static_cast<size_t>(extra) + 1 : 1;
            continue;
        }
        text.push_back(static_cast<char16_t>(cp));
        i += static_cast<size_t>(extra) + 1;
    }
    return KoCp1252Encode(text);
}

// ISO 8859-1 text (the X11 STRING type) as Windows-1252 bytes.
std::string Latin1To1252(std::string_view s) {
    std::u16string text;
    // Each Latin-1 byte is its own code point, so the byte is only widened.
    for (char c : s)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return KoCp1252Encode(text);
}

class Connection {
public:
    Connection() {
        // xcb_connect with a null name reads DISPLAY itself; checking it here skips any connection
        // attempt when it is unset or empty.
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return;
        c_ = xcb_connect(nullptr, nullptr);
        // xcb_connect answers a connection object even when it fails, and that object still has to
        // be disconnected.
        if (xcb_connection_has_error(c_)) {
            xcb_disconnect(c_);
            c_ = nullptr;
            return;
        }
        // Uses the first root in the setup; no preferred screen number is asked for.
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~Connection() {
        if (c_) xcb_disconnect(c_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    explicit operator bool() const { return c_ != nullptr; }
    xcb_connection_t* get() const { return c_; }
    xcb_window_t root() const { return root_; }

    // only_if_exists is set, so an atom the server has never seen answers XCB_ATOM_NONE instead of
    // being created; Property treats NONE as a missing property.
    xcb_atom_t Atom(const char* name) {
        Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    // A property's bytes and type; empty when it is missing.
    std::string Property(xcb_window_t w, xcb_atom_t atom, uint32_t words, xcb_atom_t* type = nullptr) {
        if (atom == XCB_ATOM_NONE) return {};
        // Reads at most `words` 32-bit units of any type from offset 0, without deleting the
        // property.
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, words), nullptr));
        if (!r) return {};
        if (type) *type = r->type;
        const int len = xcb_get_property_value_length(r.get());
        // A property with no data counts as missing, though its type has already been reported.
        if (len <= 0) return {};
        return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                           static_cast<size_t>(len));
    }

    // 32-bit values of a property (windows, cardinals).
    std::vector<uint32_t> Values(xcb_window_t w, xcb_atom_t atom, uint32_t words = 65536) {
        const std::string bytes = Property(w, atom, words);
        // Bytes short of a whole value are dropped: 9 bytes give two values.
        std::vector<uint32_t> values(bytes.size() / 4);
        if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * 4);
        return values;
    }

    std::vector<xcb_window_t> Children(xcb_window_t w) {
        // A failed query, such as for a window already destroyed, gives an empty list.
        Reply<xcb_query_tree_reply_t> r(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
        if (!r) return {};
        const xcb_window_t* kids = xcb_query_tree_children(r.get());
        return std::vector<xcb_window_t>(kids, kids + xcb_query_tree_children_length(r.get()));
    }

    bool Viewable(xcb_window_t w, bool* overrideRedirect = nullptr) {
        Reply<xcb_get_window_attributes_reply_t> r(
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr));
        if (!r) return false;
        if (overrideRedirect) *overrideRedirect = r->override_redirect;
        // A failed query counts as not shown; viewable also needs every ancestor to be mapped.
        return r->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    bool HasSize(xcb_window_t w) {
        Reply<xcb_get_geometry_reply_t> r(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr));
        // Zero width or height, or a failed query, counts as no size.
        return r && r->width > 0 && r->height > 0;
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
};

class X11Windows : public KoWindowSystem {
public:
    std::vector<KoTopWindow> TopWindows() override {
        Connection x;
        // Each call opens and closes its own connection, so nothing is kept between calls.
        if (!x) return {};
        const xcb_atom_t utf8 = x.Atom("UTF8_STRING");
        const xcb_atom_t netName = x.Atom("_NET_WM_NAME");
        const xcb_atom_t netPid = x.Atom("_NET_WM_PID");
        const xcb_atom_t wmState = x.Atom("WM_STATE");
        const xcb_atom_t netState = x.Atom("_NET_WM_STATE");
        const xcb_atom_t hidden = x.Atom("_NET_WM_STATE_HIDDEN");

        // A window manager lists its clients bottom to top; without one the
        // root's children are the top-level windows, also bottom to top.
        std::vector<uint32_t> ids = x.Values(x.root(), x.Atom("_NET_CLIENT_LIST_STACKING"));
        // An empty or missing stacking list is taken to mean there is no window manager.
        const bool managed = !ids.empty();
        if (!managed) {
            for (xcb_window_t w : x.Children(x.root()))
                ids.push_back(w);
        }
        // Bottom to top becomes top first, so the topmost window comes first in the result.
        std::reverse(ids.begin(), ids.end());

        std::vector<KoTopWindow> result;
        for (uint32_t id : ids) {
            bool overrideRedirect = false;
            KoTopWindow w;
            w.id = id;
            w.visible = x.Viewable(id, &overrideRedirect);
            // Override-redirect windows are dropped only from the root's children; a window
            // manager's list is kept whole.
            if (overrideRedirect && !managed) continue;  // menus and tooltips
            // The owner comes from WM_TRANSIENT_FOR; a missing property or a 0 value leaves the
            // window unowned.
            const std::vector<uint32_t> owner = x.Values(id, XCB_ATOM_WM_TRANSIENT_FOR, 1);
            w.owner = owner.empty() ? 0 : owner[0];
            w.owned = w.owner != 0;
            const std::vector<uint32_t> pid = x.Values(id, netPid, 1);
            // 0 when the window publishes no process id.
            w.pid = pid.empty() ? 0 : static_cast<int>(pid[0]);
            const std::vector<uint32_t> state = x.Values(id, wmState, 1);
            const std::vector<uint32_t> netStates = x.Values(id, netState, 64);
            // Minimised either by the ICCCM iconic state or by the EWMH hidden state; the hidden
            // atom is looked for only when the server knows it.
            w.minimised = (!state.empty() && state[0] == kIconicState) ||
                          (hidden != XCB_ATOM_NONE &&
                           std::find(netStates.begin(), netStates.end(), hidden) != netStates.end());
            xcb_atom_t type = XCB_ATOM_NONE;
            const std::string name = x.Property(id, netName, kTitleWords, &type);
            // _NET_WM_NAME is used only when it is non-empty and typed UTF8_STRING; otherwise
            // WM_NAME is read.
            if (!name.empty() && type == utf8) {
                w.title = Utf8To1252(name);
            } else {
                type = XCB_ATOM_NONE;
                const std::string legacy = x.Property(id, XCB_ATOM_WM_NAME, kTitleWords, &type);
                // WM_NAME is decoded as UTF-8 when it is typed so, and as Latin-1 for every other
                // type; a missing one gives an empty title.
                w.title = type == utf8 ? Utf8To1252(legacy) : Latin1To1252(legacy);
            }
            result.push_back(std::move(w));
        }
        return result;
    }

    std::vector<KoWindowId> ShownChildren(KoWindowId window) override {
        Connection x;
        std::vector<KoWindowId> result;
        if (!x) return result;
        std::vector<xcb_window_t> kids = x.Children(static_cast<xcb_window_t>(window));
        // The server lists children bottom to top; reversed, the topmost comes first.
        std::reverse(kids.begin(), kids.end());
        for (xcb_window_t w : kids)
            if (x.Viewable(w) && x.HasSize(w)) result.push_back(w);
        return result;
    }

    bool ShownWithSize(KoWindowId window) override {
        Connection x;
        return x && x.Viewable(static_cast<xcb_window_t>(window)) &&
               x.HasSize(static_cast<xcb_window_t>(window));
    }

    bool WindowRect(KoWindowId window, bool frame, KoScreenRect& rect) override {
        Connection x;
        if (!x) return false;
        const auto w = static_cast<xcb_window_t>(window);
        Reply<xcb_get_geometry_reply_t> g(
            xcb_get_geometry_reply(x.get(), xcb_get_geometry(x.get(), w), nullptr));
        if (!g) return false;
        // Translating the window's origin to root coordinates gives its place on the screen,
        // whatever its parent is.
        Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
            x.get(), xcb_translate_coordinates(x.get(), w, x.root(), 0, 0), nullptr));
        if (!at) return false;
        // The width and height are the inside of the window, without its border.
        rect = {at->dst_x, at->dst_y, g->width, g->height};
        if (frame) {
            // left, right, top, bottom
            const std::vector<uint32_t> e = x.Values(w, x.Atom("_NET_FRAME_EXTENTS"), 4);
            // Only a full four-value extent is applied; otherwise the inner rectangle stands. With
            // extents 2, 2, 30, 2, a window at 100,100 sized 400x300 becomes 98,70 sized 404x332.
            if (e.size() == 4) {
                rect.x -= static_cast<int>(e[0]);
                rect.y -= static_cast<int>(e[2]);
                rect.width += static_cast<int>(e[0] + e[1]);
                rect.height += static_cast<int>(e[2] + e[3]);
            }
        }
        return true;
    }
};

}  // namespace

KoWindowSystem* KoDisplayWindows() {
    // One shared object, answered only while DISPLAY is set and non-empty; each of its calls still
    // connects on its own.
    static X11Windows windows;
    const char* display = std::getenv("DISPLAY");
    return display && *display ? &windows : nullptr;
}

}  // namespace Kovra

#else

namespace Kovra {

// Built without xcb, so there is no window system to read.
KoWindowSystem* KoDisplayWindows() {
    return nullptr;
}

}  // namespace Kovra

#endif
