// Swatch drop-downs (ISwatchDropDownData): the entries of one document's swatches.

#include "layout/ISwatch.h"
#include "layout/ISwatchList.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IDropDownListController.h"
#include "ui/IStringListControlData.h"
#include "ui/ISwatchDropDownData.h"

#include <vector>

namespace {

// Entry i of the visible list and fSwatches[i] describe the same swatch, so the two must be filled
// and cleared together. The list holds only names; every answer about a UID comes from the vector.
class SwatchDropDownData : public CPMUnknown<ISwatchDropDownData> {
public:
    explicit SwatchDropDownData(IPMUnknown* boss) : CPMUnknown<ISwatchDropDownData>(boss) {}

    // Without either list interface nothing changes, the stored database included. A null database
    // or a kind other than kColorSwatchKind leaves at most the "[None]" entry.
    void SetSwatchList(IDataBase* db, int32 kind, bool16 offerNone) override
    {
        InterfacePtr<IStringListControlData> entries(this, IID_ISTRINGLISTCONTROLDATA);
        InterfacePtr<IDropDownListController> choice(this, IID_IDROPDOWNLISTCONTROLLER);
        if (!entries || !choice) return;
        choice->Deselect(kFalse, kFalse);
        entries->Clear(kFalse, kFalse);
        fDataBase = db;
        fSwatches.clear();
        if (offerNone) Add(entries, PMString("[None]", PMString::kDontTranslateDuringCall), kInvalidUID);
        InterfacePtr<ISwatchList> swatches(db && kind == kColorSwatchKind ? SwatchUtils::QuerySwatchList(db) : nullptr);
        for (int32 i = 0; swatches && i < swatches->GetSwatchCount(); ++i) {
            const UID uid = swatches->GetNthSwatchUID(i);
            InterfacePtr<ISwatch> swatch(db, uid, IID_ISWATCH);
            // A swatch that cannot be opened gets no entry, so entry positions can differ from
            // swatch list positions: with "[None]" offered and the second of three swatches
            // missing, entry 2 is the third swatch.
            if (swatch) Add(entries, swatch->GetDisplayName(), uid);
        }
    }

    IDataBase* GetDataBase() const override { return fDataBase; }

    bool16 SelectSwatch(UID swatch, bool16 notifyOfChange) override
    {
        InterfacePtr<IDropDownListController> choice(this, IID_IDROPDOWNLISTCONTROLLER);
        // An invalid UID is turned away before the search, so "[None]" cannot be chosen through
        // this method.
        for (size_t i = 0; choice && swatch.IsValid() && i < fSwatches.size(); ++i)
            if (fSwatches[i] == swatch) return choice->Select(static_cast<int32>(i), kTrue, notifyOfChange);
        return kFalse;
    }

    UID GetSelectedSwatch() const override
    {
        InterfacePtr<IDropDownListController> choice(this, IID_IDROPDOWNLISTCONTROLLER);
        const int32 selected = choice ? choice->GetSelected() : -1;
        // kInvalidUID answers both for no selection and for "[None]".
        return selected >= 0 && selected < static_cast<int32>(fSwatches.size())
                   ? fSwatches[static_cast<size_t>(selected)]
                   : kInvalidUID;
    }

private:
    void Add(IStringListControlData* entries, PMString name, UID swatch)
    {
        // The name is a by-value copy, so marking it untranslatable leaves the caller's string
        // alone.
        name.SetTranslatable(kFalse);
        entries->AddString(name, IStringListControlData::kEnd, kFalse, kFalse);
        fSwatches.push_back(swatch);
    }

    // Documents outlive the dialogs that show their swatches: the database is not held.
    IDataBase* fDataBase = nullptr;
    // The swatch of each entry, kInvalidUID for "[None]".
    std::vector<UID> fSwatches;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(SwatchDropDownData, kSwatchDropDownDataImpl)
