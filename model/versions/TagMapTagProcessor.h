#pragma once
// Walks a document and maps what is placed back to the versions' data: every field marker
// and field-tagged frame of the versioned data source becomes an instance of its family
// member, held by the container of its top-level frame; under frame-based versioning every
// slot-tagged frame becomes a container. Markers of other data sources, on locked layers or
// in locked stories are passed over.

#include "TBFilteredUpdateTagProcessor.h"

#include <unordered_map>

class TBVersionData;

class TagMapTagProcessor : public TBFilteredUpdateTagProcessor {
public:
    explicit TagMapTagProcessor(TBVersionData* data) : fData(data) {}
    ~TagMapTagProcessor() override = default;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;
    bool16 ProcessAllFrame(const UIDRef& item) override;

    // Placements registered by this walk.
    int32 CountRegistered() const { return fRegistered; }

private:
    // The member of the placed field when it is one of the versioned data's records.
    bool16 Register(const PMString& projectName, const PMString& key, const PMString& fieldName,
                    const PMString& layerName, ITBTagBoundsAttrData* tag, ITBPageItemData* item, ITextModel* story);

    // The layer of a story whose frames all lie directly on spread layers of one document
    // layer: every range of it lies there, and asking the layout per marker would compose
    // the story once per marker.
    struct StoryLayer {
        bool fUniform = false;
        PMString fName;
        bool16 fLocked = kFalse;
    };
    const StoryLayer& LayerOfStory(ITextModel* story);

    TBVersionData* fData;
    int32 fRegistered = 0;
    std::unordered_map<uint32, StoryLayer> fStoryLayers;
};
