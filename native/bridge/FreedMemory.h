#pragma once

// Gives the pages of freed heap memory back to the system, at the end of a run.
//
// A run frees its window's GL context, its scene and its diagram records, which
// the haptics thread (a new thread every run) and the GL driver allocated in
// the heap arenas they used. glibc keeps the freed pages in those arenas, and
// the next run's thread may take another arena: over restarts the editor's
// resident memory grew by 0.3 to 0.6 MiB a run, with nothing live. A run ends
// rarely, so the trim (a few milliseconds) costs nothing a user feels; between
// frames it did not pay (the pages came back within minutes). Does nothing
// where the C library has no such call.
void giveFreedMemoryBack();
