#pragma once
// While it lives, a placed field shows the content its field command computes instead of
// the content stored in the record. The command comes from the rule field data of the
// field's marker or tagged frame, a frame's pagination attributes, or the first cell of a
// tabular field. The context keeps the rule field data, the first cell identifier the
// command read and the field the content really comes from, and puts the field's texts
// back when it ends. Created on the stack around one operation; never copied.

#include "TBField.h"
#include "TBProjectProductField.h"
#include "TBRuleFieldData.h"

#include "base/PMString.h"

class IHierarchy;
class ITBField;
class ITBPageItemData;
class ITBProject;
class ITBRecord;
class ITBTagBoundsAttrData;
class ITextModel;
class TBProjectRecordHelper;

class TBFieldContentContext {
public:
    TBFieldContentContext() = default;
    // Shows `content` in the field (one part of a multi-valued rule field).
    TBFieldContentContext(ITBField* field, const PMString& content);
    // Runs the reference's tabular key as the command.
    explicit TBFieldContentContext(const TBProjectProductField* reference);
    // A tagged frame: the command given, or the frame's own.
    TBFieldContentContext(ITBPageItemData* pageItem, ITBProject* project, ITBRecord* record, ITBField* field,
                          const PMString* command);
    // A field marker in text at `position` (its start marker): the command of the marker's data.
    TBFieldContentContext(ITextModel* story, int32 position, ITBProject* project, ITBRecord* record, ITBField* field);
    TBFieldContentContext(ITextModel* story, int32 position, const TBProjectRecordHelper& references);
    // The same for the start marker already in hand: its data is read from it, not looked up
    // in the story again.
    TBFieldContentContext(const ITBTagBoundsAttrData* startMarker, ITBProject* project, ITBRecord* record,
                          ITBField* field);
    ~TBFieldContentContext();
    TBFieldContentContext(const TBFieldContentContext&) = delete;
    TBFieldContentContext& operator=(const TBFieldContentContext&) = delete;

    // Shows the result of another command in the field already overridden; the texts the
    // field had before the context still come back at its end.
    void ApplyNewCommand(ITBProject* project, ITBRecord* record, PMString& command);
    // Ends the override; safe on an inert context.
    void Forget();

    bool16 HasCommand() const { return fRuleFieldData.HasCommand(); }
    PMString GetCommand() const;
    const TBRuleFieldData& GetRuleFieldData() const { return fRuleFieldData; }
    const PMString& GetFirstCellID() const { return fFirstCellID; }
    const TBProjectProductField& GetLinkedField() const { return fLinkedField; }
    // The field whose texts are overridden, or nil while inert.
    ITBField* GetTargetField() const { return fTargetField; }

private:
    void Init(IHierarchy* hierarchy, ITBProject* project, ITBRecord* record, ITBField* field, const PMString* command);
    void InitFromMarker(ITextModel* story, int32 position, ITBProject* project, ITBRecord* record, ITBField* field);
    void InitFromMarkerData(const PMString& data, ITBProject* project, ITBRecord* record, ITBField* field);
    // The command's result for the record, braces around it removed.
    PMString Run(ITBProject* project, ITBRecord* record, ITBField* field, const PMString& command);
    void Override(ITBField* field, const PMString& formatted, const PMString* content);

    ITBField* fTargetField = nullptr;
    TBField::AsideTexts fAside;
    TBRuleFieldData fRuleFieldData;
    PMString fFirstCellID;
    TBProjectProductField fLinkedField;
};
