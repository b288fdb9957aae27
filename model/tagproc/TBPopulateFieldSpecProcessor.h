#pragma once
// Fills placeholders with one product's content: field specifiers in text (and fields met
// again), tagged frames and form fields, from the records a product-group wrapper holds
// under each field name. A specifier becomes a field of its record, or plain text when the
// field is not to stay tagged. Never part of a document-wide update: product templates,
// table fills and scripts create it for what they fill.

#include "TBTagProcessor.h"

#include "ITBProductGroupWrapperUtils.h"

#include "base/PMString.h"
#include "objectmodel/Utils.h"

#include <optional>

class ITBField;
class ITBProductGroupWrapper;
class ITBRecord;

class TBPopulateFieldSpecProcessor : public TBTagProcessor {
public:
    // One reference on the wrapper is held. A null wrapper means no data: nothing is filled.
    TBPopulateFieldSpecProcessor(ITBProductGroupWrapper* wrapper, int16 placedCountMode);
    TBPopulateFieldSpecProcessor(ITBProductGroupWrapper* wrapper, const PMString& tabularCellID,
                                 int16 placedCountMode);
    ~TBPopulateFieldSpecProcessor() override;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessFormField(const UIDRef& frame, IFormField* formField) override;
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag) override;

    virtual const PMString& GetTabularCellID() const { return fTabularCellID; }
    bool16 ProcessedTag() const { return fProcessedTag; }
    // Points the frame's Go To URL behaviours at the field's hyperlink.
    static bool16 ProcessGotoURLBehaviour(const UIDRef& frame, ITBRecord* record, ITBField* field);

    // While one lives, fillers made on this thread take the settings it read when made instead
    // of each asking the preferences store (which looks at its file every time): a pass that
    // fills a table makes one filler a row. Scopes nest; the innermost one answers.
    class PassSettings {
    public:
        PassSettings();
        ~PassSettings();
        PassSettings(const PassSettings&) = delete;
        PassSettings& operator=(const PassSettings&) = delete;

    private:
        friend class TBPopulateFieldSpecProcessor;
        bool16 fIgnoreUnknownFields = kFalse;
        PassSettings* fOuter = nullptr;
    };

private:
    void Initialise();
    // The wrapper level that holds the field: the one that really holds it in a combined
    // data source, else the first record.
    ITBProductGroupWrapper* FindLevel(const PMString& fieldName) const;
    // The level of the wrapper tree that really holds the field (combined data sources).
    ITBProductGroupWrapper* FindRealFieldLevel(const PMString& fieldName) const;
    // The marker's handling; false when it stopped before its end and is to be undone.
    bool HandleMarker(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker);

    ITBProductGroupWrapper* fProductGroupWrapper = nullptr;
    bool16 fProcessedTag = kFalse;
    int16 fPlacedCountMode = 0;
    bool16 fIgnoreUnknownFields = kFalse;
    bool16 fCombinedProject = kFalse;
    PMString fTabularCellID;
    // Asked for at the first search only: most fills never search.
    mutable std::optional<Utils<ITBProductGroupWrapperUtils>> fWrapperUtils;
};
