#pragma once
// The documents of one run of a job. The documents open when the run begins are the user's
// (and the job's own set-up); every document opened or made after that and still open at its
// end was made by the run, and the run keeps it where the host's first save of it would go:
// a copy of a file (a merged document) in that file, a document with a file of its own in it,
// a new document in the host's documents folder under its name. --save and --pdf keep the
// front document in the files the user named. No file that was there before the run is
// written over. Every frame of an open document that hides overset text is named at the end.

#include <filesystem>
#include <iosfwd>
#include <utility>
#include <vector>

class IDataBase;

// --save FILE and --pdf FILE of a job; empty paths for none.
struct KeepOptions {
    std::filesystem::path fSave;
    std::filesystem::path fPDF;
};

class RunDocuments {
public:
    // Notes the documents open now: from here on, what opens belongs to the run.
    RunDocuments();

    // Saves a copy of the front document as fSave and exports it as fPDF, then saves every
    // document the run made and left open, printing each with its page count and file. False,
    // with the reason printed, when a file could not be written or was there before the run.
    bool Keep(const KeepOptions& options, std::ostream& out) const;

private:
    // `copy`: the front document's database and the file --save wrote it to, when it did.
    bool KeepFront(const KeepOptions& options, std::ostream& out,
                   std::pair<IDataBase*, std::filesystem::path>& copy) const;
    bool KeepMade(std::ostream& out, const std::pair<IDataBase*, std::filesystem::path>& copy) const;
    // Each open document's frames hiding overset text, with the placed fields they hide.
    void TellOverset(std::ostream& out) const;
    bool WasThereBefore(const std::filesystem::path& file) const;

    std::vector<const IDataBase*> fUsers;
    std::filesystem::file_time_type fStart;
};
