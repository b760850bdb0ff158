// Bad input to the transition and screenshot tags: rule pictures that do not load or are not
// grey, times of zero and below, screenshot sizes below one and file names that would leave
// the save folder. Each is logged (or runs as the shortest transition) and the game goes on.
#include "tests/hostile/HostileCase.h"

namespace {
const std::string logIni = "[WINDOWS]\nWIDTH=32\nHEIGHT=16\nCHARSET=utf-8\nDEBUG_MODE=1\nDEBUG_LEVEL=2\n";
const std::vector<std::string> run = {"g", "-headless", "-drive", "drive.txt"};
// The script goes on: the var after the tag is set by frame 5.
const std::string goesOn = "5 var t.on\n6 quit\n";
// A 1 x 1 RGB picture: a rule must be grey.
const std::string rgbPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00"
    "\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\x68\x68\x68\x00\x00\x03\x04\x01\x81\x4b\xd3\xd2"
    "\x10\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    69);

CHostileCase Case(std::string name, std::string tag, std::string out, std::vector<std::string> made = {})
{
    return {.name = std::move(name),
            .files = {{"g/system.ini", logIni}, {"drive.txt", goesOn}, {"g/rgb.png", rgbPng},
                      {"outside.png", "not a picture"}, {"g/main.iet", tag + "\n[var name=t.on data=1]\n[stop]\n"}},
            .args = run, .out = std::move(out), .untouched = {"outside.png"}, .made = std::move(made)};
}

const CHostileTable transitionCases({
    Case("trans_rule_that_does_not_load", "[trans type=2 rule=missing time=100]",
         "main.iet(1): エクスターナルトランジション用のルール画像が読み込めません。\nt.on=1\n"),
    Case("trans_rule_that_is_not_grey", "[trans type=2 rule=rgb time=100]",
         "main.iet(1): エクスターナルトランジション用のルール画像のフォーマットがグレースケールではありません。\nt.on=1\n"),
    Case("trans_fade_of_no_time", "[trans type=1 time=0]", "t.on=1\n"),
    Case("trans_fade_of_negative_time", "[trans type=1 time=-5]",
         "main.iet(1): [trans time=\"-5\"] 不正なパラメータです。\nt.on=1\n"),
    Case("trans_of_an_unknown_type", "[trans type=3 time=100]", "t.on=1\n"),
    Case("savess_of_no_width", "[savess file=shot width=0]", "main.iet(1): 不正なパラメータです。\nt.on=1\n"),
    Case("savess_out_of_the_save_folder", "[savess file=../outside.png]",
         "main.iet(1): [savess file=\"../outside.png\"] 不正なパラメータです。\nt.on=1\n"),
    Case("savess_into_missing_folders", "[savess file=shots/deep/a]", "t.on=1\n", {"g/shots/deep/a.png"}),
});
}
