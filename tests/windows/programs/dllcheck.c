/* Loads a DLL the way a JVM loads a JNI library (LoadLibrary with its full path) and
   checks what the loader made of it: every import resolved to what its DLL exports,
   and exactly the expected exports, each found by GetProcAddress under its name.

   dllcheck <dll> <expected exports: one name a line, '#' starts a comment>

   Dependencies are searched for in the DLL's own directory first, as Java finds them
   when that directory is on PATH. Exit status 0 when every check passed. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* maxName counts the terminator, so a name has at most 255 characters. */
enum { maxNames = 64, maxName = 256 };

/* Shared by all checks: fail raises it, and main turns any count above zero into exit status 1. */
static int failures;

/* The format must use exactly two strings. A caller with one value adds a second %s and passes an
   empty string for it. */
static void fail(const char* format, const char* a, const char* b)
{
    printf("FAILED  ");
    printf(format, a, b);
    printf("\n");
    ++failures;
}

/* Fills names and returns how many there are. An unreadable file counts as a failure and gives 0,
   so the DLL is still loaded and checked but the program cannot end with status 0. */
static int readExpected(const char* file, char names[maxNames][maxName])
{
    FILE* f = fopen(file, "r");
    if (f == NULL) {
        fail("cannot read %s%s", file, "");
        return 0;
    }
    int n = 0;
    char line[maxName];
    while (fgets(line, sizeof line, f) != NULL) {
        /* Cuts at the first CR or LF, which handles both kinds of line ending and a last line
           without one. */
        line[strcspn(line, "\r\n")] = 0;
        if (line[0] == 0 || line[0] == '#')
            continue;
        if (n == maxNames)
            break;
        /* The copy fits because line and each row of names have the same size. */
        strcpy(names[n++], line);
    }
    fclose(f);
    return n;
}

/* A module handle is the address at which the image is mapped. e_lfanew leads from there to the NT
   headers, whose directory entries hold offsets from the same base. */
static const IMAGE_DATA_DIRECTORY* directory(HMODULE module, int entry)
{
    const BYTE* base = (const BYTE*)module;
    const IMAGE_NT_HEADERS* nt = (const IMAGE_NT_HEADERS*)(base + ((const IMAGE_DOS_HEADER*)base)->e_lfanew);
    return &nt->OptionalHeader.DataDirectory[entry];
}

/* Every entry of the import address table holds the address its DLL exports. */
static void checkImports(HMODULE module, const char* dllName)
{
    const BYTE* base = (const BYTE*)module;
    const IMAGE_DATA_DIRECTORY* dir = directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
    int dlls = 0, functions = 0;
    /* A descriptor with Name 0 ends the array. Size is tested first because a DLL without imports
       has no descriptors to read. */
    for (const IMAGE_IMPORT_DESCRIPTOR* d = (const IMAGE_IMPORT_DESCRIPTOR*)(base + dir->VirtualAddress);
         dir->Size != 0 && d->Name != 0; ++d) {
        const char* from = (const char*)(base + d->Name);
        /* Finds a module that is already in the process without loading it or adding a reference,
           so a DLL the loader did not bring in shows as NULL. */
        HMODULE imported = GetModuleHandleA(from);
        if (imported == NULL) {
            fail("%s imports from %s, which is not loaded", dllName, from);
            continue;
        }
        ++dlls;
        /* The loader overwrites the FirstThunk table with addresses, so names are taken from
           OriginalFirstThunk where there is one. Both tables run in parallel, which is why the
           loop advances them together. */
        const IMAGE_THUNK_DATA* names = (const IMAGE_THUNK_DATA*)(base + (d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk));
        const IMAGE_THUNK_DATA* addresses = (const IMAGE_THUNK_DATA*)(base + d->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            ++functions;
            FARPROC expected;
            char what[maxName];
            /* An import by ordinal has the top bit of the entry set and the number in the low 16
               bits; otherwise the entry is the offset of a hint and a name. */
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                snprintf(what, sizeof what, "ordinal %u", (unsigned)IMAGE_ORDINAL(names->u1.Ordinal));
                expected = GetProcAddress(imported, MAKEINTRESOURCEA(IMAGE_ORDINAL(names->u1.Ordinal)));
            } else {
                const IMAGE_IMPORT_BY_NAME* byName = (const IMAGE_IMPORT_BY_NAME*)(base + names->u1.AddressOfData);
                snprintf(what, sizeof what, "%s", (const char*)byName->Name);
                expected = GetProcAddress(imported, (const char*)byName->Name);
            }
            /* GetProcAddress looks the function up afresh, and the result must equal the address
               that the loader stored in this slot. */
            if (addresses->u1.Function == 0 || expected == NULL || (ULONG_PTR)expected != (ULONG_PTR)addresses->u1.Function)
                fail("import %s from %s is not resolved", what, from);
        }
        printf("        imports %s\n", from);
    }
    printf("%s  %d imports from %d DLLs, all resolved\n", failures ? "FAILED" : "ok    ", functions, dlls);
}

static void checkExports(HMODULE module, const char* dllName, char expected[maxNames][maxName], int nExpected)
{
    const BYTE* base = (const BYTE*)module;
    const IMAGE_DATA_DIRECTORY* dir = directory(module, IMAGE_DIRECTORY_ENTRY_EXPORT);
    const IMAGE_EXPORT_DIRECTORY* exports = (const IMAGE_EXPORT_DIRECTORY*)(base + dir->VirtualAddress);
    /* Without an export directory the pointer above is never followed: the table is NULL and the
       count 0, so each expected name is reported as missing below. */
    const DWORD* nameRvas = dir->Size ? (const DWORD*)(base + exports->AddressOfNames) : NULL;
    const DWORD count = dir->Size ? exports->NumberOfNames : 0;
    /* Separates the failures found here from those of earlier checks. */
    const int before = failures;
    for (DWORD i = 0; i < count; ++i) {
        const char* name = (const char*)(base + nameRvas[i]);
        int known = 0;
        for (int e = 0; e < nExpected; ++e)
            known |= strcmp(name, expected[e]) == 0;
        if (!known)
            fail("%s exports %s, which it should not", dllName, name);
    }
    /* The loop above finds names that are too many, this one names that are missing. */
    for (int e = 0; e < nExpected; ++e) {
        if (GetProcAddress(module, expected[e]) == NULL)
            fail("%s does not export %s", dllName, expected[e]);
        else
            printf("        exports %s\n", expected[e]);
    }
    /* If neither loop failed, both sides hold the same set of names, so a different count can only
       come from a name that occurs twice. */
    if (count != (DWORD)nExpected && failures == before)
        fail("%s exports a name twice%s", dllName, "");
    printf("%s  exactly the %d expected exports\n", failures > before ? "FAILED" : "ok    ", nExpected);
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: dllcheck <dll> <expected exports>\n");
        /* Status 2 marks wrong usage, apart from 1 for a failed check. */
        return 2;
    }
    char path[MAX_PATH];
    /* LOAD_WITH_ALTERED_SEARCH_PATH needs an absolute path to search the DLL's own directory for
       its dependencies. */
    if (GetFullPathNameA(argv[1], MAX_PATH, path, NULL) == 0) {
        printf("FAILED  no such path %s\n", argv[1]);
        return 1;
    }
    /* GetFullPathNameA turns forward slashes into backslashes, so looking for the last backslash
       is enough to find the file name. */
    const char* dllName = strrchr(path, '\\') ? strrchr(path, '\\') + 1 : path;
    char expected[maxNames][maxName];
    const int nExpected = readExpected(argv[2], expected);

    HMODULE module = LoadLibraryExA(path, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == NULL) {
        /* 126: a DLL it needs is missing; 127: a function it imports is missing. */
        char number[16];
        /* The error code is read before any other call can replace it, and made into text because
           fail accepts strings only. */
        snprintf(number, sizeof number, "%lu", (unsigned long)GetLastError());
        fail("LoadLibrary(%s) failed with error %s", path, number);
    } else {
        printf("ok      %s loaded\n", path);
        checkImports(module, dllName);
        checkExports(module, dllName, expected, nExpected);
    }
    printf("%s: %s\n", dllName, failures ? "FAILED" : "all checks passed");
    return failures ? 1 : 0;
}
