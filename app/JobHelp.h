#pragma once
// What tabrova-host says about itself: the usage with one line per job and the program's own
// options (--help), and a job's arguments and options (help JOB). Each job and option is one
// row of a table, so that a job's new option is one more row.

#include <iosfwd>
#include <string>
#include <vector>

class JobHelp {
public:
    // One option: as it is written, with its arguments ("--png FILE"), and what it does.
    struct Option {
        const char* fOption;
        const char* fText;
    };
    struct Job {
        const char* fName;
        const char* fArguments;  // what follows the job's name before its options
        const char* fSummary;    // the job's line in the usage
        std::vector<Option> fOptions;
        const char* fNotes;  // what else the job reads or prints; may be empty
    };

    // The usage: the program's options and one line per job.
    static void PrintUsage(std::ostream& out);
    // The job's arguments, options and notes; false, printing nothing, for a job there is not.
    static bool PrintJob(std::ostream& out, const std::string& name);
    // The jobs' names, in the order the usage lists them ("demo, dump, ...").
    static std::string JobNames();

private:
    static const std::vector<Job>& Jobs();
    static const std::vector<Option>& ProgramOptions();
};
