// The system's fields for another maker's plug-in (ITBThirdPartyUtils). Stateless: every call
// works on the workspace's data sources and the document objects it is handed. A field is
// checked (data source, record, field) before anything goes into the text, so a refused call
// leaves the story as it was.

#include "ITBThirdPartyUtils.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTextMarkers.h"
#include "ITBTextOptions.h"
#include "TBFrameProcessorManager.h"
#include "TBPreferences.h"
#include "TBSelectedFieldsTagProcessor2.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "commands/ICommand.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <algorithm>
#include <vector>

namespace {

// Data sources are looked up by name through QueryProject, which the methods taking a data source
// name share, while both range queries go through Collect. Text is changed through ITBTextMarkers
// and frames through commands; the object itself keeps no data between calls.
class TBOrvindaleUtils : public CPMUnknown<ITBThirdPartyUtils> {
public:
    explicit TBOrvindaleUtils(IPMUnknown* boss) : CPMUnknown<ITBThirdPartyUtils>(boss) {}

    ErrorCode GetFieldNames(const WideString& dataSource, K2Vector<WideString>& names) const override;
    ErrorCode InsertField(ITextModel* story, int32 position, const FieldInstance& field) const override;
    // Passes eFrameText, which GetFieldsAndPositions leaves out, so the two calls may list
    // different fields for the same range. A null story or a length of 0 is no error: the list
    // comes back empty with kSuccess.
    ErrorCode GetFields(ITextModel* story, int32 start, int32 length, K2Vector<FieldInstance>& fields) const override
    {
        fields.clear();
        Collect(story, start, length,
                TBTextUtils::eFrames | TBTextUtils::eFrameText | TBTextUtils::eTables | TBTextUtils::eRuleSets, fields,
                nullptr);
        return kSuccess;
    }
    ErrorCode GetFrameData(const UIDRef& frame, FieldInstance& field) const override;
    ErrorCode SetFrameData(const UIDRef& frame, const FieldInstance& field) const override;
    ErrorCode GetKey(const WideString& dataSource, WideString& key) const override;
    ErrorCode GetFieldsAndPositions(ITextModel* story, int32 start, int32 length, K2Vector<FieldInstance>& fields,
                                    K2Vector<InDesign::TextRange>& ranges) const override
    {
        fields.clear();
        Collect(story, start, length, TBTextUtils::eFrames | TBTextUtils::eTables | TBTextUtils::eRuleSets, fields,
                &ranges);
        return kSuccess;
    }

private:
    // The open (or now opened) data source of that name, one reference; `error` 1 without
    // a project manager, `notFound` without such a data source.
    static ITBProject* QueryProject(const WideString& name, ErrorCode notFound, ErrorCode& error)
    {
        // The caller puts the result into an InterfacePtr, which releases the reference. `error`
        // is set on every path, so callers can return it as it is when they get null.
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        if (!manager) {
            error = 1;
            return nullptr;
        }
        // An empty name is not passed to the manager; it counts as not found.
        ITBProject* project = name.Length() > 0 ? manager->QueryProjectByName(PMString(name), 1) : nullptr;
        error = project ? kSuccess : notFound;
        return project;
    }

    static void Collect(ITextModel* story, int32 start, int32 length, int32 flags, K2Vector<FieldInstance>& fields,
                        K2Vector<InDesign::TextRange>* ranges)
    {
        // An empty range has to stop here, because the end passed below is inclusive and would
        // fall before the start.
        if (!story || length <= 0) return;
        TBSelectedFieldsTagProcessor2 collector;
        // The last index is inclusive: start 10 with length 5 covers 10 to 14.
        TBTextUtils::ProcessTextModelRange(story, start, start + length - 1, &collector, flags);
        // The walk meets the anchored frames first, then the fields from the range's end back;
        // the caller gets the frames, then the fields in text order.
        const K2Vector<PMString>& projects = collector.GetProjectNames();
        const K2Vector<InDesign::TextRange>& met = collector.GetTextRanges();
        // Indexes are sorted instead of the collector's lists. Project, field name, record key and
        // range are parallel lists matched by index, and sorting one of them alone would mix up
        // the fields.
        std::vector<size_t> order(projects.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        // An entry with an empty range gets -1 and so sorts ahead of every text position. For one
        // such entry followed by fields at 40 and 12, the positions are -1, 40, 12 and the order
        // becomes 0, 2, 1. The stable sort keeps entries sharing -1 in the order they were met.
        const auto position = [&met](size_t i) { return met[i].Length() > 0 ? met[i].Start() : -1; };
        std::stable_sort(order.begin(), order.end(),
                         [&position](size_t a, size_t b) { return position(a) < position(b); });
        for (const size_t i : order) {
            fields.push_back(FieldInstance(WideString(projects[i]), WideString(collector.GetFieldNames()[i]),
                                           WideString(collector.GetRecordKeys()[i])));
            if (ranges) ranges->push_back(met[i]);
        }
    }
};

ErrorCode TBOrvindaleUtils::GetFieldNames(const WideString& dataSource, K2Vector<WideString>& names) const
{
    // Cleared before anything can fail, so after an error the caller holds an empty list and not
    // the names of an earlier call.
    names.clear();
    ErrorCode error = kSuccess;
    // Passing 1 as the not-found code means that a missing manager and an unknown data source look
    // the same to the caller.
    InterfacePtr<ITBProject> project(QueryProject(dataSource, 1, error));
    if (!project) return error;
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    if (!highLevel) return 1;
    K2Vector<PMString> found;
    PMString message;
    // A non-zero result is handed on unchanged as the error code, while the message text is
    // dropped.
    if (const int32 result = highLevel->GetDistinctFieldNameList(found, kFalse, message); result != 0) return result;
    for (const PMString& name : found) names.push_back(WideString(name));
    return kSuccess;
}

ErrorCode TBOrvindaleUtils::InsertField(ITextModel* story, int32 position, const FieldInstance& field) const
{
    ErrorCode error = kSuccess;
    // The data source must be found even for an empty key, since the field definition is looked up
    // in it.
    InterfacePtr<ITBProject> project(QueryProject(field.fDataSource, kTBThirdPartyNoProjectErr, error));
    if (!project) return error;
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBTextMarkers> markers;
    if (!definitions || !markers || !story) return 1;
    const PMString fieldName(field.fFieldName);
    if (field.fKey.Length() == 0) {
        // An empty key names the field itself: a specifier is all there is to place.
        ITBFieldDefinition* definition = definitions->GetByName(fieldName);
        if (!definition) return kTBThirdPartyNoFieldErr;
        return markers->InsertFieldSpecifier(definition, story, position) ? kSuccess : 1;
    }
    // Record, field and definition are plain pointers that are not released here; `project` keeps
    // its reference until the method returns.
    ITBRecord* record = project->FindRecord(PMString(field.fKey));
    if (!record) return kTBThirdPartyNoRecordErr;
    ITBField* recordField = record->GetFieldByName(fieldName);
    if (!recordField) return kTBThirdPartyNoFieldErr;
    ITBFieldDefinition* definition = recordField->GetFieldDefinition();
    if (!definition) return 1;
    // Both must agree: the general tagging preference and the text option of this field's own
    // definition.
    const int16 tagged = TBPreferences::IsTagging() && definition->GetTextOptions().GetTagged() ? 1 : 0;
    // Start and end are equal, so the range covers no existing text and the tag goes in at
    // `position`.
    return markers->InsertTag(project, record, recordField, story, RangeData(position, position), tagged) ? kSuccess
                                                                                                          : 1;
}

ErrorCode TBOrvindaleUtils::GetFrameData(const UIDRef& frame, FieldInstance& field) const
{
    // Reset first, so that a frame without field data leaves an empty instance along with the
    // error.
    field = FieldInstance();
    InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
    if (!data) return 1;
    switch (data->GetType()) {
        case ITBPageItemData::kFieldFrame:
        case ITBPageItemData::kLockedFieldFrame:
            field = FieldInstance(WideString(data->GetProjectName()), WideString(data->GetFieldName()),
                                  WideString(data->GetUniqueIdentifier()));
            return kSuccess;
        case ITBPageItemData::kFieldSpecifierFrame:
            // A specifier belongs to no record, so only the field name is filled in. Handing this
            // instance to SetFrameData, with its empty data source, makes a specifier frame again.
            field.fFieldName = WideString(data->GetFieldName());
            return kSuccess;
        default:
            return 1;
    }
}

// The three strings choose the action: all empty clears the frame, an empty data source sets a
// specifier, and anything else ties the frame to a record's field. Names are passed on as given;
// neither record nor field is looked up here.
ErrorCode TBOrvindaleUtils::SetFrameData(const UIDRef& frame, const FieldInstance& field) const
{
    Utils<ITBCommands> commands;
    if (!commands) return 1;
    const bool untag = field.fDataSource.Length() == 0 && field.fFieldName.Length() == 0 && field.fKey.Length() == 0;
    // In the specifier form only the field name is used; a key given without a data source is
    // ignored.
    InterfacePtr<ICommand> command(
        untag ? commands->QueryClearPageItemDataCmd(frame)
        : field.fDataSource.Length() == 0
            ? commands->QueryTBSetPageItemDataCmd(frame, PMString(field.fFieldName), PMString())
            : commands->QueryTBSetPageItemDataCmd(frame, PMString(field.fDataSource), PMString(field.fKey),
                                                  PMString(field.fFieldName), 0));
    if (!command) return 1;
    if (const ErrorCode result = commands->ProcessCommand(command); result != kSuccess) return result;
    // Runs after the command has succeeded, so that the update meets the frame with its new data.
    // Cleared frames and specifiers name no record to take content from and are left out.
    if (!untag && field.fDataSource.Length() > 0) {
        TBUpdateDocumentTagProcessor update(static_cast<TBUpdateDocumentStats*>(nullptr));
        TBFrameProcessorManager(frame).ProcessFrames(&update);
    }
    return kSuccess;
}

// Returns the key of the first record in the list, whichever that is. An empty list, or no record
// at index 0, gives 1 with an empty key.
ErrorCode TBOrvindaleUtils::GetKey(const WideString& dataSource, WideString& key) const
{
    key = WideString();
    ErrorCode error = kSuccess;
    InterfacePtr<ITBProject> project(QueryProject(dataSource, kTBThirdPartyBadProjectErr, error));
    if (!project) return error;
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!records || records->Length() == 0 || !records->GetAt(0)) return 1;
    key = WideString(records->GetAt(0)->GetUniqueIdentifier());
    return kSuccess;
}

}  // namespace

// The class is local to this file, so this registration under its implementation ID is what lets
// other code reach it, through the interface alone.
REGISTER_IMPLEMENTATION(TBOrvindaleUtils, kTBThirdPartyUtilsImpl)
