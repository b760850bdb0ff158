// The headless engine on hostile game folders: FIFOs and devices read through file_exist,
// file_crc and the archive volume scan, a boot script cut by its archive's end, a UTF-8
// byte-order mark in system.ini and a file_exist path with thousands of separators.
//
// A case is a game folder laid out by its set-up (system.ini, main.iet and drive.txt written
// from the case's texts, plus whatever else it needs), run as
// `velmora @ -headless -drive @/drive.txt`. A boot script that cannot be opened ends the
// start-up with status 1 (and the boot failure text on standard error).
#include "tests/hostile/ToolCase.h"

namespace {
const char* const UTF8_INI = "[WINDOWS]\nCHARSET=utf-8\n";

std::function<void(const CTempFolder&)> Game(std::string script, std::string drive, std::string ini = UTF8_INI)
{
    return [=](const CTempFolder& f) {
        f.Write("system.ini", ini);
        if (!script.empty()) f.Write("main.iet", script);
        f.Write("drive.txt", drive);
    };
}

std::function<void(const CTempFolder&)> Then(std::function<void(const CTempFolder&)> first,
    std::function<void(const CTempFolder&)> second)
{
    return [=](const CTempFolder& f) {
        first(f);
        second(f);
    };
}

const std::vector<std::string> RUN = {"@", "-headless", "-drive", "@/drive.txt"};

std::string ManySeparators()
{
    std::string name;
    for (int i = 0; i < 6000; ++i) name += "a\\";
    return name + "x";
}
}

TEST(HostileFiles, EngineFileLayer)
{
    std::vector<CToolCase> cases = {
        {"file_exist of a FIFO",
         Then(Game("[var name=k system=file_exist file=fifo]\n[var name=j system=file_exist file=main.iet]\n[wait time=1000]\n",
                   "1 var k\n1 var j\n2 quit\n"),
              [](const CTempFolder&) { MakeFifo("fifo"); }),
         RUN, 0, "k=0\nj=1\n", nullptr},
        {"file_crc of a device", Game("[var name=c system=file_crc file=/dev/zero]\n[wait time=1000]\n", "1 var c\n2 quit\n"), RUN, 0,
         "c=\n", nullptr},
        {"a FIFO named like an archive volume",
         Then(Game("", "1 var v\n2 quit\n"),
              [](const CTempFolder&) {
                  MakeArchive("root.pfs", "pf3", {{"main.iet", "[var name=v data=packed]\n[wait time=1000]\n"}});
                  MakeFifo("root.pfs.001");
              }),
         RUN, 0, "v=packed\n", nullptr},
        {"a boot script cut by its archive's end",
         Then(Game("", "1 quit\n", "[WINDOWS]\nCHARSET=utf-8\nDEBUG_MODE=1\nDEBUG_LEVEL=1\n"),
              [](const CTempFolder&) { MakeCutArchive("root.pfs", {{"main.iet", "[var name=v data=1]\n[wait time=1000]\n"}}, 4); }),
         RUN, 1, "root.pfs: the entry main.iet reaches past the end of the archive", nullptr},
        {"a byte-order mark before [WINDOWS]",
         Then(Game("", "1 var b\n2 quit\n", "\xEF\xBB\xBF[WINDOWS]\nCHARSET=utf-8\nBOOT=first.iet\n"),
              [](const CTempFolder& f) { f.Write("first.iet", "[var name=b data=booted]\n[wait time=1000]\n"); }),
         RUN, 0, "b=booted\n", nullptr},
        {"file_exist of a path with 6000 separators",
         Game("[var name=k system=file_exist file=" + ManySeparators() + "]\n[wait time=1000]\n", "1 var k\n2 quit\n"), RUN, 0,
         "k=0\n", nullptr},
    };
    RunToolCases(VELMORA_ENGINE, cases);
}
