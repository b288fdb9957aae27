#pragma once
// The host's idle processing, driven by the host program's loop or by tests. One slice
// runs, in this order: the lazy start-up services (first slice after start-up only), the
// idle tasks due now (once each), the main-thread posts queued before the slice, the
// scheduled commands, and last the lazy notifications, so that everything the slice
// changed is announced in the same slice.
//
// Only the main thread runs slices; PostToMainThread may be called from any thread.

#include "base/BaseTypes.h"

#include <functional>

class IdlePump {
public:
    static void RunOneSlice();
    // Runs slices while work is due now (a task due later does not count), at most
    // `maxSlices`; always at least one. Answers the number of slices run.
    static int32 RunUntilQuiet(int32 maxSlices = 1000);
    // True when a slice now would find nothing to do.
    static bool IsQuiet();

    // Queues `work` to run on the main thread at the next slice. Thread-safe.
    static void PostToMainThread(std::function<void()> work);
    static int32 CountPosts();
    // Blocks the calling (main) thread until a post is queued or `timeoutMs` has passed;
    // true when one is queued. Lets a test wait for a worker thread's hand-back.
    static bool WaitForPost(int32 timeoutMs);

    // Drops the posts not run yet (a session ends).
    static void DiscardPosts();

    // host/commands runs its scheduled commands through this hook at every slice;
    // `hasPending` (optional) tells RunUntilQuiet whether any wait. Empty hooks remove it.
    static void SetScheduledCommandRunner(std::function<void()> runner, std::function<bool()> hasPending = {});
};
