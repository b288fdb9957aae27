#pragma once
// Records made together from rows of texts, as a data source delivers them: their values are
// kept side by side in one value store instead of one object per field. Not counted: the
// creator deletes the batch, and the records it made live on without it.

#include "base/PMString.h"

#include <string_view>
#include <vector>

class ITBRecord;

class ITBRecordBatch {
public:
    virtual ~ITBRecordBatch() = default;

    // A new record whose field c holds cells[c] (cells past the columns are not kept, missing
    // ones are empty), linked to the batch's definition c, its key built. Count 0: the caller
    // takes the first reference.
    virtual ITBRecord* NewRecord(const std::vector<PMString>& cells) = 0;
    // The same from valid UTF-8 cells, which go into the store without a string of their own.
    virtual ITBRecord* NewRecordFromUTF8(const std::vector<std::string_view>& cells) = 0;
    // The same for `rows` rows at once, column c's cells at cells[c * rows] on, appended to
    // `made` in order (the caller takes each first reference): the records and their values
    // are those NewRecordFromUTF8 of each row in turn makes, the columns filled on several
    // threads where the machine has them. TakeBackLast takes none of them back.
    virtual void NewRecordsFromUTF8(const std::string_view* cells, size_t width, size_t rows,
                                    std::vector<ITBRecord*>& made) = 0;
    // The same on the caller's thread alone, and, while the batch holds few rows, each text
    // stored apart rather than looked for among the repeats (the values are the same): for rows
    // few and far between, which would wake the threads for less than their waking costs and
    // repeat little.
    virtual void NewRecordsFromUTF8HereAlone(const std::string_view* cells, size_t width, size_t rows,
                                             std::vector<ITBRecord*>& made) = 0;
    // Room for `rows` records in all, asked for before they are made, so that the store's
    // arrays are not grown, and copied, as the rows come.
    virtual void ReserveRows(size_t rows) = 0;
    // Few rows are still to come: the room the store took ahead for more and has not written
    // (its texts' last chunks past their end, resident whole in huge pages) goes back to the
    // system; rows made after it take only what they write.
    virtual void GiveBackRoomAhead() = 0;
    // Takes back the record made last, once it is gone (its last reference released): its
    // values leave the store, so that a row compared and not kept takes no room. False,
    // nothing done, while it is held.
    virtual bool TakeBackLast() = 0;
};
