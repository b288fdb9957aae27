/*
 * Answers the commands that extract a file's text or measure a snippet filled with records. For
 * sizes, a handler gathers the records, MeasureSnippet imports the snippet and returns its bounds,
 * and SnippetSizeText picks width, height or both by command number. The single-record handler
 * sets the call's result, while the group handler stores a result for each record of each group.
 * Measuring failures are thrown as TBError; an error from the text import becomes that command's
 * result.
 */
#include "TBSnippetCommands.h"

#include "TBDataPathRule.h"
#include "TBEmbeddedCommandParser.h"
#include "TBOutsideDataState.h"
#include "TBRecordListCache.h"

#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBSnippetImportContext.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <sys/stat.h>

namespace {

// These numbers are both the slots Register fills and what SnippetSizeText tests. A size command
// that its tests do not name would come out as a height.
constexpr int32 kSnippetDepthCommand = 64;
constexpr int32 kSnippetDimensionsCommand = 65;
constexpr int32 kGroupSnippetWidthCommand = 66;
constexpr int32 kGroupSnippetDepthCommand = 67;
constexpr int32 kGroupSnippetDimensionsCommand = 68;
constexpr int32 kSnippetWidthCommand = 78;

// The result can be null, so callers test it before use.
InterfacePtr<ITBSnippetImportContext> NewSnippetImportContext()
{
    return InterfacePtr<ITBSnippetImportContext>(
        static_cast<ITBSnippetImportContext*>(CreateObject(kTBSnippetImportContextBoss, IID_ITBSNIPPETIMPORTCONTEXT)));
}

void HandleIMPORTFILE(const TBCommandCall& call)
{
    IDFile file;
    Utils<ITBUtils> utils;
    if (utils) utils->PMStringToIDFile(call.Param(0), file);
    struct stat info {};
    // stat follows symbolic links, so a link is judged by its target. A path that is empty or that
    // stat cannot reach is not refused here: it goes on to the import, whose answer becomes the
    // result.
    const bool exists = !file.IsEmpty() && ::stat(file.GetPathString().c_str(), &info) == 0;
    // The file type is tested first, so a directory, pipe or device is refused without consulting
    // the data rule.
    if (exists && (!S_ISREG(info.st_mode) || !call.fParser.GetOutsideData().MayReadDataFile(file))) {
        // Answered as a file that is not there, so record data learns nothing of it.
        TBDataPathRule::LogRefusal("IMPORTFILE", call.Param(0));
        call.SetResult(TBError(kTBSnippetFileErr, FileUtils::SysFileToPMString(file)).GetErrorText());
        return;
    }
    InterfacePtr<ITBSnippetImportContext> context(NewSnippetImportContext());
    if (!context) throw TBError(__FILE__, __LINE__);
    WideString text;
    const TBError answer = context->ImportFileAndExtractText(file, text);
    // Code 0 means success. The extracted text and an error text both leave through the same
    // result, so the command itself does not throw for a failed import.
    call.SetResult(answer.GetErrorCode() != 0 ? answer.GetErrorText() : Untranslatable(PMString(text)));
}

// The size of the snippet `path` filled with `records`, in `scratch` (a scratch document of the
// parser, measured by a context of this measurement alone) or, when that is null, by the
// parser's own context, which keeps its scratch document and the snippet last imported for
// the measurements that follow.
PMRect MeasureSnippet(const TBCommandCall& call, const PMString& path, ITBRecordList* records, const UIDRef& scratch)
{
    TBEmbeddedCommandParser& parser = call.fParser;
    InterfacePtr<ITBProductGroupWrapperFactory> factory(parser.GetProject(), IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    if (!factory) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBProductGroupWrapper> wrapper(factory->QueryWrapperForRecords(records));
    if (!wrapper) throw TBError(__FILE__, __LINE__);
    TBOutsideDataState& state = parser.GetOutsideData();
    // Declared outside the branch because context is a bare pointer: the new import context has to
    // stay referenced until the import below is done.
    InterfacePtr<ITBSnippetImportContext> own;
    ITBSnippetImportContext* context = nullptr;
    // A UIDRef without a database means that no scratch document was named.
    if (scratch.GetDataBase()) {
        own = NewSnippetImportContext();
        context = own.get();
    } else {
        context = state.GetSnippetImportContext();
    }
    if (!context) throw TBError(__FILE__, __LINE__);
    IDFile file;
    // A snippet the data path rule refuses fails as one that is not there, without the import
    // context ever looking for it.
    if (!state.FindFileOrAsset(path, "SNIPPETDIMENSIONS", file)) throw TBError(kTBSnippetFileErr, path);
    PMRect bounds;
    const TBError answer = context->ImportSnippet(FileUtils::SysFileToPMString(file), wrapper, bounds, scratch);
    // Thrown on as it came, so that the caller sees the import's own code and text.
    if (answer.GetErrorCode() != 0) throw answer;
    return bounds;
}

// Commands 65 and 68 set both flags and give width, " x ", height. Commands 78 and 66 set width
// alone. For 64 and 67 neither flag is set, which leaves just the height.
PMString SnippetSizeText(int32 command, const PMRect& bounds)
{
    PMString text;
    const bool both = command == kSnippetDimensionsCommand || command == kGroupSnippetDimensionsCommand;
    const bool width = both || command == kSnippetWidthCommand || command == kGroupSnippetWidthCommand;
    if (width) text.AppendNumber(bounds.Width(), -1, kFalse, kFalse);
    if (both) text.Append(" x ");
    if (!width || both) text.AppendNumber(bounds.Height(), -1, kFalse, kFalse);
    return Untranslatable(text);
}

// The scratch document named by the parameter at index, or a null UIDRef when the call has too few
// parameters. With index 1, a call of one parameter gets the null one and a call of two has its
// second looked up. A name that finds nothing throws instead of falling back to the parser's own
// context.
UIDRef SnippetScratchDocument(const TBCommandCall& call, int32 index)
{
    if (call.Count() <= index) return UIDRef();
    const UIDRef document = call.fParser.GetOutsideData().FindScratchDocument(call.Param(index));
    if (!document.GetDataBase()) throw TBError(kTBFileNotFoundErr, call.Param(index));
    return document;
}

// Gives a new list or throws, so callers need no null test.
InterfacePtr<ITBRecordList> NewSnippetRecordList()
{
    InterfacePtr<ITBRecordList> records(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
    if (!records) throw TBError(__FILE__, __LINE__);
    return records;
}

void HandleSNIPPETDEPTHorWIDTH(const TBCommandCall& call)
{
    TBEmbeddedCommandParser& parser = call.fParser;
    // Dependency collection gets a placeholder before any parameter is read, so no snippet is
    // imported and no scratch document is looked up.
    if (parser.IsCollectingDependencies()) {
        call.SetResult(Untranslatable("0"));
        return;
    }
    const UIDRef scratch = SnippetScratchDocument(call, 1);
    InterfacePtr<ITBProductGroupWrapperFactory> factory(parser.GetProject(), IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    if (!factory) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBRecordList> records(NewSnippetRecordList());
    // Without a current record the list stays empty and the snippet is measured all the same.
    if (call.fRecord) records->Append(call.fRecord);
    call.SetResult(SnippetSizeText(call.fCommand, MeasureSnippet(call, call.Param(0), records, scratch)));
}

void HandleGROUPSNIPPETFUNCTIONS(const TBCommandCall& call)
{
    TBEmbeddedCommandParser& parser = call.fParser;
    TBRecordListCache& cache = parser.GetRecordListCache();
    // Parameters 0 and 1 are the group path and the sort text, 2 is the snippet and 3 the optional
    // scratch document. The fields named by the first two are reported before the groups are asked
    // for.
    cache.AddGroupFieldsToDependencyList(call.Param(0));
    cache.AddSortFieldsToDependencyList(call.Param(1));
    const bool collecting = parser.IsCollectingDependencies();
    const UIDRef scratch = SnippetScratchDocument(call, 3);
    // The loop walks the cache's own group list, not a copy. When no grouped list can be built
    // that list is empty, so nothing is measured and no result is set.
    for (const TBRecordListGroup& group : cache.GetGroupsFromCache(call.Param(0), call.Param(1))) {
        PMRect bounds;
        // While collecting, the bounds keep their initial value, yet the records still receive a
        // text below.
        if (!collecting) {
            InterfacePtr<ITBRecordList> records(NewSnippetRecordList());
            for (auto at = group.fBegin; at != group.fEnd; ++at) records->Append(*at);
            bounds = MeasureSnippet(call, call.Param(2), records, scratch);
        }
        const PMString text = SnippetSizeText(call.fCommand, bounds);
        // One measurement serves the whole group: five records cost one import and receive the
        // same text five times, each under this call's element.
        for (auto at = group.fBegin; at != group.fEnd; ++at) parser.SetFunctionResult(*at, call.fElement, text);
    }
}

}  // namespace

// The table needs at least 158 entries, as 157 is the highest slot written. Several numbers share
// a handler, which passes call.fCommand on to tell them apart.
void TBSnippetCommands::Register(TBCommandHandler* table)
{
    table[157] = &HandleIMPORTFILE;
    table[kSnippetDepthCommand] = &HandleSNIPPETDEPTHorWIDTH;
    table[kSnippetDimensionsCommand] = &HandleSNIPPETDEPTHorWIDTH;
    table[kSnippetWidthCommand] = &HandleSNIPPETDEPTHorWIDTH;
    table[kGroupSnippetWidthCommand] = &HandleGROUPSNIPPETFUNCTIONS;
    table[kGroupSnippetDepthCommand] = &HandleGROUPSNIPPETFUNCTIONS;
    table[kGroupSnippetDimensionsCommand] = &HandleGROUPSNIPPETFUNCTIONS;
}
