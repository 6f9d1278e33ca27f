/*
 * Draws a window and its visible descendants into a caller's DC by asking each one to paint
 * itself. DrawWindowTree checks its arguments and starts a TreePainter, whose Paint calls itself
 * for the children, narrowing the clip at each level. All the windows share one scratch bitmap, so
 * a window's pixels are copied to the target before its children reuse it. A false result from any
 * level ends the whole walk and leaves what was already drawn in the target.
 */
#include "classlib/WindowPicture.h"

#include <algorithm>

namespace {

class TreePainter {
public:
    TreePainter(HWND root, HDC target, bool (*giveUp)()) : m_root(root), m_target(target), m_giveUp(giveUp) {}
    ~TreePainter() {
        // A bitmap cannot be deleted while a DC holds it, so the DC gets its first bitmap back
        // before both are freed.
        if (m_scratch) {
            ::SelectObject(m_scratch, m_previous);
            ::DeleteDC(m_scratch);
        }
        if (m_bitmap) ::DeleteObject(m_bitmap);
    }
    TreePainter(const TreePainter&) = delete;
    TreePainter& operator=(const TreePainter&) = delete;

    bool Paint(HWND window, const RECT& clip);

private:
    // A scratch picture of at least width x height.
    bool Reserve(int width, int height);

    HWND m_root;
    HDC m_target;
    bool (*m_giveUp)();
    HDC m_scratch = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    int m_width = 0, m_height = 0;
};

bool TreePainter::Reserve(int width, int height) {
    // The scratch only grows, each side on its own: after 300 x 100, a request for 200 x 400 makes
    // it 300 x 400.
    if (width <= m_width && height <= m_height) return true;
    width = std::max(width, m_width);
    height = std::max(height, m_height);
    if (!m_scratch) {
        m_scratch = ::CreateCompatibleDC(m_target);
        if (!m_scratch) return false;
    }
    // Made compatible with the target, because a new memory DC holds a monochrome bitmap and would
    // yield another one.
    HBITMAP bitmap = ::CreateCompatibleBitmap(m_target, width, height);
    if (!bitmap) return false;
    HGDIOBJ old = ::SelectObject(m_scratch, bitmap);
    if (!m_previous) m_previous = old;
    if (m_bitmap) ::DeleteObject(m_bitmap);
    m_bitmap = bitmap;
    m_width = width;
    m_height = height;
    return true;
}

bool TreePainter::Paint(HWND window, const RECT& clip) {
    // A hidden window or one wholly clipped away counts as success, so that its siblings are still
    // drawn; its children are skipped with it.
    if (!::IsWindowVisible(window)) return true;
    RECT client{};
    ::GetClientRect(window, &client);
    POINT origin{0, 0};
    ::MapWindowPoints(window, m_root, &origin, 1);
    const RECT placed{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    RECT visible{};
    if (!::IntersectRect(&visible, &placed, &clip)) return true;
    if (m_giveUp && m_giveUp()) return false;
    if (!Reserve(client.right, client.bottom)) return false;
    // Root coordinates become the window's own: with origin.x = -5 and a clip starting at 0,
    // copying starts at x = 5.
    const int x = visible.left - origin.x, y = visible.top - origin.y;
    const int width = visible.right - visible.left, height = visible.bottom - visible.top;
    // What lies below shows where the window paints nothing, as on the screen.
    ::BitBlt(m_scratch, x, y, width, height, m_target, visible.left, visible.top, SRCCOPY);
    // The scratch may be larger than this window, hence the clip; restoring removes it and any DC
    // settings the window's handlers changed, before the next window paints.
    const int saved = ::SaveDC(m_scratch);
    ::IntersectClipRect(m_scratch, 0, 0, client.right, client.bottom);
    ::SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_scratch), 0);
    ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_scratch), PRF_CLIENT);
    ::RestoreDC(m_scratch, saved);
    ::BitBlt(m_target, visible.left, visible.top, width, height, m_scratch, x, y, SRCCOPY);
    // The bottom child first: the one at the top of the order is drawn last, over the others.
    HWND child = ::GetWindow(window, GW_CHILD);
    for (child = child ? ::GetWindow(child, GW_HWNDLAST) : nullptr; child;
         child = ::GetWindow(child, GW_HWNDPREV))
        if (!Paint(child, visible)) return false;
    return true;
}

} // namespace

bool DrawWindowTree(HWND root, HDC target, bool (*giveUp)()) {
    if (!root || !target || !::IsWindowVisible(root)) return false;
    RECT client{};
    ::GetClientRect(root, &client);
    TreePainter painter(root, target, giveUp);
    return painter.Paint(root, client);
}
