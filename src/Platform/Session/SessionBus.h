#pragma once

// The user's session bus, as the graphical session gives it (DBUS_SESSION_BUS_ADDRESS, else
// the user's runtime folder): only the application asks it, and only for desktop services.

/// Whether a program owns name on the session bus now; false without a session bus. Answers
/// within a second also when the bus is stuck.
bool QorSessionBusNameHasOwner(const char* name);
