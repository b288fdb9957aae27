#pragma once
// What changed in a story's main text since a composer last measured it, heard from the
// story's edits (StoryEditListeners): its text, the attributes of its characters and the
// items anchored at them. Told as the part that may differ: the text before `From()` and the
// last `Unchanged()` characters of the main text are as they were, the latter shifted by
// however much the main text grew. Conservative: anything it cannot place makes all of it.
// Main thread only.

#include "base/BaseTypes.h"
#include "base/UID.h"

class IDataBase;
class ITextModel;

class StoryDamage {
public:
    StoryDamage() = default;
    ~StoryDamage();
    StoryDamage(const StoryDamage&) = delete;
    StoryDamage& operator=(const StoryDamage&) = delete;

    // From here on, hears of `story`, whose main text is `span` long now, and nothing else.
    void Restart(const ITextModel* story, int32 span);

    // Whether what changed is known as a part of the main text (else all of it may differ).
    bool IsKnown() const { return fListening && !fWhole; }
    // Whether text outside the main text changed (cells, notes).
    bool ChangedBeyond() const { return fBeyond; }
    int32 From() const { return fFrom; }
    int32 Unchanged() const { return fUnchanged; }
    // The main text's length after the changes heard of.
    int32 Span() const { return fSpan; }
    // `at` of the main text may differ too.
    void Add(int32 at);

private:
    void Listen(IDataBase* db, UID story, UID chars, UID paras);
    void StopListening();
    static void TextReplaced(ITextModel* story, int32 at, int32 removed, int32 inserted);
    static void AttributesChanged(IDataBase* db, UID strand, int32 at, int32 length);
    void Replaced(int32 at, int32 removed, int32 inserted);
    void Changed(int32 at, int32 length);

    IDataBase* fDataBase = nullptr;
    UID fStory;
    UID fChars;
    UID fParas;
    bool fListening = false;
    bool fWhole = false;
    bool fBeyond = false;
    int32 fFrom = 0;
    int32 fUnchanged = 0;
    int32 fSpan = 0;
};
