/*
 * Runs SQL text against a registered SQLite file and writes the rows to an output stream in the
 * requested format. ExecuteSQL records the source name, looks up the file, opens it, prepares and
 * checks the statement, and hands it to Write, which steps through the rows; each failure goes
 * through Fail, which sets the message and returns the code. The registry and the list of names
 * are shared by every instance in the process, so a test registers its database before the call.
 * The plug-in at the end makes the class available to a host through its boss.
 */
#pragma once
// The relational module as a test double over SQLite: the data source name it is handed
// picks a database file the test registered (Databases()), opened read-only. One statement
// per call; a statement that would write is refused; SQLite's code and message come back on
// a failure. It keeps the names it was handed (NamesReceived()).
//
// Formats: XML rows as <row><column name="...">value</column></row> inside <result>; HTML a
// table (with <html><body> unless "no header"); text tab-separated lines, the column names
// first unless "no header", each line ending in a line feed.

#include "ITBRelationalModule.h"
#include "TBID.h"

#include "base/IXMLOutStream.h"
#include "base/WideString.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

// The resources and the implementation macro both use this ID; they must stay the same for the
// interface to find its class.
constexpr ImplementationID kRelationalModuleDoubleImpl{0x7E91};

class RelationalModuleDouble : public CPMUnknown<ITBRelationalModule> {
public:
    explicit RelationalModuleDouble(IPMUnknown* boss) : CPMUnknown<ITBRelationalModule>(boss) {}

    // Maps a data source name to a database path. The returned reference is to one static map, so
    // entries stay from one test to the next until a test erases them.
    static std::map<std::string, std::string>& Databases()
    {
        static std::map<std::string, std::string> databases;
        return databases;
    }
    static std::vector<std::string>& NamesReceived()
    {
        static std::vector<std::string> names;
        return names;
    }
    static PlugIn* GetPlugIn();

    int32 ExecuteSQL(const PMString& dataSourceName, const PMString& statement, PMString& error, IXMLOutStream* output,
                     int32 format) override
    {
        const std::string name = dataSourceName.GetUTF8String();
        // Recorded before the lookup, so a name with no registered database shows up in the list
        // too.
        NamesReceived().push_back(name);
        const auto database = Databases().find(name);
        if (database == Databases().end()) return Fail(error, SQLITE_CANTOPEN, "no database for '" + name + "'");
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(database->second.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and it has to be closed;
            // closing a null handle does nothing.
            sqlite3_close(db);
            return Fail(error, SQLITE_CANTOPEN, "cannot open the database");
        }
        const std::string sql = statement.GetUTF8String();
        sqlite3_stmt* query = nullptr;
        const char* tail = nullptr;
        int code = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &query, &tail);
        int32 result = 0;
        if (code != SQLITE_OK) {
            // The message belongs to the connection, so it is copied into the error here, before
            // the close below.
            result = Fail(error, code, sqlite3_errmsg(db));
        } else if (tail && std::string(tail).find_first_not_of(" \t\r\n;") != std::string::npos) {
            result = Fail(error, SQLITE_MISUSE, "one statement per call");
        } else if (!query || !sqlite3_stmt_readonly(query)) {
            result = Fail(error, SQLITE_READONLY, "only statements that read are run");
        } else {
            result = Write(db, query, error, output, format);
        }
        // The statement goes before its connection, because sqlite3_close refuses to close while a
        // statement is open. Each branch above reaches this point, and finalizing null does
        // nothing.
        sqlite3_finalize(query);
        sqlite3_close(db);
        return result;
    }

private:
    static int32 Fail(PMString& error, int code, const std::string& message)
    {
        error.SetUTF8String(message);
        return code;
    }

    static void Put(IXMLOutStream* output, const std::string& text, bool escape)
    {
        output->Write(WideString(text.c_str()), kFalse, escape ? kTrue : kFalse, kTrue);
    }

    // Returns 0 once SQLite reports the last row. A format that matches none of the five tested
    // here still steps through the rows but writes nothing.
    static int32 Write(sqlite3* db, sqlite3_stmt* query, PMString& error, IXMLOutStream* output, int32 format)
    {
        const int columns = sqlite3_column_count(query);
        const bool header = format == kXML || format == kHTML || format == kText;
        const bool html = format == kHTML || format == kHTMLNoHeader;
        const bool text = format == kText || format == kTextNoHeader;
        if (html && header) Put(output, "<html><body>", false);
        if (html) Put(output, "<table>", false);
        if (format == kXML) Put(output, "<result>", false);
        if (text && header) {
            // For kText, SELECT 1 AS a, NULL AS b gives "a", tab, "b", line feed, then "1", tab,
            // line feed: the separator goes before every column but the first. The header comes
            // from the prepared statement, so it is written even when there are no rows.
            for (int c = 0; c < columns; ++c)
                Put(output, std::string(c ? "\t" : "") + sqlite3_column_name(query, c), false);
            Put(output, "\n", false);
        }
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(query)) == SQLITE_ROW) {
            if (html) Put(output, "<tr>", false);
            if (format == kXML) Put(output, "<row>", false);
            for (int c = 0; c < columns; ++c) {
                // SQLite returns null for an SQL NULL, and a std::string must not be built from
                // null, so such a cell becomes empty text. The copy also outlives the next step,
                // which invalidates the pointer.
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(query, c));
                const std::string cell = value ? value : "";
                if (text) Put(output, std::string(c ? "\t" : "") + cell, false);
                if (html) {
                    Put(output, "<td>", false);
                    // Only cell values are escaped; the tags around them are written as they are,
                    // since escaping would turn them into text.
                    Put(output, cell, true);
                    Put(output, "</td>", false);
                }
                if (format == kXML) {
                    Put(output, std::string("<column name=\"") + sqlite3_column_name(query, c) + "\">", false);
                    Put(output, cell, true);
                    Put(output, "</column>", false);
                }
            }
            if (text) Put(output, "\n", false);
            if (html) Put(output, "</tr>", false);
            if (format == kXML) Put(output, "</row>", false);
        }
        // Leaving the loop with another code means the query broke off part way. Rows already
        // written stay in the output without closing tags, so the caller has to go by the return
        // value.
        if (code != SQLITE_DONE) return Fail(error, code, sqlite3_errmsg(db));
        if (html) Put(output, "</table>", false);
        if (html && header) Put(output, "</body></html>", false);
        if (format == kXML) Put(output, "</result>", false);
        return 0;
    }
};

namespace RelationalModuleDoubleDetail {

// Returns a reference to the pointer itself, so that code given this function can change the head
// of the list. Being a local static, it is ready whenever it is first used, whatever the order of
// static initialization.
inline InterfaceFactory*& FactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kPlugInID{0x7E90};

inline const PlugInResources& Resources()
{
    static const PlugInResources resources{
        kPlugInID,
        "relational-test",
        {{kTBRelationalModuleBoss, kInvalidClass, {{IID_ITBRELATIONALMODULE, kRelationalModuleDoubleImpl}}}},
        {},
        {},
        {}};
    return resources;
}

}  // namespace RelationalModuleDoubleDetail

// Gives the same static object on every call; the caller must not delete it. It is defined down
// here because it needs the two functions above.
inline PlugIn* RelationalModuleDouble::GetPlugIn()
{
    static PlugIn plugIn(&RelationalModuleDoubleDetail::Resources, &RelationalModuleDoubleDetail::FactoryList);
    return &plugIn;
}

TZ_DEFINE_IMPLEMENTATION_(RelationalModuleDoubleDetail::FactoryList, RelationalModuleDouble,
                          kRelationalModuleDoubleImpl, nullptr)
