// Frames on the real HAPI under Windows: HAPI offers no call that an application makes
// once a frame, and Windows has no X display to watch, so the simulated Falcon counts
// the buffer swaps of the process's windows. The import-table entries for SwapBuffers
// (gdi32) and wglSwapBuffers (opengl32) of every module loaded when a device starts,
// those of Windows itself aside (one may swap through the other, and a swap would count
// twice), are pointed at counting wrappers that call the real functions. A module
// loaded later is taken in at the next start.
#include <windows.h>

#include <tlhelp32.h>

#include <cstring>

#include "Simulator.h"

namespace FalconSim {

namespace {

using SwapFunction = BOOL(WINAPI*)(HDC);

SwapFunction systemFunction(const char* dll, const char* name)
{
    HMODULE module = LoadLibraryA(dll);
    return module ? reinterpret_cast<SwapFunction>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// The system's own, looked up once; the wrappers are only installed where they exist.
SwapFunction swapBuffers()
{
    static const SwapFunction f = systemFunction("gdi32.dll", "SwapBuffers");
    return f;
}

SwapFunction wglSwapBuffers()
{
    static const SwapFunction f = systemFunction("opengl32.dll", "wglSwapBuffers");
    return f;
}

void swapped()
{
    if (simulator().running.load() != nullptr)
        frameDone();
}

BOOL WINAPI countedSwapBuffers(HDC dc)
{
    const BOOL done = swapBuffers()(dc);
    swapped();
    return done;
}

BOOL WINAPI countedWglSwapBuffers(HDC dc)
{
    const BOOL done = wglSwapBuffers()(dc);
    swapped();
    return done;
}

SwapFunction wrapperFor(const char* importName)
{
    if (std::strcmp(importName, "SwapBuffers") == 0 && swapBuffers())
        return countedSwapBuffers;
    if (std::strcmp(importName, "wglSwapBuffers") == 0 && wglSwapBuffers())
        return countedWglSwapBuffers;
    return nullptr;
}

void setSlot(ULONG_PTR* slot, ULONG_PTR value)
{
    DWORD protection;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection))
        return;
    *slot = value;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

// Every by-name import of the swap functions in one module's import table.
void wrapSwapImports(HMODULE module)
{
    BYTE* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE)
        return;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0)
        return;
    for (auto* dll = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress); dll->Name;
         ++dll) {
        // Without the name table only the bound addresses are left, and no name to go by.
        if (dll->OriginalFirstThunk == 0)
            continue;
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            const SwapFunction wrapper = wrapperFor(reinterpret_cast<const char*>(byName->Name));
            const ULONG_PTR value = reinterpret_cast<ULONG_PTR>(wrapper);
            if (wrapper && slots->u1.Function != value)
                setSlot(&slots->u1.Function, value);
        }
    }
}

// In the Windows folder: System32, SysWOW64 (a 32-bit process's) and the side-by-side store.
bool isWindowsModule(const char* path, const char* windowsDirectory)
{
    const size_t n = std::strlen(windowsDirectory);
    return n > 0 && _strnicmp(path, windowsDirectory, n) == 0 && (path[n] == '\\' || path[n] == '/');
}

} // namespace

void watchScreenFrames()
{
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&watchScreenFrames), &self);
    char windowsDirectory[MAX_PATH] = "";
    GetWindowsDirectoryA(windowsDirectory, MAX_PATH);
    HANDLE modules = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
    if (modules == INVALID_HANDLE_VALUE)
        return;
    MODULEENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32First(modules, &entry); more; more = Module32Next(modules, &entry)) {
        if (entry.hModule != self && !isWindowsModule(entry.szExePath, windowsDirectory))
            wrapSwapImports(entry.hModule);
    }
    CloseHandle(modules);
}

} // namespace FalconSim
