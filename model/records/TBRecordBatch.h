#pragma once
// ITBRecordBatch over one value store: each record is a row of it (see TBValueStore.h).

#include "ITBRecordBatch.h"

class ITBFieldDefinition;
class TBValueStore;

class TBRecordBatch : public ITBRecordBatch {
public:
    explicit TBRecordBatch(const std::vector<ITBFieldDefinition*>& columns);
    ~TBRecordBatch() override;
    TBRecordBatch(const TBRecordBatch&) = delete;
    TBRecordBatch& operator=(const TBRecordBatch&) = delete;

    ITBRecord* NewRecord(const std::vector<PMString>& cells) override;
    ITBRecord* NewRecordFromUTF8(const std::vector<std::string_view>& cells) override;

private:
    TBValueStore* fStore;
};
