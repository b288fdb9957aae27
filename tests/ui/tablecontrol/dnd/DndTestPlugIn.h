#pragma once
// A test plug-in of one observer that the table's drag tests attach to the session's drag
// and drop: at each drag's start it runs the test's hook, so that a test sees what holds
// while the drag is under way.

#include <functional>

class PlugIn;

PlugIn* DndTestPlugIn();

// Run as each drag starts (empty: nothing).
std::function<void()>& DragStartHook();

// Watches the session's drags while it lives.
class DragWatch {
public:
    DragWatch();
    ~DragWatch();
    DragWatch(const DragWatch&) = delete;
    DragWatch& operator=(const DragWatch&) = delete;
};
