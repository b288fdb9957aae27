// The entries of drop-downs, combo boxes and lists, and their selection. Entries and the
// selection tell on the string list's protocol, so that one attachment hears both.

#include "WidgetNotice.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "ui/IControlView.h"
#include "ui/IDropDownListController.h"
#include "ui/IListBoxController.h"
#include "ui/IStringListControlData.h"
#include "ui/ITextControlData.h"

#include <vector>

namespace {

const PMString kSeparatorEntry("-", PMString::kDontTranslateDuringCall);

void InvalidateListWidget(const IPMUnknown* widget, bool16 invalidate)
{
    if (!invalidate) return;
    InterfacePtr<IControlView> view(widget, IID_ICONTROLVIEW);
    if (view) view->Invalidate();
}

PMString ShownEntry(const PMString& entry)
{
    PMString shown = entry;
    shown.Translate();
    return shown;
}

class StringListControlData : public CPMUnknown<IStringListControlData> {
public:
    explicit StringListControlData(IPMUnknown* boss) : CPMUnknown<IStringListControlData>(boss) {}

    int32 Length() const override { return static_cast<int32>(fEntries.size()); }

    void AddString(const PMString& text, int32 index, bool16 invalidate, bool16 notify) override
    {
        const size_t at = index < 0 || index > Length() ? fEntries.size() : static_cast<size_t>(index);
        fEntries.insert(fEntries.begin() + static_cast<std::ptrdiff_t>(at), Entry{text, true});
        Changed(invalidate, notify);
    }

    void RemoveString(int32 index, bool16 invalidate, bool16 notify) override
    {
        if (!IsInside(index)) return;
        fEntries.erase(fEntries.begin() + index);
        Changed(invalidate, notify);
    }

    void SetString(int32 index, const PMString& text, bool16 invalidate, bool16 notify) override
    {
        if (!IsInside(index)) return;
        fEntries[static_cast<size_t>(index)].fText = text;
        Changed(invalidate, notify);
    }

    void Clear(bool16 invalidate, bool16 notify) override
    {
        fEntries.clear();
        Changed(invalidate, notify);
    }

    PMString GetString(int32 index) const override
    {
        return IsInside(index) ? fEntries[static_cast<size_t>(index)].fText : PMString();
    }

    int32 GetIndex(const PMString& text, bool16 caseSensitive) const override
    {
        const PMString wanted = ShownEntry(text);
        for (int32 i = 0; i < Length(); ++i)
            if (ShownEntry(fEntries[static_cast<size_t>(i)].fText).IsEqual(wanted, caseSensitive != 0)) return i;
        return -1;
    }

    void EnableItem(int32 index, bool16 enable, bool16 invalidate, bool16 notify) override
    {
        if (!IsInside(index)) return;
        fEntries[static_cast<size_t>(index)].fEnabled = enable != 0;
        Changed(invalidate, notify);
    }

    bool16 IsItemEnabled(int32 index) const override
    {
        return IsInside(index) && fEntries[static_cast<size_t>(index)].fEnabled;
    }

    bool16 IsSeparator(int32 index) const override
    {
        return IsInside(index) && fEntries[static_cast<size_t>(index)].fText == kSeparatorEntry;
    }

private:
    struct Entry {
        PMString fText;
        bool fEnabled;
    };

    bool IsInside(int32 index) const { return index >= 0 && index < Length(); }

    void Changed(bool16 invalidate, bool16 notify)
    {
        InvalidateListWidget(this, invalidate);
        if (notify) TellWidgetObservers(this, kListChangedMessage, IID_ISTRINGLISTCONTROLDATA, this);
    }

    std::vector<Entry> fEntries;
};

// The selection of a list widget; a drop-down's and a list's differ only in their interface.
template <class Controller>
class ListSelection : public CPMUnknown<Controller> {
public:
    explicit ListSelection(IPMUnknown* boss) : CPMUnknown<Controller>(boss) {}

    bool16 Select(int32 index, bool16 invalidate, bool16 notify) override
    {
        if (index < 0) {
            Deselect(invalidate, notify);
            return kTrue;
        }
        InterfacePtr<IStringListControlData> entries(this, IID_ISTRINGLISTCONTROLDATA);
        if (!entries || index >= entries->Length() || entries->IsSeparator(index) || !entries->IsItemEnabled(index))
            return kFalse;
        SetSelected(index, invalidate, notify);
        // A combo box shows the chosen entry in its text.
        InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
        if (text) text->SetString(entries->GetString(index), invalidate, notify);
        return kTrue;
    }

    int32 GetSelected() const override
    {
        // An entry removed since leaves nothing selected.
        InterfacePtr<IStringListControlData> entries(this, IID_ISTRINGLISTCONTROLDATA);
        return entries && fSelected < entries->Length() ? fSelected : -1;
    }

    void Deselect(bool16 invalidate, bool16 notify) override { SetSelected(-1, invalidate, notify); }

private:
    void SetSelected(int32 index, bool16 invalidate, bool16 notify)
    {
        fSelected = index;
        InvalidateListWidget(this, invalidate);
        if (notify) TellWidgetObservers(this, kListSelectionChangedMessage, IID_ISTRINGLISTCONTROLDATA, this);
    }

    int32 fSelected = -1;
};

using DropDownListController = ListSelection<IDropDownListController>;
using ListBoxController = ListSelection<IListBoxController>;

}  // namespace

REGISTER_HOST_IMPLEMENTATION(StringListControlData, kStringListControlDataImpl)
REGISTER_HOST_IMPLEMENTATION(DropDownListController, kDropDownListControllerImpl)
REGISTER_HOST_IMPLEMENTATION(ListBoxController, kListBoxControllerImpl)
