// The polite end of the process: SIGTERM, SIGINT and SIGHUP (a session logging out, the
// system ending the app, Ctrl-C) only note that a stop was asked for; the backends' loops
// read the note and leave the way Escape, the window's close or the end of input do, so the
// game shuts down (and saves) as it always does.
#pragma once

namespace zv {

class StopSignals {
 public:
  // Installs the handlers, once per process; later calls do nothing. Call on the main thread
  // before any other thread starts. A second signal of the same kind ends the process at once
  // (the system's default), for a game that does not stop.
  static void Install();
  // Whether a stop was asked for (by a signal, or Request) since the process started.
  static bool Requested();
  // A descriptor that becomes readable once a stop is asked for, to wait on beside another
  // one with poll(); -1 before Install. Owned by this class; never read or close it.
  static int WakeDescriptor();
  // Asks for a stop as a signal does (for tests and the process's own use); safe in a signal handler.
  static void Request();
};

}  // namespace zv
