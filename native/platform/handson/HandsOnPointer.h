// The pointer, wheel and keys over the library's window, as a hand on a device.
//
// The simulator attaches to the GLUT window that is current while the library renders
// (its display callback) and sets the pointer callbacks there; the libraries set only
// display, reshape and idle callbacks, so none of theirs is replaced. Everything runs on
// the thread of the GLUT main loop.
//
//   mouse left / key 1     button 1     mouse wheel up / Page Up     hand up (towards you)
//   mouse right / key 2    button 2     mouse wheel down / Page Down hand down (into the diagram)
//   mouse middle / key 3   button 3     Home                         hand back on the diagram plane
//   key 4                  button 4
#pragma once

namespace handson {

struct Hand {
    bool placed = false;  // the pointer has been over the window
    int x = 0, y = 0;     // window pixels, y from the top
    int width = 0, height = 0;  // the window's size
    int depthSteps = 0;   // + lifts the hand towards the user, - pushes it into the diagram
    unsigned long moves = 0;  // grows with every change of the above
};

// A press or release, in the order they came: a quick click may press and release
// between two frames, and the device must still see both.
struct ButtonChange {
    int button = 0;  // 1 to 4
    bool pressed = false;
};

// Sets the pointer callbacks on the current GLUT window (again: it is meant to be called
// every frame). False when
// there is no current GLUT window (GLUT not initialised, or called outside its callbacks).
bool attachToCurrentWindow();

// True while the current GLUT window is the one attached.
bool attachedWindowIsCurrent();

Hand hand();

// Takes the oldest button change not taken yet; false when there is none.
bool takeButtonChange(ButtonChange& change);

}  // namespace handson
