// velmora-lint on hostile game folders: FIFOs and devices where scripts are expected, a script
// cut by its archive's end, and a name with thousands of separators all end promptly with a
// clear message instead of hanging or linting an empty script.
#include "tests/hostile/ToolCase.h"

namespace {
std::string ManySeparators()
{
    std::string name;
    for (int i = 0; i < 6000; ++i) name += "a\\";
    return name + "main.iet";
}
}

TEST(HostileFiles, VelmoraLint)
{
    std::vector<CToolCase> cases = {
        {"a FIFO as the script", [](const CTempFolder&) { MakeFifo("main.iet"); }, {"main.iet"}, 2,
         "cannot open main.iet", nullptr},
        {"a device as the script", nullptr, {"/dev/zero"}, 2, "cannot open /dev/zero", nullptr},
        {"a FIFO as tag.ini", [](const CTempFolder& f) {
             MakeFifo("tag.ini");
             f.Write("main.iet", "*start\r\n");
         },
         {"main.iet"}, 0, "", nullptr},
        {"a FIFO named like an archive volume", [](const CTempFolder&) {
             MakeArchive("root.pfs", "pf3", {{"main.iet", "*start\r\n"}});
             MakeFifo("root.pfs.001");
         },
         {"main.iet"}, 0, "", nullptr},
        {"a script cut by its archive's end", [](const CTempFolder&) {
             MakeCutArchive("root.pfs", {{"main.iet", "*start\r\n[wait time=100]\r\n"}}, 5);
         },
         {"main.iet"}, 2, "velmora-lint: root.pfs: the entry main.iet reaches past the end of the archive", nullptr},
        {"a name with 6000 separators", [](const CTempFolder&) { MakeArchive("root.pfs", "pf3", {{"x", "x"}}); },
         {ManySeparators()}, 2, "cannot open a\\a\\a", nullptr},
    };
    RunToolCases(VELMORA_LINT_TOOL, cases);
}
