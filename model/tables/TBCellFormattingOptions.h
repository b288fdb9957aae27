/*
 * Keeps a cell's formatting as plain values plus three lists of key and value pairs for stroke
 * weights, swatches and tints. The setters of those lists work by key through Upsert, while their
 * getters work by position through Nth, so a reader walks from 0 to the count and learns the key
 * from the output. Values are stored as given, without range checks. Streaming, copying and the UI
 * colour are built on the same members.
 */
#pragma once
// The formatting of one table cell (see ITBCellFormattingOptions); nothing set at first.

#include "ITBCellFormattingOptions.h"
#include "TBProjectProductFieldString.h"
#include "TTBRefCountedObject.h"

#include <utility>
#include <vector>

class TBCellFormattingOptions : public TTBRefCountedObject<ITBCellFormattingOptions> {
public:
    TBCellFormattingOptions() = default;

    void SetCellStyleName(const PMString& name) override { fCellStyleName = name; }
    const PMString& GetCellStyleName() const override { return fCellStyleName; }
    void SetCellWidth(const PMReal& width) override { fCellWidth = width; }
    PMReal GetCellWidth() const override { return fCellWidth; }
    void SetCellHeight(const PMReal& height) override { fCellHeight = height; }
    PMReal GetCellHeight() const override { return fCellHeight; }
    void SetFill(const PMString& fill) override { fFill = fill; }
    const PMString& GetFill() const override { return fFill; }
    void SetCellColor(const PMString& color) override { fCellColor = color; }
    const PMString& GetCellColor() const override { return fCellColor; }

    // A key already listed keeps its position and takes the new weight; the count grows for a new
    // key alone.
    void SetStrokeWeight(int32 key, const PMReal& weight) override { Upsert(fStrokeWeights, key, weight); }
    int32 GetStrokeWeightCount() const override { return static_cast<int32>(fStrokeWeights.size()); }
    // The index is a position in insertion order, not a key.
    bool16 GetStrokeWeight(int32 index, int32& key, PMReal& weight) const override
    {
        return Nth(fStrokeWeights, index, key, weight);
    }
    void SetStrokeSwatch(int32 key, const PMString& swatch) override { Upsert(fStrokeSwatches, key, swatch); }
    int32 GetStrokeSwatchCount() const override { return static_cast<int32>(fStrokeSwatches.size()); }
    bool16 GetStrokeSwatch(int32 index, int32& key, PMString& swatch) const override
    {
        return Nth(fStrokeSwatches, index, key, swatch);
    }
    void SetStrokeTint(int32 key, const PMReal& tint) override { Upsert(fStrokeTints, key, tint); }
    int32 GetStrokeTintCount() const override { return static_cast<int32>(fStrokeTints.size()); }
    bool16 GetStrokeTint(int32 index, int32& key, PMReal& tint) const override
    {
        return Nth(fStrokeTints, index, key, tint);
    }

    void SetMinimumHeight(const PMReal& height) override { fMinimumHeight = height; }
    PMReal GetMinimumHeight() const override { return fMinimumHeight; }
    void SetRowFlags(int32 flags) override { fRowFlags = flags; }
    int32 GetRowFlags() const override { return fRowFlags; }
    void SetVerticalJustification(int32 justification) override { fVerticalJustification = justification; }
    int32 GetVerticalJustification() const override { return fVerticalJustification; }
    void SetParagraphAlignment(int32 alignment) override { fParagraphAlignment = alignment; }
    int32 GetParagraphAlignment() const override { return fParagraphAlignment; }
    // Callers edit the options in place through this reference; there is no setter that replaces
    // them as a whole.
    TBTableCellOptions& GetCellOptions() override { return fCellOptions; }
    const TBTableCellOptions& GetCellOptions() const override { return fCellOptions; }

    bool16 AddRegExReplacement(const PMString& pattern, const PMString& replacement) override;
    int32 GetRegExReplacementCount() const override { return static_cast<int32>(fReplacements.size()); }
    bool16 GetRegExReplacement(int32 index, PMString& pattern, PMString& replacement) const override;
    // AddRegExReplacement refuses a pattern already listed, so giving one a new replacement starts
    // with this call.
    void ClearRegExReplacements() override { fReplacements.clear(); }

    void SetScriptLabel(const PMString& label) override { fScriptLabel = label; }
    const PMString& GetScriptLabel() const override { return fScriptLabel; }
    void SetLinkedField(const TBProjectProductFieldString& field) override { fLinkedField = field; }
    const TBProjectProductFieldString& GetLinkedField() const override { return fLinkedField; }
    // Points into this object: not null, and valid for as long as the object lives.
    const TBProjectProductFieldString* GetLinkedFieldReference() const override { return &fLinkedField; }

    // The stream's own state decides the direction; one call either fills the members or writes
    // them.
    void ReadWrite_ToFormattedContentFile(IPMStream* stream) override;

    void Copy(const ITBCellFormattingOptions* other) override;
    void SetUIRGBValues(const PMReal& red, const PMReal& green, const PMReal& blue) override;
    bool16 GetUIRGBValues(PMReal& red, PMReal& green, PMReal& blue) const override;
    void SetCellKind(int32 kind) override { fCellKind = kind; }
    int32 GetCellKind() const override { return fCellKind; }
    void SetStyleCode(int32 code) override { fStyleCode = code; }
    int32 GetStyleCode() const override { return fStyleCode; }
    // fCellOptions matches the name, and its answer is passed on.
    bool16 SetMergeOptionByName(const PMString& name, const PMString& value) override
    {
        return fCellOptions.SetByName(name, value);
    }

private:
    // The stroke weight list's keys of the UI colour: red, then green and blue.
    static constexpr int32 kUIRedKey = 5;
    // A vector of pairs keeps insertion order and gives access by index; a key is found by a
    // linear search.
    template <typename T>
    using Keyed = std::vector<std::pair<int32, T>>;
    // Changes the first entry with the key or appends a new one. With keys 1 and 5 listed, setting
    // 5 alters position 1, and setting 3 adds position 2.
    template <typename T>
    static void Upsert(Keyed<T>& list, int32 key, const T& value)
    {
        for (auto& entry : list)
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        list.emplace_back(key, value);
    }
    template <typename T>
    static bool16 Nth(const Keyed<T>& list, int32 index, int32& key, T& value)
    {
        // The check comes before the cast to size_t, where a negative index would turn into a huge
        // one; on kFalse key and value are untouched.
        if (index < 0 || index >= static_cast<int32>(list.size())) return kFalse;
        key = list[static_cast<size_t>(index)].first;
        value = list[static_cast<size_t>(index)].second;
        return kTrue;
    }

    PMString fCellStyleName;
    // The -1 defaults mark sizes not yet set, so 0 can be told apart as a value someone gave.
    PMReal fCellWidth = -1.0;
    PMReal fCellHeight = -1.0;
    PMReal fMinimumHeight = -1.0;
    int32 fRowFlags = 0;
    int32 fVerticalJustification = -1;
    int32 fParagraphAlignment = -1;
    TBTableCellOptions fCellOptions;
    // Also holds the UI colour under keys 5 to 7, so GetStrokeWeightCount counts those entries
    // too.
    Keyed<PMReal> fStrokeWeights;
    Keyed<PMString> fStrokeSwatches;
    Keyed<PMReal> fStrokeTints;
    PMString fFill;
    PMString fCellColor;
    // Pattern first, replacement second, in the order added.
    std::vector<std::pair<PMString, PMString>> fReplacements;
    PMString fScriptLabel;
    TBProjectProductFieldString fLinkedField;
    int32 fCellKind = 0;
    int32 fStyleCode = 0;
};
