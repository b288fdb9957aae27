#pragma once
// Template frames: text frames holding the snippets that a field's template XML names. The
// XML ("template-import" with one "idms" element per snippet) is read from the field; a copy
// completed with what the import produced (the placed items' UIDs, the data source, field
// and record) is kept on the frame as one numbered script label entry per imported record,
// beside four labels naming the data source, the field and the product group. No state of
// its own: everything lives in the frame's labels.
//
// Readers and snippet operations throw TBError (and the class mapper's rule violations);
// ITBTemplateImport wraps the whole-frame operations into undo steps.

#include "TBRefCountedList.h"

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "layout/PageItemCommandUtils.h"
#include "text/IAnchoredObjectData.h"

class IDataBase;
class IHierarchy;
class ITextModel;
class ITBField;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITBRecordList;
class ITBXMLClassMapper;
class ITBXMLParser;
class TBProjectProductField;

class TBDrevonTemplateImport {
public:
    using ShapeType = PageItemCommandUtils::ShapeKind;
    using AnchoredHorizontal = IAnchoredObjectData::AnchoredHorizontal;
    using AnchoredVertical = IAnchoredObjectData::AnchoredVertical;

    // The value of an entry whose snippets are gone; tidying removes it.
    static const PMString& DeletedEntry();
    // The translated key with "~1" and "~2" filled in.
    static PMString Message(const char* key, const PMString& p1, const PMString& p2 = PMString());

    // Settings of one "idms" element (read-mode mapper).
    static PMString GetInsertType(ITBXMLClassMapper* element);
    static PMString GetScriptLabel(ITBXMLClassMapper* element);
    static PMString GetObjectStyle(ITBXMLClassMapper* element);
    static PMString GetApplyChangeOnUpdate(ITBXMLClassMapper* element);
    static PMString GetSnippetFilename(ITBXMLClassMapper* element);
    // "id": -1 when absent.
    static int32 GetAnchoredItemID(ITBXMLClassMapper* element);
    static void SetAnchoredItemID(ITBXMLClassMapper* element, int32 id);
    // Percent attributes as factors (100 when missing); text that is no number throws
    // 0x5356A naming the field and the text.
    static PMReal GetScale(ITBXMLClassMapper* element, const PMString& attribute, const PMString& fieldName);
    static PMReal GetXScale(ITBXMLClassMapper* element, const PMString& fieldName);
    static PMReal GetYScale(ITBXMLClassMapper* element, const PMString& fieldName);
    static bool16 GetScaleContent(ITBXMLClassMapper* element);
    // Given or not; a point that does not convert throws 0x5356A naming the attribute.
    static bool16 GetReferencePoint(ITBXMLClassMapper* element, const PMString& attribute,
                                    AnchoredHorizontal& horizontal, AnchoredVertical& vertical);
    static bool16 GetAnchoredPosition(ITBXMLClassMapper* element, AnchoredHorizontal& horizontal,
                                      AnchoredVertical& vertical);
    static bool16 GetAnchoredMasterPosition(ITBXMLClassMapper* element, AnchoredHorizontal& horizontal,
                                            AnchoredVertical& vertical);
    // "top-left", "center" (both words), ...: lower-case words only.
    static bool16 ConvertStringToAnchorPoint(const PMString& text, AnchoredHorizontal& horizontal,
                                             AnchoredVertical& vertical);
    // "x" and "y" in points (the caller sets both to 0 first); throws 0x5356A on a text that
    // is no measurement.
    static bool16 GetAnchorXYPosition(ITBXMLClassMapper* element, const PMString& fieldName, PMReal& x, PMReal& y);
    // Points, -1 when not given or not a measurement.
    static PMReal GetWidth(const UIDRef& item, ITBXMLClassMapper* element);
    static PMReal GetHeight(const UIDRef& item, ITBXMLClassMapper* element);
    // "rotate" and "angle" in whole degrees; false when absent or no number.
    static bool16 GetRotation(ITBXMLClassMapper* element, PMReal& degrees);
    static bool16 GetSheer(ITBXMLClassMapper* element, PMReal& degrees);
    static bool16 GetShapeType(ITBXMLClassMapper* element, ShapeType& shape);
    // The first element whose "filename" equals `name` ignoring case; borrowed from the list.
    static ITBXMLClassMapper* FindNodeBySnippetName(TBRefCountedList<ITBXMLClassMapper>& elements,
                                                    const PMString& name);

    // The frame's labels.
    static PMString GetNthScriptLabelKey(int32 n);
    static PMString GetNthScriptLabel(IHierarchy* frame, int32 n);
    static PMString GetXMLFromFrame(IHierarchy* frame, int32 n) { return GetNthScriptLabel(frame, n); }
    static void SetNthScriptLabel(IHierarchy* frame, int32 n, const PMString& value);
    static void ClearXMLOnFrame(IHierarchy* frame, int32 n);
    // The document, with an XML declaration, as entry n; false (entry unchanged) when it
    // cannot be written.
    static bool16 UpdateXMLOnFrame(IHierarchy* frame, ITBXMLParser* document, int32 n);
    static void TidyUpScriptLabels(IHierarchy* frame);
    static void ClearScriptLabels(IHierarchy* frame);
    static void LogScriptLabels(IHierarchy* frame);
    static PMString GetGroupPathScriptLabel(IHierarchy* frame);
    static void SetGroupPathScriptLabel(IHierarchy* frame, const PMString& text);
    static PMString GetGroupValuesScriptLabel(IHierarchy* frame);
    static void SetGroupValuesScriptLabel(IHierarchy* frame, const PMString& text);
    static void GetDataSourceAndFieldNameScriptLabels(IHierarchy* frame, PMString& dataSource, PMString& fieldName);
    static void SetDataSourceAndFieldNameScriptLabels(IHierarchy* frame, const PMString& dataSource,
                                                      const PMString& fieldName);
    static bool16 IsDrevonTemplateFrame(const UIDRef& frame);
    // "datasource" and "field" of the XML's "template-import"; false on any failure.
    static bool16 GetDataSourceAndFieldNameFromXML(const PMString& xml, PMString& dataSource, PMString& fieldName);

    // Snippets.
    static void InsertSnippet(ITBXMLClassMapper* element, ITBProject* project, ITBField* field, ITBRecord* record,
                              ITextModel* frameText, int32 position, const UIDRef& document, bool16 insertReturn);
    static bool16 UpdateSnippet(ITBXMLClassMapper* element, IDataBase* database, UID item, const PMString& fieldName);
    static bool16 SnippetStillOnPage(IDataBase* database, ITBXMLClassMapper* element);
    // A new reference to the story holding the snippet's anchor, or nil.
    static ITextModel* QueryTextModelAndInsertionPointForSnippet(ITBXMLClassMapper* element, IDataBase* database,
                                                                 int32& textIndex);
    static void DeleteSnippet(ITBXMLClassMapper* element, IDataBase* database);
    static void ApplyShapeType(const UIDRef& item, ShapeType shape);

    // Whole frames.
    static void ImportIDMSFromField(IHierarchy* frame, ITBProductGroupWrapper* wrapper, const PMString& fieldSpec,
                                    bool16 insertReturn);
    static void ImportIDMSFromField(IHierarchy* frame, ITBProductGroupWrapper* wrapper, const PMString& fieldSpec,
                                    bool16 insertReturn, int32& nextEntry);
    static void ImportIDMSFromField(IHierarchy* frame, ITBProject* project, ITBRecord* record, ITBField* field,
                                    bool16 insertReturn, int32& nextEntry);
    // False when the frame's data source is not open.
    static bool16 UpdateIDMSFrame(IHierarchy* frame);
    // Entry n brought up to date; its reference (the caller's) or nil when its record is gone
    // or the refresh failed (reported in an alert).
    // `failed`, when given, tells a refresh that failed from a record that is gone.
    static TBProjectProductField* UpdateIDMSFrame(IHierarchy* frame, int32 n, const PMString& entryXML,
                                                  ITBRecordList* groupRecords, bool16* failed = nullptr);
    static ITBRecordList* QueryTBRecordListForGroup(ITBProject* project, const PMString& groupPath,
                                                    const PMString& groupValues);
    static TBProjectProductField* GetProjectProductFieldFromXML(ITBXMLClassMapper* templateImport,
                                                                ITBRecordList* records);
    static PMString GetFieldName(const PMString& fieldSpec, bool16* isAll);
    static PMString GetGroupFields(ITBProductGroupWrapper* wrapper);
    static PMString GetGroupFieldValues(ITBProductGroupWrapper* wrapper);
    static bool16 WantInsertCR(IHierarchy* frame);
    static void DeleteTextFromFrame(IHierarchy* frame);
};
