// CAttributes: map-like order and lookups, and sets filed in a shared pool: a change to one
// set never shows in another that shares its pairs, and filed sets outlive their pool.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "script/Attributes.h"

namespace {
using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs Listed(const CAttributes& attributes) { return Pairs(attributes.begin(), attributes.end()); }

TEST(Attributes, KeepsByteOrderAndFirstOfEqualNames)
{
    CAttributes attributes{{"time", "1"}, {"\vindex", "4"}, {"file", "a"}, {"time", "2"}, {"b", "x"}};
    attributes.Assign("a", "0");   // out of order: sorted in, not appended
    attributes.Assign("zz", "9");
    EXPECT_EQ(Listed(attributes), (Pairs{{"\vindex", "4"}, {"a", "0"}, {"b", "x"}, {"file", "a"}, {"time", "1"}, {"zz", "9"}}));
    EXPECT_EQ(attributes.at("file"), "a");
    EXPECT_THROW(attributes.at("fil"), std::out_of_range);
    EXPECT_EQ(attributes.count("zz"), 1u);
    EXPECT_EQ(attributes.find("z"), static_cast<const CAttributes&>(attributes).end());
}

// Each change is made to a copy of a filed set and to an owned set with the same pairs: both
// must end alike, and the filed original and its neighbour in the pool must stay as they were.
TEST(Attributes, ChangesToSharedPairsStayLocal)
{
    const Pairs original{{"file", "sky"}, {"time", "500"}};
    const std::vector<std::pair<const char*, std::function<void(CAttributes&)>>> changes{
        {"operator[] new", [](CAttributes& a) { a["method"] = "fade"; }},
        {"operator[] present", [](CAttributes& a) { a["time"] = "0"; }},
        {"insert_or_assign", [](CAttributes& a) { a.insert_or_assign("file", "sea"); }},
        {"emplace", [](CAttributes& a) { a.emplace("a", "1"); }},
        {"erase", [](CAttributes& a) { a.erase("file"); }},
        {"clear", [](CAttributes& a) { a.clear(); }},
        {"iterator", [](CAttributes& a) { a.begin()->second = "changed"; }},
        {"find", [](CAttributes& a) { a.find("time")->second += "0"; }},
        {"assign", [](CAttributes& a) { a = CAttributes{{"x", "y"}}; }},
        {"take", [](CAttributes& a) { CAttributes taken = a.TakeExact(1); taken["z"] = "1"; a = taken; }},
    };
    for (const auto& [label, change] : changes) {
        SCOPED_TRACE(label);
        CAttributePool pool;
        CAttributes source(original.begin(), original.end());
        CAttributes filed = pool.File(source);
        CAttributes neighbourSource{{"data", "next"}};
        const CAttributes neighbour = pool.File(neighbourSource);
        EXPECT_TRUE(source.empty());

        CAttributes copy(filed);
        CAttributes owned(original.begin(), original.end());
        change(copy);
        change(owned);
        EXPECT_EQ(Listed(copy), Listed(owned));
        EXPECT_EQ(Listed(filed), original);
        EXPECT_EQ(Listed(neighbour), (Pairs{{"data", "next"}}));
        change(filed);   // the pool's own set changes just as well
        EXPECT_EQ(Listed(filed), Listed(owned));
        EXPECT_EQ(Listed(neighbour), (Pairs{{"data", "next"}}));
    }
}

TEST(Attributes, FiledSetsOutliveThePool)
{
    std::vector<CAttributes> kept;
    {
        CAttributePool pool;
        CAttributes scratch;
        for (int i = 0; i < 1200; ++i) {   // more sets than one chunk holds
            scratch.Assign("n", std::to_string(i));
            scratch.Assign("text", std::string(40, static_cast<char>('a' + i % 26)));
            kept.push_back(pool.File(scratch));
        }
        kept.push_back(pool.FileOne("data", std::string(100, 'q')));
    }
    for (int i = 0; i < 1200; ++i) {
        ASSERT_EQ(kept[i].size(), 2u);
        EXPECT_EQ(kept[i].at("n"), std::to_string(i));
        EXPECT_EQ(kept[i].at("text"), std::string(40, static_cast<char>('a' + i % 26)));
    }
    EXPECT_EQ(kept.back().at("data"), std::string(100, 'q'));
}

// A set filed with spare room grows inside its chunk until the room is used up, then moves
// out; its neighbours in the chunk and copies of it never see the change.
TEST(Attributes, SpareRoomInThePoolIsPrivate)
{
    CAttributePool pool;
    CAttributes before{{"data", "one"}}, jump{{"exp", "f.a"}}, after{{"data", "two"}};
    const CAttributes first = pool.File(before);
    CAttributes withRoom = pool.File(jump, 1);
    const CAttributes last = pool.File(after);
    const CAttributes copy = withRoom;
    withRoom["\vindex"] = "7";
    withRoom["time"] = "1";   // past the spare room
    EXPECT_EQ(Listed(withRoom), (Pairs{{"\vindex", "7"}, {"exp", "f.a"}, {"time", "1"}}));
    EXPECT_EQ(Listed(copy), (Pairs{{"exp", "f.a"}}));
    EXPECT_EQ(Listed(first), (Pairs{{"data", "one"}}));
    EXPECT_EQ(Listed(last), (Pairs{{"data", "two"}}));
}

// A set larger than a chunk gets storage of its own size, and a set that shares filed pairs is
// copied in, never emptied out of the set it shares with; small sets around both keep theirs.
TEST(Attributes, PoolTakesLargeAndSharedSets)
{
    CAttributePool pool;
    CAttributes small{{"a", "1"}};
    const CAttributes before = pool.File(small);
    CAttributes large;
    for (int i = 0; i < 600; ++i) large.Assign("k" + std::to_string(1000 + i), std::string(30, 'v'));
    const Pairs largePairs = Listed(large);
    const CAttributes filedLarge = pool.File(large);
    CAttributes shared(filedLarge);
    const CAttributes refiled = pool.File(shared);
    small = CAttributes{{"b", "2"}};
    const CAttributes after = pool.File(small);
    EXPECT_EQ(Listed(filedLarge), largePairs);
    EXPECT_EQ(Listed(refiled), largePairs);
    EXPECT_TRUE(shared.empty());
    EXPECT_EQ(Listed(before), (Pairs{{"a", "1"}}));
    EXPECT_EQ(Listed(after), (Pairs{{"b", "2"}}));
}

TEST(Attributes, AssignmentReusesStorageWithoutLeftovers)
{
    CAttributes target{{"a", "1"}, {"b", "2"}, {"c", "3"}};
    CAttributePool pool;
    CAttributes source{{"b", "x"}};
    const CAttributes filed = pool.File(source);
    target = filed;
    EXPECT_EQ(Listed(target), (Pairs{{"b", "x"}}));
    target["a"] = "new";
    EXPECT_EQ(Listed(target), (Pairs{{"a", "new"}, {"b", "x"}}));
    EXPECT_EQ(Listed(filed), (Pairs{{"b", "x"}}));
}
}
