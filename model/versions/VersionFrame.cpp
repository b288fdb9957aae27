// A banked frame taken from a page item (capture) and put back onto a spread (placement).

#include "TBVersionFrameBank.h"

#include "ITBPaginationPageItemAttributes.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBID.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/ErrorUtils.h"
#include "drawing/StringUtils.h"
#include "database/IDataBase.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/ITransformFacade.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "snippets/ISnippetExport.h"
#include "snippets/ISnippetImport.h"
#include "snippets/SnapshotUtilsEx.h"

#include <algorithm>

namespace {

constexpr const char* kPositionKey = "0x92100kTBPaginationPositionAttributeStringKey";
constexpr const char* kSlotTagKey = "TBVersionSlotTag";

// The preview: the item as it is, one pixel a point, on white; PNG option 5.
constexpr double kPreviewScale = 1.0;
// With 72 points to the inch, this resolution at scale 1 turns a frame of 200 by 100 points into
// 200 by 100 pixels.
constexpr double kPreviewResolution = 72.0;
constexpr double kPreviewBleed = 0.0;
constexpr int32 kPreviewDrawingFlags = 0x1000;
constexpr int32 kPreviewTransparency = 3;
constexpr double kPreviewQuality = 7.0;
constexpr int32 kPreviewPNGOptions = 5;

// Attribute and label keys must reach the host unchanged, so they are marked as not to be
// translated.
PMString Fixed(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// The item's value of the pagination position, when it is one from 0 to 99.
bool ReadPosition(const ITBPaginationPageItemAttributes* attributes, int32& position)
{
    PMString value;
    if (!attributes || !attributes->GetAttribute(Fixed(kPositionKey), value) || value.IsEmpty()) return false;
    const int32 number = value.GetAsNumber();
    // "0" and "99" are accepted, "100" is not; on refusal the caller's position keeps the value it
    // had.
    if (number < 0 || number > 99) return false;
    position = number;
    return true;
}

PMRect PasteboardBounds(const UIDRef& item)
{
    Utils<IGeometryFacade> geometry;
    // This throws instead of returning an empty rectangle, from which MoveOnto would work out a
    // wrong distance.
    if (!geometry) throw TBError(__FILE__, __LINE__);
    return geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
}

// A host call that failed: its message (or, when it gave none, its code) as a TBError, and
// the global error state cleared for whoever reports it.
[[noreturn]] void ThrowHostFailure(ErrorCode code, ErrorCode raised)
{
    // The text is read while the error state still stands, and only then is the state cleared.
    PMString text = ErrorUtils::PMGetGlobalErrorString();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (text.IsEmpty()) {
        // Translation comes first because the parameter is replaced in the translated text, not in
        // the key.
        text = PMString("0x53500kTBVersionFrameHostFailureTextKey");
        text.Translate();
        StringUtils::ReplaceStringParameters(&text, TBErrorNumberParameter(code));
    }
    // The caller's code goes into the error; the host's code shows only in the fallback text
    // above.
    throw TBError(raised, text, kTrue);
}

// The move that brings the item's top-left corner onto the target; none when it lies there.
void MoveOnto(const UIDRef& item, const PMPoint& target, ErrorCode raised)
{
    const PMPoint corner = PasteboardBounds(item).GetPoint(PMRect::kTopLeft);
    // A corner at (100, 50) and a target of (130, 40) give a move of 30 and -10 in pasteboard
    // coordinates.
    const PMReal dx = target.X() - corner.X(), dy = target.Y() - corner.Y();
    if (dx == 0.0 && dy == 0.0) return;
    Utils<ITransformFacade> transform;
    if (!transform) throw TBError(__FILE__, __LINE__);
    const ErrorCode moved = transform->TransformItems(UIDList(item), Transform::PasteboardCoordinates(),
                                                      Transform::TransformOrigin::At(corner),
                                                      Transform::TransformValue::TranslateBy(dx, dy));
    // A raised code of zero means the caller chose none, so the host's own code is passed on.
    if (moved != kSuccess) ThrowHostFailure(moved, raised ? raised : moved);
}

// What a spread holds, pages aside, in walk order.
UIDList SpreadItems(const UIDRef& spread)
{
    UIDList items(spread.GetDataBase());
    InterfacePtr<IHierarchy> hierarchy(spread, IID_IHIERARCHY);
    if (!hierarchy) return items;
    UIDList all(spread.GetDataBase());
    // This collects every depth, nested content included; Place narrows the list to top-level
    // frames itself.
    hierarchy->GetDescendents(&all, IID_IHIERARCHY);
    for (int32 i = 0; i < all.Length(); ++i) {
        InterfacePtr<IPMUnknown> page(all.GetRef(i), IID_IPAGEMARKER);
        if (!page) items.Append(all[i]);
    }
    return items;
}

// Builds the standard error text for a source line without throwing, for the handlers that catch
// unknown exceptions.
PMString InternalErrorText(int32 line)
{
    return TBError(__FILE__, line).GetErrorText();
}

}  // namespace

// Fills the record in stages, from cheap to costly: identity and position first, then, when
// content is wanted, the snippet, the field names, the attributes and the preview. Each stage is
// stored as soon as it is ready, so an early return keeps what came before it. Nothing is reported
// to the caller, who has to look at the fields to see what was captured.
void VersionFrame::StoreFrame(const UIDRef& item, bool16 withContent)
{
    try {
        IDataBase* db = item.GetDataBase();
        if (!db) return;
        InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        if (!spreads || !hierarchy) return;
        fSpreadIndex = spreads->GetSpreadIndex(hierarchy->GetSpreadUID());
        fSourceItem = item;
        ExtractFrameName();
        InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
        // The result can be ignored because an unreadable position leaves the field as it was.
        ReadPosition(attributes.get(), fPaginationPosition);
        if (!withContent) return;

        Utils<ISnippetExport> exporter;
        InterfacePtr<MemoryStream> snippet(StreamUtil::CreateMemoryStreamWrite());
        if (!exporter || !snippet) return;
        // Without a snippet there is nothing to place later, so the remaining stages are skipped
        // and the host's error is cleared.
        if (exporter->ExportToStream(snippet.get(), UIDList(item)) != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return;
        }
        fSnippet = snippet->GetBytes();

        Utils<ITBTextUtils> text;
        if (!text) return;
        K2Vector<PMString> names;
        K2Vector<int32> pages;
        K2Vector<PMRect> bounds;
        text->GetFields2(UIDList(item), names, pages, bounds);
        // Clearing keeps a second capture from adding to the first. Two fields give six names, of
        // which indexes 2 and 5 are kept.
        fFieldNames.clear();
        // Three names a field: data source, record key, field name.
        for (size_t i = 2; i < names.size(); i += 3) fFieldNames.push_back(names[i]);

        if (attributes && fAttributes) fAttributes->CopyAttributes(attributes, kTrue);

        InterfacePtr<MemoryStream> preview(StreamUtil::CreateMemoryStreamWrite());
        if (!preview) return;
        SnapshotUtilsEx snapshot(item, kPreviewScale, kPreviewScale, kPreviewResolution, kPreviewResolution,
                                 kPreviewBleed, SnapshotUtilsEx::kCsRGB, kFalse);
        // The preview comes last, so a failed drawing costs neither the snippet nor the field
        // names.
        if (snapshot.Draw(kPreviewDrawingFlags, kPreviewTransparency, kPreviewQuality) != kSuccess) return;
        snapshot.ExportImageToPNG(preview.get(), kPreviewPNGOptions);
        fPreview = preview->GetBytes();
    } catch (...) {
        // A capture that fails ends quietly: the record shows how far it got.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
}

void VersionFrame::SetSlotTag(const PMString& tag) const
{
    // The label is written to the page item in its document, not to this record, which is why the
    // method can be const.
    InterfacePtr<IScript> script(fSourceItem, IID_ISCRIPT);
    Utils<ITBUtils> utils;
    if (script && utils) utils->SetScriptLabel(script, Fixed(kSlotTagKey), tag);
}

// Imports the snippet, finds the new frame by comparing the spread before and after, moves it to
// the target and restores its pagination position, all in one command sequence. It returns 0 with
// placed set, or a nonzero code with placed untouched. The errorText pointer may be nil.
int32 VersionFrame::Place(const UIDRef& spread, PMPoint* target, UIDRef& placed, PMString* errorText)
{
    try {
        InterfacePtr<ISpread> spreadData(spread, IID_ISPREAD);
        if (!spreadData || !target) throw TBError(__FILE__, __LINE__);
        // Whatever fails after the import takes the import back: the spread stays as it was.
        TBAbortableCmdSequenceContext sequence(1);
        // This list must be taken before the import, since it is the only means of telling new
        // items from old ones.
        const UIDList before = SpreadItems(spread);
        InterfacePtr<IPMStream> stream(StreamUtil::CreateMemoryStreamRead(fSnippet));
        Utils<ISnippetImport> importer;
        if (!stream || !importer) throw TBError(__FILE__, __LINE__);
        const ErrorCode imported = importer->ImportFromStream(stream, spread, kSnippetImportPolicy);
        if (imported != kSuccess) ThrowHostFailure(imported, kTBMessageErr);

        // A frame's own content (a text frame's columns) comes with it: only what lies
        // directly on a spread layer counts as imported.
        UIDList after = SpreadItems(spread);
        // Walking backwards keeps the indexes still to be visited valid when an entry is removed.
        // If the spread held 5 and 9 and now holds 5, 9, 12 and 13, with 13 inside 12, only 12
        // remains.
        for (int32 i = after.Length() - 1; i >= 0; --i)
            if (before.Location(after[i]) >= 0 || !IsFrameChildOfSpread(after.GetRef(i))) after.Remove(i);
        // With none or several new top-level frames there is no single result to move, so the
        // sequence ends without success and errorText is not filled.
        if (after.Length() != 1) return 1;
        const UIDRef item = after.GetRef(0);
        MoveOnto(item, *target, kTBMessageErr);

        InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
        if (!attributes) throw TBError(__FILE__, __LINE__);
        if (fAttributes) {
            PMString position;
            // The banked position replaces the one the item brought along in the snippet.
            fAttributes->GetAttribute(Fixed(kPositionKey), position);
            attributes->SetAttribute(Fixed(kPositionKey), position);
        }
        // Success is set only after the last step that can fail; leaving the scope earlier undoes
        // the import.
        sequence.SetState(kSuccess);
        placed = item;
        return 0;
    } catch (const TBError& failure) {
        if (errorText) *errorText = failure.GetErrorText();
        return failure.GetErrorCode();
    } catch (...) {
        if (errorText) *errorText = InternalErrorText(__LINE__);
        return 1;
    }
}

int32 VersionFrame::MoveTo(const UIDRef& item, PMPoint* target, PMString& errorText) const
{
    try {
        if (!target) throw TBError(__FILE__, __LINE__);
        // Passing kSuccess lets the host's own error code through, whereas Place reports
        // kTBMessageErr for a failed move.
        MoveOnto(item, *target, kSuccess);
        return 0;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return failure.GetErrorCode();
    } catch (...) {
        errorText = InternalErrorText(__LINE__);
        return 1;
    }
}
