// The book panel's utilities (IBookPanelUtils) and the book list's clicks: a click selects
// the chapter under it alone; with Shift or Command it adds the chapter to the selection, or
// takes it out. And the book panel palette, registered at start with its flyout menu.

#include "WidgetKinds.h"
#include "WidgetNotice.h"
#include "WidgetTree.h"

#include "links/IBook.h"
#include "links/IBookContent.h"
#include "links/IBookContentMgr.h"
#include "links/IBookManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/CEventHandler.h"
#include "ui/IBookPanelUtils.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/IListBoxController.h"
#include "ui/IPanelMgr.h"
#include "ui/IPanelRegister.h"
#include "ui/RsrcSpec.h"
#include "ui/IStringListControlData.h"
#include "ui/IWidgetParent.h"

#include <algorithm>

namespace {

// Shared with the list box controller, so that a click is turned into a row by the same height.
constexpr int32 kBookListRowHeight = IListBoxController::kRowHeight;

int32 ChapterCount(IControlView* bookList)
{
    InterfacePtr<IStringListControlData> entries(bookList, IID_ISTRINGLISTCONTROLDATA);
    return entries ? entries->Length() : 0;
}

// Selection changes made by the utilities and by clicks both end here. The positions are put in
// one form, in range, ascending and without repeats, so that a plain comparison tells whether
// anything changed: with three chapters, {2, 0, 2, 5} becomes {0, 2}. An unchanged selection
// causes no redraw and no message.
void SetSelection(IControlView* bookList, K2Vector<int32> positions)
{
    InterfacePtr<IIntListData> selection(bookList, IID_IINTLISTDATA);
    if (!selection) return;
    const int32 count = ChapterCount(bookList);
    std::erase_if(positions, [count](int32 p) { return p < 0 || p >= count; });
    std::sort(positions.begin(), positions.end());
    // std::unique drops only equal neighbours, so the sort has to come first.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    if (positions == selection->Get()) return;
    selection->Set(positions);
    bookList->Invalidate();
    // Sent after the new positions are stored, so observers that read the selection get the new
    // one.
    TellWidgetObservers(bookList, kListSelectionChangedMessage, IID_ISTRINGLISTCONTROLDATA, bookList);
}

class BookPanelUtils : public CPMUnknown<IBookPanelUtils> {
public:
    explicit BookPanelUtils(IPMUnknown* boss) : CPMUnknown<IBookPanelUtils>(boss) {}

    // Searches the widget's own subtree first, then that of each parent in turn, so a button
    // beside the list leads to it as well as the list itself. Gives null when the top is reached
    // without a list or the widget is null.
    IControlView* FindBookList(const IPMUnknown* widget) const override
    {
        for (const IPMUnknown* up = widget; up;) {
            InterfacePtr<IControlView> view(up, IID_ICONTROLVIEW);
            IControlView* found = nullptr;
            WalkWidgetTree(view, [&found](IControlView* w) {
                if (WidgetKinds::IsOfClass(w, kBookListWidgetBoss)) found = w;
                return found == nullptr;
            });
            if (found) return found;
            InterfacePtr<IWidgetParent> parent(up, IID_IWIDGETPARENT);
            up = parent ? parent->GetParent() : nullptr;
        }
        return nullptr;
    }

    // Gives a copy of the positions, which is empty both when nothing is selected and when no list
    // is found.
    K2Vector<int32> GetSelectedDocuments(const IPMUnknown* widget) const override
    {
        InterfacePtr<IIntListData> selection(FindBookList(widget), IID_IINTLISTDATA);
        return selection ? selection->Get() : K2Vector<int32>();
    }

    // The list holds the book's file, not a pointer to the book, so the book is looked up anew on
    // each call. An empty file is what ShowBook stores for no book.
    IBook* GetPanelBook(const IPMUnknown* widget) const override
    {
        InterfacePtr<IFileData> file(FindBookList(widget), IID_IFILEDATA);
        ISession* session = GetExecutionContextSession();
        InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
        InterfacePtr<IBookManager> books(application, IID_IBOOKMANAGER);
        return file && books && !file->Get().IsEmpty() ? books->FindBook(file->Get()) : nullptr;
    }

    void ShowBook(IControlView* bookList, IBook* book) override
    {
        InterfacePtr<IFileData> file(bookList, IID_IFILEDATA);
        InterfacePtr<IStringListControlData> entries(bookList, IID_ISTRINGLISTCONTROLDATA);
        if (!file || !entries) return;
        // Positions in the old book mean nothing in the new one. Observers told of this change
        // still find the old file and rows in the list.
        SetSelection(bookList, {});
        file->Set(book ? book->GetBookFileSpec() : IDFile());
        entries->Clear(kFalse, kFalse);
        InterfacePtr<IBookContentMgr> chapters(book, IID_IBOOKCONTENTMGR);
        for (int32 i = 0; chapters && i < chapters->GetContentCount(); ++i) {
            // A chapter without its content interface still gets a row, with an empty name: row i
            // must stay chapter i, since the selection is kept as row positions.
            InterfacePtr<IBookContent> chapter(::GetDataBase(book), chapters->GetNthContent(i), IID_IBOOKCONTENT);
            PMString name = chapter ? chapter->GetShortName() : PMString();
            name.SetTranslatable(kFalse);
            entries->AddString(name, IStringListControlData::kEnd, kFalse, kFalse);
        }
        bookList->Invalidate();
        TellWidgetObservers(bookList, kListChangedMessage, IID_ISTRINGLISTCONTROLDATA, bookList);
    }

    void SelectDocuments(IControlView* bookList, const K2Vector<int32>& positions) override
    {
        SetSelection(bookList, positions);
    }
};

class BookListEventHandler : public CEventHandler {
public:
    explicit BookListEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override
    {
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        InterfacePtr<IIntListData> selection(this, IID_IINTLISTDATA);
        if (!view || !selection) return kFalse;
        // The click is measured from the view's top: if rows were 20 high, y 45 would give row 2.
        const int32 row =
            static_cast<int32>(ToDouble(view->GlobalToView(event->GlobalWhere()).Y())) / kBookListRowHeight;
        // A click below the last chapter is used up and leaves the selection as it was.
        if (row < 0 || row >= ChapterCount(view)) return kTrue;
        K2Vector<int32> chosen{row};
        if (event->ShiftKeyDown() || event->CommandKeyDown()) {
            // With {0, 2} selected, row 2 gives {0}, while row 1 gives {0, 2, 1}, which
            // SetSelection sorts.
            chosen = selection->Get();
            auto found = std::find(chosen.begin(), chosen.end(), row);
            if (found == chosen.end())
                chosen.push_back(row);
            else
                chosen.erase(found);
        }
        SetSelection(view, chosen);
        return kTrue;
    }
};

class BookPanelRegister : public CPMUnknown<IPanelRegister> {
public:
    explicit BookPanelRegister(IPMUnknown* boss) : CPMUnknown<IPanelRegister>(boss) {}

    // Answers kTrue on every path, also when the panel could not be built or registered. A second
    // call finds the panel there and does nothing.
    bool16 Register(IPanelMgr* panels) override
    {
        if (!panels || panels->DoesPanelExist(kBookPanelWidgetID)) return kTrue;
        InterfacePtr<IControlView> panel(
            panels->CreatePanelControlView(RsrcSpec(std::string(), kHostPluginID, kViewRsrcType, kBookPanelRsrcID)));
        if (!panel) return kTrue;
        const PMString name("Book", PMString::kDontTranslateDuringCall);
        if (panels->RegisterPanel(0, panel.get(), kTrue, name, kBookPanelShowAction, PMReal(100), PMString(), 0,
                                  kHostPluginID, 0) != kSuccess)
            return kTrue;
        // Reached only once the panel is registered, as the menu is attached by the panel's widget
        // ID.
        panels->SetPanelFlyoutMenu(kBookPanelWidgetID, PMString(kBookPanelMenuName, PMString::kDontTranslateDuringCall));
        return kTrue;
    }
};

class BookPanelRegisterProvider : public CServiceProvider {
public:
    explicit BookPanelRegisterProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kPanelRegisterService; }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(BookPanelRegister, kBookPanelRegisterImpl)
REGISTER_HOST_IMPLEMENTATION(BookPanelRegisterProvider, kBookPanelRegisterProviderImpl)
REGISTER_HOST_IMPLEMENTATION(BookPanelUtils, kBookPanelUtilsImpl)
REGISTER_HOST_IMPLEMENTATION(BookListEventHandler, kBookListEHImpl)
