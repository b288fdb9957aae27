#pragma once
// An attribute strand: runs of local overrides over the story's text. The character
// strand's runs may start anywhere; the paragraph strand's runs cover whole paragraphs.
// The text model keeps both in step with the text; the text commands change their
// attributes. Every change keeps adjacent runs unequal (equal neighbours are merged), and
// is journaled as an edit holding the runs it may alter.

#include "AttributeRunList.h"

#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"

#include "objectmodel/CPMUnknown.h"

#include <functional>
#include <memory>
#include <algorithm>
#include <vector>

class AttributeStrand : public CPMUnknown<IAttributeStrand> {
public:
    explicit AttributeStrand(IPMUnknown* boss);

    int32 GetLength() const override;
    int32 GetRunCount() const override;
    boost::shared_ptr<AttributeBossList> GetLocalOverrides(int32 position, int32* runLength = nullptr,
                                                          int32* runStart = nullptr) const override;
    const AttributeBossList* PeekLocalOverrides(int32 position, int32* runLength = nullptr,
                                                int32* runStart = nullptr) const override;
    int32 GetRunLength(int32 position) const override;
    int32 GetRunStart(int32 position) const override;
    IPMUnknown* QueryAttributeByClass(int32 start, int32 length, ClassID cls, PMIID iid,
                                      bool16* sameOverRange = nullptr) const override;

    // For the text model and the text commands (journaled through PreDirty).
    // One run of `length` characters without overrides.
    void Reset(int32 length);
    // `count` characters inserted at `at` take the attributes of the character before (at
    // 0, and with `takeFollowing`, of the character at `at`).
    void Inserted(int32 at, int32 count, bool takeFollowing = false);
    void Deleted(int32 at, int32 count);
    // Each attribute of `list` replaces the override of its class over [start, start + length).
    void Apply(int32 start, int32 length, const AttributeBossList& list);
    // The overrides of [start, start + length) become exactly those of `list`.
    void Set(int32 start, int32 length, const AttributeBossList& list);
    // Removes from [start, start + length) every attribute for which `remove` answers true.
    void Clear(int32 start, int32 length, const std::function<bool(const IPMUnknown* attribute)>& remove);
    // Each paragraph [start, next start) takes the overrides of its first character;
    // `paragraphStarts` lists the starts of the paragraphs that make up [from, to), in
    // ascending order (the last one ends at `to`).
    void AlignToParagraphs(const std::vector<int32>& paragraphStarts, int32 from, int32 to);

    void ReadWrite(IPMStream* stream, ImplementationID impl);

private:
    using Run = AttributeRunList::Run;
    class Edit;
    // Every change is journaled as an edit: one left out could not be taken back.
    void PreDirty() const = delete;
    void PreDirty(std::unique_ptr<JournalEdit> edit) const { CPMUnknown::PreDirty(std::move(edit)); }

    // Journals the runs [first, end), which the change about to be made may alter; the
    // runs outside stay as they are.
    void PreDirtyRuns(int32 first, int32 end);
    // Journals the runs that a change of [start, start + length) (inside the strand) may
    // alter: those it covers and the neighbours they may merge with.
    void PreDirtyRange(int32 start, int32 length);

    // Index of the run holding `position` and that run's start; -1 outside.
    int32 FindRun(int32 position, int32* runStart = nullptr) const;
    // Makes a run boundary at `position` (inside the strand); answers the index of the run
    // starting there.
    int32 SplitAt(int32 position);
    // Merges equal neighbours among the runs [first - 1, end].
    void MergeEqualNeighbours(int32 first, int32 end);
    // [first, end) run indexes covering [start, start + length), cut to the strand; false
    // (nothing split) for an empty or outside range.
    bool SplitRange(int32 start, int32 length, int32* first, int32* end);

    AttributeRunList fRuns;
};
