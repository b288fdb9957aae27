#pragma once
// A story's text: UTF-16, positions in code units. The primary story thread comes first
// and ends in the final paragraph mark (U+000D), which is always there: an empty story
// has length 1. Other threads (table cells, notes) follow it, each with its own
// terminator. Text is changed only through the story's commands (ITextModelCmds).

#include "base/K2Vector.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

#include <boost/shared_ptr.hpp>

class IFrameList;
struct TextScrap;

class ITextModel : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTMODEL;

    // One change of a multiple replacement: `fLength` code units at `fPosition` (of the
    // text before any change of the list) give way to `fText`.
    struct SingleReplacementInfo {
        int32 fPosition = 0;
        int32 fLength = 0;
        WideString fText;
    };

    // Every thread, every terminator.
    virtual int32 TotalLength() const = 0;
    // The primary thread with its final paragraph mark: the text the frames show.
    virtual int32 GetPrimaryStoryThreadSpan() const = 0;
    // The thread holding `at`: answers its span (terminator included) and its start
    // through `threadStart`; 0 when `at` lies outside the story.
    virtual int32 GetStoryThreadSpan(int32 at, int32* threadStart = nullptr) const = 0;

    // The frames showing the primary thread, in thread order (one reference).
    virtual IFrameList* QueryFrameList() const = 0;
    virtual UIDRef GetUIDRef() const = 0;
    // A strand of the story by its class (kCharAttrStrandBoss, kParaAttrStrandBoss),
    // answering `iid` (one reference), or null when the story keeps no such strand.
    virtual IPMUnknown* QueryStrand(ClassID strand, PMIID iid) const = 0;

    // The code units [start, start + length), clipped to the story.
    virtual WideString GetText(int32 start, int32 length) const = 0;
    // The code unit at `at`, or 0 outside the story.
    virtual textchar GetChar(int32 at) const = 0;
    // A copy of [start, start + length) with its character and paragraph formatting and its
    // anchored page items, for the paste command. Fails (kFailure, `scrap` untouched) for an
    // empty range, one outside a thread or holding its terminator, and one holding other
    // owned items (tables, notes), which a copy of text cannot carry.
    virtual ErrorCode CopyRange(int32 start, int32 length, boost::shared_ptr<TextScrap>& scrap) const = 0;

    // Threads after the primary one belong to an owner object (a table keeps one per
    // cell) under a key the owner chooses. The span of the thread (owner, key), its
    // terminator included, and its start through `threadStart`; 0 when there is none.
    virtual int32 GetOwnedThreadSpan(UID owner, int32 key, int32* threadStart = nullptr) const = 0;
    // The owner of the thread holding `at`, with the thread's key and start; kInvalidUID
    // (key 0) for the primary thread, and with start -1 outside the story.
    virtual UID GetThreadOwner(int32 at, int32* key = nullptr, int32* threadStart = nullptr) const = 0;

    // A change, for the commands of the threads' owners (journaled for undo): a new thread
    // holding only its terminator, after every other; kFalse when (owner, key) is taken or
    // the owner is invalid.
    virtual bool16 AddOwnedThread(UID owner, int32 key) = 0;
    // A change, for the commands of the threads' owners (journaled for undo): the thread
    // (owner, key) goes with its text, its attributes and the items anchored in it; kFalse
    // when there is no such thread.
    virtual bool16 RemoveOwnedThread(UID owner, int32 key) = 0;
    // The same for the threads of `owner` under each of `keys` together, in one pass over the
    // story whatever their number (one journal entry); kFalse, nothing changed, when one of
    // them is missing or a key is given twice.
    virtual bool16 RemoveOwnedThreads(UID owner, const K2Vector<int32>& keys) = 0;
};
