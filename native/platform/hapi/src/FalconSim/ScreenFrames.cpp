// Frames on the real HAPI: HAPI offers no call that an application makes once a frame
// and a device could see, so the simulated Falcon counts the pictures this process's
// windows put on the X display instead. A damage report on each of its top-level
// windows (this process's by the X server's X-Resource client look-up), re-armed at
// every report, gives one frame per buffer swap, however many draws the swap took. A
// window's first report is not counted: it may be its background, painted as it is
// mapped, and at worst a wait for frames waits for one more.
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/Xdamage.h>

#include <unistd.h>

#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include "Simulator.h"

namespace FalconSim {

namespace {

Display* watchedDisplay = nullptr;
XErrorHandler previousErrorHandler = nullptr;

// A window can go between its map and our damage report on it: errors on our own
// connection are expected and ignored; those of every other go where they went before.
int ignoreOwnErrors(Display* display, XErrorEvent* error)
{
    if (display == watchedDisplay)
        return 0;
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

// The X server knows which process each client connection belongs to (X-Resource).
bool ownedByThisProcess(Display* display, Window window)
{
    XResClientIdSpec pidOfWindow{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    if (XResQueryClientIds(display, 1, &pidOfWindow, &count, &values) != Success)
        return false;
    bool own = false;
    for (long i = 0; i < count; ++i)
        own |= XResGetClientPid(&values[i]) == getpid();
    XResClientIdsDestroy(count, values);
    return own;
}

void watch(Display* display, int damageEvent)
{
    const Window root = DefaultRootWindow(display);
    // Each watched window, and whether its first report has come: that one may be the
    // server painting the window's background as it is mapped, which is no frame.
    std::map<Window, bool> watched;
    std::map<Damage, Window> damages;
    auto watchIfOwn = [&](Window window) {
        if (watched.count(window) == 0 && ownedByThisProcess(display, window)) {
            watched[window] = false;
            damages[XDamageCreate(display, window, XDamageReportNonEmpty)] = window;
        }
    };
    // New windows from now on, then those already there (the application's window
    // usually comes before its device).
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            watchIfOwn(children[i]);
        if (children)
            XFree(children);
    }
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == root) {
            watchIfOwn(event.xmap.window);
        } else if (event.type == DestroyNotify && event.xdestroywindow.event == root) {
            watched.erase(event.xdestroywindow.window);
            for (auto i = damages.begin(); i != damages.end();)
                i = i->second == event.xdestroywindow.window ? damages.erase(i) : std::next(i);
        } else if (event.type == damageEvent + XDamageNotify) {
            const XDamageNotifyEvent& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            XDamageSubtract(display, damage.damage, None, None);
            auto window = damages.find(damage.damage);
            if (window == damages.end())
                continue;
            bool& seenFirst = watched[window->second];
            if (seenFirst && simulator().running.load() != nullptr)
                frameDone();
            seenFirst = true;
        }
    }
}

} // namespace

void watchScreenFrames()
{
    static std::once_flag started;
    std::call_once(started, [] {
        Display* display = XOpenDisplay(nullptr);
        int damageEvent = 0, damageError = 0;
        if (display == nullptr)
            return;
        if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
            XCloseDisplay(display);
            return;
        }
        watchedDisplay = display;
        previousErrorHandler = XSetErrorHandler(ignoreOwnErrors);
        // Runs as long as the process: the connection and the thread are never taken down.
        std::thread(watch, display, damageEvent).detach();
    });
}

} // namespace FalconSim
