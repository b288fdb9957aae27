#pragma once
// The population of page items dropped (typically from an object library) with records
// selected in a panel. Queued, it runs once at the next idle time; the tag utilities run
// it at once. The outermost frame or group of a lone dropped item is what gets populated,
// with the smallest part of the wrapper tree that holds the selection, in one undo step;
// the data source is saved when records changed, and the drop's script events follow.

#include "ITBIdleProcess.h"

#include "base/PMString.h"
#include "base/UID.h"

class ITBProductGroupWrapper;
class ITBProject;

class TBPostLibraryDragIdler : public ITBIdleProcess {
public:
    // Holds a reference on the wrapper (which may be null: nothing to populate) and on the
    // project the target carries.
    TBPostLibraryDragIdler(const UIDList& items, ITBProductGroupWrapper* wrapper, const UIDRef& target);
    ~TBPostLibraryDragIdler() override;
    TBPostLibraryDragIdler(const TBPostLibraryDragIdler&) = delete;
    TBPostLibraryDragIdler& operator=(const TBPostLibraryDragIdler&) = delete;

    // Runs once: always answers that it is done. Queued, a drop it refuses is told to the
    // user in an alert.
    bool16 Process() override;
    // The same for a caller that reports the outcome: the run's message in `messages`.
    bool16 Process(PMString& messages) override;

    const UIDList& GetItems() const { return fItems; }
    const PMString& GetMessage() const { return fMessage; }

    static UIDRef FindDropTarget(const UIDRef& item);
    static bool16 IsGroupBox(const UIDRef& item);
    static ITBProductGroupWrapper* FindStartPointInProductGroupWrapper(ITBProductGroupWrapper* wrapper);
    bool16 IsRelationalDataSource() const;
    static bool16 HasRuleOrRuleSetBoxes(const UIDList& boxes);

private:
    bool16 Run();
    void ProcessBox(const UIDRef& box, ITBProductGroupWrapper* wrapper);
    void ActionDropOnRuleScriptEvent() const;

    UIDList fItems;
    ITBProject* fProject = nullptr;  // one reference
    ITBProductGroupWrapper* fWrapper;
    PMString fMessage;
    bool fReported = false;  // a caller takes the message
};
