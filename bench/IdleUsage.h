// The figures the idle benchmark script reads from its programs: CPU seconds and peak memory of
// the running process.
#pragma once

#include <cstdio>
#include <sys/resource.h>

inline void ReportUsage()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("cpu %.3f s, peak %.1f MB\n", cpu, usage.ru_maxrss / 1024.0);
}
