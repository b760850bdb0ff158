// Hostile game data for the headless engine: FIFOs and devices read through file_exist,
// file_crc and the archive volume scan, a boot script cut by its archive's end, byte-order
// marks, huge paths and expressions, a tag that issues itself without end, and a screenshot
// written to a full disk.
#include <sys/stat.h>

#include "tests/hostile/HostileCase.h"
#include "tests/hostile/ToolCase.h"

namespace {
const std::string utf8Ini = "[WINDOWS]\nCHARSET=utf-8\n";
const std::string logIni = "[WINDOWS]\nCHARSET=utf-8\nDEBUG_MODE=1\nDEBUG_LEVEL=1\n";
const std::vector<std::string> run = {"g", "-headless", "-drive", "drive.txt"};

std::string Repeated(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

void Fifo(const std::string& path)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

const CHostileTable engineCases({
    // Game data is regular files: FIFOs and devices are refused instead of blocking the frame.
    {.name = "file_exist_of_a_fifo",
     .files = {{"g/system.ini", utf8Ini}, {"drive.txt", "1 var k\n1 var j\n2 quit\n"},
               {"g/main.iet", "[var name=k system=file_exist file=fifo]\n[var name=j system=file_exist file=main.iet]\n[@]\n"}},
     .args = run, .out = "k=0\nj=1\n",
     .prepare = [](const std::string& root) { Fifo(root + "/g/fifo"); }},
    {.name = "file_crc_of_a_device",
     .files = {{"g/system.ini", utf8Ini}, {"drive.txt", "1 var c\n2 quit\n"},
               {"g/main.iet", "[var name=c system=file_crc file=/dev/zero]\n[@]\n"}},
     .args = run, .out = "c=\n"},
    {.name = "fifo_named_like_an_archive_volume",
     .files = {{"g/system.ini", utf8Ini}, {"drive.txt", "1 var v\n2 quit\n"}},
     .args = run, .out = "v=packed\n",
     .prepare = [](const std::string& root) {
         MakeArchive(root + "/g/root.pfs", "pf3", {{"main.iet", "[var name=v data=packed]\n[@]\n"}});
         Fifo(root + "/g/root.pfs.001");
     }},

    // An archive entry cut by the archive's end is reported, and a boot script that cannot be
    // read whole ends the start-up.
    {.name = "boot_script_cut_by_its_archives_end",
     .files = {{"g/system.ini", logIni}, {"drive.txt", "1 quit\n"}},
     .args = run, .status = 1, .out = "root.pfs: the entry main.iet reaches past the end of the archive",
     .prepare = [](const std::string& root) {
         MakeCutArchive(root + "/g/root.pfs", {{"main.iet", "[var name=v data=1]\n[@]\n"}}, 4);
     }},

    // Byte-order marks left by editors are not text.
    {.name = "byte_order_mark_before_windows_section",
     .files = {{"g/system.ini", "\xEF\xBB\xBF[WINDOWS]\nCHARSET=utf-8\nBOOT=first.iet\n"},
               {"g/first.iet", "[var name=b data=booted]\n[@]\n"}, {"drive.txt", "1 var b\n2 quit\n"}},
     .args = run, .out = "b=booted\n"},
    {.name = "byte_order_mark_before_a_script",
     .files = {{"g/system.ini", logIni}, {"g/main.iet", "\xEF\xBB\xBF*start\n[var name=b data=ok]\n[@]\n"},
               {"drive.txt", "1 var b\n2 quit\n"}},
     .args = run, .out = "b=ok\n"},

    // Work that grew with the square of its input now grows with the input.
    {.name = "file_exist_of_a_path_with_6000_separators",
     .files = {{"g/system.ini", utf8Ini}, {"drive.txt", "1 var k\n2 quit\n"},
               {"g/main.iet", "[var name=k system=file_exist file=" + Repeated("a\\", 6000) + "x]\n[@]\n"}},
     .args = run, .out = "k=0\n"},
    {.name = "expression_of_200000_concatenations",
     .files = {{"g/system.ini", utf8Ini}, {"drive.txt", "1 var n\n2 quit\n"},
               {"g/main.iet", "[var name=s data=\"$" + Repeated("'ab'+", 200000) + "''\"]\n"
                              "[var name=n system=length source=$s]\n[@]\n"}},
     .args = run, .out = "n=400000\n"},

    // A tag that issues itself is stopped at the nesting limit; the script goes on.
    {.name = "tag_issuing_itself_without_end",
     .files = {{"g/system.ini", logIni}, {"drive.txt", "3 var after\n4 quit\n"},
               {"g/main.iet", "[var name=x data=\"tag,data,$x\"]\n[tag data=$x]\n[var name=after data=1]\n[@]\n"}},
     .args = run, .out = "[tag] タグの入れ子が深すぎます。\nafter=1\n"},

    // A screenshot that cannot be written fails the run and names its drive line.
    {.name = "shot_to_a_full_disk",
     .files = {{"g/system.ini", utf8Ini}, {"g/main.iet", "[@]\n"}, {"drive.txt", "# a still picture, then a shot that cannot be written\n3 shot /dev/full\n"}},
     .args = {"g", "-headless", "-frames", "5", "-drive", "drive.txt"},
     .status = 2, .err = "velmora: drive file line 2: cannot write the screenshot /dev/full"},
});
}
