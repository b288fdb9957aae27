#pragma once
// ITBRecordBatch over one value store: each record is a row of it (see TBValueStore.h).

#include "ITBRecordBatch.h"
#include "TBColumnWorkers.h"
#include "TBValueStore.h"

#include <memory>

class ITBFieldDefinition;

class TBRecordBatch : public ITBRecordBatch {
public:
    explicit TBRecordBatch(const std::vector<ITBFieldDefinition*>& columns);
    ~TBRecordBatch() override;
    TBRecordBatch(const TBRecordBatch&) = delete;
    TBRecordBatch& operator=(const TBRecordBatch&) = delete;

    ITBRecord* NewRecord(const std::vector<PMString>& cells) override;
    ITBRecord* NewRecordFromUTF8(const std::vector<std::string_view>& cells) override;
    void NewRecordsFromUTF8(const std::string_view* cells, size_t width, size_t rows,
                            std::vector<ITBRecord*>& made) override;
    void NewRecordsFromUTF8HereAlone(const std::string_view* cells, size_t width, size_t rows,
                                     std::vector<ITBRecord*>& made) override;
    void ReserveRows(size_t rows) override;
    void GiveBackRoomAhead() override;
    bool TakeBackLast() override;

private:
    void MarkLast();
    void TakeKeyColumns();
    void MakeRecordsFromUTF8(const std::string_view* cells, size_t width, size_t rows, std::vector<ITBRecord*>& made,
                             TBColumnWorkers* workers);

    TBValueStore* fStore;
    TBValueStore::RowMark fLast;  // the store before the last record made
    bool fMarked = false;
    std::vector<int32> fKeyColumns;
    bool fKeyColumnsTaken = false;  // by NewRecordFromUTF8, for the records it makes after
    // Made by the first rows added at once, kept for the next.
    std::unique_ptr<TBColumnWorkers> fWorkers;
    bool fPrepared = false;  // the records' slabs were asked for ahead
    bool fTextsApart = false;  // the store's repeats skipped (NewRecordsFromUTF8HereAlone)
};
