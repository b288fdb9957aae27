/*
 * Reads a delimited text file as records: a stored path and three text options (delimiter,
 * encoding, key fields) decide how the file is opened, split and keyed. Each read turns the path
 * into a file system path, refuses what is not a regular file, and hands the bytes to
 * TBDelimitedText with callbacks. A load makes its record builder when the header arrives and
 * feeds it rows or runs of rows, then delivers the records once the whole text was read without
 * error. Failures become one message that starts with the file's path. Nothing is kept open
 * between calls, so each call sees the file as it is then.
 */
#include "TBFileDataProvider.h"

#include "ITBDeliveredRowFilter.h"
#include "ITBRecordList.h"
#include "ITBXMLClassMapper.h"
#include "TBDelimitedRowsAhead.h"
#include "TBFileProviderID.h"
#include "TBRecordTableBuilder.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <sstream>

REGISTER_IMPLEMENTATION(TBFileDataProvider, kTBFileDataProviderImpl)

namespace {

// The text passes as a C string, so it would end at a NUL character. The flag keeps file contents
// and paths from being looked up as keys of translated strings.
PMString Untranslatable(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

std::string UTF8(const WideString& text)
{
    return PMString(text).GetUTF8String();
}

const WideString kDelimiterKey("Delimiter");
const WideString kEncodingKey("Encoding");
const WideString kKeyFieldsKey("KeyFields");

struct FileCloser {
    // unique_ptr does not call its deleter for a null pointer, so fclose gets only files that were
    // opened.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using SourceFile = std::unique_ptr<std::FILE, FileCloser>;

// The source file open for reading; nil with why it cannot be read. A folder or a device
// is refused before it is opened: reading one fails half way or waits for ever.
SourceFile OpenSourceFile(const std::string& path, std::string& why)
{
    if (path.empty()) {
        why = "no file is named";
        return nullptr;
    }
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Tested before `error`, because a missing path may set the error code as well and would then
    // get the system's wording instead of this one.
    if (status.type() == std::filesystem::file_type::not_found) {
        why = "it does not exist";
        return nullptr;
    }
    if (error) {
        why = error.message();
        return nullptr;
    }
    if (std::filesystem::is_directory(status)) {
        why = "it is a folder";
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(status)) {
        why = "it is not a regular file";
        return nullptr;
    }
    SourceFile file(std::fopen(path.c_str(), "rb"));
    if (!file) why = std::strerror(errno);
    return file;
}

// The file's bytes a part at a time, or from any place on any thread: a failed read ends them,
// and `failed` then says why.
struct ReadFailure {
    // fReadAt may run on several threads at once, so failures are noted under a lock. The first
    // one is kept, since later ones often only follow from it.
    std::mutex fMutex;
    std::string fWhy;
    void Note(int error)
    {
        std::lock_guard<std::mutex> lock(fMutex);
        if (fWhy.empty()) fWhy = std::strerror(error);
    }
};
// The source borrows both arguments: the file must stay open and `failed` must stay in place as
// long as the source can be called.
TBDelimitedText::ByteSource PartsOf(std::FILE* file, ReadFailure& failed)
{
    TBDelimitedText::ByteSource source;
    source.fRead = [file, &failed](char* into, size_t room) {
        const size_t read = std::fread(into, 1, room, file);
        if (read == 0 && std::ferror(file)) failed.Note(errno);
        return read;
    };
    const int descriptor = ::fileno(file);
    // pread takes its own offset and leaves the file's position alone, so these reads can run
    // beside each other and beside the fread above. A read broken off by a signal is tried again;
    // any other failure answers 0, which looks like the end of the file, so the caller has to look
    // at `failed`.
    source.fReadAt = [descriptor, &failed](uint64_t at, char* into, size_t room) -> size_t {
        while (true) {
            const ssize_t read = ::pread(descriptor, into, room, static_cast<off_t>(at));
            if (read >= 0) return static_cast<size_t>(read);
            if (errno == EINTR) continue;
            failed.Note(errno);
            return 0;
        }
    };
    struct stat status {};
    // Without a size from fstat the field keeps kUnknownSize, and the load then gives the builder
    // no size to expect.
    if (::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0)
        source.fSize = static_cast<uint64_t>(status.st_size);
    return source;
}

}  // namespace

TBFileDataProvider::TBFileDataProvider(IPMUnknown* boss)
    : TBCDataProvider(boss), fDelimiter("auto"), fEncoding("auto"), fKeyFields("")
{
}

void TBFileDataProvider::SetSpecifier(const PMString& specifier)
{
    fPath = specifier;
    fPath.SetTranslatable(kFalse);
}

void TBFileDataProvider::GetDisplayName(PMString& name)
{
    name = Untranslatable("Delimited text file");
}

// Empty both when no path is set and when the path cannot be converted; OpenSourceFile answers
// either with "no file is named".
std::string TBFileDataProvider::FileSystemPath() const
{
    IDFile file;
    if (fPath.IsEmpty() || !FileUtils::PMStringToIDFile(fPath, file)) return {};
    return file.GetPathString();
}

// Any value but the three names, "auto" included, leaves the choice to the reader. That also
// covers values from a stored configuration, which do not pass through SetOption's check.
char TBFileDataProvider::DelimiterChar() const
{
    const std::string value = UTF8(fDelimiter);
    if (value == "comma") return ',';
    if (value == "semicolon") return ';';
    if (value == "tab") return '\t';
    return TBDelimitedText::kAuto;
}

std::vector<PMString> TBFileDataProvider::KeyFields() const
{
    return KeyFieldNames(fKeyFields);
}

// Answers an empty string whenever the file cannot be opened, read or parsed, so the caller gets
// either the full list of places or nothing.
PMString TBFileDataProvider::DescribeRecordsOfKeys(const K2Vector<PMString>& keys)
{
    // Asked once a load found a key repeated: the file is read again, whole, for the lines.
    std::map<std::string, std::vector<int64_t>> lines;
    // Indexing makes an empty entry for each key asked about, and a key given twice gets one
    // entry. Rows are later looked up with find, so keys nobody asked about are not added.
    for (const PMString& key : keys) lines[key.GetUTF8String()];
    std::string why;
    SourceFile file = OpenSourceFile(FileSystemPath(), why);
    if (!file || lines.empty()) return PMString();
    // The whole file is held here because a row's line is worked out from where its bytes lie in
    // this buffer; it must not change once reading starts.
    std::string bytes;
    char part[1 << 16];
    for (size_t read; (read = std::fread(part, 1, sizeof part, file.get())) > 0;) bytes.append(part, read);
    if (std::ferror(file.get())) return PMString();
    const std::vector<PMString> named = KeyFields();
    std::vector<size_t> columns;
    // Lines are counted up to each row's bytes: LF, CRLF or a lone CR ends one.
    int64_t line = 1;
    size_t counted = 0;
    const auto lineAt = [&](const char* at) {
        const size_t to = static_cast<size_t>(at - bytes.data());
        for (; counted < to; ++counted)
            if (bytes[counted] == '\n' || (bytes[counted] == '\r' && (counted + 1 == bytes.size() || bytes[counted + 1] != '\n')))
                ++line;
        return line;
    };
    TBDelimitedText::RowSink sink;
    sink.fHeader = [&](const std::vector<std::string>& header) {
        // Columns are gathered in the header's order, whatever order the key fields are named in.
        // With no key fields named, the first column alone is the key.
        for (size_t c = 0; c < header.size(); ++c)
            if (named.empty() ? c == 0
                              : std::find(named.begin(), named.end(), Untranslatable(header[c])) != named.end())
                columns.push_back(c);
    };
    sink.fCellsOfRow = [&](const std::vector<std::string_view>& cells, std::string_view row, char) {
        // Only a row that lies inside `bytes` has a line to count. The text of a UTF-16 file is
        // converted first, so its rows lie elsewhere and are passed over.
        if (row.empty() || row.data() < bytes.data() || row.data() > bytes.data() + bytes.size()) return;
        std::string key;
        // The key must be spelled exactly as in the keys passed in, or the lookup finds nothing:
        // cells "A" and "7" give "A||7".
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c) key += "||";
            if (columns[c] < cells.size()) key.append(cells[columns[c]]);
        }
        const auto found = lines.find(key);
        if (found != lines.end()) found->second.push_back(lineAt(row.data()));
    };
    TBDelimitedText::Error parse;
    if (!TBDelimitedText::ReadRows(std::string_view(bytes), DelimiterChar(), sink, parse)) return PMString();
    std::string text;
    for (const auto& [key, at] : lines) {
        // A key found on fewer than two lines is not shown as repeated, for instance when the file
        // has changed since the load.
        if (at.size() < 2) continue;
        if (!text.empty()) text += "\n";
        text += FileSystemPath() + ": the key \"" + key + "\" is on lines ";
        for (size_t i = 0; i < at.size(); ++i)
            text += (i == 0 ? "" : i + 1 == at.size() ? " and " : ", ") + std::to_string(at[i]);
    }
    return Untranslatable(text);
}

PMString TBFileDataProvider::FileError(const std::string& why) const
{
    // The file as the user's file system names it, which the user can look for.
    PMString error = Untranslatable(FileSystemPath());
    error.Append(Untranslatable(why));
    error.SetTranslatable(kFalse);
    return error;
}

bool TBFileDataProvider::CheckReadable(PMString& error) const
{
    std::string why;
    // The file is opened only as a test, and the temporary handle closes it at the end of the
    // condition. `error` is left alone on success.
    if (OpenSourceFile(FileSystemPath(), why)) return true;
    error = FileError(": the file cannot be read: " + why);
    return false;
}

bool TBFileDataProvider::ReadHeader(std::vector<std::string>& header, PMString& error) const
{
    try {
        std::string why;
        SourceFile file = OpenSourceFile(FileSystemPath(), why);
        if (!file) {
            error = FileError(": the file cannot be read: " + why);
            return false;
        }
        // The header line is in the first few kilobytes; only a header beyond them (blank lines,
        // a long quoted name) makes the part read grow, by four each time.
        std::string bytes;
        // Each round keeps the bytes already read, adds more behind them and parses again from the
        // start: 65536 bytes, then 262144, and so on.
        for (size_t want = size_t{1} << 16;; want *= 4) {
            const size_t before = bytes.size();
            bytes.resize(want);
            const size_t read = std::fread(bytes.data() + before, 1, want - before, file.get());
            bytes.resize(before + read);
            if (std::ferror(file.get())) {
                error = FileError(std::string(": the file cannot be read: ") + std::strerror(errno));
                return false;
            }
            TBDelimitedText::Error failure;
            // A part shorter than asked for means the end was reached. A file of exactly 65536
            // bytes counts as a beginning in the first round; the second adds nothing, and 65536 <
            // 262144 then marks it as whole.
            switch (TBDelimitedText::ReadHeader(bytes, bytes.size() < want, DelimiterChar(), header, failure)) {
            case TBDelimitedText::HeaderRead::kRead:
                return true;
            case TBDelimitedText::HeaderRead::kFailed:
                error = FileError(", line " + std::to_string(failure.fLine) + ", column " +
                                  std::to_string(failure.fColumn) + ": " + failure.fWhat);
                return false;
            case TBDelimitedText::HeaderRead::kNeedMore:
                // Leaves the switch only; the loop goes on with a larger part.
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        error = FileError(": not enough memory to read the file");
    } catch (const std::exception& failure) {
        error = FileError(std::string(": the file cannot be read: ") + failure.what());
    }
    return false;
}

// Only a successful delivery returns from inside the try block; every other way out reaches the
// common end, which records the message and answers 6.
int32 TBFileDataProvider::LoadRecords(ITBRecordList* records, ITBFieldDefinitionList* definitions,
                                      ITBProject::eSynchronizeType, PMString* error)
{
    PMString failure;
    try {
        std::string why;
        SourceFile file = OpenSourceFile(FileSystemPath(), why);
        if (!file) {
            failure = FileError(": the file cannot be read: " + why);
        } else {
            // The records are made as the rows are read: the cells go from the file into the
            // records' store, and no table of the whole file is held beside it.
            std::unique_ptr<TBRecordTableBuilder> builder;
            PMString refused;
            ReadFailure unreadable;
            const TBDelimitedText::ByteSource parts = PartsOf(file.get(), unreadable);
            TBDelimitedText::RowSink sink;
            sink.fHeader = [&](const std::vector<std::string>& names) {
                std::vector<PMString> header;
                for (const std::string& name : names) header.push_back(Untranslatable(name));
                builder = std::make_unique<TBRecordTableBuilder>(std::move(header), KeyFields());
                // A refused start drops the builder but does not stop the reading: the callbacks
                // below then do nothing, and `refused` is reported afterwards unless the file
                // itself turns out to be unreadable or malformed.
                if (!builder->Begin(refused, records)) builder.reset();
                if (builder && parts.fSize != TBDelimitedText::ByteSource::kUnknownSize)
                    builder->ExpectBytes(parts.fSize);
                const TBRecordTableBuilder::RowSettle settle =
                    builder ? builder->RowSettler() : TBRecordTableBuilder::RowSettle{};
                // The sink is changed while the reading is using it, since the builder these
                // pointers belong to exists only from the header on. They act only where
                // fSettleRow is set as well.
                sink.fSettleRowCall = settle.fCall;
                sink.fSettleRowContext = settle.fContext;
            };
            // The cells go from where they lie in the part of the file read into the store: the
            // file is never held whole beside the records made of it.
            sink.fCellsOfRow = [&](const std::vector<std::string_view>& cells, std::string_view row, char delimiter) {
                // A zero delimiter tells the builder that the row came without its bytes.
                if (builder) builder->AddCells(cells, TBDeliveredRowBytes{row, row.empty() ? '\0' : delimiter});
            };
            const ITBDeliveredRowFilter* filter = records ? records->GetDeliveryFilter() : nullptr;
            // A synchronisation passes over the rows it knows by their bytes without reading them;
            // the rows of a delivery kept whole are not offered (the filter takes their bytes with
            // their cells).
            if (filter && !filter->KeepsEveryRow())
                sink.fSettleRow = [&](std::string_view row, char delimiter) {
                    return builder && builder->SettleRow(TBDeliveredRowBytes{row, delimiter});
                };
            // A filter that keeps every row and hashes their bytes has them hashed on the reading's
            // thread, which then need not copy them over.
            if (filter && filter->KeepsEveryRow()) sink.fRowHash = filter->RowHashOfBytes();
            // Read ahead, the rows come a run at a time, whose records are made together.
            std::vector<TBRecordTableBuilder::RunCall> calls;
            // `calls` is declared outside so that its room is used again from run to run. The
            // entries point into the run's own cells and bytes, so they hold only until this
            // callback returns.
            sink.fRowRun = [&](const TBDelimitedText::RowRun& run) {
                if (!builder) return;
                calls.resize(run.fCount);
                for (size_t i = 0; i < run.fCount; ++i) {
                    const TBDelimitedText::RowRun::Call& call = run.fCalls[i];
                    TBRecordTableBuilder::RunCall& made = calls[i];
                    made.fSettle = call.fSettle;
                    // Empty bytes alone do not mean that they are unknown: a hashed row comes
                    // without bytes and an offer may be empty, and both keep their delimiter. Only
                    // a plain row without bytes gets the zero, as in fCellsOfRow.
                    made.fBytes = TBDeliveredRowBytes{
                        call.fBytes, call.fSettle || call.fHashed || !call.fBytes.empty() ? call.fDelimiter : '\0'};
                    made.fBytes.fHashed = call.fHashed;
                    made.fBytes.fHash = call.fHash;
                    // A run that gives its cells by column only has no row-wise array, so there is
                    // nothing to offset into.
                    made.fCells = run.fCells ? run.fCells + call.fFirstCell : nullptr;
                    made.fCount = call.fCells;
                }
                // Cell k of row r lies at k * fRows + r, so with 3 rows the second cell of the
                // first row is at index 3. AddRun is told only the number of calls, so the column
                // layout is passed on only where that number equals fRows.
                builder->AddRun(calls.data(), calls.size(), run.fColumnCells && run.fRows == run.fCount ? run.fColumnCells : nullptr);
            };
            sink.fNearingEnd = [&] {
                if (builder) builder->GiveBackRoomAhead();
            };
            TBDelimitedText::Error parse;
            // The file is read and split on a thread of its own while the records are made of the
            // rows read before, unless the delivery's filter passes over rows it knows by their
            // bytes, which are then never split (a synchronisation reads few rows).
            const bool read = filter && filter->SettlesRows()
                                  ? TBDelimitedText::ReadRows(parts, DelimiterChar(), sink, parse)
                                  : TBDelimitedText::ReadRowsAhead(parts, DelimiterChar(), sink, parse);
            // Checked before the parse result, because a failed read looks like the end of the
            // text: the parser may then accept a cut file or blame a line that is not at fault.
            if (!unreadable.fWhy.empty()) {
                failure = FileError(": the file cannot be read: " + unreadable.fWhy);
            } else if (!read) {
                failure = FileError(", line " + std::to_string(parse.fLine) + ", column " +
                                    std::to_string(parse.fColumn) + ": " + parse.fWhat);
            } else if (!builder) {
                failure = refused;
            } else {
                // The file is closed before the records are delivered. `parts` still holds the old
                // pointer and descriptor, so nothing may read through it from here on.
                file.reset();
                if (builder->Deliver(records, definitions, failure)) return 0;
            }
        }
    } catch (const std::bad_alloc&) {
        failure = FileError(": not enough memory to read the file");
    } catch (const std::exception& unexpected) {
        failure = FileError(std::string(": the records cannot be made: ") + unexpected.what());
    }
    failure.SetTranslatable(kFalse);
    SetLastErrorText(failure);
    if (error) *error = failure;
    return 6;
}

int32 TBFileDataProvider::SaveRecords(ITBRecordList*, eSaveOptions)
{
    SetLastErrorText(Untranslatable("Records are not written back to a delimited text file."));
    return 1;
}

// The four strings have no names in the stream, so their order is the stored format: moving or
// inserting one would make configurations already saved read wrongly. The options are held as
// WideString and pass through PMString copies, which are taken back only when reading.
bool16 TBFileDataProvider::ReadWriteConfiguration(IPMStream* stream)
{
    if (!stream) return kFalse;
    fPath.ReadWrite(stream);
    PMString delimiter(fDelimiter), encoding(fEncoding), keys(fKeyFields);
    delimiter.ReadWrite(stream);
    encoding.ReadWrite(stream);
    keys.ReadWrite(stream);
    if (stream->IsReading()) {
        fPath.SetTranslatable(kFalse);
        fDelimiter = WideString(delimiter);
        fEncoding = WideString(encoding);
        fKeyFields = WideString(keys);
    }
    return kTrue;
}

// Values are found by attribute name here, so the names, not the order, have to stay as they are
// for saved XML to be read.
bool16 TBFileDataProvider::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return kFalse;
    mapper->ReadWriteAttribute(Untranslatable("path"), fPath, kFalse);
    mapper->ReadWriteAttribute(Untranslatable("delimiter"), fDelimiter, kFalse);
    mapper->ReadWriteAttribute(Untranslatable("encoding"), fEncoding, kFalse);
    mapper->ReadWriteAttribute(Untranslatable("keyfields"), fKeyFields, kFalse);
    if (mapper->IsReading()) fPath.SetTranslatable(kFalse);
    return kTrue;
}

// A refused value or an unknown key answers kFalse and leaves the options as they were.
bool16 TBFileDataProvider::SetOption(const WideString& key, const WideString& value)
{
    if (key == kDelimiterKey) {
        const std::string text = UTF8(value);
        // The same names are listed in GetAvailableOptions and turned into characters in
        // DelimiterChar; a new delimiter has to be added in all three places, or it would be
        // refused, not offered or read as "auto".
        if (text != "auto" && text != "comma" && text != "semicolon" && text != "tab") return kFalse;
        fDelimiter = value;
        return kTrue;
    }
    if (key == kEncodingKey) {
        if (UTF8(value) != "auto") return kFalse;
        fEncoding = value;
        return kTrue;
    }
    if (key == kKeyFieldsKey) {
        // Any text is accepted: which names are valid depends on the file's header, which is not
        // read here.
        fKeyFields = value;
        return kTrue;
    }
    return kFalse;
}

bool16 TBFileDataProvider::GetOption(const WideString& key, WideString& value)
{
    if (key == kDelimiterKey) value = fDelimiter;
    else if (key == kEncodingKey) value = fEncoding;
    else if (key == kKeyFieldsKey) value = fKeyFields;
    else return kFalse;
    return kTrue;
}

void TBFileDataProvider::GetAvailableOptions(K2Vector<Option>& options)
{
    // The base class fills in its options first, and those of this provider are added behind them.
    TBCDataProvider::GetAvailableOptions(options);
    const WideString delimiters("auto,comma,semicolon,tab");
    Option delimiter(kDelimiterKey, WideString("auto"), &delimiters, WideString("The field delimiter"));
    delimiter.fType = Option::kChoice;
    options.push_back(delimiter);
    const WideString encodings("auto");
    Option encoding(kEncodingKey, WideString("auto"), &encodings,
                    WideString("UTF-8 with or without a byte order mark, or UTF-16 by its mark"));
    encoding.fType = Option::kChoice;
    options.push_back(encoding);
    options.push_back(Option(kKeyFieldsKey, WideString(""), WideString("The key fields; empty, the first column")));
}
