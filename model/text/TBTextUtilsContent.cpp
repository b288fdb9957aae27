// The text of a story range as field content compares with it: straight quotes and page
// numbers written out.

#include "TBTextUtils.h"

#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IPageList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

#include <unicode/ulocdata.h>
#include <unicode/ustring.h>

#include <array>
#include <vector>

namespace {

constexpr textchar kAutoPageNumber = 0x0018;

// The four typographer's quotes of the default language (opening and closing single, then
// double). The host keeps no language list of its own, so the default language is the
// locale the host runs in. False when the locale has no quotation marks.
bool DefaultLanguageQuotes(std::array<char16_t, 4>& quotes)
{
    UErrorCode status = U_ZERO_ERROR;
    ULocaleData* data = ulocdata_open(ObjectModel::Get().GetLocale().c_str(), &status);
    if (U_FAILURE(status) || !data) return false;
    const ULocaleDataDelimiterType kinds[] = {ULOCDATA_ALT_QUOTATION_START, ULOCDATA_ALT_QUOTATION_END,
                                              ULOCDATA_QUOTATION_START, ULOCDATA_QUOTATION_END};
    bool ok = true;
    for (size_t i = 0; i < quotes.size() && ok; ++i) {
        UChar delimiter[4] = {};
        const int32_t length = ulocdata_getDelimiter(data, kinds[i], delimiter, 4, &status);
        ok = U_SUCCESS(status) && length == 1;
        quotes[i] = delimiter[0];
    }
    ulocdata_close(data);
    return ok;
}

}  // namespace

WideString* TBTextUtils::GetTextContent(ITextModel* story, int32 start, int32 length, int16 flag)
{
    auto* text = new WideString();
    if (!story || length <= 0) return text;
    *text = story->GetText(start, length);
    std::u16string& units = text->Units();

    std::array<char16_t, 4> quotes{};
    if (!DefaultLanguageQuotes(quotes)) return text;
    std::vector<size_t> pageNumbers;
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t& c = units[i];
        if (flag == 1) {
            if (c == quotes[0] || c == quotes[1])
                c = u'\'';
            else if (c == quotes[2] || c == quotes[3])
                c = u'"';
        }
        if (c == kAutoPageNumber) pageNumbers.push_back(i);
    }
    // From the last to the first, so that each replacement finds its own character where it
    // was recorded.
    for (auto it = pageNumbers.rbegin(); it != pageNumbers.rend(); ++it) {
        PMString page;
        if (DeterminePageNumberString(story, start + static_cast<int32>(*it), page) != kSuccess) continue;
        units.replace(*it, 1, page.Units());
    }
    return text;
}

ErrorCode TBTextUtils::DeterminePageNumberString(ITextModel* story, int32 index, PMString& out)
{
    if (!story) return kFailure;
    IDataBase* db = ::GetDataBase(story);
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    InterfacePtr<IFrameListCompanion> shown(story, IID_IFRAMELISTCOMPANION);
    if (!db || !frames || !shown) return kFailure;
    const int32 frameIndex = shown->GetFrameIndex(index);
    if (frameIndex < 0) return kFailure;
    InterfacePtr<IHierarchy> frame(db, frames->GetNthFrameUID(frameIndex), IID_IHIERARCHY);
    Utils<ILayoutUtils> layout;
    if (!frame || !layout) return kFailure;
    const UID page = layout->GetOwnerPageUID(frame, kFalse);
    if (!page.IsValid()) return kFailure;
    InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
    if (!pages) return kFailure;
    pages->GetPageString(page, &out, kFalse, kFalse, kTrue, kTrue);
    out.SetTranslatable(kFalse);
    return kSuccess;
}
