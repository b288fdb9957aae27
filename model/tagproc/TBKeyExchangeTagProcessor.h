#pragma once
// Gives placed content new record keys from a key exchange file of "old,new" lines (a key
// may be quoted, a doubled quote standing for one), keeping data source and field; locked
// fields stay locked. The run is reported in a text log appended to: a header, a line per
// marker pair and frame, a footer with the counts. Without a readable key file, or without a
// log, the user is told; the ready flag says whether both were there.

#include "TBHashedPositions.h"
#include "TBTagProcessor.h"

#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

class TBKeyExchangeTagProcessor : public TBTagProcessor {
public:
    TBKeyExchangeTagProcessor(const UIDRef& document, const IDFile& keyFile, const IDFile& logFile);
    ~TBKeyExchangeTagProcessor() override;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    bool16 IsReady() const { return fReady; }
    // The pairs of the key file, in file order: old key, new key.
    const std::vector<std::pair<PMString, PMString>>& GetKeyPairs() const { return fKeyPairs; }

    // One pair of a line; false for a line that gives none.
    static bool16 ParseKeyPair(const std::string& line, PMString& oldKey, PMString& newKey);

private:
    bool16 ReadKeyLookupFile(const IDFile& file);
    // The first pair of that old key, or the number of pairs.
    size_t FindPair(const PMString& oldKey) const;
    // The new key of that old key's first pair, whose key is then met.
    bool16 FindNewKey(const PMString& oldKey, PMString& newKey);
    bool16 ExchangeKey(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker);
    void LogThis(const std::string& line);
    void WriteHeader();
    void WriteFooter();

    int16 fReady = kFalse;
    UIDRef fDocument;
    std::vector<std::pair<PMString, PMString>> fKeyPairs;
    TBHashedPositions fPairOfKey;       // each old key's first pair, by the key's hash
    std::vector<size_t> fFirstPairOf;   // per pair, its old key's first pair
    std::vector<bool> fMet;             // per first pair, some placed content had its old key
    std::ofstream fLog;
    std::string fSourceFileName;
    size_t fKeysNotReplaced = 0;
    size_t fKeysReplaced = 0;
    std::vector<std::string> fBadLines;  // of the key file, for the log
};
