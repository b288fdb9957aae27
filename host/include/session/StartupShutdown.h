#pragma once
// Runs the start-up and shut-down services. Plug-ins register in load order (model plug-in
// first), so registration order is start-up order.

#include "base/BaseTypes.h"

class StartupShutdown {
public:
    // Starts every kStartupShutdownService provider in registration order, and arms the
    // lazy ones (kLazyStartupShutdownService) for the first idle slice. Runs once until
    // RunShutdown. The session's application is kStarting meanwhile, then kRunning.
    static void RunStartup();
    // The idle pump's side: starts the lazy services once, at the first slice after RunStartup.
    static bool IsLazyStartupDue();
    static void RunLazyStartup();
    // Shuts every started service down, the last started first (lazy ones that never
    // started are not shut down); the application is kQuitting from then on. Answers how
    // many were shut down.
    static int32 RunShutdown();
    static bool IsStarted();
    // Forgets everything without calling anyone (a session ends abnormally, tests).
    static void Reset();
};
