#pragma once
// Turns a table of texts (a header naming the fields, then one row per record) into field
// definitions and records, as a provider delivers them to LoadRecords. Everything is built
// aside first and handed over only when complete, so a failure leaves the lists untouched.

#include "base/PMString.h"

#include <functional>
#include <string_view>
#include <vector>

class ITBFieldDefinitionList;
class ITBRecordList;

class TBRecordTableBuilder {
public:
    // `keyFields` names the key fields; with none given the first column is the key.
    TBRecordTableBuilder(std::vector<PMString> header, std::vector<PMString> keyFields);

    // One record; a short row gets empty fields, a long one is cut to the header.
    void AddRow(std::vector<PMString> row);
    // `count` records after those added, whose cells `fill` sets one row at a time while
    // Deliver makes the records (row 0 first, into the vector it is given again each time),
    // so that a large source is not held a second time as text. The cells are valid UTF-8
    // that must stay while `fill` is asked for the next row.
    using RowSource = std::function<void(size_t row, std::vector<std::string_view>& cells)>;
    void AddRows(size_t count, RowSource fill);
    size_t RowCount() const { return fRows.size() + fSourceRows; }

    // Whether Deliver can succeed: false, with `error`, when the model's class factory is
    // missing or a key field is not in the header.
    bool CanDeliver(PMString& error) const;
    // Appends the definitions and the records (their keys built). False, with `error`, when
    // the model's class factory is missing or a key field is not in the header; then
    // nothing was appended.
    bool Deliver(ITBRecordList* records, ITBFieldDefinitionList* definitions, PMString& error) const;

private:
    std::vector<PMString> KeyNames() const;

    std::vector<PMString> fHeader;
    std::vector<PMString> fKeyFields;
    std::vector<std::vector<PMString>> fRows;
    size_t fSourceRows = 0;
    RowSource fSource;
};
