// The scenario's verdicts: one "ok" or "FAILED" line per check, and at the end
// "N passed, N failed, N skipped". A run that ends early (a JNI failure, the
// library calling exit, the time running out) still ends with that line.
#pragma once
#include <string>

namespace jw {

// The verdicts go straight to what standard output is when this is called, not
// through an OutputCapture made later, so that a run ended at once loses none.
void reportToPresentOutput();

bool check(bool ok, const std::string& what);
void skip(const std::string& what);
void note(const std::string& text);
int failures();

// Prints the summary once; the exit status a scenario returns.
int finish();

// Fails with the reason, prints the summary and ends the process at once,
// whatever its threads are doing.
[[noreturn]] void abortRun(const std::string& why);

// Ends the process with a failure when the scenario has not finished in time.
void startWatchdog(unsigned seconds);

} // namespace jw
