#pragma once
// What the commands that reach outside the record keep for one parser: folder listings,
// stylesheets read from the data source's XSLT folder, the relational module object and the
// script engine's state. Made on first use and released with the parser; nothing on disk is
// read again while it lives.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class IDFile;
class IPMUnknown;
class ITBSnippetImportContext;
class TBEmbeddedCommandParser;

class TBOutsideDataState {
public:
    // One folder listing: names relative to the folder, sorted without regard to case, and
    // the last component of each upper-cased once for the searches.
    struct FolderListing {
        PMString fFolder;
        bool fRecursive = false;
        K2Vector<PMString> fEntries;
        std::vector<PMString> fUpperNames;
    };

    explicit TBOutsideDataState(TBEmbeddedCommandParser& parser);
    ~TBOutsideDataState();
    TBOutsideDataState(const TBOutsideDataState&) = delete;
    TBOutsideDataState& operator=(const TBOutsideDataState&) = delete;

    // The listing of `folder` (exact text) with or without sub-folders, listed on first ask.
    const FolderListing& GetFolderListing(const PMString& folder, bool recursive);

    // A stylesheet's bytes by its exact name; nil when not read yet.
    const std::string* FindStylesheet(const PMString& name) const;
    const std::string& AddStylesheet(const PMString& name, std::string bytes);

    // Whether record data may name `file` for the parser's project (the data path rule, with
    // the data source's folders resolved once per parser).
    bool MayReadDataFile(const IDFile& file);
    // `file` opened for reading when it is a regular file record data may name, with its
    // size, else -1; `refused` tells a file that is there but that the rule keeps out.
    // Folders, FIFOs and devices are never opened. The caller closes the descriptor.
    int OpenDataFile(const IDFile& file, bool& refused, std::uintmax_t& size);
    // Whether record data may have `folder` listed: it is, or lies inside, a folder the data
    // source owns or the folder `alsoOwned` names (a setting, not data), or the setting lets
    // data name any file. `refused` tells a folder that is there but that the rule keeps out.
    bool MayListDataFolder(const IDFile& folder, const PMString& alsoOwned, bool& refused);
    // The folder of the data source's file, read from its provider once per parser; empty
    // without one.
    const std::filesystem::path& GetDataFileFolder();

    // The relational module object (one reference held), made on first ask; nil when the
    // module is not installed.
    IPMUnknown* GetRelationalModule();

    // The scratch document of that name ("§SCRATCH§" for a new empty one), made or opened
    // once per parser; its ID, which only this parser resolves. A host error code or the
    // file-not-found error is thrown when it cannot be had.
    uint64 GetScratchDocumentID(const PMString& name, const IDFile& file);
    // The scratch document of an ID this parser answered; a null reference for any other.
    UIDRef FindScratchDocument(const PMString& id) const;
    static const PMString kNewScratchDocumentName;

    // The file `name` names, else the file of that name in the data source's asset folder;
    // false when neither exists or the data path rule refuses it (`command` logs the refusal).
    bool FindFileOrAsset(const PMString& name, const char* command, IDFile& file);

    // The snippet import context that measures snippets in this parser's scratch documents
    // (one reference held), made on first ask; nil when it cannot be made.
    ITBSnippetImportContext* GetSnippetImportContext();

    // Whether this parser made its script engine ready, and for which script folder.
    bool fScriptEngineReady = false;
    PMString fScriptFolder;

private:
    TBEmbeddedCommandParser& fParser;
    std::vector<FolderListing> fListings;
    std::vector<std::pair<PMString, std::string>> fStylesheets;
    IPMUnknown* fRelationalModule = nullptr;
    ITBSnippetImportContext* fSnippetImportContext = nullptr;
    std::optional<std::vector<std::filesystem::path>> fDataSourceFolders;
    std::optional<std::filesystem::path> fDataFileFolder;
    // A folder of files record data named, resolved once: a file that is no link lies where
    // its folder really is, which spares resolving every component of its path per read.
    // The first folders are also held open, so that a file in one is looked up by its name
    // alone, in the very folder the rule judged.
    struct DataFolder {
        std::filesystem::path fReal;  // empty when nothing is there
        bool fAllowed = false;        // what the rule says of the files directly inside it
        int fDescriptor = -1;
    };
    DataFolder& GetDataFolder(const std::filesystem::path& folder);
    const std::vector<std::filesystem::path>& GetDataSourceFolders();
    std::map<std::string, DataFolder> fDataFolders;
    int32 fOpenDataFolders = 0;
    struct ScratchDocument {
        PMString fName;
        UIDRef fDocument;
        uint64 fID = 0;
        bool fOpenedHere = false;  // a document the user had open stays open
    };
    std::vector<ScratchDocument> fScratchDocuments;
};
