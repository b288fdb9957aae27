#include "TBHyperlinkUtils.h"

#include "ITBCommands.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IPageList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IHyperlinkUtils.h"

namespace {

const char16_t kPagePrefix[] = u"TBPAGE://";

// The page whose page string is `number`, else the page at that position (from 1).
UID FindPage(IDataBase* db, const PMString& number)
{
    InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
    if (!pages) return kInvalidUID;
    for (int32 i = 0; i < pages->GetPageCount(); ++i) {
        PMString text;
        pages->GetPageString(pages->GetNthPageUID(i), &text);
        if (text == number) return pages->GetNthPageUID(i);
    }
    const std::string digits = number.GetUTF8String();
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return kInvalidUID;
    return pages->GetNthPageUID(std::stoi(digits) - 1);
}

}  // namespace

UIDRef TBHyperlinkUtils::CreateHyperlinkDestination(IDocument* document, const PMString& url,
                                                    K2Vector<IDFileUIDRefPair>&, PMString* message)
{
    IDataBase* db = document ? ::GetDataBase(document) : nullptr;
    Utils<IHyperlinkUtils> hyperlinks;
    Utils<ITBCommands> commands;
    if (!db || !hyperlinks || !commands || url.IsEmpty()) return UIDRef::gNull;
    if (const UID found = hyperlinks->FindByName(db, kHyperlinkDestinationBoss, url); found.IsValid())
        return UIDRef(db, found);

    InterfacePtr<ICommand> make;
    const std::u16string_view prefix(kPagePrefix);
    const UID page = url.Units().compare(0, prefix.size(), prefix) == 0
                         ? FindPage(db, PMString(std::u16string_view(url.Units()).substr(prefix.size())))
                         : kInvalidUID;
    if (page.IsValid()) {
        make.reset(hyperlinks->CreatePageDestinationCmd(db, url, page));
    } else {
        make.reset(hyperlinks->CreateURLDestinationCmd(db, url, url));
    }
    if (!make || commands->ProcessCommand(make) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        if (message) *message = PMString("The hyperlink destination could not be made.");
        return UIDRef::gNull;
    }
    return make->GetItemListReference().GetRef(0);
}

void TBHyperlinkUtils::ScheduleSaveAndCloseDocumentsInBook(const K2Vector<IDFileUIDRefPair>&) {}
