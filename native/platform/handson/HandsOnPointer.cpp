#include "HandsOnPointer.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <deque>
#include <mutex>

namespace handson {

namespace {

// Far enough to lift the hand off anything and to push it through anything.
constexpr int maxDepthSteps = 15;

// Far more than a person clicks between two frames; older changes are dropped first.
constexpr size_t maxPendingChanges = 64;

std::mutex handLock;
Hand current;
int held = 0;  // bit n-1: button n
std::deque<ButtonChange> pending;
int attachedWindow = 0;

using Lock = std::lock_guard<std::mutex>;

void moved(Hand& h) { ++h.moves; }

void placeAt(int x, int y) {
    Lock lock(handLock);
    current.placed = true;
    current.x = x;
    current.y = y;
    current.width = glutGet(GLUT_WINDOW_WIDTH);
    current.height = glutGet(GLUT_WINDOW_HEIGHT);
    moved(current);
}

void setButton(int button, bool pressed) {
    if (button < 1 || button > 4) return;
    Lock lock(handLock);
    const int bit = 1 << (button - 1);
    const int after = pressed ? (held | bit) : (held & ~bit);
    if (after == held) return;
    held = after;
    if (pending.size() == maxPendingChanges) pending.pop_front();
    pending.push_back({button, pressed});
}

void moveDepth(int steps) {
    Lock lock(handLock);
    current.depthSteps = steps == 0 ? 0 : std::clamp(current.depthSteps + steps, -maxDepthSteps, maxDepthSteps);
    moved(current);
}

void onMouse(int button, int state, int x, int y) {
    placeAt(x, y);
    const bool down = state == GLUT_DOWN;
    switch (button) {
    case GLUT_LEFT_BUTTON: setButton(1, down); break;
    case GLUT_RIGHT_BUTTON: setButton(2, down); break;
    case GLUT_MIDDLE_BUTTON: setButton(3, down); break;
    default: break;  // the wheel comes through onWheel
    }
}

void onWheel(int, int direction, int x, int y) {
    placeAt(x, y);
    moveDepth(direction > 0 ? 1 : -1);
}

void onMotion(int x, int y) { placeAt(x, y); }

void onKey(unsigned char key, bool down) {
    if (key >= '1' && key <= '4') setButton(key - '0', down);
}

void onKeyDown(unsigned char key, int, int) { onKey(key, true); }
void onKeyUp(unsigned char key, int, int) { onKey(key, false); }

void onSpecialKey(int key, int, int) {
    if (key == GLUT_KEY_PAGE_UP) moveDepth(1);
    else if (key == GLUT_KEY_PAGE_DOWN) moveDepth(-1);
    else if (key == GLUT_KEY_HOME) moveDepth(0);
}

// The hand stays where it left the window, as a hand on a device stays put; only the
// buttons are let go, since their release would not reach us.
void onEntry(int state) {
    if (state != GLUT_LEFT) return;
    for (int button = 1; button <= 4; ++button) setButton(button, false);
}

}  // namespace

bool attachToCurrentWindow() {
    // glutGet(GLUT_INIT_STATE) is the one query GLUT answers before glutInit.
    if (!glutGet(GLUT_INIT_STATE)) return false;
    const int window = glutGetWindow();
    if (window == 0) return false;
    // Set again every time: cheap, and a window of a later run may come back under the
    // same id after GLUT was started anew.
    attachedWindow = window;
    glutMouseFunc(onMouse);
    glutMouseWheelFunc(onWheel);
    glutMotionFunc(onMotion);
    glutPassiveMotionFunc(onMotion);
    glutEntryFunc(onEntry);
    glutKeyboardFunc(onKeyDown);
    glutKeyboardUpFunc(onKeyUp);
    glutSpecialFunc(onSpecialKey);
    // A held key is one press, not a stream of them.
    glutIgnoreKeyRepeat(1);
    return true;
}

bool attachedWindowIsCurrent() {
    return attachedWindow != 0 && glutGet(GLUT_INIT_STATE) && glutGetWindow() == attachedWindow;
}

Hand hand() {
    Lock lock(handLock);
    return current;
}

bool takeButtonChange(ButtonChange& change) {
    Lock lock(handLock);
    if (pending.empty()) return false;
    change = pending.front();
    pending.pop_front();
    return true;
}

}  // namespace handson
