// Hostile start-ups: the command line (absolute and quoted paths, numbers beyond 32 bits),
// drive files, and the save folder made beside the player's own files.
#include "tests/hostile/HostileCase.h"

namespace {
// A game that names itself: a drive line "N var who" prints "who=game".
const std::string game = "[var name=who data=\"game\"]\n[@]\n";
const std::string askWho = "1 var who\n2 quit\n";
const std::string saveIni = "[WINDOWS]\nSAVEPATH=save\n";

const CHostileTable startupCases({
    // Start-up makes the save folder without a probe file: same-named files of the player stay.
    {.name = "save_folder_keeps_a_file_named_dummy",
     .files = {{"g/main.iet", game}, {"g/system.ini", saveIni}, {"g/save/dummy", "slot 1"}},
     .args = {"g", "-headless", "-frames", "2"},
     .untouched = {"g/save/dummy"}},
    {.name = "save_folder_keeps_a_file_named_DUMMY",
     .files = {{"g/main.iet", game}, {"g/system.ini", saveIni}, {"g/save/DUMMY", "slot 1"}},
     .args = {"g", "-headless", "-frames", "2"},
     .untouched = {"g/save/DUMMY"}},
    {.name = "save_folder_found_regardless_of_case_keeps_Dummy",
     .files = {{"g/main.iet", game}, {"g/system.ini", "[WINDOWS]\nSAVEPATH=save\\slot\n"}, {"g/SAVE/Slot/Dummy", "x"}},
     .args = {"g", "-headless", "-frames", "2"},
     .untouched = {"g/SAVE/Slot/Dummy"}},
    {.name = "save_folder_outside_the_game_folder_is_logged",
     .files = {{"g/main.iet", game}, {"g/system.ini", "[WINDOWS]\nSAVEPATH=..\\outside\nDEBUG_MODE=1\nDEBUG_LEVEL=1\n"}},
     .args = {"g", "-headless", "-frames", "2"},
     .out = "lies outside the game folder",
     .made = {"outside"}},

    // A drive line the run never reaches is reported; a missing screenshot fails the run.
    {.name = "shot_after_the_last_frame",
     .files = {{"g/main.iet", game}, {"drive.txt", "50 shot x.png\n"}},
     .args = {"g", "-headless", "-frames", "20", "-drive", "drive.txt"},
     .status = 2,
     .err = "drive file line 1: the run ended after 20 frames, before \"50 shot x.png\""},
    {.name = "shot_in_the_frame_that_quits",
     .files = {{"g/main.iet", game}, {"drive.txt", "5 quit\n5 shot x.png\n"}},
     .args = {"g", "-headless", "-drive", "drive.txt"},
     .status = 2,
     .err = "drive file line 2: the run ended after 5 frames"},

    // Absolute paths are paths, not options.
    {.name = "missing_absolute_game_folder",
     .files = {{"main.iet", game}},
     .args = {"/velmora-no-such-game", "-headless", "-frames", "2"},
     .status = 1,
     .err = "game folder not found: /velmora-no-such-game"},
    {.name = "missing_absolute_drive_file",
     .files = {{"g/main.iet", game}},
     .args = {"g", "-headless", "-drive", "/velmora-no-such-drive"},
     .status = 2,
     .err = "cannot read the drive file /velmora-no-such-drive"},

    // Quotes and spaces in arguments are part of them.
    {.name = "double_quote_in_the_game_folder",
     .files = {{"q\"uote/main.iet", game}, {"drive.txt", askWho}},
     .args = {"{root}/q\"uote", "-headless", "-drive", "{root}/drive.txt"},
     .out = "who=game"},
    {.name = "apostrophe_in_the_game_folder",
     .files = {{"'apos/main.iet", game}, {"drive.txt", askWho}},
     .args = {"'apos", "-headless", "-drive", "{root}/drive.txt"},
     .out = "who=game"},
    {.name = "quotes_and_spaces_in_the_drive_path",
     .files = {{"g/main.iet", game}, {"my 'drive\".txt", askWho}},
     .args = {"g", "-headless", "-drive", "my 'drive\".txt"},
     .out = "who=game"},

    // Command-line paths are relative to the launch folder, not to the game folder.
    {.name = "relative_drive_path_from_the_launch_folder",
     .files = {{"g/main.iet", game}, {"drive.txt", askWho}, {"g/drive.txt", "1 quit\n"}},
     .args = {"g", "-headless", "-drive", "drive.txt"},
     .out = "who=game"},

    // Numbers that do not fit the frame counter are refused, not wrapped.
    {.name = "frame_limit_beyond_32_bits",
     .files = {{"g/main.iet", game}},
     .args = {"g", "-headless", "-frames", "4294967297"},
     .status = 2,
     .err = "-frames needs a number of frames from 1 to 2147483647"},
    {.name = "frame_limit_just_beyond_int",
     .files = {{"g/main.iet", game}},
     .args = {"g", "-headless", "-frames", "2147483648"},
     .status = 2,
     .err = "-frames needs"},
    {.name = "drive_frame_beyond_32_bits",
     .files = {{"g/main.iet", game}, {"drive.txt", "4294967296 quit\n1 var who\n2 quit\n"}},
     .args = {"g", "-headless", "-drive", "drive.txt"},
     .status = 2,
     .err = "drive file line 1: frame 4294967296 is out of range"},
    {.name = "drive_coordinate_beyond_32_bits",
     .files = {{"g/main.iet", game}, {"drive.txt", "1 move 4294967306 0\n2 quit\n"}},
     .args = {"g", "-headless", "-drive", "drive.txt"},
     .status = 2,
     .err = "drive file line 1: bad arguments for move"},
});
}
