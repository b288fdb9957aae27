#pragma once
// A test plug-in of one observer that the table's drag tests attach to the session's drag
// and drop: at each drag's start it runs the test's hook, so that a test sees what holds
// while the drag is under way.

#include "base/UID.h"

#include <functional>

class IPMUnknown;
class PlugIn;

PlugIn* DndTestPlugIn();

// A list box of the test plug-in that drags the page items of ListedPageItems() (its drag
// source, one reference).
IPMUnknown* NewListPageItemsSource();
UIDList& ListedPageItems();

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
