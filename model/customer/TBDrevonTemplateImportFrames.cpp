// Whole template frames: filled from the records under a product or group wrapper, and
// refreshed from the current data.

#include "TBDrevonTemplateImport.h"

#include "ITBClassFactory.h"
#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBID.h"
#include "TBProjectProductField.h"
#include "TBProjectRecordHelper.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBTextUtils.h"
#include "TBUntranslatable.h"
#include "TBXMLClassMapper.h"
#include "TBXMLHelpers.h"

#include "database/IDataBase.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Joins the levels of the group path and group value labels, and splits them again in
// QueryTBRecordListForGroup. The labels are stored on frames, so with a different separator the
// labels already stored would no longer split into levels.
const PMString& DrevonGroupSeparator()
{
    static const PMString separator("\xC2\xA7", PMString::kDontTranslateDuringCall);
    return separator;
}

// The frame's story; an internal error when the frame holds none.
InterfacePtr<ITextModel> DrevonFrameStory(IHierarchy* frame)
{
    // Goes from the frame to its graphic frame data, from there by content UID to the multi-column
    // frame in the same database, and on to the story. The returned pointer holds its own
    // reference.
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    if (!data) throw TBError(__FILE__, __LINE__);
    InterfacePtr<IMultiColumnTextFrame> text(::GetDataBase(frame), data->GetTextContentUID(),
                                             IID_IMULTICOLUMNTEXTFRAME);
    if (!text) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITextModel> story(text->GetTextModelRef(), IID_ITEXTMODEL);
    if (!story) throw TBError(__FILE__, __LINE__);
    return story;
}

// Template XML read into a new parser; a text that is no XML throws `code` with
// `messageKey` (~1 the parser's reason, ~2 the text).
InterfacePtr<ITBXMLParser> DrevonParse(const PMString& xml, int32 code, const char* messageKey)
{
    InterfacePtr<ITBXMLParser> parser = NewParser();
    if (!parser) throw TBError(__FILE__, __LINE__);
    // The local keeps the buffer alive while the parser reads it, and the size passed on is in
    // bytes, not characters.
    const std::string bytes = LabelXMLBytes(xml);
    if (!parser->ParseBuffer(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int32>(bytes.size()))) {
        PMString reason;
        parser->GetErrorString(reason);
        throw TBError(code, TBDrevonTemplateImport::Message(messageKey, Untranslatable(reason), xml), kTrue);
    }
    if (!parser->GetRootNode()) throw TBError(__FILE__, __LINE__);
    return parser;
}

// The document's "template-import" element (read mode), the caller's reference.
ITBXMLClassMapper* DrevonTemplateElement(ITBXMLParser* parser)
{
    TBRefCountedPtr<ITBXMLClassMapper> root(
        Utils<ITBClassFactory>()->NewXMLClassMapper(parser->GetRootNode(), ITBXMLClassMapper::eRead), kTrue);
    if (!root) throw TBError(__FILE__, __LINE__);
    return root->GetChildNodeMapper(Untranslatable("template-import"), kTrue);
}

// Writes the three attributes by which GetProjectProductFieldFromXML finds the record again at the
// next refresh. Project and record must not be nil. A nil field is stored as an empty name, which
// that method treats as no reference.
void DrevonStampSource(ITBXMLClassMapper* templateImport, ITBProject* project, ITBField* field, ITBRecord* record)
{
    templateImport->SetAttributeByName(Untranslatable("datasource"), project->GetProjectName());
    templateImport->SetAttributeByName(Untranslatable("field"), field ? field->GetName() : PMString());
    templateImport->SetAttributeByName(Untranslatable("key"), record->GetUniqueIdentifier());
}

// The document is addressed by the root UID of the story's database; a story without a database
// gives an empty reference.
UIDRef DrevonDocumentOf(ITextModel* story)
{
    IDataBase* database = ::GetDataBase(story);
    return database ? UIDRef(database, database->GetRootUID()) : UIDRef();
}

// The "key" of a stored entry's "template-import" start tag, read without a parser: the
// entry that no parser reads still names the record it was filled from.
PMString DrevonKeyOfUnreadableEntry(const PMString& xml)
{
    const std::string text = xml.GetUTF8String();
    const size_t start = text.find("<template-import");
    if (start == std::string::npos) return PMString();
    // A start tag that is never closed is searched to the end of the text, so a truncated entry
    // can still give its key.
    const size_t end = text.find('>', start);
    const std::string tag = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (const char quote : {'"', '\''}) {
        // The leading space ties the match to a whole attribute name: an attribute such as
        // "subkey" does not match. Double quotes are tried first, then single ones.
        const std::string marker = std::string(" key=") + quote;
        const size_t at = tag.find(marker);
        if (at == std::string::npos) continue;
        const size_t from = at + marker.size();
        const size_t to = tag.find(quote, from);
        if (to == std::string::npos) return PMString();
        std::string key = tag.substr(from, to - from);
        // The ampersand entity comes last, so that an escaped entity is decoded once: "&amp;lt;"
        // becomes "&lt;" and not "<". Searching on from found + 1 likewise keeps a character just
        // put in from being decoded again.
        for (const auto& [entity, character] :
             {std::pair{"&quot;", "\""}, std::pair{"&apos;", "'"}, std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"},
              std::pair{"&amp;", "&"}})
            for (size_t found = key.find(entity); found != std::string::npos; found = key.find(entity, found + 1))
                key.replace(found, std::char_traits<char>::length(entity), character);
        return PMString(key, PMString::kDontTranslateDuringCall);
    }
    return PMString();
}

// Takes a record off the list of group members. A nil list, a nil record or a record that is not
// in the list changes nothing, so callers can pass the result of a lookup unchecked.
void DrevonRemoveRecord(ITBRecordList* records, ITBRecord* record)
{
    if (!records || !record) return;
    const int32 at = records->IndexOf(record);
    if (at >= 0) records->Remove(at);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Filling.

void TBDrevonTemplateImport::ImportIDMSFromField(IHierarchy* frame, ITBProductGroupWrapper* wrapper,
                                                 const PMString& fieldSpec, bool16 insertReturn)
{
    // Starts the frame afresh: the old text goes together with the labels describing it, and the
    // entries are numbered from 0 again.
    DeleteTextFromFrame(frame);
    ClearScriptLabels(frame);
    int32 nextEntry = 0;
    ImportIDMSFromField(frame, wrapper, fieldSpec, insertReturn, nextEntry);
    const PMString fieldName = GetFieldName(fieldSpec, nullptr);
    // The data source label needs a project that has the field; without one the two names are not
    // written, and the group labels below still are.
    if (ITBProject* project = wrapper ? wrapper->GetProjectForField(fieldName) : nullptr)
        SetDataSourceAndFieldNameScriptLabels(frame, project->GetProjectName(), fieldName);
    SetGroupPathScriptLabel(frame, GetGroupFields(wrapper));
    SetGroupValuesScriptLabel(frame, GetGroupFieldValues(wrapper));
    // An empty label ends the list, because the refresh stops at the first empty entry. With three
    // records imported, entries 0 to 2 are in use and entry 3 is set empty.
    SetNthScriptLabel(frame, nextEntry, PMString());
    TidyUpScriptLabels(frame);
    LogScriptLabels(frame);
}

// Walks down the wrapper tree for an "ALL[...]" field: a group passes the unchanged spec to its
// children, so nested groups are opened too, and the shared nextEntry keeps the numbers
// consecutive. A group with two products fills entries 0 and 1. With a plain field name, the group
// itself is asked for project, record and field and gives one entry.
void TBDrevonTemplateImport::ImportIDMSFromField(IHierarchy* frame, ITBProductGroupWrapper* wrapper,
                                                 const PMString& fieldSpec, bool16 insertReturn, int32& nextEntry)
{
    bool16 isAll = kFalse;
    const PMString fieldName = GetFieldName(fieldSpec, &isAll);
    if (isAll && wrapper && wrapper->GetType() == ITBProductGroupWrapper::kGroupWrapper) {
        for (auto child = wrapper->begin(); child != wrapper->end(); ++child)
            ImportIDMSFromField(frame, *child, fieldSpec, insertReturn, nextEntry);
        return;
    }
    // A nil wrapper is passed on as nil project, record and field, which the next overload turns
    // into a cleared entry.
    ImportIDMSFromField(frame, wrapper ? wrapper->GetProjectForField(fieldName) : nullptr,
                        wrapper ? wrapper->GetRecordForField(fieldName) : nullptr,
                        wrapper ? wrapper->GetFieldByName(fieldName) : nullptr, insertReturn, nextEntry);
}

// Imports one record's field as one entry: the snippets named in its XML go into the story, then
// the completed XML is stored on the frame. Errors are not caught here and reach the caller.
void TBDrevonTemplateImport::ImportIDMSFromField(IHierarchy* frame, ITBProject* project, ITBRecord* record,
                                                 ITBField* field, bool16 insertReturn, int32& nextEntry)
{
    // The number is used up before the content is looked at, so a record with an empty field still
    // has an entry of its own, which is cleared.
    const int32 n = nextEntry++;
    InterfacePtr<ITextModel> story = DrevonFrameStory(frame);
    if (!field || field->GetFormattedContent().IsEmpty()) {
        ClearXMLOnFrame(frame, n);
        return;
    }
    InterfacePtr<ITBXMLParser> parser =
        DrevonParse(field->GetFormattedContent(), kTBTableLabelParseErr, "0x53500kTBTemplateXMLErrKey");
    TBRefCountedPtr<ITBXMLClassMapper> templateImport(DrevonTemplateElement(parser.get()), kFalse);
    TBRefCountedList<ITBXMLClassMapper> elements;
    templateImport->ReadCollectionOf(elements, Untranslatable("idms"), 0, INT_MAX);
    const UIDRef document = DrevonDocumentOf(story.get());
    // The position is worked out anew for each snippet, just before the story's final return, so
    // the snippets follow one another in the order of the XML.
    for (ITBXMLClassMapper* element : elements)
        InsertSnippet(element, project, field, record, story.get(), story->TotalLength() - 1, document, insertReturn);
    // The stamp goes into the parser's document through the mapper, so it has to come before the
    // document is written to the frame.
    if (project && record) DrevonStampSource(templateImport.get(), project, field, record);
    UpdateXMLOnFrame(frame, parser.get(), n);
}

// ---------------------------------------------------------------------------------------
// Refreshing.

bool16 TBDrevonTemplateImport::UpdateIDMSFrame(IHierarchy* frame)
{
    // Refreshes the frame in two passes: the stored entries are brought up to date one by one,
    // then records that have joined the group since are appended as new entries.
    LogScriptLabels(frame);
    const PMString groupPath = GetGroupPathScriptLabel(frame);
    const PMString groupValues = GetGroupValuesScriptLabel(frame);
    PMString dataSource;
    PMString fieldName;
    GetDataSourceAndFieldNameScriptLabels(frame, dataSource, fieldName);
    TBProjectRecordHelper helper;
    // Leaves before anything in the frame has been changed.
    if (!helper.Initialise(dataSource) || !helper.GetProject()) return kFalse;
    ITBProject* project = helper.GetProject();
    const bool grouped = !groupPath.IsEmpty() && !groupValues.IsEmpty();
    // Stays nil for a frame without group labels, or when the group can no longer be worked out.
    // Entries then look for their record in the whole project, and no new members are added. With
    // a list, a record that has left the group is not found, and its snippets are removed.
    InterfacePtr<ITBRecordList> groupRecords(grouped ? QueryTBRecordListForGroup(project, groupPath, groupValues)
                                                     : nullptr);
    // Owns the references returned for the entries until their records have been taken off the
    // group list below.
    std::vector<std::unique_ptr<TBProjectProductField>> kept;
    std::vector<PMString> failedKeys;
    int32 nextEntry = 0;
    for (int32 n = 0;; ++n) {
        const PMString entry = GetNthScriptLabel(frame, n);
        if (entry.IsEmpty()) break;
        bool16 failed = kFalse;
        if (TBProjectProductField* reference = UpdateIDMSFrame(frame, n, entry, groupRecords.get(), &failed))
            kept.emplace_back(reference);
        // An entry left as it was still holds its record's snippets: that record is no
        // new member.
        if (failed) {
            // The key comes from the parsed entry where possible. The plain text search is used
            // when the parser rejects the entry; an entry that parses but has no key adds nothing.
            PMString reason;
            PMString key;
            InterfacePtr<ITBXMLParser> parser = ParseLabelXML(entry, reason);
            ITBXMLNode* root = parser ? parser->GetRootNode() : nullptr;
            if (ITBXMLNode* element =
                    root ? root->GetUniqueChildNode(Untranslatable("template-import"), kFalse) : nullptr)
                element->GetAttributeValueByName(Untranslatable("key"), key);
            else if (!parser)
                key = DrevonKeyOfUnreadableEntry(entry);
            if (!key.IsEmpty()) failedKeys.push_back(key);
        }
        ++nextEntry;
    }
    if (grouped && groupRecords) {
        // What remains in the list afterwards are the new members. If the group holds A, B and C,
        // entry 0 was refreshed for A and entry 1 failed for B, then C alone is left and is
        // imported as entry 2. Leaving B in would place its snippets twice.
        for (const auto& reference : kept) DrevonRemoveRecord(groupRecords.get(), reference->GetProduct());
        for (const PMString& key : failedKeys)
            DrevonRemoveRecord(groupRecords.get(), groupRecords->GetByUniqueIdentifier(key));
        const bool16 insertReturn = WantInsertCR(frame);
        for (int32 i = 0; i < groupRecords->Length(); ++i) {
            ITBRecord* record = groupRecords->GetAt(i);
            if (!record) continue;
            ImportIDMSFromField(frame, project, record, record->GetFieldByName(fieldName), insertReturn, nextEntry);
        }
    }
    // Ends the list after the last entry, as the first import does; the refresh loop depends on
    // it.
    SetNthScriptLabel(frame, nextEntry, PMString());
    TidyUpScriptLabels(frame);
    LogScriptLabels(frame);
    return kTrue;
}

// Compares the stored XML of one entry with the field's current XML, matching snippets by file
// name: new ones are inserted, missing ones placed again, known ones updated in place if wanted,
// and dropped ones deleted. The current XML then replaces the stored one.
TBProjectProductField* TBDrevonTemplateImport::UpdateIDMSFrame(IHierarchy* frame, int32 n, const PMString& entryXML,
                                                               ITBRecordList* groupRecords, bool16* failed)
{
    if (failed) *failed = kFalse;
    std::unique_ptr<TBProjectProductField> reference;
    try {
        // A failure part way leaves no snippets behind that no entry knows of.
        TBAbortableCmdSequenceContext entrySequence(kFailure);
        InterfacePtr<ITBXMLParser> oldDocument =
            DrevonParse(entryXML, kTBTableLabelParseErr, "0x53500kTBTemplateStoredXMLErrKey");
        TBRefCountedPtr<ITBXMLClassMapper> oldTemplate(DrevonTemplateElement(oldDocument.get()), kFalse);
        reference.reset(GetProjectProductFieldFromXML(oldTemplate.get(), groupRecords));
        TBRefCountedList<ITBXMLClassMapper> oldElements;
        oldTemplate->ReadCollectionOf(oldElements, Untranslatable("idms"), 0, INT_MAX);
        ITBField* field = reference ? reference->GetField() : nullptr;
        ITBRecord* record = reference ? reference->GetProduct() : nullptr;
        ITBProject* project = reference ? reference->GetProject() : nullptr;
        const PMString fieldName = field ? field->GetName() : PMString();
        if (Utils<ITBDebugUtils> log; log && log->IsLogging())
            log->SuperLog(ITBDebugUtils::kLogNormal,
                          "TBDrevonTemplateImport::UpdateIDMSFrame from record '%s', field '%s'\r\n",
                          record ? record->GetUniqueIdentifier().GetUTF8String().c_str() : "nil",
                          field ? fieldName.GetUTF8String().c_str() : "nil");

        PMString content = field ? field->GetFormattedContent() : PMString();
        // An empty template lets a vanished record take the normal path: there are no new
        // snippets, so the old ones count as dropped and are deleted. A record that still exists
        // but has an empty field keeps its stamped entry, so later content can be imported.
        if (content.IsEmpty()) content = Untranslatable("<template-import/>");
        InterfacePtr<ITBXMLParser> newDocument =
            DrevonParse(content, kTBErrorReadingXMLErr, "0x53500kTBTemplateContentXMLErrKey");
        TBRefCountedPtr<ITBXMLClassMapper> newTemplate(DrevonTemplateElement(newDocument.get()), kFalse);
        TBRefCountedList<ITBXMLClassMapper> newElements;
        newTemplate->ReadCollectionOf(newElements, Untranslatable("idms"), 0, INT_MAX);

        const bool16 insertReturn = WantInsertCR(frame);
        InterfacePtr<ITextModel> story = DrevonFrameStory(frame);
        const UIDRef document = DrevonDocumentOf(story.get());
        IDataBase* database = document.GetDataBase();
        // Where the next new snippet goes. It starts at the beginning of the story and moves
        // behind each snippet that is inserted or found in this story.
        int32 position = 0;
        const auto insert = [&](ITBXMLClassMapper* element) {
            // Past all the snippet put in (its text, or its anchor and return), so that the
            // next one follows it.
            const int32 before = story->TotalLength();
            InsertSnippet(element, project, field, record, story.get(), position, document, insertReturn);
            position += std::max(story->TotalLength() - before, 0);
        };
        for (ITBXMLClassMapper* element : newElements) {
            ITBXMLClassMapper* old = FindNodeBySnippetName(oldElements, GetSnippetFilename(element));
            if (!old) {
                insert(element);
                continue;
            }
            // Judged by the stored element: a snippet imported as "Content" is left as it is,
            // neither looked for nor updated, and the position does not move.
            if (GetInsertType(old) == Untranslatable("Content")) continue;
            // The item is no longer there although the entry names it, so the snippet is placed
            // again like a new one.
            if (!SnippetStillOnPage(database, old)) {
                insert(element);
                continue;
            }
            int32 index = 0;
            InterfacePtr<ITextModel> holder(QueryTextModelAndInsertionPointForSnippet(old, database, index));
            // An anchor in another story says nothing about positions in this one, so the position
            // stays; the snippet itself is still updated where it is. An anchor at 7 in this story
            // gives position 8, or 9 if its return follows.
            if (holder && ::GetUID(holder.get()) == ::GetUID(story.get())) {
                position = index + 1;
                // The return that follows the snippet's anchor belongs to it.
                if (insertReturn && position < story->TotalLength() &&
                    story->GetText(position, 1) == WideString(std::u16string_view(u"\r")))
                    ++position;
            }
            // Read from the current XML, so a change of the setting in the field takes effect at
            // once. Upper-casing accepts "true" and "True" as well.
            PMString apply = GetApplyChangeOnUpdate(element);
            apply.ToUpper();
            if (apply == Untranslatable("TRUE"))
                UpdateSnippet(element, database, UID(static_cast<uint32>(GetAnchoredItemID(old))), fieldName);
            // The field's XML does not know the placed item. Without carrying the ID over, the
            // entry stored below would lose track of the snippet, and the next refresh could not
            // find it.
            SetAnchoredItemID(element, GetAnchoredItemID(old));
        }
        // Runs after the insertions, since deleting earlier could shift the text that the position
        // points into. Names are compared ignoring case, as in the search above, so a snippet kept
        // there is not deleted here.
        for (ITBXMLClassMapper* old : oldElements) {
            bool matched = false;
            for (ITBXMLClassMapper* element : newElements)
                matched = matched || GetSnippetFilename(element).IsEqual(GetSnippetFilename(old), false);
            if (!matched) DeleteSnippet(old, database);
        }
        if (reference) {
            DrevonStampSource(newTemplate.get(), project, field, record);
            UpdateXMLOnFrame(frame, newDocument.get(), n);
        } else {
            ClearXMLOnFrame(frame, n);
        }
        // Marked as successful only after the label has been written; an exception before this
        // point leaves the sequence in its initial failure state.
        entrySequence.SetState(kSuccess);
        return reference.release();
    } catch (const TBError& error) {
        // Code 2 shows no alert, and neither do exceptions of other types, but the entry is still
        // reported as failed.
        if (error.GetErrorCode() != 2) CAlert::ErrorAlert(error.GetErrorText());
    } catch (const TBXMLClassMapper::RuleViolationException& violation) {
        CAlert::ErrorAlert(violation.GetMessage());
    } catch (...) {
    }
    // Reached only from the handlers above. Nil alone would also mean that the record is gone, so
    // callers that need the difference have to pass the flag.
    if (failed) *failed = kTrue;
    return nullptr;
}

// Finds the record an entry was filled from. The new object belongs to the caller. Nil stands for
// a missing attribute, a data source that is not open, a record that is unknown or marked deleted,
// or a field that no longer exists.
TBProjectProductField* TBDrevonTemplateImport::GetProjectProductFieldFromXML(ITBXMLClassMapper* templateImport,
                                                                             ITBRecordList* records)
{
    PMString dataSource;
    PMString fieldName;
    PMString key;
    templateImport->ReadWriteAttribute(Untranslatable("datasource"), dataSource, kFalse);
    templateImport->ReadWriteAttribute(Untranslatable("field"), fieldName, kFalse);
    templateImport->ReadWriteAttribute(Untranslatable("key"), key, kFalse);
    if (dataSource.IsEmpty() || fieldName.IsEmpty() || key.IsEmpty()) return nullptr;
    TBProjectRecordHelper helper;
    if (!helper.Initialise(dataSource) || !helper.GetProject()) return nullptr;
    ITBProject* project = helper.GetProject();
    // The project's own list is queried only when no group list was given; otherwise the search
    // stays within the group.
    InterfacePtr<ITBRecordList> all(records ? nullptr : project, IID_ITBRECORDLIST);
    ITBRecordList* list = records ? records : all.get();
    ITBRecord* record = list ? list->GetByUniqueIdentifier(key) : nullptr;
    if (!record || record->GetSynchroniseStatus() == ITBRecord::kDeleted) return nullptr;
    ITBField* field = record->GetFieldByName(fieldName);
    if (!field) return nullptr;
    return new TBProjectProductField(project, record, field);
}

// Collects the records whose field contents equal the group's values, in the order of the
// project's list. The caller receives the reference to the new list; nil means the labels do not
// describe a usable group, while a group without records gives an empty list.
ITBRecordList* TBDrevonTemplateImport::QueryTBRecordListForGroup(ITBProject* project, const PMString& groupPath,
                                                                 const PMString& groupValues)
{
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBRecordList> members(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!records || !members || !definitions) return nullptr;
    // Has to come before the fast name lookups in the loop below.
    definitions->PrepareForFastAccess();
    std::vector<int32> columns;
    const TBStringUtils::StringList names = TBStringUtils::GetItems(groupPath, DrevonGroupSeparator());
    // Starts at 1 because the topmost group is not matched against a field. For a path of "Root",
    // "Color" and "Size", columns are looked up for "Color" and "Size". The first value is dropped
    // below for the same reason.
    for (size_t i = 1; i < names.size(); ++i) {
        const int32 column = definitions->GetIndexByNameFast(names[i]);
        // A page-number level must still be a field of the data source, but matches every record.
        if (column < 0) return nullptr;
        // The -1 keeps the level's place in the list, so that the columns and values still line up
        // by index.
        columns.push_back(names[i].IsEqual(Untranslatable("page_number"), false) ? -1 : column);
    }
    TBStringUtils::StringList values;
    TBStringUtils::GetParts(groupValues, DrevonGroupSeparator(), values);
    if (!values.empty()) values.erase(values.begin());
    // Path and values must have the same number of levels. A group with nothing below its topmost
    // level gives nil too, as it would otherwise match every record.
    if (values.size() != columns.size() || values.empty()) return nullptr;
    for (ITBRecord* record : *records) {
        if (!record || record->GetSynchroniseStatus() == ITBRecord::kDeleted) continue;
        bool matches = true;
        for (size_t i = 0; matches && i < columns.size(); ++i) {
            if (columns[i] < 0) continue;
            ITBField* field = record->GetFieldByIndex(static_cast<int16>(columns[i]));
            // The formatted content has to equal the value exactly; a record without the field
            // does not match.
            matches = field && field->GetFormattedContent() == values[i];
        }
        if (matches) members->Append(record);
    }
    return members.forget();
}

// ---------------------------------------------------------------------------------------
// Names and flags.

PMString TBDrevonTemplateImport::GetFieldName(const PMString& fieldSpec, bool16* isAll)
{
    // For "ALL[Art No ]" the first four characters and the last one are cut off, and the trailing
    // space is stripped, leaving "Art No". A bare "ALL[" gives an empty name. Other texts are
    // returned unchanged as the field name.
    const bool16 all = TBStringUtils::StartsWith(fieldSpec, Untranslatable("ALL["), kTrue) ? kTrue : kFalse;
    if (isAll) *isAll = all;
    if (!all) return fieldSpec;
    std::u16string units = fieldSpec.Units().substr(4);
    if (!units.empty()) units.pop_back();
    PMString name;
    name.Units() = units;
    name.StripWhiteSpace(PMString::kTrailingWhiteSpace);
    name.SetTranslatable(kFalse);
    return name;
}

// Walks from the wrapper up to the top and puts each group in front of the path so far, so the
// topmost group comes first. From a product in "Color" below "Root", the path is "Color" at first
// and then "Root", separator, "Color". Wrappers that are not groups are skipped; a nil wrapper
// gives an empty path.
PMString TBDrevonTemplateImport::GetGroupFields(ITBProductGroupWrapper* wrapper)
{
    PMString path;
    bool first = true;
    for (ITBProductGroupWrapper* at = wrapper; at; at = at->GetParent()) {
        if (at->GetType() != ITBProductGroupWrapper::kGroupWrapper) continue;
        PMString item = at->GetGroupName();
        if (!first) item.Append(DrevonGroupSeparator());
        path = item.Append(path);
        first = false;
    }
    return Untranslatable(path);
}

// Takes the same walk as GetGroupFields but collects the groups' names, so that item i of both
// labels belongs to the same level. QueryTBRecordListForGroup relies on this, so a change to one
// walk is needed in the other too.
PMString TBDrevonTemplateImport::GetGroupFieldValues(ITBProductGroupWrapper* wrapper)
{
    PMString values;
    bool first = true;
    for (ITBProductGroupWrapper* at = wrapper; at; at = at->GetParent()) {
        if (at->GetType() != ITBProductGroupWrapper::kGroupWrapper) continue;
        PMString item = at->GetName();
        if (!first) item.Append(DrevonGroupSeparator());
        values = item.Append(values);
        first = false;
    }
    return Untranslatable(values);
}

// True when the frame's orientation attribute holds the vertical setting, compared ignoring case.
// A frame without the attributes, or without this one, gets no returns after its snippets.
bool16 TBDrevonTemplateImport::WantInsertCR(IHierarchy* frame)
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(frame, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    PMString value;
    if (!attributes ||
        !attributes->GetAttribute(Untranslatable("0x92100kTBImportImportAnchoredOrientationStringKey"), value))
        return kFalse;
    return value.IsEqual(Untranslatable("0x92100kTBImportImportAnchoredOrientationVertStringKey"), false) ? kTrue
                                                                                                          : kFalse;
}

void TBDrevonTemplateImport::DeleteTextFromFrame(IHierarchy* frame)
{
    InterfacePtr<ITextModel> story = DrevonFrameStory(frame);
    // The story's final return has to stay. A story of 12 characters loses the first 11, and an
    // empty one, with a length of 1, is left alone.
    const int32 length = story->TotalLength() - 1;
    if (length >= 1) TBTextUtils::DeleteText(story.get(), 0, length);
}
