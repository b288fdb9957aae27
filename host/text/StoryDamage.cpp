/*
 * Tracks which part of a story's main text may have changed by listening to edits. Restart
 * registers the object under the UIDs of the story and its two strands in one table shared by all
 * instances. The static callbacks look up the hearers there and pass the edit to Replaced or
 * Changed, which only ever widen the damaged part until the next Restart.
 */
#include "StoryDamage.h"

#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/StoryEditListeners.h"
#include "text/TextIDs.h"

#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// Who hears of which object: a story by its UID (its text and its owned items), and its
// character and paragraph strands by theirs.
using HearerKey = std::pair<const IDataBase*, UID>;

// Several objects may follow the same story, hence a multimap. It holds bare pointers, so each
// object must take itself out before it dies.
std::multimap<HearerKey, StoryDamage*>& Hearers()
{
    static std::multimap<HearerKey, StoryDamage*> hearers;
    return hearers;
}

template <class Call> void ForEachHearer(const IDataBase* db, UID uid, Call call)
{
    auto [first, last] = Hearers().equal_range(HearerKey(db, uid));
    // A call changes no hearer list.
    for (auto it = first; it != last; ++it) call(*it->second);
}

// Removes just this object's entry, since others may share the key.
void Unhear(const IDataBase* db, UID uid, StoryDamage* damage)
{
    auto [first, last] = Hearers().equal_range(HearerKey(db, uid));
    for (auto it = first; it != last; ++it)
        if (it->second == damage) {
            Hearers().erase(it);
            return;
        }
}

UID StrandUID(const ITextModel* story, ClassID strand)
{
    InterfacePtr<IAttributeStrand> found(static_cast<IAttributeStrand*>(story->QueryStrand(strand, IID_IATTRIBUTESTRAND)));
    return found ? ::GetUID(found.get()) : kInvalidUID;
}

}  // namespace

StoryDamage::~StoryDamage()
{
    StopListening();
}

void StoryDamage::Restart(const ITextModel* story, int32 span)
{
    fWhole = fBeyond = false;
    fSpan = std::max(span, 0);
    // From and Unchanged both covering the full span means no damage yet; edits can then only
    // lower them through std::min.
    fFrom = fSpan;
    fUnchanged = fSpan;
    const UIDRef ref = story ? story->GetUIDRef() : UIDRef();
    if (!ref.GetDataBase() || !ref.GetUID().IsValid()) {
        StopListening();
        return;
    }
    const UID chars = StrandUID(story, kCharAttrStrandBoss);
    const UID paras = StrandUID(story, kParaAttrStrandBoss);
    // The entries for the same story and strands still hold, so there is no need to register
    // again. A strand with a new UID does force it.
    if (fListening && fDataBase == ref.GetDataBase() && fStory == ref.GetUID() && fChars == chars && fParas == paras)
        return;
    StopListening();
    Listen(ref.GetDataBase(), ref.GetUID(), chars, paras);
}

void StoryDamage::Add(int32 at)
{
    Changed(at, 1);
}

void StoryDamage::Listen(IDataBase* db, UID story, UID chars, UID paras)
{
    // The callbacks serve all instances, so they are added once, at the first Listen; adding them
    // per object would report each edit repeatedly.
    [[maybe_unused]] static const bool gListening = [] {
        StoryEditListeners::Add(&TextReplaced);
        StoryEditListeners::AddAttributeListener(&AttributesChanged);
        return true;
    }();
    fDataBase = db;
    fStory = story;
    fChars = chars;
    fParas = paras;
    for (UID uid : {story, chars, paras})
        if (uid.IsValid()) Hearers().emplace(HearerKey(db, uid), this);
    fListening = true;
}

void StoryDamage::StopListening()
{
    if (!fListening) return;
    for (UID uid : {fStory, fChars, fParas})
        if (uid.IsValid()) Unhear(fDataBase, uid, this);
    fListening = false;
}

void StoryDamage::TextReplaced(ITextModel* story, int32 at, int32 removed, int32 inserted)
{
    const UIDRef ref = story ? story->GetUIDRef() : UIDRef();
    ForEachHearer(ref.GetDataBase(), ref.GetUID(), [&](StoryDamage& damage) {
        // The table also holds strand UIDs, so this makes sure the object is registered here for
        // its story.
        if (damage.fStory == ref.GetUID()) damage.Replaced(at, removed, inserted);
    });
}

void StoryDamage::AttributesChanged(IDataBase* db, UID strand, int32 at, int32 length)
{
    ForEachHearer(db, strand, [&](StoryDamage& damage) {
        // A negative length gives no range to narrow down to, so all of the text counts as
        // changed.
        if (length < 0)
            damage.fWhole = true;
        else
            damage.Changed(at, length);
    });
}

// The main text is [0, fSpan); threads after it (cells, notes) start at fSpan. No edit
// crosses from one thread into another but one of the whole text (undo of a story's reset).
void StoryDamage::Replaced(int32 at, int32 removed, int32 inserted)
{
    // An edit that doesn't fit the main text is either wholly behind it, which leaves the main
    // text known, or can't be placed, which gives up on the whole.
    if (at < 0 || removed < 0 || inserted < 0 || at + removed > fSpan) {
        if (at >= fSpan && removed >= 0 && inserted >= 0)
            fBeyond = true;
        else
            fWhole = true;
        return;
    }
    fFrom = std::min(fFrom, at);
    // Measured from the end with the old span, so it must come before fSpan changes. With a span
    // of 100, replacing 3 characters at 10 by 5 gives From 10, Unchanged 87 and a span of 102: the
    // part that may differ is [10, 15).
    fUnchanged = std::min(fUnchanged, fSpan - (at + removed));
    fSpan += inserted - removed;
}

void StoryDamage::Changed(int32 at, int32 length)
{
    if (at < 0) {
        fWhole = true;
        return;
    }
    if (at >= fSpan) {
        fBeyond = true;
        return;
    }
    fFrom = std::min(fFrom, at);
    // The length stays the same here. A run reaching past the main text is cut at its end: 20
    // characters at 95 of 100 leave 0 unchanged.
    fUnchanged = std::min(fUnchanged, fSpan - std::min(at + length, fSpan));
}
