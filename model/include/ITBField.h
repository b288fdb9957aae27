#pragma once
// One value of one record: the raw content the data source delivered, the formatted
// content the document shows, the number it stands for, how often it is placed and
// whether the placed text still matches. Fields are reference-counted and shared by
// records, commands and markers; each holds one reference on its definition.
//
// Readers may call GetFormattedContent and GetContentAsReal at any time: while the
// formatted content is not built they see the raw content and 0.

#include "ITBRefCountedObject.h"
#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"

#include <string>

class IPMStream;
class ITBAttribute;
class ITBFieldDefinition;
class ITBProject;
class ITBRecord;
class ITBTabularData;
class ITBXMLNode;

class ITBField : public ITBRefCountedObject {
public:
    // The status bits of a field (one byte).
    using Flags = uint8;
    static constexpr Flags kFormattedValid = 0x01;
    static constexpr Flags kRealValid = 0x02;
    static constexpr Flags kUpdatedBySync = 0x04;
    static constexpr Flags kUpdatedByUser = 0x08;
    // The last custom-field evaluation failed; the formatted content reads as empty.
    static constexpr Flags kErroneous = 0x10;
    static constexpr Flags kComplexField = 0x20;
    // The formatted content has been built at least once.
    static constexpr Flags kFormattedBuilt = 0x40;
    static constexpr Flags kDataField = 0x80;

    // The placed text against the value.
    enum eDocState : int32 {
        kDocStateNotPlaced = 0,
        kDocStatePlaced = 1,
        kDocStateContentDiffers = 2,
    };

    // Where new content comes from; every field treats all sources alike.
    enum eContentSource : int32 {
        kContentSourceDefault = 0,
        kContentSourceRelatedFields = 1,
    };

    // Kinds.
    virtual bool16 IsPlaceHolder() const = 0;
    virtual bool16 IsPlaceHolderField() const = 0;
    virtual bool16 IsComboCustomField() const = 0;

    // Name: the definition's. A field without a definition answers the name it was made
    // with (empty for most).
    virtual const PMString& GetName() const = 0;
    virtual void SetName(const PMString& name) = 0;
    virtual const std::string& GetNameSTD() const = 0;

    // Content comparison and copy between fields of the same kind.
    virtual bool16 ContentIsSame(const ITBField* other) const = 0;
    virtual void CopyContent(const ITBField* other) = 0;

    // Marks set by synchronisation and by edits from the document.
    virtual void SetUpdatedBySync(bool16 updated) = 0;
    virtual bool16 UpdatedBySync() const = 0;
    virtual void SetUpdatedByUser(bool16 updated) = 0;
    virtual bool16 UpdatedByUser() const = 0;

    // Raw content. SetContent and SetCustomFieldContent invalidate the formatted content
    // only when the text changes; SetContent with a record also rebuilds that record's
    // regular fields and stamps it. SetContent_Raw (loaders) keeps the flags.
    virtual void SetCustomFieldContent(const PMString& content) = 0;
    virtual void SetContent(const PMString& content, eContentSource source, ITBRecord* record) = 0;
    virtual void SetContent_Raw(const PMString& content) = 0;
    virtual const PMString& GetContent() const = 0;

    // Formatted content.
    virtual PMReal GetContentAsReal() const = 0;
    virtual bool16 IsRealValid() const = 0;
    virtual bool16 IsFormattedValid() const = 0;
    virtual void SetFormattedContent(const PMString& text) = 0;
    virtual void SetFormattedContentAsOK(const PMString& text) = 0;
    virtual const PMString& GetFormattedContent() const = 0;
    // Preprocessing, cleansing, number or date formatting, then the text options.
    virtual void CreateFormattedContent(ITBRecord* record) = 0;
    virtual void ForceClearAllContent() = 0;
    virtual void SetFormattedContentValid() = 0;

    // Definition: the field holds one reference on it; Get hands it out borrowed.
    virtual void SetFieldDefinition(ITBFieldDefinition* definition) = 0;
    virtual ITBFieldDefinition* GetFieldDefinition() const = 0;

    // Placed status. The counters answer the count after the call.
    virtual void ResetPlacedStatus() = 0;
    virtual int32 IncrementPlacedCount() = 0;
    virtual int32 DecrementPlacedCount() = 0;
    virtual int32 GetPlacedCount() const = 0;
    virtual bool16 IsPlaced() const = 0;

    virtual bool16 IsCustom() const = 0;
    virtual bool16 IsComplexField() const = 0;
    virtual bool16 IsDataField() const = 0;

    virtual void SetDocState(eDocState state) = 0;
    virtual eDocState GetDocState() const = 0;

    // Removes illegal control characters from the raw content (vertical tabs become
    // carriage returns); true when one was removed.
    virtual bool16 CleanseContent() = 0;

    // Version 2: flag byte, document state, raw content.
    virtual void ReadWrite(IPMStream* stream) = 0;

    // Files of image and imported-text fields.
    virtual bool16 GetImagePath(ITBProject* project, ITBRecord* record, IDFile& file, int16* usedSubstitute,
                                K2Vector<PMString>* triedPaths, PMString* foundPath) = 0;
    virtual bool16 GetImagePath(ITBProject* project, ITBRecord* record, IDFile& file, const PMString& content,
                                int16* usedSubstitute, K2Vector<PMString>* triedPaths, PMString* foundPath) = 0;
    virtual bool16 GetImportedTextPath(ITBRecord* record, IDFile& file) = 0;

    // True for empty content too.
    virtual bool16 ContainsOnlyWhitespace() const = 0;

    // Document text of a numeric or date and time field back into data-source text, in
    // place. A field without a definition leaves the text as it is. A date that cannot be
    // read back is never turned into a placeholder: the text becomes the field's current
    // raw content and the failure goes to the log.
    virtual void UnApplyNumericFormat(PMString& text) const = 0;
    virtual void UnApplyDateTimeFormat(PMString& text) const = 0;

    virtual void SetErroneous(bool16 erroneous) = 0;
    virtual bool16 IsErroneous() const = 0;

    // Contents that list several images.
    virtual bool16 HasSelectedImage() const = 0;
    virtual PMString GetSelectedImage() const = 0;
    // A new string for the caller, or nil.
    virtual PMString* GetImageByIndex(int32 index) const = 0;
    // Replaces `images`; answers how many there are.
    virtual int32 GetImageList(K2Vector<PMString>& images, PMString& selected) const = 0;
    virtual void SetSelectedImage(const PMString& image, ITBRecord* record) = 0;

    // Attributes (complex fields; every other kind answers 0, nil or "").
    virtual void AddAttribute(const PMString& name, const PMString& value) = 0;
    virtual void RemoveAttribute(const PMString& name) = 0;
    virtual int32 GetAttributeCount() const = 0;
    virtual ITBAttribute* QueryAttributeReserved() const = 0;
    virtual ITBAttribute* GetAttribute(int32 index) const = 0;
    virtual PMString GetAttributeValueReserved() const = 0;
    virtual void SetAttributeValue(const PMString& name, const PMString& value) = 0;
    virtual void RemoveAllAttributes() = 0;
    virtual void AddAttributes(ITBXMLNode* node) = 0;

    // Children (complex fields).
    virtual void AddChild(ITBField* child) = 0;
    virtual ITBField* GetChild(int32 index) const = 0;
    virtual int32 GetChildCount() const = 0;
    virtual void RemoveAllChildren() = 0;
    virtual void AddChildren(ITBXMLNode* node) = 0;
    // The field's structure as an XML 1.0 document: 1 with the text, 0 when none could be
    // written. The buffer form is UTF-8 for the caller to delete[], or nil.
    virtual int32 CreateStructureAsXML(PMString& xml) = 0;
    virtual char* AllocateStructureBufffer(uint64& length) = 0;

    // Tabular data of tabular fields.
    virtual ITBTabularData* QueryTabularData(ITBProject* project, ITBRecord* record, int32& status, PMString& error,
                                             int16 flags) = 0;
    // Fills the project's table of this field again, in place: every holder sees the new
    // rows. The result of the fill (0 success), or 1 when there was no table.
    virtual int32 RefreshTabularData(ITBProject* project, ITBRecord* record, PMString& error) = 0;

    // Copies: Clone fills an existing field, Duplicate answers a new one without a
    // reference.
    virtual void Clone(ITBField* target) const = 0;
    virtual ITBField* Duplicate() const = 0;

    // Raw setters for loaders and copies.
    virtual void SetPlacedCount(int32 count) = 0;
    virtual void SetFormattedRealContent(const PMReal& value) = 0;
    virtual void SetFormattedFlags(Flags flags) = 0;
    virtual bool16 HasValidFormattedContent() const = 0;

    virtual bool16 GetMissingImagePath(ITBProject* project, ITBRecord* record, IDFile& file) = 0;

    virtual bool16 GetGroupPathCriteria(ITBRecord* record, K2Vector<PMString>* names, K2Vector<PMString>* values,
                                        PMString& error) = 0;
    virtual bool16 GetGroupPathCriteriaKey(ITBRecord* record, PMString& key, PMString& error) = 0;

    // Placed counts that also reach the related records and the cells of tabular fields.
    virtual void IncrementPlacedCount(ITBProject* project, ITBRecord* record, const PMString& tabularKey,
                                      int16 contentDiffers) = 0;
    virtual void DecrementPlacedCount(ITBProject* project, ITBRecord* record, const PMString& tabularKey) = 0;

    // 0 when the table was filled, 1 when not (the reason in `error`).
    virtual int32 PopulateTabularData(ITBTabularData* data, ITBProject* project, ITBRecord* record,
                                      PMString& error) = 0;

    virtual int32 GetReserved() const = 0;

    // Dates: build from the cleansed text, and the number of a text in the output format.
    virtual void CreateTimeFormattedContent() = 0;
    virtual PMReal ConvertFormattedTimeToReal(const PMString& text) const = 0;
};
