#pragma once
// Writes measured page-item geometry into record fields. A page item inside a grouped
// product may carry a plain script label beginning with "<tbscript>" whose "update" element
// names the fields that receive its measurements:
//
//   <tbscript><update><move xfield="X" yfield="Y"/><resize widthfield="W" heightfield="H"/>
//     <imageresize widthfield=".." heightfield=".."/><rotate field=".."/>
//     <objectstyle field=".."/><offset xoffset=".." yoffset=".."/></update></tbscript>
//
// Every item at any depth under an outermost group is measured against that group's
// top-left corner and writes into every record that a field marker or tagged frame
// anywhere in the group names. Lengths go in as millimetres with two decimals (the
// field definition's import separators applied), the rotation in degrees, the object
// style by name. Items outside groups are never measured. Only records change.
//
// A label that begins with "<tbscript>" but is not well-formed XML, or whose "update"
// holds another element, stops the run with an error alert; what was written stays.

#include "ITBRecord.h"
#include "TBRefCountedList.h"
#include "TBTagProcessor.h"

#include "base/PMPoint.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"

class IHierarchy;
class ITBField;

class TBScriptLabelPositionUpdate {
public:
    TBScriptLabelPositionUpdate() = default;

    // Every spread of the document; 0, or the code of the error that stopped the run.
    ErrorCode ProcessDocument(const UIDRef& document);
    // One page item and everything under it.
    ErrorCode ProcessHierarchy(const UIDRef& pageItem);

    // Collects, each once, the records that the field markers and tagged field frames it
    // meets name.
    class TBUniqueRecordsTagProcessor : public TBTagProcessor {
    public:
        explicit TBUniqueRecordsTagProcessor(TBRefCountedList<ITBRecord>& records) : fRecords(records) {}

        bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                          ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
        bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
        bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    private:
        void Add(const PMString& projectName, const PMString& key, const PMString& fieldName);

        TBRefCountedList<ITBRecord>& fRecords;
    };

private:
    // The measurements of one item, in points (rotation in degrees).
    struct Measurements {
        PMReal fX, fY, fWidth, fHeight, fRotation, fImageWidth, fImageHeight, fXOffset, fYOffset;
        PMString fObjectStyle;
    };

    void ProcessHierarchy(IHierarchy* item, const PMPoint& origin, TBRefCountedList<ITBRecord>* records,
                          bool16 insideGroup);
    void ProcessHierarchyChildren(IHierarchy* item, const PMPoint& origin, TBRefCountedList<ITBRecord>* records,
                                  bool16 insideGroup);
    static PMPoint FindTopLeftPoint(const UIDRef& group);
    void Update(const PMPoint& origin, const UIDRef& item, TBRefCountedList<ITBRecord>* records);
    bool16 GetUpdateFieldsFromScriptLabel(const UIDRef& item);
    static PMString GetScriptLabel(const UIDRef& item);
    static Measurements Measure(const UIDRef& item, const PMPoint& origin);
    void PopulateField(const PMString& fieldName, ITBRecord* record, const PMReal& value, bool16 inMillimetres) const;
    static void SetFieldContent(ITBField* field, ITBRecord* record, const PMReal& value, bool16 inMillimetres);

    PMString fXField, fYField, fWidthField, fHeightField, fImageWidthField, fImageHeightField, fRotationField,
        fObjectStyleField, fXOffsetField, fYOffsetField;
};
