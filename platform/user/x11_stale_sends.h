#pragma once
// SDL wakes its waiting interface thread by sending an X event to one of the program's windows,
// from whichever thread posted a message. SDL 2.26 reads that window under its lock but lets the
// interface thread clear it without the lock, so the interface thread can wake by itself, go on
// and destroy the window while the other thread's send is on its way; the X server then answers
// BadWindow, which Xlib's default handler turns into the end of the program. The send is
// pointless by then (the thread it was to wake is awake), so the error is harmless.

namespace user {

// Makes BadWindow errors of XSendEvent harmless; every other X error goes to the handler that was
// in force (SDL's, then Xlib's). Call after SDL's X video started. Interface thread.
void IgnoreX11SendsToDestroyedWindows();

} // namespace user
