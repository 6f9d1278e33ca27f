"""The launcher's pages as the scenarios read them: the frame's view (0xE900) and the controls on it."""

from winrun import wait_until

VIEW_ID = 0xE900


def page(wine, frame):
    """The active page's view and its controls by id; StopIteration while no view is there."""
    children = wine.children(frame["hwnd"])
    view = next(c for c in children if c["id"] == VIEW_ID and c["parent"] == frame["hwnd"])
    return view, {c["id"]: c for c in children if c["parent"] == view["hwnd"]}


def wait_page(wine, frame, shown, timeout):
    """The view and controls once shown(controls) holds on the active page, or None after timeout."""
    def arrived():
        try:  # between two pages there may be no view, or one without the control asked for
            found = page(wine, frame)
            return found if shown(found[1]) else None
        except (StopIteration, KeyError):
            return None
    return wait_until(arrived, timeout)
