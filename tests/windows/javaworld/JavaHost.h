// The Java side of the editor, as veltra.haptics has it: the listener thread
// that takes the library's commands, and the Haptics object with the start,
// shutdown and request handshakes of Haptics, Pellmoor and Tarnwell. The
// library runs on a Java thread of its own ("haptics"), entered through its
// exported entry point.
#pragma once
#include <windows.h>

#include <jni.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JavaThread.h"
#include "Monitor.h"
#include "Objects.h"

namespace jw {

struct Command {
    char cmd;
    int element;
    double x, y, startX, startY;
    // The library's thread was inside wait() on the listener while the command was taken.
    bool libraryWaited;
};

// The commands taken so far, for the script to wait on.
class CommandLog {
public:
    void add(const Command& command);
    int size();
    // The index of the first command at or after `from` that matches, or -1
    // when none came within the time.
    int await(int from, const std::function<bool(const Command&)>& match, unsigned timeoutMs);
    Command at(int index);
    std::string describe(int from);

private:
    Monitor monitor_;
    std::vector<Command> commands_;
};

class Listener {
public:
    explicit Listener(std::function<void(const Command&)> handler);
    Object* object;  // the HapticListenerThread
    void startListening();
    void stopListening();

private:
    void run();
    std::function<void(const Command&)> handler_;
    bool listening_ = false;
    bool stopRequested_ = false;
    std::unique_ptr<JavaThread> thread_;
};

class HapticsHost {
public:
    enum Kind { pellmoor, tarnwell };
    // entry: the library's exported initOmni or initFalcon.
    HapticsHost(Kind kind, FARPROC entry, Listener& listener);

    Object* object;  // the Pellmoor or Tarnwell object
    Monitor& monitor() { return object->monitor; }
    Value& field(const char* name) { return fieldOf(object, name); }

    // Haptics.start: true when the device is ready.
    bool start(int width, int height);
    // Haptics.shutdown: false when the entry point has not returned within the time.
    bool shutdown(unsigned timeoutMs);
    bool running();
    int result();

    // What the last run's entry point left behind: the stack bytes it took
    // (16 when balanced), monitors entered and not left, and the most local
    // references it held at once in one frame.
    int bytesTaken = 0;
    int monitorsLeftEntered = 0;
    int peakLocalRefs = 0;

    // Pellmoor's requests.
    int newHapticId();
    void dumpHapticId(int hapticId);
    void attractTo(int hapticId);
    void requestPickUp(int hapticId);
    // Tarnwell's.
    void diagramChanged();

    // The lists the library reads: replace or edit them while holding monitor().
    Object* nodes() { return field("currentNodes").l; }
    Object* edges() { return field("currentEdges").l; }

private:
    bool deviceInitFailed();
    bool firstFrameServed();
    void requestFirstFrame();
    void startEnded(bool ready);
    void awaitAcknowledgement(const std::function<bool()>& done);

    Kind kind_;
    FARPROC entry_;
    std::unique_ptr<JavaThread> thread_;
    bool nativeReturned_ = false;
    int nativeResult_ = 0;
    static constexpr int noId = -2147483647 - 1;
    int spareHapticId_ = noId;
    bool idRequestInFlight_ = false;
};

// A node and an edge as the editor makes them (Node's constructor, Edge.between).
Object* newNode(int diagramId, double x, double y);
Object* newEdge(int diagramId, Object* a, Object* b, int stipplePattern);
// Edge.nodeMoved for every edge of the list.
void moveNode(Object* edges, Object* node, double x, double y);

// Copies what the process writes to a C runtime file descriptor (1 or 2), the
// library's std::cout and std::cerr included, and passes it on.
class OutputCapture {
public:
    explicit OutputCapture(int fd);
    // True when text has been written since the capture began, waiting up to the time.
    bool await(const std::string& text, unsigned timeoutMs);
    size_t count(const std::string& text);
    // True when text has been written at least n times, waiting up to the time.
    bool awaitCount(const std::string& text, size_t n, unsigned timeoutMs);

private:
    static DWORD WINAPI pump(LPVOID self);
    size_t countLocked(const std::string& text) const;
    int read_ = -1;
    int original_ = -1;
    Monitor monitor_;
    std::string text_;
};

} // namespace jw
