#pragma once
// The one interface through which the system acts on the user's current selection in a
// document. Callers ask the host's selection utilities for the active selection's abstract
// suite (ISelectionUtils::QueryActiveSuite<ITBSelectionSuite>()); it forwards each call to
// the concrete suites of the selection (layout, text and table cells, or a document with
// nothing selected) and combines their answers: actions stop at the first suite that fails
// (inside one undo step), tests answer the first true, GetVersions asks every suite.
//
// Error codes are 0 for success and 1 for a failure or an operation this kind of selection
// does not support; Can tests answer 1 or 0. The slots keep their order: the user-interface
// plug-in calls through this table.

#include "TBID.h"

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBFieldDefinition;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITBRuleData;
class ITBTabularData;
class TBProjectProductField;
class TBProjectProductFieldString;
class TBRuleFieldData;

namespace InDesign {
class TextRange;
}

class ITBSelectionSuite : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBSELECTIONSUITE;

    // The kind of field specifier a selection takes: a marker pair in text, or a tagged frame.
    enum eSpecifierType : int32 { kTextSpecifier = 0, kFrameSpecifier = 1 };

    virtual ErrorCode InsertFormattingRule(ITBRuleData* rule, ITBProductGroupWrapper* wrapper,
                                           PMString& errorText) const = 0;
    virtual bool16 CanInsertProduct() const = 0;
    // One field of one record at the selection; `content` optional, `errorText` receives a message.
    virtual ErrorCode InsertProduct(ITBProject* project, ITBRecord* record, ITBField* field, const PMString& content,
                                    PMString& errorText) const = 0;
    virtual bool16 CanInsertIntoTable() const = 0;
    virtual ErrorCode InsertIntoTable(ITBProductGroupWrapper* wrapper, PMString& errorText) const = 0;
    virtual bool16 CanInsertTable() const = 0;
    virtual ErrorCode InsertTable(ITBProductGroupWrapper* wrapper, int16 withHeadings, PMString& errorText) const = 0;
    virtual ErrorCode InsertTabularData(ITBTabularData* data) const = 0;
    virtual bool16 CanInsertFieldSpecifier() const = 0;
    virtual ErrorCode InsertFieldSpecifier(ITBFieldDefinition* definition) const = 0;
    virtual bool16 CanPopulatePageItems() const = 0;
    // Fills page items just dropped from an object library with the wrapper's products.
    virtual ErrorCode NewPopulatePageItems(const UIDRef& target, ITBProductGroupWrapper* wrapper) = 0;
    virtual ErrorCode GetFieldSpecifierType(eSpecifierType& type) const = 0;
    // Links the selected content to the first selected field of the wrapper (table cells:
    // row by row, one product per row; `firstCellOnly` marks only the first cell).
    virtual ErrorCode MarkupAsField(ITBProductGroupWrapper* wrapper, int16 firstCellOnly) const = 0;
    virtual bool16 CanAutoPickup() const = 0;
    virtual ErrorCode AutoPickup(ITBProject* project, const PMString& pickupText1, const PMString& pickupText2,
                                 int16 flag) const = 0;
    virtual ErrorCode AutoPickupPrototype(PMString& prototype) const = 0;
    virtual ErrorCode GetSelectedText(PMString& text, InDesign::TextRange* range) const = 0;
    virtual ErrorCode GetMarkerAttribute(int16& type, PMString& projectName, PMString& key,
                                         PMString& fieldName) const = 0;
    virtual ErrorCode SetMarkerAttribute(int16 type, const PMString& projectName, const PMString& key,
                                         const PMString& fieldName) const = 0;
    virtual bool16 CanCopyAndRepeat() const = 0;
    virtual ErrorCode CopyAndRepeat(ITBProductGroupWrapper* wrapper) const = 0;
    virtual bool16 CanGetSelectedFields() const = 0;
    virtual ErrorCode GetSelectedFields(const PMString& projectName, K2Vector<TBProjectProductField>& fields) const = 0;
    virtual ErrorCode GetSelectedFields(K2Vector<TBProjectProductFieldString>& fields) const = 0;
    virtual ErrorCode ExportToIDMS(int16 flag) const = 0;
    virtual bool16 CanSelectTextBetweenMarkers() const = 0;
    virtual ErrorCode SelectTextBetweenMarkers() const = 0;
    virtual bool16 HasRuleOrRuleSetBoxes() const = 0;
    virtual bool16 CanGetFieldData() const = 0;
    virtual ErrorCode GetFieldData(TBRuleFieldData& data, PMString& projectName, PMString& key, PMString& fieldName,
                                   InDesign::TextRange& range) const = 0;
    virtual bool16 CanSetFieldData() const = 0;
    virtual ErrorCode SetFieldData(const TBRuleFieldData& data) const = 0;
    virtual ErrorCode SelectRelated() const = 0;
    virtual bool16 CanGetVersions() const = 0;
    virtual void GetVersions(K2Vector<PMString>& names, K2Vector<int16>* states, int16& count) const = 0;
    virtual ErrorCode CreateVersion(const PMString& name) const = 0;
    virtual ErrorCode AddRemoveVersion(const PMString& name, int16 add) const = 0;
    virtual bool16 CanSelectRelatedVersion() const = 0;
    virtual ErrorCode SelectRelatedVersion() const = 0;
    virtual bool16 CanGetSelectedFrames() const = 0;
    virtual ErrorCode GetSelectedFrames(UIDList& frames) const = 0;

    virtual ~ITBSelectionSuite() = default;
};
