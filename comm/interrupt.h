// A request to stop the exchange with the radio: Ctrl-C or a signal to end
// the program, or the desktop window told to close while a transfer runs.
// The request is a flag the serial port checks before every write and read
// (and the POSIX line while it waits), so that the exchange fails at once
// and takes its own failure path: the transmitter unkeyed, the mode left,
// the port closed. Only the first wait after the request fails; the failure
// path then talks to the radio with the ordinary time-outs.
#pragma once

namespace zrp {

// Reason of a request that is not a signal.
inline constexpr int kInterruptByClose = -1;

// Safe in a signal handler. False when a request was already made (the
// program should then end at once).
bool RequestInterrupt(int reason);
// The reason of the request since the last clear (a signal number or
// kInterruptByClose); 0 when there was none.
int InterruptReason();
// A request that no wait has acted on yet.
bool InterruptPending();
// Marks the request as acted on: waits work normally again.
void TakeInterrupt();
// Forgets the request (at the start of an exchange).
void ClearInterrupt();
// The exit status of a program ended by the request: 128 + the signal, 0
// for a close request.
int InterruptExitStatus(int reason);

}  // namespace zrp
