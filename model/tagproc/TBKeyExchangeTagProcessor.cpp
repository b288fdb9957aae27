/*
 * Exchanges the keys of placed fields through a table that is read once, at construction. The
 * constructor reads the pairs, opens the log and writes the header in that order, because the
 * header reports the pair count and the unusable lines. ProcessTag and ProcessAdornedFrame both
 * look keys up through FindNewKey, which also marks a pair as met; the destructor turns those
 * marks and the two counters into the footer. fKeyPairs holds the pairs in file order, and
 * fPairOfKey, fFirstPairOf and fMet refer to it by position.
 */
#include "TBKeyExchangeTagProcessor.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBSetPageItemDataCmdData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBAbortableCmdSequenceContext.h"

#include "base/UnicodeUtils.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <ctime>
#include <functional>
#include <string_view>

namespace {

// Strips blanks and tabs only. Text of nothing else gives an empty string, which ParseKeyPair then
// refuses as a key.
std::string KeyExchangeTrim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    // substr throws when its start is npos, so all-blank text has to leave here.
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The quoted string at the start of `text` (a doubled quote for one) into `out`; the position
// after its closing quote, or npos when none closes it.
size_t KeyExchangeQuoted(const std::string& text, std::string& out)
{
    // Starts at 1 to pass over the opening quote, which the caller has checked. With "a""b",c the
    // loop collects a"b and returns 6, the position of the comma.
    for (size_t at = 1; at < text.size(); ++at) {
        if (text[at] != '"') {
            out += text[at];
            continue;
        }
        if (at + 1 < text.size() && text[at + 1] == '"') {
            out += '"';
            ++at;
            continue;
        }
        return at + 1;
    }
    // `out` holds everything read so far at this point, so a caller that goes on must replace it,
    // as ParseKeyPair does for the new key.
    return std::string::npos;
}

// Key files are UTF-8; a file that is not (an older single-byte one) is read as Latin-1.
PMString KeyExchangeBytes(const std::string& bytes)
{
    PMString text;
    bool valid = false;
    std::u16string decoded = UnicodeUtils::UTF8ToUTF16(bytes, &valid);
    if (valid) {
        text.Units() = std::move(decoded);
    } else {
        // Latin-1 bytes equal their code points. The loop variable must be unsigned: as a signed
        // char, 0xE9 would widen to 0xFFE9 instead of 0x00E9.
        for (const unsigned char c : bytes) text.Units().push_back(static_cast<char16_t>(c));
    }
    // A key is data; left translatable, it could be taken for a string-table key and replaced.
    text.SetTranslatable(kFalse);
    return text;
}

// The formatted text must fit in 63 characters, as strftime leaves the buffer unspecified
// otherwise. The header's two formats give 10 and 8.
std::string KeyExchangeNow(const char* format)
{
    const std::time_t now = std::time(nullptr);
    char buffer[64] = {};
    std::strftime(buffer, sizeof buffer, format, std::localtime(&now));
    return buffer;
}

}  // namespace

// Expects a line without its line end. The two outputs are assigned only on success, so after
// kFalse they keep what the caller had in them. The line "a,b", "c" gives the keys a,b and c.
bool16 TBKeyExchangeTagProcessor::ParseKeyPair(const std::string& line, PMString& oldKey, PMString& newKey)
{
    std::string before;
    std::string after;
    if (!line.empty() && line[0] == '"') {
        const size_t closed = KeyExchangeQuoted(line, before);
        if (closed == std::string::npos) return kFalse;
        // The search starts after the closing quote, so a comma inside the quoted old key does not
        // split it. Without any comma the new key is whatever follows the quote: "a"b gives a and
        // b.
        const size_t comma = line.find(',', closed);
        std::string rest = comma == std::string::npos ? line.substr(closed) : line.substr(comma + 1);
        // Blanks before a quoted new key are layout, as they are around unquoted keys.
        if (const size_t quote = rest.find_first_not_of(" \t"); quote != std::string::npos && rest[quote] == '"')
            rest = rest.substr(quote);
        if (!rest.empty() && rest[0] == '"') {
            // A new key whose quote is never closed is taken as it stands, opening quote included,
            // in place of the partly filled `after`.
            if (KeyExchangeQuoted(rest, after) == std::string::npos) after = rest;
        } else {
            after = rest;
        }
    } else {
        const size_t comma = line.find(',');
        if (comma == std::string::npos || comma == 0) return kFalse;
        // Only the first comma separates: a, b,c gives the old key a and the new key b,c.
        before = KeyExchangeTrim(line.substr(0, comma));
        after = KeyExchangeTrim(line.substr(comma + 1));
    }
    if (before.empty() || after.empty()) return kFalse;
    oldKey = KeyExchangeBytes(before);
    newKey = KeyExchangeBytes(after);
    return kTrue;
}

// fReady is set only at the very end, so each early return leaves an object that exists but
// reports itself not ready.
TBKeyExchangeTagProcessor::TBKeyExchangeTagProcessor(const UIDRef& document, const IDFile& keyFile,
                                                     const IDFile& logFile)
    : fDocument(document)
{
    if (!ReadKeyLookupFile(keyFile)) {
        CAlert::InformationAlert(
            PMString("An error occurred reading the key exchange file", PMString::kDontTranslateDuringCall));
        return;
    }
    // Appending keeps the reports of earlier runs, and binary mode keeps the line ends as LF on
    // each platform.
    fLog.open(logFile.GetPath(), std::ios::binary | std::ios::app);
    if (!fLog) {
        CAlert::InformationAlert(
            PMString("An error occurred opening the key exchange log file", PMString::kDontTranslateDuringCall));
        return;
    }
    WriteHeader();
    if (!fLog) {
        CAlert::InformationAlert(
            PMString("An error occurred writing the key exchange log file", PMString::kDontTranslateDuringCall));
        return;
    }
    fReady = kTrue;
}

// The footer is written here because the counts are final only after the walk. fLog is still open
// in the destructor's body and closes itself afterwards; if it was never opened, there is no
// footer.
TBKeyExchangeTagProcessor::~TBKeyExchangeTagProcessor()
{
    if (fLog.is_open()) WriteFooter();
}

// Fails only when the file cannot be opened; a file without a single pair still counts as read.
// The log is not open yet at this stage, so unusable lines wait in fBadLines for WriteHeader.
bool16 TBKeyExchangeTagProcessor::ReadKeyLookupFile(const IDFile& file)
{
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) return kFalse;
    fSourceFileName = file.GetPathString();
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Lines end at LF, CR or CR LF. Empty lines are passed over and a line that gives no
    // pair is noted for the log: neither ends the reading, so no later pair is lost unseen.
    size_t at = 0;
    // Counts empty lines too, so that the number in the log is the one a text editor shows.
    int32 lineNumber = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find_first_of("\r\n", at);
        const std::string line = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
        ++lineNumber;
        PMString oldKey;
        PMString newKey;
        if (ParseKeyPair(line, oldKey, newKey)) {
            // Must run before the pair is appended: "none" is then the old size, which is also the
            // new pair's position. With two pairs stored, a new key gives 2, and 2 < 3 - 1 fails,
            // so it is indexed as a first pair; a repeat of pair 0 gives 0 and is only linked to
            // it.
            const size_t first = FindPair(oldKey);
            fKeyPairs.emplace_back(oldKey, newKey);
            if (first < fKeyPairs.size() - 1) {
                fFirstPairOf.push_back(first);
            } else {
                fFirstPairOf.push_back(fKeyPairs.size() - 1);
                // Only first pairs enter the index, so of several lines with one old key the
                // earliest decides. The hash must be computed just as in FindPair, or the key
                // would not be found again.
                fPairOfKey.Add(std::hash<std::u16string_view>()(oldKey.Units()), fKeyPairs.size() - 1);
            }
        } else if (!line.empty())
            fBadLines.push_back("Line " + std::to_string(lineNumber) + " Gives No Key Pair: " +
                                KeyExchangeBytes(line).GetUTF8String());
        if (end == std::string::npos) break;
        // CR LF is stepped over as one line end; otherwise its LF would count as a further, empty
        // line and shift the numbering. In a,b CR LF c,d the CR is at 3 and reading resumes at 5.
        at = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    // Sized once all pairs are in, since FindNewKey writes to it by pair position.
    fMet.assign(fKeyPairs.size(), false);
    return kTrue;
}

// Different keys can share a hash, so each candidate is compared by its text. Taking the smallest
// position makes the result independent of the order in which candidates come.
size_t TBKeyExchangeTagProcessor::FindPair(const PMString& oldKey) const
{
    size_t first = fKeyPairs.size();
    fPairOfKey.ForEach(std::hash<std::u16string_view>()(oldKey.Units()), [&](size_t pair, size_t) {
        if (pair < first && fKeyPairs[pair].first == oldKey) first = pair;
    });
    return first;
}

bool16 TBKeyExchangeTagProcessor::FindNewKey(const PMString& oldKey, PMString& newKey)
{
    const size_t pair = FindPair(oldKey);
    if (pair >= fKeyPairs.size()) return kFalse;
    newKey = fKeyPairs[pair].second;
    // Marks the key as met in placed content, whether or not the re-keying that follows succeeds.
    fMet[pair] = true;
    return kTrue;
}

void TBKeyExchangeTagProcessor::LogThis(const std::string& line)
{
    if (fLog.is_open()) fLog << line << '\n';
}

void TBKeyExchangeTagProcessor::WriteHeader()
{
    IDataBase* db = fDocument.GetDataBase();
    LogThis(std::string(75, '='));
    LogThis("Document           : " + (db && db->HasFile() ? db->GetFile().string() : std::string("Not Saved")));
    LogThis("Date               : " + KeyExchangeNow("%Y-%m-%d"));
    LogThis("Time               : " + KeyExchangeNow("%H:%M:%S"));
    LogThis("Source File        : " + fSourceFileName);
    LogThis("No Of Pairs        : " + std::to_string(fKeyPairs.size()));
    for (const std::string& bad : fBadLines) LogThis(bad);
    LogThis("Starting Exchange...");
}

void TBKeyExchangeTagProcessor::WriteFooter()
{
    // The pairs whose old key no placed content had.
    size_t notFound = 0;
    // Only first pairs are ever marked, so each pair asks its old key's first pair. An old key on
    // two lines therefore adds 2 when it was not met and 0 when it was.
    for (size_t pair = 0; pair < fKeyPairs.size(); ++pair)
        if (!fMet[fFirstPairOf[pair]]) ++notFound;
    LogThis("Document Keys Replaced      : " + std::to_string(fKeysReplaced));
    LogThis("Document Keys Not Replaced  : " + std::to_string(fKeysNotReplaced));
    LogThis("Keys Not Found              : " + std::to_string(notFound));
    LogThis("Finished");
}

// kTrue for a marker that is no field, or when both markers were rewritten; kFalse when the key
// has no new one or a marker could not be set.
bool16 TBKeyExchangeTagProcessor::ExchangeKey(ITextModel* story, int32 start, int32 length,
                                              ITBTagBoundsAttrData* startMarker)
{
    if (!startMarker || !startMarker->IsFieldOrLockedFieldMarker()) return kTrue;
    const PMString oldKey = startMarker->GetUniqueIdentifier();
    const PMString field = startMarker->GetFieldName();
    const PMString source = startMarker->GetProjectName();
    PMString newKey;
    if (!FindNewKey(oldKey, newKey)) {
        LogThis("Failed To Find New Key For Existing Key " + oldKey.GetUTF8String() + " for Text Field " +
                field.GetUTF8String() + " of Data Source " + source.GetUTF8String() + " ");
        ++fKeysNotReplaced;
        return kFalse;
    }
    ++fKeysReplaced;
    LogThis("Replacing Existing Key " + oldKey.GetUTF8String() + " For New Key " + newKey.GetUTF8String() +
            " for Text Field " + field.GetUTF8String() + " of Data Source " + source.GetUTF8String());
    // Read before the markers are rewritten, so that both ends get the same kind the field had.
    const bool16 unlocked = startMarker->IsFieldMarker();
    // Starts out as failed and is set to success only after both markers are done, so a return in
    // between leaves the sequence failed rather than accepting a field whose two ends carry
    // different keys.
    TBAbortableCmdSequenceContext sequence(kFailure);
    Utils<ITBTextMarkers> markers;
    // The end marker sits on the last character of the range: for start 10 and length 5 that is
    // 14.
    if (!markers ||
        !markers->ApplyCharAttribute(
            story, start, unlocked ? ITBTagBoundsAttrData::eFieldStart : ITBTagBoundsAttrData::eLockedFieldStart,
            source, newKey, field, kFalse, kTrue) ||
        !markers->ApplyCharAttribute(story, start + length - 1,
                                     unlocked ? ITBTagBoundsAttrData::eFieldEnd : ITBTagBoundsAttrData::eLockedFieldEnd,
                                     source, newKey, field, kFalse, kTrue))
        return kFalse;
    sequence.SetState(kSuccess);
    return kTrue;
}

// The outcome of ExchangeKey is deliberately not passed on: a field without a new key is in the
// log and the counts, and the result is kTrue either way.
bool16 TBKeyExchangeTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                             ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    ExchangeKey(story, start, length, startMarker);
    return kTrue;
}

// Frames that are not field frames return kTrue untouched; a missing tag, a key without a new one
// and a failed command return kFalse.
bool16 TBKeyExchangeTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag)
{
    if (!tag) return kFalse;
    const ITBPageItemData::eType type = tag->GetType();
    if (type != ITBPageItemData::kFieldFrame && type != ITBPageItemData::kLockedFieldFrame) return kTrue;
    const PMString oldKey = tag->GetUniqueIdentifier();
    const PMString field = tag->GetFieldName();
    const PMString source = tag->GetProjectName();
    PMString newKey;
    if (!FindNewKey(oldKey, newKey)) {
        LogThis("FRAME PROCESSOR - Failed To Find New Key For Existing Key " + oldKey.GetUTF8String() + " of Field " +
                field.GetUTF8String() + " of Data Source " + source.GetUTF8String());
        ++fKeysNotReplaced;
        return kFalse;
    }
    ++fKeysReplaced;
    LogThis("FRAME PROCESSOR - Replacing Existing Key " + oldKey.GetUTF8String() + " For New Key " +
            newKey.GetUTF8String() + " of Field " + field.GetUTF8String() + " of Data Source " +
            source.GetUTF8String());
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> retag(
        commands ? commands->QueryTBSetPageItemDataCmd(frame, source, newKey, field, tag->GetSpiderImport()) : nullptr);
    InterfacePtr<ITBSetPageItemDataCmdData> data(retag, IID_ITBSETPAGEITEMDATACMDDATA);
    // Also covers a command that could not be created, since there is then nothing to query the
    // data from.
    if (!data) return kFalse;
    // A locked field frame stays locked.
    data->SetType(type);
    if (CmdUtils::ProcessCommand(retag) == kSuccess) return kTrue;
    // A failed command leaves the global error code set, and later commands would fail while it
    // stands. Clearing it confines the failure to this frame.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kFalse;
}
