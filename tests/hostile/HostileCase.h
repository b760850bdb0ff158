// One hostile-input case for the engine: a scratch folder laid out from `files`, a command line
// run from that folder, and what must come of it. Tables of cases register themselves with
// CHostileTable (one table per topic, in its own file); HostileTest.cpp runs each case as a test.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct CHostileCase {
    std::string name;                                          // test name: letters, digits, "_"
    std::vector<std::pair<std::string, std::string>> files;   // path under the scratch folder, bytes
    std::vector<std::string> args;        // engine arguments; "{root}" stands for the scratch folder
    int status = 0;                       // expected exit status
    std::string out;                      // must appear on standard output ("": not checked)
    std::string err;                      // must appear on standard error ("": not checked)
    std::vector<std::string> untouched;   // files that must keep their bytes (they must exist before)
    std::vector<std::string> made;        // paths that must exist after the run
    std::function<void(const std::string& root)> prepare;   // extra set-up: FIFOs, archives, ...
};

// Registers a table of cases; define one at namespace scope in a table file.
class CHostileTable {
public:
    explicit CHostileTable(std::vector<CHostileCase> cases);
};

// Every registered case, once static initialisation is over.
const std::vector<CHostileCase>& AllHostileCases();

inline void PrintTo(const CHostileCase& c, std::ostream* out) { *out << c.name; }
