// The shape of a wrapper tree and its column selection, written to the debug log while
// logging is on.

#include "TBProductGroupWrapperCommon.h"

#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBRecord.h"

#include "objectmodel/Utils.h"

#include <string>

namespace {

// Every piece goes out only while logging is on, as one write at the normal level.
class TraceWriter {
public:
    // Reads fLog, so fLogging must stay declared after it: members are initialised in the order of
    // declaration. The answer is taken once and holds for the writer's lifetime.
    TraceWriter() : fLogging(fLog && fLog->IsLogging()) {}
    explicit operator bool() const { return fLogging; }
    // The arguments go on to a printf-style call, so they must be plain types that fit the format;
    // strings are passed as c_str().
    template <class... Arguments>
    void Write(const char* format, Arguments... arguments)
    {
        if (!fLogging) return;
        // A text without arguments is written as it stands, never read as a format.
        if constexpr (sizeof...(Arguments) == 0)
            fLog->SuperLog(ITBDebugUtils::kLogNormal, "%s", format);
        else
            fLog->SuperLog(ITBDebugUtils::kLogNormal, format, arguments...);
    }
    // Passes the text as an argument, so that a percent sign in it is printed and not interpreted.
    void Write(const std::string& text) { Write("%s", text.c_str()); }
    void Indent(int32 indent)
    {
        for (int32 i = 0; i < indent; ++i) Write("    ");
    }
    ITBDebugUtils* Log() const { return fLog.get(); }

private:
    Utils<ITBDebugUtils> fLog;
    bool fLogging;
};

// Returns a temporary; a c_str() taken from it lasts only until the end of the full expression,
// which covers the Write call it is used in.
std::string Utf8(const PMString& text)
{
    return text.GetUTF8String();
}

bool IsTraceGroup(const ITBProductGroupWrapper* node)
{
    return node->GetType() == ITBProductGroupWrapper::kGroupWrapper;
}

}  // namespace

void TBProductGroupWrapperCommon::TraceSelectedFields() const
{
    TraceWriter log;
    if (!log) return;
    log.Write("selectedfields='");
    const int32 count = CountSelectedFields();
    // A negative count, meaning no column selection, skips the loop and leaves the quotes empty.
    for (int32 i = 0; i < count; ++i)
        log.Write("%ld%s", static_cast<long>(GetNthSelectedFieldIndex(i)), i + 1 < count ? "," : "");
    log.Write("'");
}

// Writes name and value pairs, each with a trailing space so that the next attribute can follow
// directly.
void TBProductGroupWrapperCommon::TraceFields() const
{
    TraceWriter log;
    if (!log) return;
    for (int32 i = 0; i < GetNumberOfFields(); ++i) {
        const ITBField* field = GetFieldByIndex(static_cast<uint32>(i));
        if (field) log.Write("%s='%s' ", Utf8(field->GetName()).c_str(), Utf8(field->GetFormattedContent()).c_str());
    }
}

void TBProductGroupWrapperCommon::TraceChildren(int32 indent) const
{
    for (int32 i = 0; i < Length(); ++i)
        if (const ITBProductGroupWrapper* child = GetByIndex(static_cast<uint32>(i))) child->Trace(indent + 1);
}

void TBProductGroupWrapperCommon::LogChildren() const
{
    for (int32 i = 0; i < Length(); ++i)
        if (const ITBProductGroupWrapper* child = GetByIndex(static_cast<uint32>(i))) child->Log();
}

// One line per node, so that the outline reads as the tree.
void TBProductGroupWrapperCommon::Trace(int32 indent) const
{
    {
        // The block ends this writer before the children are visited. With logging off the return
        // leaves the whole method, so the subtree isn't walked at all.
        TraceWriter log;
        if (!log) return;
        log.Indent(indent);
        if (IsTraceGroup(this))
            log.Write("<group name='%s' value='%s' ", Utf8(GetGroupName()).c_str(), Utf8(GetName()).c_str());
        else
            log.Write("<record key='%s' ", Utf8(GetName()).c_str());
        TraceFields();
        TraceSelectedFields();
        log.Write(">\n");
    }
    // Nodes get no closing tag here; nesting shows only in the indentation, which grows by one
    // step per level.
    TraceChildren(indent);
}

// Unlike Trace, writes opening and closing tags around the children and lets the log keep the
// indentation.
void TBProductGroupWrapperCommon::Log() const
{
    TraceWriter log;
    if (!log) return;
    // Has to be paired with the Outdent at the end. The only early return comes before it, so the
    // log's level is always restored.
    log.Log()->Indent();
    const bool group = IsTraceGroup(this);
    const char* selected = GetSelected() ? "yes" : "no";
    if (group) {
        log.Write("<TBGroupWrapper refcount=%ld  name='%s' selected='%s' index = %d", static_cast<long>(GetRefCount()),
                  Utf8(GetGroupName()).c_str(), selected, GetIndexInParent());
    } else {
        // The record of the first field decides whether a key is shown; without one the line reads
        // "(nil)".
        const ITBRecord* record = GetRecordForFieldByIndex(0);
        log.Write("<TBProductWrapper refcount=%ld  key='%s' selected='%s' index = %d", static_cast<long>(GetRefCount()),
                  record ? Utf8(GetName()).c_str() : "(nil)", selected, GetIndexInParent());
    }
    TraceSelectedFields();
    log.Write(">\n");
    LogChildren();
    log.Write(group ? "</TBGroupWrapper>\n" : "</TBProductWrapper>\n");
    log.Log()->Outdent();
}
