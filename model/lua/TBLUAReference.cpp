/*
 * Joins the compiled-in page pieces, inserts the section generated from the running host, and
 * writes the page and then its stylesheet into the reports folder. The browser is opened last,
 * once both writes have reported success.
 */
#include "TBLUAReference.h"

#include "TBLUAHostObjectsReference.h"

#include "ITBPreferences.h"
#include "ITBUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Declared ahead because the overload for pieces, defined first, hands its joined text to this
// one.
bool ReferenceWrite(const fs::path& target, const std::string& text);

// The pieces written to a file of the folder's own, which then replaces `target`: a write
// that fails half-way leaves the old file as it was.
bool ReferenceWrite(const fs::path& target, const char* const* pieces)
{
    std::string text;
    // The null pointer is the only end mark; an array without it would be read past its end.
    for (const char* const* piece = pieces; *piece; ++piece) text += *piece;
    return ReferenceWrite(target, text);
}

bool ReferenceWrite(const fs::path& target, const std::string& text)
{
    fs::path temporary = target;
    // Appends to the file name, so "LUADOC.HTML" becomes "LUADOC.HTML.partial" in the same folder
    // and the rename stays within one directory.
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffer, so the test below also catches an error that appears only
        // when the last bytes are written.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) fs::remove(temporary, error);
    return !error;
}

}  // namespace

bool16 TBLUAReference::ReportLUA()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!workspace || !preferences || preferences->GetProjectHome().IsEmpty()) return kFalse;
    IDFile home;
    if (!FileUtils::PMStringToIDFile(preferences->GetProjectHome(), home)) return kFalse;
    const fs::path folder = home.GetPath() / "Tabrova Zodi Reports";
    if (FileUtils::CreateFolderIfNeeded(IDFile(folder)) != kSuccess) return kFalse;
    const fs::path page = folder / "LUADOC.HTML";
    // The host's objects as the running host describes them, before the page's closing tags.
    std::string text;
    for (const char* const* piece = luaBlocks; *piece; ++piece) text += *piece;
    // Searching from the end finds the page's own closing tags even if the same markup occurs
    // earlier. If it is absent, the page is written without the host's section.
    const size_t end = text.rfind("</div>\n</div>\n</body>");
    if (end != std::string::npos) text.insert(end, TBLUAHostObjectsReference::Html());
    if (!ReferenceWrite(page, text)) return kFalse;
    // The null entry is required by the overload that takes pieces.
    const char* const css[] = {styleSheet, nullptr};
    if (!ReferenceWrite(folder / "ldoc.css", css)) return kFalse;
    Utils<ITBUtils> utilities;
    if (!utilities) return kFalse;
    utilities->OpenFileInBrowser(IDFile(page));
    return kTrue;
}
