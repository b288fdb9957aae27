#pragma once
// A page's local overrides of master items: pairs (master item, override item), in the
// order they were added. An override item is a copy of the master item on the page, which
// then stands for it there; the master item no longer shows on that page. A pair whose
// override item is kInvalidUID records a master item that is overridden with no local item
// (its override was deleted): it stays hidden on the page.
//
// The same interface serves as plain data on command bosses (pairs a command works on).

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IMasterOverrideList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMASTEROVERRIDELIST;

    virtual int32 GetOverrideCount() const = 0;
    // Out-of-range n gives kInvalidUID for both.
    virtual void GetNthOverride(int32 n, UID* masterItem, UID* overrideItem) const = 0;
    virtual UID GetNthMasterItem(int32 n) const = 0;
    virtual UID GetNthOverrideItem(int32 n) const = 0;
    // The index of the (first) pair of `masterItem`, or -1.
    virtual int32 FindMasterItem(UID masterItem) const = 0;
    // The index of the pair whose override item is `overrideItem`, or -1.
    virtual int32 FindOverrideItem(UID overrideItem) const = 0;
    virtual bool16 IsOverridden(UID masterItem) const = 0;
    // The override item of `masterItem`; kInvalidUID when it has none.
    virtual UID GetOverrideItem(UID masterItem) const = 0;

    // Changes (inside commands: journaled for undo). AddOverride appends a pair without
    // looking for one of the same master item: callers that replace remove first.
    virtual void AddOverride(UID masterItem, UID overrideItem) = 0;
    // Removes every pair of `masterItem`.
    virtual void RemoveOverride(UID masterItem) = 0;
    // Sets the override item of the pair at `n`.
    virtual void SetNthOverrideItem(int32 n, UID overrideItem) = 0;
    virtual void Clear() = 0;
};
