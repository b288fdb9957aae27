// TBLogFile's stylesheet: the XSLT beside every report written into the workspace, which
// turns the report into an HTML page with one table per collection of entries.

#include "TBLogFile.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

// Written after the XML declaration and the mark line.
constexpr const char* kStylesheetBody =
    R"XSLT(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="UTF-8" indent="yes"/>
<!-- An entry's columns are the attribute names its collection's entries use, each once, in
     the order they first appear; keyed on the collection so two collections keep apart. -->
<xsl:key name="column" match="entry/@*[name() != 'index']" use="concat(generate-id(../..), ' ', name())"/>
<xsl:template match="/tabrova">
<html>
<head>
<title><xsl:value-of select="@title"/></title>
<style>
body { font-family: sans-serif; font-size: 10pt; }
table { border-collapse: collapse; margin-bottom: 1em; }
th, td { border: 1px solid #999; padding: 2px 6px; text-align: left; vertical-align: top; }
th { background: #ddd; }
.keyvalue .key { font-weight: bold; }
</style>
</head>
<body>
<h1><xsl:value-of select="@title"/></h1>
<p><xsl:value-of select="@datetime"/> (<xsl:value-of select="@version"/>)</p>
<xsl:apply-templates select="logentries"/>
</body>
</html>
</xsl:template>
<xsl:template match="logentries">
<xsl:if test="entry">
<xsl:call-template name="entries"><xsl:with-param name="collection" select="."/></xsl:call-template>
</xsl:if>
<xsl:apply-templates select="logentries"/>
</xsl:template>
<xsl:template name="entries">
<xsl:param name="collection"/>
<xsl:variable name="columns" select="$collection/entry/@*[name() != 'index'][generate-id() = generate-id(key('column', concat(generate-id($collection), ' ', name()))[1])]"/>
<table>
<tr>
<th>#</th>
<xsl:for-each select="$columns"><th><xsl:value-of select="name()"/></th></xsl:for-each>
<xsl:if test="$collection/entry/keyvalue | $collection/entry/entry | $collection/entry/logentries"><th></th></xsl:if>
</tr>
<xsl:for-each select="$collection/entry">
<xsl:variable name="entry" select="."/>
<tr>
<td><xsl:value-of select="@index"/></td>
<xsl:for-each select="$columns">
<xsl:variable name="name" select="name()"/>
<td><xsl:value-of select="$entry/@*[name() = $name]"/></td>
</xsl:for-each>
<xsl:if test="$collection/entry/keyvalue | $collection/entry/entry | $collection/entry/logentries">
<td>
<xsl:for-each select="keyvalue">
<div class="keyvalue"><span class="key"><xsl:value-of select="@key"/></span>: <span class="value"><xsl:value-of select="@value"/></span></div>
</xsl:for-each>
<xsl:if test="entry"><xsl:call-template name="entries"><xsl:with-param name="collection" select="."/></xsl:call-template></xsl:if>
<xsl:apply-templates select="logentries"/>
</td>
</xsl:if>
</tr>
</xsl:for-each>
</table>
</xsl:template>
</xsl:stylesheet>
)XSLT";

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

uint32_t Checksum(const std::string& text)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

std::string MarkLine(uint32_t checksum)
{
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", checksum);
    return std::string("<!-- The report stylesheet of Tabrova Zodi, checksum ") + hex +
           ". Edit it freely: an edited copy is never replaced. -->\n";
}

// Ours when the mark line's checksum still fits the text below it; an edit anywhere after
// the mark (or of the mark itself) makes the file the user's.
bool IsUneditedCopyOfOurs(const std::string& text)
{
    static const std::regex mark(
        R"(^<\?xml[^\n]*\n<!-- The report stylesheet of Tabrova Zodi, checksum ([0-9a-f]{8})\. [^\n]*-->\n)");
    std::smatch found;
    if (!std::regex_search(text, found, mark)) return false;
    const std::string below = text.substr(found.length(0));
    return std::stoul(found[1].str(), nullptr, 16) == Checksum(below);
}

}  // namespace

std::string TBLogFile::GetStylesheetText()
{
    const std::string body(kStylesheetBody);
    return kDeclaration + MarkLine(Checksum(body)) + body;
}

bool16 TBLogFile::WriteStylesheet(const IDFile& file)
{
    const std::string ours = GetStylesheetText();
    std::error_code failed;
    if (std::filesystem::exists(file.GetPath(), failed)) {
        std::ifstream in(file.GetPath(), std::ios::binary);
        const std::string present((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (present == ours || !IsUneditedCopyOfOurs(present)) return kTrue;
    }
    // Written beside and moved over, so a failed write never leaves half a stylesheet.
    std::filesystem::path scratch = file.GetPath();
    scratch += ".new";
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out << ours;
        if (!out.flush()) {
            std::filesystem::remove(scratch, failed);
            return kFalse;
        }
    }
    std::filesystem::rename(scratch, file.GetPath(), failed);
    if (failed) {
        std::filesystem::remove(scratch, failed);
        return kFalse;
    }
    return kTrue;
}
