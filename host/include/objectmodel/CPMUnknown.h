#pragma once
// Base of every implementation class: forwards identity and counting to its boss, and
// gives persistent implementations PreDirty, the call that journals their pre-image
// before they change (undo, abort and save all come from that journal).

#include "objectmodel/IPMUnknown.h"
#include "objectmodel/JournalEdit.h"

#include <memory>

class Boss;

template <class I>
class CPMUnknown : public I {
public:
    explicit CPMUnknown(IPMUnknown* boss) : fBoss(boss) {}

    IPMUnknown* QueryInterface(PMIID iid) const override { return fBoss->QueryInterface(iid); }
    void AddRef() const override { fBoss->AddRef(); }
    void Release() const override { fBoss->Release(); }

protected:
    // Journals this implementation's current state once per step and marks it dirty.
    // Call before changing any persistent field; a no-op on non-persistent bosses.
    void PreDirty() const;
    // The same for an implementation that journals its changes as edits (JournalEdit.h):
    // `edit` takes back the change about to be made.
    void PreDirty(std::unique_ptr<JournalEdit> edit) const;
    IPMUnknown* GetBoss() const { return fBoss; }

private:
    IPMUnknown* fBoss;
};

// Implemented by the object model: journals `implementation` of the boss `boss`.
void PreDirtyImplementation(IPMUnknown* boss, const IPMUnknown* implementation,
                            std::unique_ptr<JournalEdit> edit = nullptr);

template <class I>
void CPMUnknown<I>::PreDirty() const
{
    PreDirtyImplementation(fBoss, static_cast<const IPMUnknown*>(this));
}

template <class I>
void CPMUnknown<I>::PreDirty(std::unique_ptr<JournalEdit> edit) const
{
    PreDirtyImplementation(fBoss, static_cast<const IPMUnknown*>(this), std::move(edit));
}
