#include "HandsOnPointer.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <mutex>

namespace handson {

namespace {

// Far enough to lift the hand off anything and to push it through anything.
constexpr int maxDepthSteps = 15;

std::mutex handLock;
Hand current;
int attachedWindow = 0;

using Lock = std::lock_guard<std::mutex>;

void changed(Hand& h) { ++h.changes; }

void placeAt(int x, int y) {
    Lock lock(handLock);
    current.placed = true;
    current.x = x;
    current.y = y;
    current.width = glutGet(GLUT_WINDOW_WIDTH);
    current.height = glutGet(GLUT_WINDOW_HEIGHT);
    changed(current);
}

void setButton(int button, bool held) {
    if (button < 1 || button > 4) return;
    Lock lock(handLock);
    const int bit = 1 << (button - 1);
    const int after = held ? (current.buttons | bit) : (current.buttons & ~bit);
    if (after == current.buttons) return;
    current.buttons = after;
    changed(current);
}

void moveDepth(int steps) {
    Lock lock(handLock);
    current.depthSteps = steps == 0 ? 0 : std::clamp(current.depthSteps + steps, -maxDepthSteps, maxDepthSteps);
    changed(current);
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
    Lock lock(handLock);
    if (current.buttons == 0) return;
    current.buttons = 0;
    changed(current);
}

}  // namespace

bool attachToCurrentWindow() {
    // glutGet(GLUT_INIT_STATE) is the one query GLUT answers before glutInit.
    if (!glutGet(GLUT_INIT_STATE)) return false;
    const int window = glutGetWindow();
    if (window == 0) return false;
    if (window == attachedWindow) return true;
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

}  // namespace handson
