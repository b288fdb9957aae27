#pragma once
// The files one run writes for versions into one folder (a PDF or a view preset per version):
// version names that differ only in what a file name cannot hold ("A/B" and "A:B"), or in
// letter case, which the folder may not tell apart, would come out as one file, the later
// version's replacing the earlier's. Each name handed out is kept; one already handed out
// gets "-2", "-3", ... after it, before its extension when it has one.

#include <set>
#include <string>

class TBVersionFileNames {
public:
    // `name` (UTF-8), made distinct from every name handed out before; a name ending in
    // `extension` keeps it last.
    std::string Distinct(const std::string& name, const std::string& extension = std::string());

private:
    std::set<std::string> fTaken;  // lower-cased
};
