#include "TBRecordTableBuilder.h"

#include "ITBClassFactory.h"
#include "ITBDeliveredRowFilter.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecord.h"
#include "ITBRecordBatch.h"
#include "ITBRecordList.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

TBRecordTableBuilder::TBRecordTableBuilder(std::vector<PMString> header, std::vector<PMString> keyFields)
    : fHeader(std::move(header)), fKeyFields(std::move(keyFields))
{
}

void TBRecordTableBuilder::AddRow(std::vector<PMString> row)
{
    row.resize(fHeader.size());
    fRows.push_back(std::move(row));
}

std::vector<PMString> TBRecordTableBuilder::KeyNames() const
{
    std::vector<PMString> keys = fKeyFields;
    if (keys.empty() && !fHeader.empty()) keys.push_back(fHeader.front());
    return keys;
}

bool TBRecordTableBuilder::CanDeliver(PMString& error) const
{
    Utils<ITBClassFactory> factory;
    if (!factory) {
        error = Untranslatable("The records cannot be made: the model's class factory is not available.");
        return false;
    }
    for (const PMString& key : KeyNames()) {
        if (std::find(fHeader.begin(), fHeader.end(), key) != fHeader.end()) continue;
        error = Untranslatable("The key field '");
        error.Append(key);
        error.Append(Untranslatable("' is not a column of the data."));
        error.SetTranslatable(kFalse);
        return false;
    }
    return true;
}

struct TBRecordTableBuilder::Made {
    TBRefCountedList<ITBFieldDefinition> fDefinitions;
    std::unique_ptr<ITBRecordBatch> fBatch;
    TBRefCountedList<ITBRecord> fRecords;
    std::vector<std::string_view> fCells;
    ITBDeliveredRowFilter* fFilter = nullptr;
    // A run's cells a column after another, each column as long as the rows, and the records
    // made of them.
    std::vector<std::string_view> fRunCells;
    std::vector<ITBRecord*> fRunRecords;
    // A row's bytes were settled: its cells, given next, are passed over.
    bool fPassing = false;
    // The cells of the rows put off, back to back, and where each ends (a row's as wide as the
    // header, one after another): the cells given lie in the reader's buffer, which moves on.
    std::string fPutOffText;
    std::vector<size_t> fPutOffEnds;
};

bool TBRecordTableBuilder::Begin(PMString& error, ITBRecordList* destination)
{
    if (!CanDeliver(error)) return false;
    Utils<ITBClassFactory> factory;
    const std::vector<PMString> keys = KeyNames();
    auto made = std::make_shared<Made>();
    for (const PMString& name : fHeader) {
        TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
        definition->SetName(name);
        definition->SetType(ITBFieldDefinition::kAlpha);
        definition->SetKeyField(std::find(keys.begin(), keys.end(), name) != keys.end() ? kTrue : kFalse);
        const size_t column = static_cast<size_t>(made->fDefinitions.Length());
        if (column < fPlainNumbers.size() && fPlainNumbers[column]) {
            definition->SetImportDecimalSeparator(Untranslatable("."));
            definition->SetImportThousandsSeparator(PMString());
        }
        made->fDefinitions.Append(definition.get());
    }
    std::vector<ITBFieldDefinition*> columns;
    for (int32 i = 0; i < made->fDefinitions.Length(); ++i)
        columns.push_back(made->fDefinitions.GetAt(static_cast<uint32>(i)));
    made->fBatch.reset(factory->NewRecordBatch(columns));
    if (ITBDeliveredRowFilter* filter = destination ? destination->GetDeliveryFilter() : nullptr)
        if (filter->Start(columns)) made->fFilter = filter;
    fMade = std::move(made);
    return true;
}

void TBRecordTableBuilder::AddCells(const std::vector<std::string_view>& cells)
{
    AddCells(cells, TBDeliveredRowBytes{});
}

bool TBRecordTableBuilder::SettleRow(const TBDeliveredRowBytes& row)
{
    return fMade && fMade->fFilter && fMade->fFilter->SettleRow(row);
}

TBRecordTableBuilder::RowSettle TBRecordTableBuilder::RowSettler() const
{
    ITBDeliveredRowFilter* filter = fMade ? fMade->fFilter : nullptr;
    const ITBDeliveredRowFilter::RowSettle call = filter ? filter->RowSettler() : nullptr;
    return call ? RowSettle{call, static_cast<void*>(filter)} : RowSettle{};
}

void TBRecordTableBuilder::AddCells(const std::vector<std::string_view>& cells, const TBDeliveredRowBytes& bytes)
{
    // A row as wide as the header is taken as it is given.
    const bool asWide = cells.size() == fHeader.size();
    if (!asWide) {
        fMade->fCells.assign(cells.begin(), cells.end());
        fMade->fCells.resize(fHeader.size());
    }
    const std::vector<std::string_view>& row = asWide ? cells : fMade->fCells;
    if (ITBDeliveredRowFilter* filter = fMade->fFilter) {
        if (bytes.Known() ? filter->SettleCellsOfRow(row, bytes) : filter->SettleCells(row)) return;
        // The few rows a synchronisation keeps come one in a hundred: made one at a time, each
        // record's columns, repeats and references were out of the caches again.
        if (filter->PutOffKeep(row)) {
            PutOff(row);
            return;
        }
    }
    MakePutOff();
    Offer(fMade->fBatch->NewRecordFromUTF8(row));
}

void TBRecordTableBuilder::PutOff(const std::vector<std::string_view>& cells)
{
    // Rows enough that the columns' tables stay in the caches while their texts go in, few
    // enough that their copy does.
    constexpr size_t kMostRows = 2048;
    Made& made = *fMade;
    for (const std::string_view cell : cells) {
        made.fPutOffText.append(cell);
        made.fPutOffEnds.push_back(made.fPutOffText.size());
    }
    if (made.fPutOffEnds.size() >= kMostRows * fHeader.size()) MakePutOff();
}

void TBRecordTableBuilder::MakePutOff()
{
    Made& made = *fMade;
    const size_t width = fHeader.size();
    if (made.fPutOffEnds.empty() || width == 0) return;
    const size_t rows = made.fPutOffEnds.size() / width;
    made.fRunCells.resize(width * rows);
    for (size_t r = 0, from = 0; r < rows; ++r)
        for (size_t c = 0; c < width; ++c) {
            const size_t end = made.fPutOffEnds[r * width + c];
            made.fRunCells[c * rows + r] = std::string_view(made.fPutOffText).substr(from, end - from);
            from = end;
        }
    made.fRunRecords.clear();
    // Whatever stops the rows, the records made and not yet offered go, and so do the rows.
    struct Release {
        Made& fMade;
        ~Release()
        {
            for (ITBRecord* record : fMade.fRunRecords)
                if (record) TBRefCountedPtr<ITBRecord> let(record, kTrue);
            fMade.fRunRecords.clear();
            fMade.fPutOffText.clear();
            fMade.fPutOffEnds.clear();
        }
    } release{made};
    made.fBatch->NewRecordsFromUTF8HereAlone(made.fRunCells.data(), width, rows, made.fRunRecords);
    for (ITBRecord*& slot : made.fRunRecords) {
        TBRefCountedPtr<ITBRecord> record(std::exchange(slot, nullptr), kTrue);
        if (made.fFilter->KeepPutOff(record.get())) made.fRecords.Append(record.get());
    }
}

void TBRecordTableBuilder::AddRun(const RunCall* calls, size_t count, const std::string_view* columnCells)
{
    if (!fMade) return;
    Made& made = *fMade;
    const size_t width = fHeader.size();
    size_t rows = 0;
    for (size_t i = 0; i < count; ++i) rows += calls[i].fSettle ? 0 : 1;
    // A call without its cells has them in `columnCells` (given then), row `row` of `rows`.
    const std::string_view* const givenColumns = columnCells;
    const auto cell = [givenColumns, rows](const RunCall& call, size_t row, size_t c) {
        return call.fCells ? call.fCells[c] : givenColumns[c * rows + row];
    };
    if (made.fFilter && !made.fFilter->KeepsEveryRow()) {
        for (size_t i = 0, row = 0; i < count; ++i) {
            const RunCall& call = calls[i];
            if (call.fSettle) {
                if (!made.fPassing) made.fPassing = SettleRow(call.fBytes);
                continue;
            }
            if (made.fPassing) {
                made.fPassing = false;
            } else {
                std::vector<std::string_view> cells(call.fCount);
                for (size_t c = 0; c < call.fCount; ++c) cells[c] = cell(call, row, c);
                AddCells(cells, call.fBytes);
            }
            ++row;
        }
        return;
    }
    // A column's cells together, as its texts are added. As AddCells: a short row gets empty
    // cells, a long one is cut to the header.
    bool asWide = columnCells != nullptr;
    for (size_t i = 0; i < count && asWide; ++i) asWide = !calls[i].fSettle && calls[i].fCount == width;
    if (!asWide) {
        made.fRunCells.assign(width * rows, std::string_view());
        for (size_t i = 0, row = 0; i < count; ++i) {
            if (calls[i].fSettle) continue;
            const size_t taken = std::min(width, calls[i].fCount);
            for (size_t c = 0; c < taken; ++c) made.fRunCells[c * rows + row] = cell(calls[i], row, c);
            ++row;
        }
        columnCells = made.fRunCells.data();
    }
    if (fExpectedBytes && rows > 0) {
        // Rows the size of the first run's, and a little more: room not written to takes no memory.
        // A first run of rows much shorter than the rest would ask for far too much: past the
        // most taken here, the store grows as the rows come.
        uint64 bytes = 0;
        for (size_t i = 0, row = 0; i < count; ++i) {
            const RunCall& call = calls[i];
            if (call.fSettle) continue;
            // A row given by its hash has at least its cells' bytes and delimiters.
            if (call.fBytes.fHashed)
                for (size_t c = 0; c < call.fCount; ++c) bytes += cell(call, row, c).size() + 1;
            else
                bytes += call.fBytes.fBytes.size() + 1;
            ++row;
        }
        const double expected = static_cast<double>(fExpectedBytes) / static_cast<double>(std::max<uint64>(bytes, 1)) *
                                static_cast<double>(rows) * 1.05;
        constexpr double kMostRows = 1u << 24;
        const auto reserved = static_cast<size_t>(std::min(expected, kMostRows));
        made.fBatch->ReserveRows(reserved);
        made.fRecords.Reserve(static_cast<int32>(reserved));
        fExpectedBytes = 0;
    }
    made.fRunRecords.clear();
    // Whatever stops the run, the records made and not yet taken go.
    struct Release {
        std::vector<ITBRecord*>& fRecords;
        ~Release()
        {
            for (ITBRecord* record : fRecords)
                if (record) TBRefCountedPtr<ITBRecord> let(record, kTrue);
            fRecords.clear();
        }
    } release{made.fRunRecords};
    made.fBatch->NewRecordsFromUTF8(columnCells, width, rows, made.fRunRecords);
    // The filter is offered the rows and their records in the order of the calls, as one by one,
    // each row's cells in the one list, as wide as the header, written over row after row.
    if (made.fFilter) made.fCells.assign(width, std::string_view());
    size_t row = 0;
    for (size_t i = 0; i < count; ++i) {
        const RunCall& call = calls[i];
        if (call.fSettle) {
            if (!made.fPassing) made.fPassing = SettleRow(call.fBytes);
            continue;
        }
        TBRefCountedPtr<ITBRecord> record(made.fRunRecords[row], kTrue);
        made.fRunRecords[row] = nullptr;
        ++row;
        if (made.fPassing) {
            made.fPassing = false;
            continue;
        }
        if (made.fFilter) {
            const size_t taken = std::min(width, call.fCount);
            for (size_t c = 0; c < taken; ++c) made.fCells[c] = cell(call, row - 1, c);
            std::fill(made.fCells.begin() + static_cast<std::ptrdiff_t>(taken), made.fCells.end(), std::string_view());
            if (call.fBytes.Known() ? made.fFilter->SettleCellsOfRow(made.fCells, call.fBytes)
                                    : made.fFilter->SettleCells(made.fCells))
                continue;
        }
        if (!made.fFilter || made.fFilter->Keep(record.get())) made.fRecords.Append(record.get());
    }
}

void TBRecordTableBuilder::Offer(ITBRecord* made)
{
    {
        TBRefCountedPtr<ITBRecord> record(made, kTrue);
        if (!fMade->fFilter || fMade->fFilter->Keep(record.get())) {
            fMade->fRecords.Append(record.get());
            return;
        }
    }
    fMade->fBatch->TakeBackLast();
}

void TBRecordTableBuilder::GiveBackRoomAhead()
{
    if (fMade) fMade->fBatch->GiveBackRoomAhead();
}

bool TBRecordTableBuilder::Deliver(ITBRecordList* records, ITBFieldDefinitionList* definitions, PMString& error)
{
    if (!records || !definitions) {
        error = Untranslatable("The records cannot be delivered: there is no list to take them.");
        return false;
    }
    if (!fMade && !Begin(error, records)) return false;
    MakePutOff();
    Made& made = *fMade;
    made.fRecords.Reserve(made.fRecords.Length() + static_cast<int32>(fRows.size()));
    for (const std::vector<PMString>& row : fRows) Offer(made.fBatch->NewRecord(row));
    for (int32 i = 0; i < made.fDefinitions.Length(); ++i)
        definitions->Append(made.fDefinitions.GetAt(static_cast<uint32>(i)));
    // An empty list takes the records whole, their references with them: appended, each of a
    // million records would be counted once more and then once less.
    if (records->Length() == 0)
        records->GetList().Swap(made.fRecords);
    else
        records->Append(made.fRecords);
    fMade.reset();
    return true;
}
