#pragma once
// Turns a table of texts (a header naming the fields, then one row per record) into field
// definitions and records, as a provider delivers them to LoadRecords. Everything is built
// aside first and handed over only when complete, so a failure leaves the lists untouched.

#include "ITBDeliveredRowFilter.h"
#include "base/PMString.h"

#include <memory>
#include <string_view>
#include <vector>

class ITBFieldDefinitionList;
class ITBRecord;
class ITBRecordList;

class TBRecordTableBuilder {
public:
    // `keyFields` names the key fields; with none given the first column is the key.
    TBRecordTableBuilder(std::vector<PMString> header, std::vector<PMString> keyFields);

    // The columns (true at their index) whose texts are numbers written "1234.5" whatever the
    // system's separators: their fields read them with "." and no thousands separator.
    void ReadAsPlainNumbers(std::vector<bool> columns) { fPlainNumbers = std::move(columns); }
    // One record; a short row gets empty fields, a long one is cut to the header.
    void AddRow(std::vector<PMString> row);
    // Records made as a source reads them, so that it need not hold its rows until Deliver:
    // Begin makes the definitions (false, with `error`, when CanDeliver is), then AddCells
    // makes one record of valid UTF-8 cells, kept in a value store without a string of their
    // own. Deliver hands them over before the rows of AddRow. Given the list Deliver will fill,
    // Begin starts that list's delivery filter, if it has one: each record made from then on
    // is offered to it, and one it does not keep is let go at once, its values taken back.
    bool Begin(PMString& error, ITBRecordList* destination = nullptr);
    void AddCells(const std::vector<std::string_view>& cells);
    // The same, for cells read from `bytes` of a delimited source; SettleRow offers such bytes
    // to the filter before they are read, and true leaves the row to the filter, unread.
    void AddCells(const std::vector<std::string_view>& cells, const TBDeliveredRowBytes& bytes);
    bool SettleRow(const TBDeliveredRowBytes& bytes);
    // The same as a plain function of a context, where the started filter has one
    // (ITBDeliveredRowFilter::RowSettler): none otherwise, or before Begin.
    struct RowSettle {
        ITBDeliveredRowFilter::RowSettle fCall = nullptr;
        void* fContext = nullptr;
    };
    RowSettle RowSettler() const;
    // Calls of SettleRow and AddCells as a delimited source read them, in order. A row whose
    // bytes the filter settles has its cells' call next, which is passed over.
    struct RunCall {
        bool fSettle = false;  // SettleRow(fBytes), else AddCells(fCells .. fCells + fCount, fBytes)
        TBDeliveredRowBytes fBytes;
        // Nil where AddRun's `columnCells` holds them.
        const std::string_view* fCells = nullptr;
        size_t fCount = 0;
    };
    // The same as those calls one by one, the records of the run's rows made at once (on several
    // threads, see ITBRecordBatch::NewRecordsFromUTF8) where no filter or one that keeps every
    // row (ITBDeliveredRowFilter::KeepsEveryRow) takes them. `columnCells`, where given, holds
    // the same cells a column at a time (the k-th cell of the r-th row at [k * rows + r]), which
    // then need not be gathered again where every row is as wide as the header.
    void AddRun(const RunCall* calls, size_t count, const std::string_view* columnCells = nullptr);
    // The source holds about `bytes` of rows: the first run tells how many rows that makes, and
    // room for them is taken at once.
    void ExpectBytes(uint64 bytes) { fExpectedBytes = bytes; }
    // Few rows are still to come (ITBRecordBatch::GiveBackRoomAhead).
    void GiveBackRoomAhead();

    // Whether Deliver can succeed: false, with `error`, when the model's class factory is
    // missing or a key field is not in the header.
    bool CanDeliver(PMString& error) const;
    // Appends the definitions and the records (their keys built). False, with `error`, when
    // the model's class factory is missing or a key field is not in the header; then
    // nothing was appended.
    bool Deliver(ITBRecordList* records, ITBFieldDefinitionList* definitions, PMString& error);

private:
    std::vector<PMString> KeyNames() const;
    // Kept in the records delivered, unless the delivery's filter lets it go.
    void Offer(ITBRecord* record);
    // A row the filter put off (ITBDeliveredRowFilter::PutOffKeep), its cells copied; then the
    // records of the rows put off made at once and offered in their order.
    void PutOff(const std::vector<std::string_view>& cells);
    void MakePutOff();

    std::vector<PMString> fHeader;
    std::vector<PMString> fKeyFields;
    std::vector<std::vector<PMString>> fRows;
    std::vector<bool> fPlainNumbers;
    uint64 fExpectedBytes = 0;
    // Made by Begin.
    struct Made;
    std::shared_ptr<Made> fMade;
};
