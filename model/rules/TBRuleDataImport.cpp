// A rule's content as snippet bytes: page items written through the host's snippet export,
// and brought back into a document through its snippet import.

#include "TBRuleData.h"

#include "TBError.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/PMString.h"
#include "base/StreamUtil.h"
#include "base/UID.h"
#include "commands/ErrorUtils.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "snippets/ISnippetImport.h"
#include "ITBRulePersistData.h"

#include <vector>

namespace {

// The middle of the spread's pages on the pasteboard; the spread is the parent itself or the
// one the parent lies on.
bool SpreadCentre(const UIDRef& parent, PMPoint& centre)
{
    InterfacePtr<ISpread> spread(parent, IID_ISPREAD);
    UID spreadUID = parent.GetUID();
    if (!spread) {
        InterfacePtr<IHierarchy> hierarchy(parent, IID_IHIERARCHY);
        if (!hierarchy) return false;
        spreadUID = hierarchy->GetSpreadUID();
        spread = InterfacePtr<ISpread>(parent.GetDataBase(), spreadUID, IID_ISPREAD);
    }
    if (!spread || spread->GetNumPages() == 0) return false;
    PMRect pages = PageItemUtils::GetPasteboardBounds(UIDRef(parent.GetDataBase(), spread->GetNthPageUID(0)));
    for (int32 i = 1; i < spread->GetNumPages(); ++i)
        pages.Union(PageItemUtils::GetPasteboardBounds(UIDRef(parent.GetDataBase(), spread->GetNthPageUID(i))));
    centre = pages.GetPoint(PMRect::kCenter);
    return true;
}

}  // namespace

ErrorCode TBRuleData::ImportFromStream(const UIDRef& parent, const PMPoint* position, PMRect::PointIndex reference,
                                       UIDList& items, PMString& error) const
{
    items = UIDList(parent.GetDataBase());
    if (fSnippet.empty()) return kSuccess;
    Utils<ISnippetImport> importer;
    if (!importer) throw TBError(__FILE__, __LINE__);
    PMPoint target;
    if (position) {
        target = *position;
    } else {
        if (!SpreadCentre(parent, target)) throw TBError(__FILE__, __LINE__);
        reference = PMRect::kCenter;
    }
    InterfacePtr<IPMStream> stream(
        StreamUtil::CreateMemoryStreamRead(std::vector<uint8>(fSnippet.begin(), fSnippet.end())));
    if (!stream) throw TBError(__FILE__, __LINE__);
    const ErrorCode result = importer->ImportFromStreamAt(stream.get(), parent, target, reference, &items);
    if (result == kNotASnippetError) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(__FILE__, __LINE__);
    }
    if (result != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        error = PMString("The formatting rule \"", PMString::kDontTranslateDuringCall);
        error.Append(PMString(fName));
        error.Append("\" could not be placed.");
        error.SetTranslatable(kFalse);
        items = UIDList(parent.GetDataBase());
    }
    return result;
}

ErrorCode TBRuleData::Assign(const UIDList& items)
{
    Utils<ISnippetExport> exporter;
    InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
    if (!exporter || !stream) return kFailure;
    // The items' own rule data names where they were placed, not what the rule is.
    InterfacePtr<ITBRulePersistData> switchHolder(items.IsEmpty() ? UIDRef::gNull : items.GetRef(0),
                                                  IID_ITBRULEPERSISTDATA);
    const bool16 allowed = switchHolder ? switchHolder->SetAllowReadWrite(kFalse) : kTrue;
    const ErrorCode result = exporter->ExportToStream(stream.get(), items);
    if (switchHolder) switchHolder->SetAllowReadWrite(allowed);
    if (result != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }
    const std::vector<uint8>& bytes = stream->GetBytes();
    SetSnippet(std::string(bytes.begin(), bytes.end()));
    return kSuccess;
}
