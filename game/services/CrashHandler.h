#pragma once
// The fatal-signal handler behind CrashReportController. Install() prepares everything the
// handler needs (the report folder and version as fixed buffers, an alternate signal stack); the
// handler itself only calls async-signal-safe functions: it writes the signal, the faulting
// address, a stack trace with symbol names (libunwind, local unwinding), the extra lines and the
// last log lines into crashes/crash-<seconds>-<pid>.txt, then lets the signal kill the process
// as it would have.
#include <string>

namespace okey::crash {

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT. Safe to call again (the
// folder and version are replaced).
void Install(const std::string& reportFolder, const std::string& version);
bool Installed();
// Keeps a log line in the ring of recent lines copied into a report.
void RecordLogLine(const char* text, size_t length);
// Adds a line to the next report ("key: value", an exception, a log message); the oldest are
// dropped when the buffer is full.
void AddExtraLine(const std::string& line);
// Routes every later log line of the process's logger into the ring as well.
void AttachLogRing();

}  // namespace okey::crash
