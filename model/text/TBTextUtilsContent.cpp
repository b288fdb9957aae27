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
#include "objectmodel/Utils.h"
#include "text/ILanguage.h"
#include "text/ILanguageList.h"
#include "text/ITextModel.h"

#include <array>
#include <vector>

namespace {

constexpr textchar kAutoPageNumber = 0x0018;

}  // namespace

WideString* TBTextUtils::GetTextContent(ITextModel* story, int32 start, int32 length, int16 flag)
{
    auto* text = new WideString();
    if (!story || length <= 0) return text;
    *text = story->GetText(start, length);
    std::u16string& units = text->Units();

    // The application's default language, not the locale the program runs in: documents
    // compare alike wherever they are opened.
    InterfacePtr<ILanguage> language(LanguageUtils::QueryDefaultLanguage());
    if (!language) return text;
    const std::array<textchar, 4> quotes = language->GetQuotes();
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
