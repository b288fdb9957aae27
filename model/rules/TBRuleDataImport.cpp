// A rule's content as snippet bytes: page items written through the host's snippet export,
// and brought back into a document through its snippet import.

#include "TBRuleData.h"

#include "TBError.h"
#include "TBFormattingRulesMgr.h"

#include "ITBCommands.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBReports.h"
#include "ITBRulePersistData.h"
#include "ITBSnippetImportContext.h"
#include "TBAbortableCmdSequenceContext.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/PMString.h"
#include "base/StreamUtil.h"
#include "base/UID.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/PageItemUtils.h"
#include "layout/TransformTypes.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "snippets/ISnippetImport.h"
#include "snippets/SnippetPreview.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <vector>

namespace {

// The middle of the spread's pages on the pasteboard; the spread is the parent itself or the
// one the parent lies on.
bool SpreadCentre(const UIDRef& parent, PMPoint& centre)
{
    // The parent may be a spread itself. If it isn't, its hierarchy names the spread it lies on; a
    // parent with neither interface has no centre, and the caller gets false with centre
    // untouched.
    InterfacePtr<ISpread> spread(parent, IID_ISPREAD);
    UID spreadUID = parent.GetUID();
    if (!spread) {
        InterfacePtr<IHierarchy> hierarchy(parent, IID_IHIERARCHY);
        if (!hierarchy) return false;
        spreadUID = hierarchy->GetSpreadUID();
        spread = InterfacePtr<ISpread>(parent.GetDataBase(), spreadUID, IID_ISPREAD);
    }
    if (!spread || spread->GetNumPages() == 0) return false;
    // The first page seeds the rectangle, so that no default rectangle joins the union. Two facing
    // pages covering 0 to 600 and 600 to 1200 across, both 0 to 800 down, give the centre (600,
    // 400).
    PMRect pages = PageItemUtils::GetPasteboardBounds(UIDRef(parent.GetDataBase(), spread->GetNthPageUID(0)));
    for (int32 i = 1; i < spread->GetNumPages(); ++i)
        pages.Union(PageItemUtils::GetPasteboardBounds(UIDRef(parent.GetDataBase(), spread->GetNthPageUID(i))));
    centre = pages.GetPoint(PMRect::kCenter);
    return true;
}

// Copies the bytes, so the stream does not follow later changes of the string. The caller takes
// over the returned reference and has to release it, which an InterfacePtr does.
IPMStream* ReadStreamOver(const std::string& bytes)
{
    return StreamUtil::CreateMemoryStreamRead(std::vector<uint8>(bytes.begin(), bytes.end()));
}

// Both placement-data switches off for the length of a scope, and on again however it is
// left: a snippet export that throws must not leave every later save without them.
class PlacementDataOff {
public:
    // Both pointers are used unchecked and no reference is taken: they must be non-null and
    // outlive this object.
    PlacementDataOff(ITBRulePersistData* rule, ITBRecordSetsPersistData* sets) : fRule(rule), fSets(sets)
    {
        fRule->SetAllowReadWrite(kFalse);
        fSets->SetAllowReadWrite(0);
    }
    ~PlacementDataOff()
    {
        fRule->SetAllowReadWrite(kTrue);
        fSets->SetAllowReadWrite(1);
    }
    // A copy would switch the data on again when it died, while the first object still counts on
    // it being off.
    PlacementDataOff(const PlacementDataOff&) = delete;
    PlacementDataOff& operator=(const PlacementDataOff&) = delete;

private:
    ITBRulePersistData* fRule;
    ITBRecordSetsPersistData* fSets;
};

}  // namespace

// Places the stored snippet under the parent. Failures leave as an error code, since TBError is
// caught here, and the list of placed items is then empty.
ErrorCode TBRuleData::ImportFromStream(const UIDRef& parent, const PMPoint* position, PMRect::PointIndex anchor,
                                       UIDList& placed, PMString* errorText) const
{
    // Set before the early return, so that a caller never finds UIDs of an earlier call in the
    // list. A rule without a snippet places nothing and still succeeds.
    placed = UIDList(parent.GetDataBase());
    if (fSnippet.empty()) return kSuccess;
    try {
        Utils<ISnippetImport> importer;
        if (!importer) throw TBError(__FILE__, __LINE__);
        PMPoint target;
        if (position) {
            target = *position;
        } else {
            // Without a position the caller's anchor is dropped too: the middle of the items goes
            // to the middle of the pages, even if a corner was passed in.
            if (!SpreadCentre(parent, target)) throw TBError(__FILE__, __LINE__);
            anchor = PMRect::kCenter;
        }
        InterfacePtr<IPMStream> stream(ReadStreamOver(fSnippet));
        if (!stream) throw TBError(__FILE__, __LINE__);
        const ErrorCode result = importer->ImportFromStreamAt(stream.get(), parent, target, anchor, &placed);
        // Bytes that are no snippet are reported through TBError, with its text and code, and not
        // with the message naming the rule below. The global error code is cleared first, so that
        // it does not stay set for later commands.
        if (result == kNotASnippetError) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            throw TBError(__FILE__, __LINE__);
        }
        if (result != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            if (errorText) {
                *errorText = PMString("The formatting rule \"", PMString::kDontTranslateDuringCall);
                errorText->Append(PMString(fName));
                errorText->Append("\" could not be placed.");
                errorText->SetTranslatable(kFalse);
            }
            placed = UIDList(parent.GetDataBase());
        }
        return result;
    } catch (const TBError& failure) {
        if (errorText) *errorText = failure.GetErrorText();
        placed = UIDList(parent.GetDataBase());
        return failure.GetErrorCode();
    }
}

// Places at the centre of the spread's pages, as no position is given. The list of items and the
// error text are dropped; just the error code reaches the caller.
ErrorCode TBRuleData::CreatePageItems(const UIDRef& parent)
{
    UIDList placed(parent.GetDataBase());
    return ImportFromStream(parent, nullptr, PMRect::kCenter, placed, nullptr);
}

// Gives a stream for an empty snippet too, unlike QueryPreview, which answers null when there is
// no preview. Callers of that one must test the result.
IPMStream* TBRuleData::QuerySnippetStream() const
{
    return ReadStreamOver(fSnippet);
}

IPMStream* TBRuleData::QueryPreview() const
{
    return fPreview.empty() ? nullptr : ReadStreamOver(fPreview);
}

// Makes the items the content of this rule: several are grouped first, then the one item is
// exported as snippet bytes and drawn as a preview. The members are filled last, when nothing that
// is checked here can fail any more.
ErrorCode TBRuleData::Assign(const UIDList& items)
{
    // Has to come before DeleteMemberData, as PreDirty must run ahead of the first change to a
    // member.
    if (HasDataBase()) PreDirty();
    DeleteMemberData();
    try {
        if (items.IsEmpty()) throw TBError(__FILE__, __LINE__);
        Utils<ISnippetExport> exporter;
        InterfacePtr<MemoryStream> snippet(StreamUtil::CreateMemoryStreamWrite());
        if (!exporter || !snippet) throw TBError(__FILE__, __LINE__);
        // Several items are captured as their group, made inside a sequence that is rolled
        // back when this scope ends: the document keeps the items as they were.
        TBAbortableCmdSequenceContext sequence(1);
        UIDRef item = items.GetRef(0);
        if (items.Length() > 1) {
            Utils<ITBCommands> commands;
            InterfacePtr<ICommand> group(commands ? commands->QueryGroupCmd(items) : nullptr);
            if (!group) throw TBError(__FILE__, __LINE__);
            // Returns the command's own code instead of throwing. Leaving the scope ends the
            // sequence here as well.
            if (const ErrorCode grouped = commands->ProcessCommand(group); grouped != kSuccess) {
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                return grouped;
            }
            // The processed command lists the new group; from here on it stands for all the items,
            // as a single item does for itself.
            const UIDList* made = group->GetItemList();
            if (!made || made->IsEmpty()) throw TBError(__FILE__, __LINE__);
            item = made->GetRef(0);
        }
        InterfacePtr<ITBRecordSetsPersistData> sets(item, IID_ITBRECORDSETSPERSISTDATA);
        InterfacePtr<ITBRulePersistData> rule(item, IID_ITBRULEPERSISTDATA);
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        if (!sets || !rule || !hierarchy) throw TBError(__FILE__, __LINE__);
        ErrorCode exported = kSuccess;
        {
            // The inner scope ends right after the export, so the placement data is switched on
            // again before the result is looked at or the preview is drawn.
            const PlacementDataOff off(rule.get(), sets.get());
            exported = exporter->ExportToStream(snippet.get(), UIDList(item));
        }
        if (exported != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            throw TBError(exported);
        }
        const PMRect bounds =
            Utils<IGeometryFacade>()->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
        InterfacePtr<MemoryStream> preview(StreamUtil::CreateMemoryStreamWrite());
        if (!preview) throw TBError(__FILE__, __LINE__);
        if (const ErrorCode drawn = SnippetPreview::WritePNG(preview.get(), UIDList(item), bounds, 72.0);
            drawn != kSuccess)
            throw TBError(drawn);
        // The size is that of the path bounds in pasteboard coordinates: left 36 and right 236
        // give a width of 200.
        fWidth = bounds.Right() - bounds.Left();
        fHeight = bounds.Bottom() - bounds.Top();
        fSnippet.assign(snippet->GetBytes().begin(), snippet->GetBytes().end());
        fPreview.assign(preview->GetBytes().begin(), preview->GetBytes().end());
        TimeStampAsNow();
        return kSuccess;
    } catch (const TBError& failure) {
        DeleteMemberData();
        return failure.GetErrorCode();
    }
}

// Finds the field names by importing the snippet into a scratch document and searching that from
// its root. The list is emptied first, so names of an earlier call do not remain.
ErrorCode TBRuleData::GetListOfFieldsUsed(K2Vector<WideString>& names) const
{
    names.clear();
    try {
        InterfacePtr<IPMStream> stream(ReadStreamOver(fSnippet));
        // The context's scratch document goes with it: the user's documents never see the items.
        InterfacePtr<ITBSnippetImportContext> context(static_cast<ITBSnippetImportContext*>(
            ::CreateObject(kTBSnippetImportContextBoss, IID_ITBSNIPPETIMPORTCONTEXT)));
        if (!stream || !context) throw TBError(__FILE__, __LINE__);
        // An import error is kept and not acted on at once: names are still collected from what
        // arrived, and the code is returned afterwards. A caller can therefore receive names
        // together with an error.
        const TBError imported = context->ImportScratchRule(stream.get());
        const UIDList items = context->GetUIDList();
        IDataBase* db = items.GetDataBase();
        if (!db) throw TBError(__FILE__, __LINE__);
        Utils<ITBReports> reports;
        if (!reports) throw TBError(__FILE__, __LINE__);
        reports->GetFieldNamesUsed(UIDRef(db, db->GetRootUID()), names);
        return imported.GetErrorCode();
    } catch (const TBError& failure) {
        return failure.GetErrorCode();
    }
}

// The rule's name becomes the file name and its content decides the ending: "Price" goes out as
// Price.idms with a snippet and as Price.rule without one. The length 4 given with the forbidden
// characters keeps the zero byte among them, where a plain literal would end before it.
ErrorCode TBRuleData::Export(const IDFile& folder) const
{
    const std::string name = fName.GetUTF8String();
    // The name is the user's: it must not lead the file out of the chosen folder.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\\:\0", 4)) != std::string::npos)
        return kFailure;
    // A rule without page items (a function rule) has no snippet to give: it goes out as the
    // rule file it is kept in, never as an empty snippet.
    if (fSnippet.empty())
        return TBFormattingRulesMgr::WriteRuleFile(const_cast<TBRuleData*>(this),
                                                   IDFile(folder.GetPath() / (name + ".rule")))
                   ? kSuccess
                   : kFailure;
    return ExportToFile(IDFile(folder.GetPath() / (name + ".idms")));
}

// Writes to a neighbouring file first and renames it when complete, so a failed write leaves an
// existing target as it was. For Price.idms the bytes go to Price.idms.partial.
ErrorCode TBRuleData::ExportToFile(const IDFile& file) const
{
    namespace fs = std::filesystem;
    const fs::path target = file.GetPath();
    fs::path partial = target;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return kFailure;
        out.write(fSnippet.data(), static_cast<std::streamsize>(fSnippet.size()));
        // Closed by hand because the last buffered bytes are written here; the destructor would
        // hide a failure such as a full disk.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(partial, ignored);
            return kFailure;
        }
    }
    std::error_code failed;
    // The error_code form does not throw, so a failed rename reaches the clean-up below, where the
    // same variable merely takes the result of the removal.
    fs::rename(partial, target, failed);
    if (!failed) return kSuccess;
    fs::remove(partial, failed);
    return kFailure;
}

// Takes the file's bytes as the snippet without parsing them. Preview, size and time stamp are not
// derived from the file here.
ErrorCode TBRuleData::ImportFromFile(const IDFile& file)
{
    PreDirty();
    DeleteMemberData();
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) return kFailure;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return kFailure;
    fSnippet = std::move(bytes);
    return kSuccess;
}
