// View files: the sections of a data source view (and, when asked, the project's field
// definitions, text tags and pagination options) as an XML document, and such a document
// applied to a view again. The view sections are read into a scratch view that belongs to
// no panel and handed to the view, which fits them to itself. The project's sections change
// the data source itself, custom fields and their contents included: only a view file the
// user loads applies them, once the user agreed to the changes named.

#include "TBProject.h"

#include "ITBClassFactory.h"
#include "ITBDSV.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPaginationOptions.h"
#include "ITBTextTagCollection.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"
#include "TBXMLFDEF.h"
#include "TBXMLHelpers.h"

#include "base/FileReplacer.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/WideString.h"
#include "base/XMLStreamUtils.h"
#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "drawing/StringUtils.h"
#include "objectmodel/Utils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "user/CAlert.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// The project's parts a view file may carry, by section bit.
constexpr int32 kFieldDefinitionsSection = 0x040;
constexpr int32 kTextTagsSection = 0x100;
constexpr int32 kPaginationSection = 0x400;
// The parts of a project's save that those sections change.
constexpr int32 kTagsPart = 0x10;
constexpr int32 kPaginationPart = 0x02;

struct ViewSection {
    int32 fBit;
    const char* fName;
};

PMString PathText(const IDFile& file)
{
    return Untranslatable(FileUtils::SysFileToPMString(file).GetUTF8String().c_str());
}

// The data source a view file was saved from; empty when it names none.
PMString SavedFrom(ITBXMLParser* parser)
{
    Utils<ITBClassFactory> factory;
    if (!factory) return PMString();
    try {
        TBRefCountedPtr<ITBXMLClassMapper> mapper(
            factory->NewXMLClassMapper(parser, Untranslatable("datasource"), ITBXMLClassMapper::eRead), kTrue);
        PMString name;
        mapper->ReadWriteAttribute(mapper->Normalize("_Name"), name, kFalse, kFalse);
        return name;
    } catch (...) {
        return PMString();
    }
}

// The translated text of `key`, "~1" to "~3" replaced in one pass (a name holding "~2"
// stays as it is).
PMString TextOf(const char* key, const PMString& first = PMString(), const PMString& second = PMString(),
                const PMString& third = PMString())
{
    PMString text(key);
    text.Translate();
    StringUtils::ReplaceStringParameters(&text, first, second, third);
    return text;
}

// "A", "B": the names, each quoted.
PMString QuotedList(const std::vector<PMString>& names)
{
    PMString list;
    for (const PMString& name : names) {
        if (!list.IsEmpty()) list.Append(", ");
        list.Append("\"");
        list.Append(name);
        list.Append("\"");
    }
    return Untranslatable(list);
}

// One line of the question per kind of change the file would make.
PMString DescribeProjectChanges(const TBXMLFDEF::Merge3Changes& fields, bool tags, bool pagination)
{
    PMString lines;
    const auto line = [&lines](const PMString& text) {
        lines.Append("\r");
        lines.Append(text);
    };
    if (!fields.fRemoved.empty()) line(TextOf("0x53500kTBViewFileRemovesFieldsKey", QuotedList(fields.fRemoved)));
    if (!fields.fAdded.empty()) line(TextOf("0x53500kTBViewFileAddsFieldsKey", QuotedList(fields.fAdded)));
    if (!fields.fChanged.empty()) line(TextOf("0x53500kTBViewFileChangesFieldsKey", QuotedList(fields.fChanged)));
    if (tags) line(TextOf("0x53500kTBViewFileReplacesTextTagsKey"));
    if (pagination) line(TextOf("0x53500kTBViewFileReplacesPaginationKey"));
    return Untranslatable(lines);
}

}  // namespace

ErrorCode TBProject::SaveViewToStream(ITBDSV* view, PMString& errorText, IXMLOutStream* out, int32 flags)
{
    try {
        InterfacePtr<ITBXMLParser> parser(NewParser());
        if (!parser) throw TBError(__FILE__, __LINE__);
        parser->ResetRoot();
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
        if (!utils || !definitions || !out) throw TBError(__FILE__, __LINE__);
        _WriteInterfaceToXML<ITBProject>(parser, this, "datasource");
        if (flags & 0x001) _WriteInterfaceToXML<ITBDSVFieldViewList>(parser, view, "fields");
        if (flags & 0x002) {
            // The file names the sort fields, not their positions, which differ between projects.
            InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
            if (!sort) throw TBError(__FILE__, __LINE__);
            sort->ConvertIndexToName(definitions);
            _WriteInterfaceToXML<ITBDSVSortOptions>(parser, view, "sort");
        }
        if (flags & 0x004) _WriteInterfaceToXML<ITBDSVGroupOptions>(parser, view, "group");
        if (flags & 0x008) _WriteInterfaceToXML<ITBDSVFilter>(parser, view, "currentfilter");
        if (flags & 0x010) _WriteInterfaceToXML<ITBDSVAdvancedFilterOptions>(parser, view, "advancedfilter");
        if (flags & 0x020) _WriteInterfaceToXML<ITBDSVFilterList>(parser, view, "filters");
        if (flags & kFieldDefinitionsSection)
            _WriteInterfaceToXML<ITBFieldDefinitionList>(parser, this, "fielddefinitions");
        if (flags & kTextTagsSection) _WriteInterfaceToXML<ITBTextTagCollection>(parser, this, "texttags");
        if (flags & kPaginationSection) _WriteInterfaceToXML<ITBPaginationOptions>(parser, this, "pagination");
        if (!parser->WriteToStream(out, kTrue))
            throw TBError(kTBMessageErr, Untranslatable("Error Writing to Stream"), kTrue);
        return kSuccess;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return failure.GetErrorCode();
    }
}

ErrorCode TBProject::SaveViewToStream(const UIDRef& view, PMString& errorText, IXMLOutStream* out, int32 flags)
{
    InterfacePtr<ITBDSV> dsv(view, IID_ITBDSV);
    if (!dsv) throw TBError(__FILE__, __LINE__);
    return SaveViewToStream(dsv.get(), errorText, out, flags);
}

ErrorCode TBProject::SaveView(ITBDSV* view, const IDFile& file, PMString& errorText, int32 flags)
{
    // The new document goes beside the file and replaces it only once it is whole: a view
    // file that fails half way must not cost the preset or defaults that were there.
    FileReplacer replacer(file);
    IXMLOutStream* out = replacer.GetStream() ? XMLStreamUtils::CreateXMLOutStream(replacer.GetStream()) : nullptr;
    if (!out) {
        errorText = Untranslatable("Error opening file");
        return kTBMessageErr;
    }
    out->DocHeader(WideString("1.0"), kTrue);
    ErrorCode result = SaveViewToStream(view, errorText, out, flags);
    const ErrorCode written = out->Close();
    out->Release();
    if (result == kSuccess && (written != kSuccess || replacer.Commit() != kSuccess)) {
        errorText = Untranslatable("Error opening file");
        result = kTBMessageErr;
    }
    return result;
}

ErrorCode TBProject::SaveView(const UIDRef& view, const IDFile& file, PMString& errorText, int32 flags)
{
    InterfacePtr<ITBDSV> dsv(view, IID_ITBDSV);
    if (!dsv) throw TBError(__FILE__, __LINE__);
    return SaveView(dsv.get(), file, errorText, flags);
}

ErrorCode TBProject::LoadView(const UIDRef& view, const IDFile& file, PMString& errorText, bool16 redraw)
{
    return LoadViewFile(view, file, errorText, redraw, kViewSectionsOnly);
}

ErrorCode TBProject::LoadViewFile(const UIDRef& view, const IDFile& file, PMString& errorText, bool16 redraw,
                                  eProjectSections projectSections)
{
    const PMString path = PathText(file);
    try {
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        InterfacePtr<ITBDSV> dsv(view, IID_ITBDSV);
        if (!utils || !dsv) throw TBError(__FILE__, __LINE__);
        std::error_code missing;
        if (!std::filesystem::is_regular_file(file.GetPath(), missing)) throw TBError(kTBFileNotFoundErr, path);
        InterfacePtr<ITBXMLParser> parser(_QueryParsedXMLFile(file, kTrue, nullptr));
        {
            // The view's options change as one step the user can undo.
            CmdUtils::SequenceContext sequence;
            _LoadView(utils, parser, path, kTrue, projectSections, Untranslatable(file.GetPath().filename().string()));
            utils->FlushCache();
        }
        utils->StartupPanel(kTrue, redraw, kTrue);
        return kSuccess;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return failure.GetErrorCode();
    }
}

ErrorCode TBProject::LoadBBView(ITBDSVUtils* viewUtils, ITBXMLParser* parser, PMString& errorText)
{
    try {
        _LoadView(viewUtils, parser, PMString(), kFalse, kViewSectionsOnly, PMString());
        return kSuccess;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return failure.GetErrorCode();
    }
}

void TBProject::_LoadView(ITBDSVUtils* viewUtils, ITBXMLParser* parser, const PMString& sourcePath,
                          bool16 adoptByCommand, eProjectSections projectSections, const PMString& fileName)
{
    if (!viewUtils || !parser) throw TBError(__FILE__, __LINE__);

    // The project's sections are read and weighed before anything is applied: the user
    // answers for all of them at once, and a "No" leaves the data source as it is.
    InterfacePtr<ITBFieldDefinitionList> loaded;
    TBXMLFDEF::Merge3Changes fieldChanges;
    bool16 removeMissing = kFalse;
    bool tags = false, pagination = false;
    if (projectSections == kAskForProjectSections) {
        InterfacePtr<ITBProject> project(viewUtils->QueryProject());
        if (!project) throw TBError(__FILE__, __LINE__);
        if (CanReadTopLevelNode(parser, Untranslatable("fielddefinitions"))) {
            loaded.reset(
                static_cast<ITBFieldDefinitionList*>(CreateObject(kTBRecordListBoss, IID_ITBFIELDDEFINITIONLIST)));
            if (!loaded) throw TBError(__FILE__, __LINE__);
            _ReadInterfaceFromXML<ITBFieldDefinitionList>(parser, loaded, "fielddefinitions", sourcePath);
            // A file of another data source knows nothing of this one's custom fields: it may
            // add and change fields, never remove them.
            const PMString from = SavedFrom(parser);
            removeMissing = from.IsEmpty() || from == project->GetProjectName() ? kTrue : kFalse;
            fieldChanges = TBXMLFDEF::PlanMerge3(project, loaded, removeMissing);
        }
        tags = CanReadTopLevelNode(parser, Untranslatable("texttags")) != kFalse;
        pagination = CanReadTopLevelNode(parser, Untranslatable("pagination")) != kFalse;
        if (!fieldChanges.IsEmpty() || tags || pagination) {
            const PMString question =
                TextOf("0x53500kTBConfirmViewFileProjectChangesKey", fileName, project->GetProjectName(),
                       DescribeProjectChanges(fieldChanges, tags, pagination));
            // "No", the default, applies the view alone.
            const int16 answer =
                CAlert::ModalAlert(question, PMString("Yes"), PMString("No"), PMString(), 2, CAlert::kQuestionIcon);
            if (answer != 1) {
                fieldChanges = TBXMLFDEF::Merge3Changes();
                tags = pagination = false;
            }
        }
        if (!fieldChanges.IsEmpty()) {
            int32 changes = 0;
            TBXMLFDEF::Merge3(project, loaded, changes, removeMissing);
        }
    }

    InterfacePtr<IPMUnknown> scratch(static_cast<IPMUnknown*>(CreateObject(kTBDSVBoss, IID_ITBDSVUTILS)));
    if (!scratch) throw TBError(__FILE__, __LINE__);
    // A view file changes a view's grouping levels only; the view keeps its other group
    // settings, whatever the file says.
    InterfacePtr<ITBDSVGroupOptions> ownGroup(viewUtils, IID_ITBDSVGROUPOPTIONS);
    InterfacePtr<ITBDSVGroupOptions> scratchGroup(scratch, IID_ITBDSVGROUPOPTIONS);
    _ReadAndAdopt<ITBDSVGroupOptions>(parser, scratch, viewUtils, "group", sourcePath, adoptByCommand, [&] {
        if (ownGroup && scratchGroup) scratchGroup->SetHideSingleEmptyGroups(ownGroup->GetHideSingleEmptyGroups());
    });
    _ReadAndAdopt<ITBDSVFieldViewList>(parser, scratch, viewUtils, "fields", sourcePath, adoptByCommand);
    _ReadAndAdopt<ITBDSVFilter>(parser, scratch, viewUtils, "currentfilter", sourcePath, adoptByCommand);
    _ReadAndAdopt<ITBDSVAdvancedFilterOptions>(parser, scratch, viewUtils, "advancedfilter", sourcePath,
                                               adoptByCommand);
    _ReadAndAdopt<ITBDSVSortOptions>(parser, scratch, viewUtils, "sort", sourcePath, adoptByCommand);

    if (CanReadTopLevelNode(parser, Untranslatable("filters"))) {
        // Straight into the view's own list: its filters are objects of the view's database.
        InterfacePtr<ITBDSVFilterList> filters(viewUtils, IID_ITBDSVFILTERLIST);
        if (filters && ::GetUID(filters) != kInvalidUID)
            _ReadInterfaceFromXML<ITBDSVFilterList>(parser, filters, "filters", sourcePath);
    }

    int32 parts = 0;
    if (tags) {
        _ReadInterfaceFromXML<ITBTextTagCollection>(parser, this, "texttags", sourcePath);
        parts |= kTagsPart;
    }
    if (pagination) {
        _ReadInterfaceFromXML<ITBPaginationOptions>(parser, this, "pagination", sourcePath);
        parts |= kPaginationPart;
    }
    if (parts == 0) return;
    PMString message;
    if (Save(parts, message, kFalse) != kSuccess && !message.IsEmpty()) CAlert::ErrorAlert(Untranslatable(message));
}

template <class I, class BeforeAdopt>
void TBProject::_ReadAndAdopt(ITBXMLParser* parser, IPMUnknown* scratchView, ITBDSVUtils* viewUtils,
                              const char* sectionName, const PMString& sourcePath, bool16 adoptByCommand,
                              BeforeAdopt&& beforeAdopt)
{
    if (!CanReadTopLevelNode(parser, Untranslatable(sectionName))) return;
    InterfacePtr<I> loaded(scratchView, I::kDefaultIID);
    if (!loaded) throw TBError(__FILE__, __LINE__);
    _ReadInterfaceFromXML<I>(parser, scratchView, sectionName, sourcePath);
    beforeAdopt();
    viewUtils->Adopt(loaded.get(), adoptByCommand);
}

template <class I>
void TBProject::_ReadAndAdopt(ITBXMLParser* parser, IPMUnknown* scratchView, ITBDSVUtils* viewUtils,
                              const char* sectionName, const PMString& sourcePath, bool16 adoptByCommand)
{
    _ReadAndAdopt<I>(parser, scratchView, viewUtils, sectionName, sourcePath, adoptByCommand, [] {});
}

int32 TBProject::GetKeyFieldNames(K2Vector<PMString>& names)
{
    names.clear();
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) return 0;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->IsKeyField()) names.push_back(definition->GetName());
    }
    return static_cast<int32>(names.size());
}

ErrorCode TBProject::RemoveAllCustomFields()
{
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) return 2;
    for (int32 i = definitions->Length() - 1; i >= 0; --i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (!definition || !definition->IsCustomField()) continue;
        // The list drops its reference while the project removes the field.
        TBRefCountedPtr<ITBFieldDefinition> hold(definition, kTrue);
        RemoveCustomField(definition, kFalse);
    }
    return kSuccess;
}
