#pragma once
// ITBRecordBatch over one value store: each record is a row of it (see TBValueStore.h).

#include "ITBRecordBatch.h"
#include "TBValueStore.h"

class ITBFieldDefinition;

class TBRecordBatch : public ITBRecordBatch {
public:
    explicit TBRecordBatch(const std::vector<ITBFieldDefinition*>& columns);
    ~TBRecordBatch() override;
    TBRecordBatch(const TBRecordBatch&) = delete;
    TBRecordBatch& operator=(const TBRecordBatch&) = delete;

    ITBRecord* NewRecord(const std::vector<PMString>& cells) override;
    ITBRecord* NewRecordFromUTF8(const std::vector<std::string_view>& cells) override;
    bool TakeBackLast() override;

private:
    void MarkLast();

    TBValueStore* fStore;
    TBValueStore::RowMark fLast;  // the store before the last record made
    bool fMarked = false;
    std::vector<int32> fKeyColumns;
};
