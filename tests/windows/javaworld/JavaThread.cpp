/*
 * Runs a caller's function on a new Windows thread with a JNIEnv made on that thread, and calls a
 * native entry point while measuring how many argument bytes it removes from the stack. The
 * constructor starts the thread at once, and main reads the name and the function through the
 * object, so the object must outlive the run. Destruction closes the handle without waiting; join
 * is the way to learn that the thread has ended.
 */
#include "JavaThread.h"

#include <cstdint>

#include "JniEnv.h"
#include "Report.h"

namespace jw {

JavaThread::JavaThread(std::string name, std::function<void(JNIEnv*)> run)
    : name_(std::move(name)), run_(std::move(run))
{
    const SIZE_T stack = sizeof(void*) == 4 ? 320 * 1024 : 1024 * 1024;
    // The flag makes the size the reserved stack; without it the size would be the initial commit.
    handle_ = CreateThread(nullptr, stack, main, this, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (handle_ == nullptr)
        abortRun("could not start the Java thread \"" + name_ + "\"");
}

JavaThread::~JavaThread()
{
    CloseHandle(handle_);
}

bool JavaThread::join(unsigned timeoutMs)
{
    return WaitForSingleObject(handle_, timeoutMs) == WAIT_OBJECT_0;
}

DWORD WINAPI JavaThread::main(LPVOID self)
{
    auto* thread = static_cast<JavaThread*>(self);
    // The env is made here and not in the constructor because newThreadEnv records the id of the
    // thread that calls it.
    thread->run_(newThreadEnv(thread->name_.c_str()));
    return 0;
}

#if defined(__i386__)
// cdecl: calls fn with n 32-bit arguments pushed as a stdcall caller pushes
// them, stores its result and returns the number of bytes the callee took
// off the stack.
extern "C" uint32_t veltraCallCountingPops(const void* fn, const uint32_t* args, int n, uint32_t* result);
// %ebx holds the stack pointer from before the pushes, and the result is %esp after the call minus
// %ebx plus 4 * n. With n = 4, a stdcall callee gives 0 + 16 = 16 and a cdecl callee -16 + 16 = 0.
// Restoring %esp from %ebx lets the pops below work in either case.
__asm__(".text\n"
        ".globl _veltraCallCountingPops\n"
        "_veltraCallCountingPops:\n"
        "  pushl %ebp\n"
        "  movl %esp, %ebp\n"
        "  pushl %esi\n"
        "  pushl %ebx\n"
        "  pushl %edi\n"
        "  movl 12(%ebp), %esi\n"
        "  movl 16(%ebp), %ecx\n"
        "  movl %esp, %ebx\n"
        "1:\n"
        "  testl %ecx, %ecx\n"
        "  jz 2f\n"
        "  decl %ecx\n"
        "  pushl (%esi,%ecx,4)\n"
        "  jmp 1b\n"
        "2:\n"
        "  call *8(%ebp)\n"
        "  movl 20(%ebp), %ecx\n"
        "  movl %eax, (%ecx)\n"
        "  movl %esp, %eax\n"
        "  subl %ebx, %eax\n"
        "  movl 16(%ebp), %ecx\n"
        "  leal (%eax,%ecx,4), %eax\n"
        "  movl %ebx, %esp\n"
        "  popl %edi\n"
        "  popl %ebx\n"
        "  popl %esi\n"
        "  popl %ebp\n"
        "  ret\n");
#endif

jint callEntryPoint(FARPROC entry, JNIEnv* env, jobject object, jint width, jint height, int& bytesTaken)
{
#if defined(__i386__)
    const uint32_t args[4] = {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(env)),
                              static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object)),
                              static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    uint32_t result = 0;
    bytesTaken = static_cast<int>(veltraCallCountingPops(reinterpret_cast<const void*>(entry), args, 4, &result));
    return static_cast<jint>(result);
#else
    using Entry = jint(JNICALL*)(JNIEnv*, jobject, jint, jint);
    bytesTaken = 16;
    return reinterpret_cast<Entry>(reinterpret_cast<void*>(entry))(env, object, width, height);
#endif
}

} // namespace jw
