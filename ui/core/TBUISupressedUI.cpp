/*
 * Answers whether an action, widget or menu is hidden or disabled, from lists loaded out of an XML
 * file. ReloadSuppressedUI reads the file's bytes, decrypts them in place if they are in the
 * encrypted form, parses them and fills a separate set of lists, which replaces fLists only when
 * the whole document was accepted. The six query methods search those lists and change nothing, so
 * their answers differ only after a reload. Actions and widgets are matched by number, menus by
 * name.
 */
#include "TBUISupressedUI.h"

#include "ITBUtils.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBID.h"
#include "TBUIID.h"
#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

REGISTER_IMPLEMENTATION(TBUISupressedUI, kTBUISupressedUIImpl)

namespace {

using Entry = TBUISupressedUI::Entry;

// The first entry with the ID decides. If a file lists widget 500 first as "hide" and again as
// "disabled", the widget counts as hidden only. The pointer leads into the list, so it must not be
// kept across a reload.
const Entry* FindID(const K2Vector<Entry>& entries, uint32 id)
{
    for (const Entry& entry : entries)
        if (entry.fID == id) return &entry;
    return nullptr;
}

// As with FindID the first match decides; the name has to equal the one in the file.
const Entry* FindMenu(const K2Vector<Entry>& entries, const PMString& menu)
{
    for (const Entry& entry : entries)
        if (entry.fMenu == menu) return &entry;
    return nullptr;
}

// A list of suppressions is a few kilobytes; this is far more than any needs.
constexpr off_t kMostFileBytes = 16 * 1024 * 1024;

// The bytes of the regular file; nothing for anything else (a FIFO is not waited on, a device
// not read) or for an empty file. `tooLarge` says a file past kMostFileBytes was left unread.
std::optional<std::vector<unsigned char>> ReadWhole(const IDFile& file, bool& tooLarge)
{
    tooLarge = false;
    const int descriptor = ::open(file.GetPath().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat opened {};
    std::optional<std::vector<unsigned char>> bytes;
    // The check is made on the open descriptor and not on the path, so the file tested is the very
    // one that is read.
    if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode)) {
        tooLarge = opened.st_size > kMostFileBytes;
        // For a file that is too large the buffer has no bytes, the loop below does not run and
        // the result is empty, just as for a file that could not be opened. Only tooLarge tells
        // the two apart.
        std::vector<unsigned char> read(tooLarge ? 0 : static_cast<size_t>(opened.st_size));
        // A file that changes meanwhile is read as far as the size it had.
        size_t have = 0;
        while (have < read.size()) {
            const ssize_t got = ::read(descriptor, read.data() + have, read.size() - have);
            // A read interrupted by a signal has failed for the moment only and is tried again.
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            have += static_cast<size_t>(got);
        }
        // Cuts off the part that was never filled: if the file had 1000 bytes at fstat but ends
        // after 600, 600 are returned and not 400 zeros after them.
        read.resize(have);
        if (!read.empty()) bytes = std::move(read);
    }
    ::close(descriptor);
    return bytes;
}

// The element's entries, or the format error's text.
bool ReadEntries(ITBXMLNode* root, const char* element, const char* key, bool byName, K2Vector<Entry>& into,
                 PMString& error)
{
    const PMString name(element);
    for (int32 i = 0; i < root->NoOfChildren(name); ++i) {
        ITBXMLNode* node = root->GetNthChild(i, name);
        PMString id;
        PMString restriction;
        // The loop takes the key first and then "restrictionType". The test below compares
        // pointers, not texts, which works because the first element is the key pointer itself.
        for (const char* attribute : {key, "restrictionType"}) {
            PMString& value = attribute == key ? id : restriction;
            // A node that is null is treated like one without the attribute. The first gap ends
            // the reading, and entries already added stay in the list, so the caller must discard
            // it on false.
            if (node && node->GetAttributeValueByName(PMString(attribute), value)) continue;
            error = PMString("Mandatory attribute '");
            error.Append(attribute);
            error.Append("' not found on <");
            error.Append(name);
            error.Append("> node");
            return false;
        }
        Entry entry;
        if (byName) {
            entry.fMenu = id;
            entry.fMenu.SetTranslatable(kFalse);
        } else {
            // Numeric entries leave fMenu empty, while named ones above leave fID at 0; each list
            // is searched only by the field it fills.
            entry.fID = static_cast<uint32>(id.GetAsNumber());
        }
        // Another restrictionType sets neither flag, yet the entry is stored and, being found
        // first, hides a later one for the same item.
        entry.fHidden = restriction == PMString("hide");
        entry.fDisabled = restriction == PMString("disabled");
        into.push_back(entry);
    }
    return true;
}

}  // namespace

bool16 TBUISupressedUI::IsWidgetDisabled(const IControlView* widget) const
{
    // A null widget is answered with false, here and in IsWidgetHidden.
    const Entry* entry = widget ? FindID(fLists.fWidgets, widget->GetWidgetID().Get()) : nullptr;
    return entry && entry->fDisabled;
}

bool16 TBUISupressedUI::IsWidgetHidden(const IControlView* widget) const
{
    const Entry* entry = widget ? FindID(fLists.fWidgets, widget->GetWidgetID().Get()) : nullptr;
    return entry && entry->fHidden;
}

bool16 TBUISupressedUI::IsActionDisabled(ActionID action) const
{
    const Entry* entry = FindID(fLists.fActions, action.Get());
    return entry && entry->fDisabled;
}

bool16 TBUISupressedUI::IsActionHidden(ActionID action) const
{
    const Entry* entry = FindID(fLists.fActions, action.Get());
    return entry && entry->fHidden;
}

bool16 TBUISupressedUI::IsMenuDisabled(const PMString& menu) const
{
    const Entry* entry = FindMenu(fLists.fMenus, menu);
    return entry && entry->fDisabled;
}

bool16 TBUISupressedUI::IsMenuHidden(const PMString& menu) const
{
    const Entry* entry = FindMenu(fLists.fMenus, menu);
    return entry && entry->fHidden;
}

void TBUISupressedUI::ReloadSuppressedUI()
{
    // Cleared before anything can fail, so each early return below leaves nothing suppressed
    // instead of the lists of the previous file.
    fLists = Lists();
    InterfacePtr<IFileData> location(this, IID_IFILEDATA);
    if (!location) return;
    bool tooLarge = false;
    auto bytes = ReadWhole(location->Get(), tooLarge);
    // Tested before the bytes, because an oversized file also comes back without any and would
    // otherwise end without an error.
    if (tooLarge) {
        PMString error("The suppressed-UI file is larger than 16 MiB");
        error.SetTranslatable(kFalse);
        ErrorUtils::PMSetGlobalErrorCode(kFailure, &error);
        return;
    }
    Utils<ITBUtils> utils;
    if (!bytes || !utils) return;

    // The encrypted form is the configuration files' shared format, with its default key:
    // it keeps the file from casual editing, nothing more.
    int marker = 0;
    // The size limit keeps this conversion within the range of int.
    const int length = static_cast<int>(bytes->size());
    // IsEncypted sets marker to where the content begins, and both decryption and parsing start
    // there: with a marker of 8 in a 100-byte file, 92 bytes are handled. For plain XML the count
    // starts from the 0 set above.
    if (utils->IsEncypted(bytes->data(), length, marker))
        utils->Decrypt(bytes->data() + marker, length - marker, nullptr);
    InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    if (!parser || !parser->ParseBuffer(bytes->data() + marker, length - marker, 0, nullptr)) return;
    ITBXMLNode* root = parser->GetRootNode();
    if (!root) return;

    // Built aside: a file that breaks off half-way suppresses nothing rather than its start.
    Lists read;
    PMString error;
    ITBXMLNode* document = root->NoOfChildren(PMString("SuppressedUI")) > 0
                               ? root->GetNthChild(0, PMString("SuppressedUI"))
                               : nullptr;
    if (!document)
        error = PMString("Mandatory node <SuppressedUI> not found");
    else if (ReadEntries(document, "SuppressedAction", "actionID", false, read.fActions, error) &&
             ReadEntries(document, "SuppressedWidget", "widgetID", false, read.fWidgets, error) &&
             ReadEntries(document, "SuppressedMenu", "menuName", true, read.fMenus, error)) {
        fLists = std::move(read);
        return;
    }
    // The text is finished wording and not a string key.
    error.SetTranslatable(kFalse);
    ErrorUtils::PMSetGlobalErrorCode(kFailure, &error);
}
