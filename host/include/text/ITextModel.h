#pragma once
// A story's text: UTF-16, positions in code units. The primary story thread comes first
// and ends in the final paragraph mark (U+000D), which is always there: an empty story
// has length 1. Other threads (table cells, notes) follow it, each with its own
// terminator. Text is changed only through the story's commands (ITextModelCmds).

#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class IFrameList;

class ITextModel : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTMODEL;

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
    // A strand of the story by its class (kCharAttrStrandBoss), answering `iid` (one
    // reference), or null when the story keeps no such strand.
    virtual IPMUnknown* QueryStrand(ClassID strand, PMIID iid) const = 0;

    // The code units [start, start + length), clipped to the story.
    virtual WideString GetText(int32 start, int32 length) const = 0;
    // The code unit at `at`, or 0 outside the story.
    virtual textchar GetChar(int32 at) const = 0;
};
