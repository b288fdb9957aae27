#pragma once
// Where a document places each record's fields in its stories: for every story, the field
// marker pairs a walk of its main text meets, found by data source name and record key, so
// that an update of a few records visits their placements instead of every marker of the
// document. A story is walked once, when first asked; edits then keep its placements where
// they are as far as they can be told from the edit alone (text changed inside a field's
// content, or between fields without new markers), and any other change (a marker deleted
// or given other names, undo and redo, a story replaced) leaves the story to be walked
// again when next asked. A story whose markers are not plain pairs (nested or unpaired
// markers) is not indexed: asking for it answers that it must be walked.
//
// One index per document, held by the document's database as an invalidation handler, so
// that it goes with the database when the document closes; a reopened document starts a
// new one. Main thread only.

#include "database/IInvalHandler.h"

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class IDataBase;
class ITextModel;

class TBPlacementIndex : public IInvalHandler {
public:
    // A data source name and a record key, exactly as markers hold them.
    using Place = std::pair<std::u16string, std::u16string>;
    struct Placement {
        int32 fStart = 0;   // the start marker
        int32 fLength = 0;  // start marker to end marker, both included
        int16 fType = 0;    // the start marker's type
        std::u16string fProject, fKey, fField;
        bool operator==(const Placement&) const = default;
    };

    // The index of `db`, made when first asked; null without a database.
    static TBPlacementIndex* ForDataBase(IDataBase* db);

    // The placements of the given records in `story`, last first, in `found`. False when the
    // story cannot be indexed: the caller walks it.
    bool Find(ITextModel* story, const std::set<Place>& places, std::vector<std::pair<int32, int32>>& found);
    // Every placement of `story` as the index holds it, first first; false as for Find.
    bool Placements(ITextModel* story, std::vector<Placement>& placements);
    // What a fresh walk of the story's main text finds, whatever the index holds; false when
    // the story's markers are not plain pairs.
    static bool Walk(ITextModel* story, std::vector<Placement>& placements);

    ~TBPlacementIndex() override;
    IInvalCookie* EndCollectingInvals() override { return nullptr; }
    uint32 GetID() const override;
    void BeforeRevert_InvalAll() override { fStories.clear(); }
    void AfterRevert_InvalAll() override { fStories.clear(); }

private:
    explicit TBPlacementIndex(IDataBase* db);

    // Positions of the placements after edits: each entry's start is its start when the
    // story was walked plus the shifts added at or before its index (a Fenwick tree).
    struct Story {
        UID fStrand;
        std::vector<Placement> fEntries;
        std::vector<int32> fShifts;  // 1-based tree over fEntries
        std::map<Place, std::vector<size_t>> fByPlace;
        // Ranges [start, end) that edits put new text or attributes into, to be looked at
        // for markers before the story is next used.
        std::vector<std::pair<int32, int32>> fPending;
        bool fStale = false;
        // Not plain pairs when last walked: walked by the caller until the story changes.
        bool fUnindexed = false;

        int32 StartOf(size_t i) const;
        void Shift(size_t from, int32 delta);
        // The first entry starting at or after `position`.
        size_t FirstFrom(int32 position) const;
    };

    // The story's entry, walked again when stale or pending ranges do not check out; null
    // when the story cannot be indexed.
    Story* Current(ITextModel* story);
    bool Check(ITextModel* story, Story& entry) const;
    void Edited(const UID& story, int32 at, int32 removed, int32 inserted);
    void AttributesChanged(const UID& strand, int32 at, int32 length);

    static void OnEdit(ITextModel* story, int32 at, int32 removed, int32 inserted);
    static void OnAttributes(IDataBase* db, UID strand, int32 at, int32 length);
    static void OnPresence(IDataBase* db, UID uid, bool present);
    static std::map<IDataBase*, TBPlacementIndex*>& Indexes();

    IDataBase* fDataBase;
    std::map<UID, Story> fStories;
    std::map<UID, UID> fStoryOfStrand;
};
