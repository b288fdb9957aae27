#pragma once
// Catalogue records arranged as a product template's population sees them: a top-level
// group of Brand groups, each holding record wrappers, and documents whose items carry the
// pagination module's attributes.

#include "PaginationModuleDouble.h"
#include "commandlang/CatalogueFixture.h"

#include "ITBClassFactory.h"
#include "ITBProductGroupWrapper.h"

#include <string>
#include <vector>

class TemplateProductsFixture : public CatalogueFixture {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    void TearDown() override
    {
        for (ITBProductGroupWrapper* top : fTops) top->Release();
        fTops.clear();
        CatalogueFixture::TearDown();
    }

    // A top-level node with one Brand group per entry of `groups`, each holding the records
    // of its indexes, in order; the fixture keeps it until the test ends.
    ITBProductGroupWrapper* Groups(const std::vector<std::vector<int32>>& groups)
    {
        ITBProductGroupWrapper* top = Utils<ITBClassFactory>()->NewTopLevelGroupWrapper(fProject.get());
        top->AddRef();
        fTops.push_back(top);
        for (const std::vector<int32>& records : groups) {
            ITBProductGroupWrapper* group = Utils<ITBClassFactory>()->NewGroupWrapper(0);
            group->SetGroupName(PMString("Brand"));
            for (int32 index : records) {
                ITBProductGroupWrapper* record =
                    Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(index), 0);
                record->SetIndexInParent(group->Length());
                group->Append(record);
            }
            group->SetIndexInParent(top->Length());
            top->Append(group);
        }
        return top;
    }

    // The key of a record wrapper ("1" for the first record), "group" for a group, "<nil>".
    static std::string Key(const ITBProductGroupWrapper* node)
    {
        if (!node) return "<nil>";
        return node->GetType() == ITBProductGroupWrapper::kRecordWrapper ? node->GetName().GetUTF8String() : "group";
    }

    std::vector<ITBProductGroupWrapper*> fTops;
};
