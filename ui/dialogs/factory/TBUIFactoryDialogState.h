#pragma once
// What the factory dialog, its relink table's rows, renderer and legend share while the
// process runs: the links of the front document (the records the model filled), how many
// were found when the dialog opened, whether any of them points into a tabular cell, which
// parts of a link the table shows, and where the legend's chips end. One object, the
// plug-in's; rows hold their own records, so an older list stays valid under its rows.

#include "TBCustomRelinkTagData.h"
#include "TBRefCountedList.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class TBUIFactoryDialogState {
public:
    using Links = TBRefCountedList<TBCustomRelinkTagData>;

    // The parts of a link, as the visible parts mask and the record's state bits count them.
    enum ePart : int32 { kDataSource = 1, kKey = 2, kFieldName = 4, kRecordID = 8, kFieldID = 16 };
    static constexpr int32 kAllParts = 31;
    static constexpr int32 kPartsWithoutIDs = 7;

    static TBUIFactoryDialogState& Get();

    Links& GetLinks() { return fLinks; }
    int32 GetCollectedCount() const { return fCollectedCount; }
    void SetCollectedCount(int32 count) { fCollectedCount = count; }
    bool16 GetHasIDs() const { return fHasIDs; }
    void SetHasIDs(bool16 hasIDs) { fHasIDs = hasIDs; }
    int32 GetVisibleParts() const { return fVisibleParts; }
    void SetVisibleParts(int32 mask) { fVisibleParts = mask; }
    K2Vector<int32>& GetLegendChipEdges() { return fLegendChipEdges; }
    // The script whose preview the links show now; empty before any preview of the opening.
    const PMString& GetPreviewedScript() const { return fPreviewedScript; }
    void SetPreviewedScript(const PMString& script) { fPreviewedScript = script; }

    // The record reads through its own inline accessors only: the rest of its code is the
    // model plug-in's.
    static bool16 HasIDs(const TBCustomRelinkTagData& link);
    static bool16 IsUnchanged(const TBCustomRelinkTagData& link);
    // The new parts and state become the current ones.
    static void Reset(TBCustomRelinkTagData& link);
    // Links that carry no factory error and whose new parts differ from the current ones.
    int32 CountAffected() const;

private:
    TBUIFactoryDialogState() = default;

    Links fLinks;
    int32 fCollectedCount = 0;
    bool16 fHasIDs = kFalse;
    int32 fVisibleParts = kPartsWithoutIDs;
    K2Vector<int32> fLegendChipEdges;
    PMString fPreviewedScript;
};
