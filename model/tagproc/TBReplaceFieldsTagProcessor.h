#pragma once
// Re-points the tags of one data source that use one of a list of field names to the paired
// replacement field: field markers get the new field's content and placed count, field
// specifiers show the new name, tagged frames are tagged anew. Tags on layers the
// restriction leaves out are not touched; on locked layers they are noted. Each text tag is
// replaced in an abortable sequence of its own, so a failure leaves that tag as it was.
// Tables populated from a tabular field of the project name the replacement field
// afterwards, on every layer.

#include "ITBTagUtils.h"
#include "TBTagProcessor.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

class ITBProject;

class TBReplaceFieldsTagProcessor : public TBTagProcessor {
public:
    // `anyProject`: tags of every data source count, not only the project's.
    TBReplaceFieldsTagProcessor(ITBProject* project, K2Vector<PMString> fieldNames, K2Vector<PMString> replacements,
                                int16 anyProject);
    ~TBReplaceFieldsTagProcessor() override;

    void SetLayerRestriction(ITBTagUtils::eReplaceFieldsLayerType type, const PMString& layerName);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel* table) override;
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    // How many tags were replaced, on the document, and whether some were on locked layers.
    PMString GetInfoString() const;
    // The same text for counts summed over several walks.
    static PMString InfoString(int32 replacedCount, int16 lockedLayerSeen);
    int32 GetReplacedCount() const { return fReplacedCount; }
    int16 GetLockedLayerSeen() const { return fLockedLayerSeen; }

protected:
    // Whether the tag may be touched: on a layer the restriction lets through, not locked.
    bool16 LayerCheck(const TBTagProcessorLayerInfo& layer);
    bool16 LayerCheck(const UIDRef& frame);
    bool16 LayerCheck(ITextModel* story, int32 start, int32 length);
    bool16 IsProjectOf(const PMString& projectName) const;

    ITBProject* fProject = nullptr;
    K2Vector<PMString> fFieldNames;
    K2Vector<PMString> fReplacements;
    int32 fReplacedCount = 0;
    int16 fLockedLayerSeen = kFalse;
    PMString fProjectName;

private:
    bool16 ReplaceField(const PMString& newField, ITextModel* story, int32 start, int32 length,
                        ITBTagBoundsAttrData* startMarker);
    bool16 ReplaceFieldSpecifier(const PMString& newField, ITextModel* story, int32 start, int32 length);
    bool16 ReplaceField(const PMString& newField, const UIDRef& frame, ITBPageItemData* tag);
    bool16 ReplaceFieldSpecifier(const PMString& newField, const UIDRef& frame);

    int16 fSuppressTextReplacement = kFalse;
    int16 fAnyProject = kFalse;
    ITBTagUtils::eReplaceFieldsLayerType fLayerType = ITBTagUtils::kAllLayers;
    PMString fLayerName;
};
