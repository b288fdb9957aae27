#pragma once
// The idle process queued when page items were dropped from an object library with
// products selected in a panel: at idle time it brings the dropped items' field markers
// and tagged frames up to date with the wrapper's records, in one undo step.
//
// Applying the formatting rules of dropped rule boxes and firing the script event
// "PostDropOnRuleSet" belong to the formatting rules and pagination subsystems, which are
// not in this build: items that carry rules are filled and then reported as "not
// available yet" to the user.

#include "ITBIdleProcess.h"

#include "base/UID.h"

class ITBProductGroupWrapper;

class TBPostLibraryDragIdler : public ITBIdleProcess {
public:
    // Holds a reference on the wrapper, which may be null (nothing to fill).
    TBPostLibraryDragIdler(const UIDList& items, ITBProductGroupWrapper* wrapper, const UIDRef& target);
    ~TBPostLibraryDragIdler() override;
    TBPostLibraryDragIdler(const TBPostLibraryDragIdler&) = delete;
    TBPostLibraryDragIdler& operator=(const TBPostLibraryDragIdler&) = delete;

    // Runs once: always answers that it is done.
    bool16 Process() override;

    const UIDList& GetItems() const { return fItems; }
    const UIDRef& GetTarget() const { return fTarget; }

private:
    // The dropped items still in the document.
    UIDList LiveItems() const;
    void PopulateItems(const UIDList& items) const;
    void ApplyRules(const UIDList& items) const;

    UIDList fItems;
    ITBProductGroupWrapper* fWrapper;
    UIDRef fTarget;
};
