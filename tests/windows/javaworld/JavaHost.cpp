/*
 * Plays the Java side of the haptics library: it builds the objects whose fields the native entry
 * point works on and runs that entry point on a thread of its own. Requests go out as fields set
 * under the host object's monitor, and those that need an answer wait until their flag is clear
 * again. Commands come back through the listener object's fields, where the listener thread copies
 * each one to a handler. The listener is handed to the host's constructor, and start must succeed
 * before ids are requested. Separate helpers build nodes and edges, log commands and capture
 * output.
 */
#include "JavaHost.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "JniEnv.h"
#include "Report.h"

namespace jw {

namespace {

// As Haptics.WAIT_SLICE_MILLIS: the library wakes one waiter with notify(),
// which may be another thread than the one its answer is for.
constexpr long waitSlice = 20;
// Limit for an acknowledgement and for the end of the listener thread; when it passes, the whole
// run is aborted.
constexpr unsigned requestTimeoutMs = 10000;

ULONGLONG deadlineIn(unsigned ms)
{
    return GetTickCount64() + ms;
}

} // namespace

// ---- CommandLog ----

void CommandLog::add(const Command& command)
{
    Synchronized s(monitor_);
    commands_.push_back(command);
    monitor_.notifyAll();
}

int CommandLog::size()
{
    Synchronized s(monitor_);
    return static_cast<int>(commands_.size());
}

// Returns the index of the first match at or after from, or -1 at the deadline. The log is
// searched before the time is checked, so a timeout of 0 still finds a command already there. The
// match function runs with the monitor held.
int CommandLog::await(int from, const std::function<bool(const Command&)>& match, unsigned timeoutMs)
{
    const ULONGLONG deadline = deadlineIn(timeoutMs);
    Synchronized s(monitor_);
    // The position is kept across waits, so each command is tested only once.
    for (int seen = from;;) {
        for (; seen < static_cast<int>(commands_.size()); ++seen)
            if (match(commands_[static_cast<size_t>(seen)]))
                return seen;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return -1;
        monitor_.wait(static_cast<long>(deadline - now));
    }
}

Command CommandLog::at(int index)
{
    Synchronized s(monitor_);
    // An index outside the log throws, and so does the -1 of a failed await, which becomes a huge
    // size_t.
    return commands_.at(static_cast<size_t>(index));
}

std::string CommandLog::describe(int from)
{
    Synchronized s(monitor_);
    std::string text;
    for (size_t i = static_cast<size_t>(from); i < commands_.size(); ++i) {
        if (!text.empty())
            text += ", ";
        text += std::string(1, commands_[i].cmd) + " " + std::to_string(commands_[i].element);
    }
    return text.empty() ? "none" : text;
}

// ---- Listener: HapticListenerThread ----

Listener::Listener(std::function<void(const Command&)> handler)
    : object(newObject("veltra/haptics/HapticListenerThread")), handler_(std::move(handler))
{
}

// Returns only once the listener has set its flag and given the monitor up in its own wait, so it
// is ready for a command.
void Listener::startListening()
{
    thread_ = std::make_unique<JavaThread>("haptic-listener", [this](JNIEnv*) { run(); });
    Synchronized s(object->monitor);
    while (!listening_)
        object->monitor.wait();
}

void Listener::stopListening()
{
    {
        // The monitor is released before the join, because run needs it to wake from its wait and
        // see the request.
        Synchronized s(object->monitor);
        stopRequested_ = true;
        object->monitor.notifyAll();
    }
    if (!thread_->join(requestTimeoutMs))
        abortRun("the listener thread did not end");
}

void Listener::run()
{
    Monitor& m = object->monitor;
    Synchronized s(m);
    listening_ = true;
    m.notifyAll();
    for (;;) {
        // The library never sends code 0, so a wake-up without a command is spurious.
        while (fieldOf(object, "cmd").c == 0 && !stopRequested_)
            m.wait();
        // A stop wins over a command that is still in the fields: that command is not handled.
        if (stopRequested_)
            return;
        // The fields are copied before the code is cleared. The last value tells whether exactly
        // one thread was waiting on the monitor at that moment, so it must be read before the
        // notify below.
        Command c{static_cast<char>(fieldOf(object, "cmd").c),
                  fieldOf(object, "diagramElementID").i,
                  fieldOf(object, "x").d,
                  fieldOf(object, "y").d,
                  fieldOf(object, "startX").d,
                  fieldOf(object, "startY").d,
                  m.waiting() == 1};
        // Clearing the code marks the command as taken; otherwise the next turn of the loop would
        // handle it again. The handler then runs with the monitor held.
        fieldOf(object, "cmd").c = 0;
        handler_(c);
        m.notifyOne();
    }
}

// ---- HapticsHost: Haptics, Pellmoor and Tarnwell ----

HapticsHost::HapticsHost(Kind kind, FARPROC entry, Listener& listener)
    : object(newObject(kind == pellmoor ? "veltra/haptics/Pellmoor" : "veltra/haptics/Tarnwell")), kind_(kind),
      entry_(entry)
{
    field("currentNodes").l = newObject("java/util/ArrayList");
    field("currentEdges").l = newObject("java/util/ArrayList");
    field("hapticListener").l = listener.object;
}

bool HapticsHost::deviceInitFailed()
{
    return field(kind_ == pellmoor ? "hapticInitFailed" : "initFailed").z != 0;
}

void HapticsHost::requestFirstFrame()
{
    // For pellmoor the first frame is recognised by its answer to an id request. Marking that
    // request as in flight holds back newHapticId and dumpHapticId until startEnded.
    if (kind_ == pellmoor) {
        spareHapticId_ = noId;
        idRequestInFlight_ = true;
        field("newHapticId").z = JNI_TRUE;
    } else {
        field("collectionsChanged").z = JNI_TRUE;
    }
}

bool HapticsHost::firstFrameServed()
{
    return field(kind_ == pellmoor ? "newHapticId" : "collectionsChanged").z == 0;
}

void HapticsHost::startEnded(bool ready)
{
    if (kind_ != pellmoor)
        return;
    // The id that came with the first frame is kept for the next newHapticId call. After a failed
    // start there is none, but the waiting threads are still released.
    if (ready)
        spareHapticId_ = field("currentHapticId").i;
    idRequestInFlight_ = false;
    monitor().notifyAll();
}

bool HapticsHost::start(int width, int height)
{
    Synchronized s(monitor());
    if (thread_ != nullptr && !nativeReturned_)
        abortRun("start: the library is already running");
    nativeReturned_ = false;
    nativeResult_ = 0;
    field(kind_ == pellmoor ? "hapticInitFailed" : "initFailed").z = JNI_FALSE;
    requestFirstFrame();
    thread_ = std::make_unique<JavaThread>("haptics", [this, width, height](JNIEnv* env) {
        const jint result = callEntryPoint(entry_, env, reinterpret_cast<jobject>(object), width, height, bytesTaken);
        auto* e = static_cast<ThreadEnv*>(env);
        // These figures are stored before nativeReturned_ is set under the monitor, so a thread
        // that sees the flag there sees them too.
        monitorsLeftEntered = e->monitorsEntered;
        peakLocalRefs = e->peakLocalRefs;
        Synchronized done(monitor());
        nativeResult_ = result;
        nativeReturned_ = true;
        // Cleared for the next start, which does not reset this flag itself.
        field("shutdown").z = JNI_FALSE;
        monitor().notifyAll();
    });
    // Ends on whichever comes first: a failed device, a library that has returned, or a served
    // first frame.
    while (!deviceInitFailed() && !nativeReturned_ && !firstFrameServed())
        monitor().wait(waitSlice);
    const bool ready = !deviceInitFailed() && !nativeReturned_;
    startEnded(ready);
    return ready;
}

bool HapticsHost::shutdown(unsigned timeoutMs)
{
    const ULONGLONG deadline = deadlineIn(timeoutMs);
    {
        Synchronized s(monitor());
        if (thread_ == nullptr)
            return true;
        // Raised only while the library runs, since the flag is cleared when it returns; set
        // later, it would still stand at the next start.
        if (!nativeReturned_)
            field("shutdown").z = JNI_TRUE;
        while (!nativeReturned_ && GetTickCount64() < deadline)
            monitor().wait(waitSlice);
        if (!nativeReturned_)
            return false;
    }
    // The join gets the full timeout again, so the call may take up to about twice timeoutMs.
    return thread_->join(timeoutMs);
}

bool HapticsHost::running()
{
    Synchronized s(monitor());
    return thread_ != nullptr && !nativeReturned_;
}

int HapticsHost::result()
{
    Synchronized s(monitor());
    return nativeResult_;
}

// The caller must hold the monitor, which the waits give up. The condition is tested once more
// after the loop, so an answer given just before the library returned or time ran out still
// counts.
void HapticsHost::awaitAcknowledgement(const std::function<bool()>& done)
{
    const ULONGLONG deadline = deadlineIn(requestTimeoutMs);
    while (!done() && !nativeReturned_ && GetTickCount64() < deadline)
        monitor().wait(waitSlice);
    if (!done())
        abortRun("the library did not acknowledge a request within 10 s");
}

int HapticsHost::newHapticId()
{
    Synchronized s(monitor());
    while (idRequestInFlight_)
        monitor().wait(waitSlice);
    if (spareHapticId_ != noId) {
        const int id = spareHapticId_;
        spareHapticId_ = noId;
        return id;
    }
    // The wait below gives up the monitor, and this flag keeps other threads from starting a
    // request that would overwrite currentHapticId before it is read.
    idRequestInFlight_ = true;
    field("newHapticId").z = JNI_TRUE;
    awaitAcknowledgement([this] { return field("newHapticId").z == 0; });
    const int id = field("currentHapticId").i;
    idRequestInFlight_ = false;
    monitor().notifyAll();
    return id;
}

void HapticsHost::dumpHapticId(int hapticId)
{
    Synchronized s(monitor());
    while (idRequestInFlight_)
        monitor().wait(waitSlice);
    // Takes the same turn as newHapticId, because both use currentHapticId: there as the answer,
    // here as the argument.
    idRequestInFlight_ = true;
    field("currentHapticId").i = hapticId;
    field("dumpHapticId").z = JNI_TRUE;
    awaitAcknowledgement([this] { return field("dumpHapticId").z == 0; });
    idRequestInFlight_ = false;
    monitor().notifyAll();
}

void HapticsHost::attractTo(int hapticId)
{
    Synchronized s(monitor());
    // One kind takes the id and a separate flag, the other the id alone. Neither is waited for.
    if (kind_ == pellmoor) {
        field("attractToHapticId").i = hapticId;
        field("attractTo").z = JNI_TRUE;
    } else {
        field("attractTo").i = hapticId;
    }
}

void HapticsHost::requestPickUp(int hapticId)
{
    Synchronized s(monitor());
    if (kind_ == pellmoor)
        field("pickUpHapticId").i = hapticId;
    field("pickUp").z = JNI_TRUE;
}

void HapticsHost::diagramChanged()
{
    Synchronized s(monitor());
    field("collectionsChanged").z = JNI_TRUE;
}

// ---- The diagram ----

Object* newNode(int diagramId, double x, double y)
{
    Object* n = newObject("veltra/haptics/Node");
    fieldOf(n, "diagramId").i = diagramId;
    fieldOf(n, "x").d = x;
    fieldOf(n, "y").d = y;
    return n;
}

namespace {

// The point halfway between the first two points, so (0, 0) and (1, 0) give (0.5, 0).
void placeAttractPoint(Object* e)
{
    const std::vector<jdouble>& xs = fieldOf(e, "xs").l->doubles;
    const std::vector<jdouble>& ys = fieldOf(e, "ys").l->doubles;
    fieldOf(e, "attractPointX").d = (xs[0] + xs[1]) / 2;
    fieldOf(e, "attractPointY").d = (ys[0] + ys[1]) / 2;
}

} // namespace

Object* newEdge(int diagramId, Object* a, Object* b, int stipplePattern)
{
    Object* e = newObject("veltra/haptics/Edge");
    fieldOf(e, "diagramId").i = diagramId;
    fieldOf(e, "stipplePattern").i = stipplePattern;
    fieldOf(e, "size").i = 2;
    fieldOf(e, "nodeStart").i = 0;
    // The edge holds copies of the node coordinates, so a later move has to go through moveNode.
    fieldOf(e, "xs").l = newDoubleArray({fieldOf(a, "x").d, fieldOf(b, "x").d});
    fieldOf(e, "ys").l = newDoubleArray({fieldOf(a, "y").d, fieldOf(b, "y").d});
    Object* rows = newObjectArray("java/util/BitSet", 2);
    for (Object*& row : rows->elements)
        row = newBitSet(2);
    bitSetSet(rows->elements[0], 1);
    bitSetSet(rows->elements[1], 0);
    fieldOf(e, "adjMatrix").l = rows;
    placeAttractPoint(e);
    return e;
}

void moveNode(Object* edges, Object* node, double x, double y)
{
    // The old position is read before it is overwritten, as it is the only link from the node to
    // its edge ends. Exact comparison works because the edges hold copies; ends of another node at
    // the same place move too.
    const double oldX = fieldOf(node, "x").d, oldY = fieldOf(node, "y").d;
    fieldOf(node, "x").d = x;
    fieldOf(node, "y").d = y;
    for (jint i = 0; i < listSize(edges); ++i) {
        Object* e = listGet(edges, i);
        std::vector<jdouble>& xs = fieldOf(e, "xs").l->doubles;
        std::vector<jdouble>& ys = fieldOf(e, "ys").l->doubles;
        // Points before nodeStart are bends and stay where they are.
        for (size_t k = static_cast<size_t>(fieldOf(e, "nodeStart").i); k < xs.size(); ++k) {
            if (xs[k] == oldX && ys[k] == oldY) {
                xs[k] = x;
                ys[k] = y;
            }
        }
        placeAttractPoint(e);
    }
}

// ---- OutputCapture ----

OutputCapture::OutputCapture(int fd)
{
    int ends[2];
    if (_pipe(ends, 1 << 16, _O_BINARY) != 0)
        abortRun("could not capture the output");
    // Text still buffered goes to the original output, not into the pipe.
    std::fflush(fd == 1 ? stdout : stderr);
    // The original target is saved before _dup2 replaces it, so that pump can still write there.
    original_ = _dup(fd);
    _dup2(ends[1], fd);
    _close(ends[1]);
    read_ = ends[0];
    HANDLE thread = CreateThread(nullptr, 0, pump, this, 0, nullptr);
    // Closing the handle does not end the thread, which runs until its read fails or finds the end
    // of the pipe.
    CloseHandle(thread);
}

DWORD WINAPI OutputCapture::pump(LPVOID self)
{
    auto* capture = static_cast<OutputCapture*>(self);
    char buffer[4096];
    for (;;) {
        const int n = _read(capture->read_, buffer, sizeof buffer);
        if (n <= 0)
            return 0;
        // Output is passed on before it is stored, so text that an await has found has already
        // been written to the original target.
        _write(capture->original_, buffer, static_cast<unsigned>(n));
        Synchronized s(capture->monitor_);
        capture->text_.append(buffer, static_cast<size_t>(n));
        capture->monitor_.notifyAll();
    }
}

bool OutputCapture::await(const std::string& text, unsigned timeoutMs)
{
    return awaitCount(text, 1, timeoutMs);
}

bool OutputCapture::awaitCount(const std::string& text, size_t n, unsigned timeoutMs)
{
    const ULONGLONG deadline = deadlineIn(timeoutMs);
    Synchronized s(monitor_);
    // Counts over everything captured so far, and a match uses nothing up: to wait for a second
    // occurrence, ask for n = 2.
    while (countLocked(text) < n) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        monitor_.wait(static_cast<long>(deadline - now));
    }
    return true;
}

size_t OutputCapture::count(const std::string& text)
{
    Synchronized s(monitor_);
    return countLocked(text);
}

// The caller holds the monitor. Matches do not overlap: "aa" is found twice in "aaaa".
size_t OutputCapture::countLocked(const std::string& text) const
{
    size_t n = 0;
    for (size_t at = text_.find(text); at != std::string::npos; at = text_.find(text, at + text.size()))
        ++n;
    return n;
}

} // namespace jw
