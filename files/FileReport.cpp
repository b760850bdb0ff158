// The process-wide receiver of file-layer messages.
#include "files/FileReport.h"

namespace {
CFileReporter& Reporter()
{
    // A function-local static is built on first use, so a reporter set from another file's static
    // initialiser still lands here.
    static CFileReporter reporter;
    return reporter;
}
}

void SetFileReporter(CFileReporter reporter)
{
    Reporter() = std::move(reporter);
}

void ReportFileProblem(const std::string& message)
{
    // Calling an empty std::function would throw bad_function_call.
    if (Reporter()) Reporter()(message);
}
