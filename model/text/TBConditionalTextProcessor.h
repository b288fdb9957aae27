#pragma once
// Hides and brings back story text through a pair of the document's text conditions: text
// under the "visible" condition may be hidden later, and carries the "hidden" condition
// (made hidden) while it is. Before content is made again, RestoreInvisible brings hidden
// text back under the visible condition; after it, ApplyInvisible hands every run under the
// visible condition to ProcessCondition, which hides what qualifies.
//
// Failures are silent: without the story's document, its conditions or their list, an
// operation does nothing and a query answers false or nothing. Conditions made on demand
// stay in the document; one that exists keeps the visibility its user gave it.

#include "base/BaseTypes.h"
#include "base/UID.h"
#include "base/WideString.h"

#include <vector>

class ITextModel;

class TBConditionalTextProcessor {
public:
    // A run of text carrying a condition: [fStart, fEnd).
    struct TagRange {
        int32 fStart = 0;
        int32 fEnd = 0;
    };

    TBConditionalTextProcessor(const WideString& visibleName, const WideString& hiddenName);
    virtual ~TBConditionalTextProcessor() = default;

    const WideString& GetVisibleName() const { return fVisibleName; }
    const WideString& GetHiddenName() const { return fHiddenName; }

    // The condition of that name in the document, or kInvalidUID.
    static UID GetConditionUID(const UIDRef& document, const WideString& name);
    // The existing condition (visibility untouched), else a new one.
    static UID GetOrCreateConditionUID(const UIDRef& document, const WideString& name, bool16 visible);
    static UID CreateConditionUID(const UIDRef& document, const WideString& name, bool16 visible);

    // Whether the range, or text owned by it (table cells, hidden text), carries the condition.
    bool16 RangeContainsCondition(UID condition, ITextModel* story, int32 start, int32 length) const;
    // Appends the runs of [start, start + length) carrying the condition; 0 when one was
    // found, 1 otherwise.
    int32 GetTextRangesForConditionTag(ITextModel* story, int32 start, int32 length, UID condition,
                                       std::vector<TagRange>& runs) const;

    // Hidden text of the range back, under the visible condition; `length` follows the
    // change of the primary thread.
    void RestoreInvisible(ITextModel* story, int32 start, int32& length);
    // ProcessCondition for every run under the visible condition.
    void ApplyInvisible(ITextModel* story, int32 start, int32& length);
    // [start, end); the base hides nothing.
    virtual bool16 ProcessCondition(ITextModel* story, int32 start, int32 end);

    void ApplyVisibleCondition(ITextModel* story, int32 start, int32 length);
    void ApplyInvisibleCondition(ITextModel* story, int32 start, int32 length);
    // The visible or the hidden condition replaces the range's conditions.
    void ApplyCondition(bool16 visible, ITextModel* story, int32 start, int32 length);
    // Takes this processor's two conditions off the range (making neither).
    void RemoveAllConditions(ITextModel* story, int32 start, int32 length);
    // Appends the characters of [start, end) by condition: under the visible condition only
    // with `includeVisible`, under the hidden one only with `includeHidden`, others always;
    // with `includeHiddenItems` also the text of hidden-text items anchored there. Anchor
    // characters (U+FEFF) and table anchors give nothing.
    void GetText(WideString& text, ITextModel* story, int32 start, int32 end, bool16 includeVisible,
                 bool16 includeHidden, bool16 includeHiddenItems) const;

protected:
    void _RestoreInvisible(ITextModel* story, int32 start, int32 length, bool16 checkFirst);
    void _ApplyInvisible(ITextModel* story, int32 start, int32 length, bool16 checkFirst);

private:
    WideString fVisibleName;
    WideString fHiddenName;
};

// Hides the paragraphs whose fields are all empty ("TB-RBLEF-Visible"/"TB-RBLEF-Hidden").
class TBBlankLinesConditionalTextProcessor : public TBConditionalTextProcessor {
public:
    TBBlankLinesConditionalTextProcessor();
    bool16 ProcessCondition(ITextModel* story, int32 start, int32 end) override;
    // `position` becomes the start of its paragraph, `length` the paragraph's length with
    // its return (the thread's closing character never included).
    static void GetSurroundingParaBoundaries(ITextModel* story, int32& position, int32& length);
};

// Marks the codes of styled field content ("TB-Formatting-Visible"/"TB-Formatting-Hidden").
class TBHTMLConditionalTextProcessor : public TBConditionalTextProcessor {
public:
    TBHTMLConditionalTextProcessor();
};
