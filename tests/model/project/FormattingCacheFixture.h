#pragma once
// The records a formatted-content cache is read into, for the cache's fuzz target and its seed
// writer: a project's records made the cells of one store as a reopen makes them, by reading
// back the snapshot of records of plain fields. With `aside`, some cells are formatted with a
// text of their own and a number, as masks leave them.

#include "ITBRecordList.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBValueStore.h"

#include "base/MemoryStream.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"

#include <cstdio>
#include <cstdlib>
#include <string>

inline void FillFormattingCacheProject(TBProject* project, bool aside)
{
    InterfacePtr<ITBRecordList> list(project, IID_ITBRECORDLIST);
    if (!list) std::abort();
    list->EmptyList();
    project->FreeTabularLocalUpdate();
    project->SetSynchroniseCount(2);
    // More rows than eight, so that a column's cells are taken a word at a time and the rest alone.
    constexpr int kRows = 21;
    const char* colours[] = {"red", "oak", "grey"};
    for (int r = 0; r < kRows; ++r) {
        TBRefCountedPtr<TBRecord> record(new TBRecord, kTrue);
        const std::string key = "SKU-" + std::to_string(r);
        record->SetUniqueIdentifier(PMString(key.c_str()));
        record->SetIndex(r);
        record->AddField(new TBField(PMString("SKU"), PMString(key.c_str())));
        record->AddField(new TBField(PMString("Colour"), PMString(colours[r % 3])));
        record->AddField(new TBField(PMString("Price"), PMString(std::to_string(r * 1.25).c_str())));
        list->Append(record.get());
    }
    MemoryStream out;
    if (project->_WriteSnapshot_Internal(&out) != 1) std::abort();
    MemoryStream in(out.GetBytes());
    int32 version = 0;
    project->_ReadSnapshot_Internal(&in, 3, PMString("Snapshot.dat"), version);
    if (!aside) return;
    for (int r = 0; r < kRows; r += 2) {
        const TBRecord* plain = TBRecord::PlainOf(list->GetAt(r));
        if (!plain || !plain->GetStore()) std::abort();
        TBValueStore& store = *plain->GetStore();
        char price[32];
        std::snprintf(price, sizeof price, "$%.2f", r * 1.25);
        const std::u16string units(price, price + std::char_traits<char>::length(price));
        store.SetFormattedText(plain->GetRow(), 2, units);
        store.SetReal(plain->GetRow(), 2, r * 1.25);
        store.SetFlags(plain->GetRow(), 2, ITBField::kFormattedValid | ITBField::kRealValid);
        store.SetFormattedState(plain->GetRow(), 0, TBValueStore::kFormattedIsContent, TBTextArena::kEmpty);
    }
}
