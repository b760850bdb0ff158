// CSurfaceManager: user counts, sharing, the cache bounded by its budget with oldest-first
// eviction, and forgetting cached images.
#include <gtest/gtest.h>

#include "graphics/GdiRenderer.h"
#include "graphics/image/SurfaceManager.h"
#include "tests/image/ImageTestUtil.h"
#include "tests/support/TempFolder.h"

namespace {
// Counts the decodes of the PNG decoder.
class CCountingPng : public CPng {
public:
    bool Load(const std::shared_ptr<ISurface>& target, const CFilePtr& file) override
    {
        ++decodes;
        return CPng::Load(target, file);
    }
    int decodes = 0;
};

// A game folder holding pictures a to e (16 x 12, 768 bytes each) and a manager on it.
class CSurfaceManagerTest : public ::testing::Test {
public:
    static constexpr int imageBytes = 16 * 12 * 4;

    void SetUp() override
    {
        for (const char* name : {"a", "b", "c", "d", "e"}) folder.Write(std::string(name) + ".png", ReadBytes(FixturePath("rgba8.png")));
        current = std::make_unique<CCurrentFolder>(folder.Path());
        loaders->AddLoader(png);
    }
    std::unique_ptr<CSurfaceManager> Manager(int budget)
    {
        return std::make_unique<CSurfaceManager>(std::make_shared<CGdiRenderer>(), loaders, budget);
    }

    CTempFolder folder;
    std::unique_ptr<CCurrentFolder> current;
    std::shared_ptr<CCountingPng> png = std::make_shared<CCountingPng>();
    std::shared_ptr<CImageLoaders> loaders = std::make_shared<CImageLoaders>(std::make_shared<CFileFactory>());
};
}

TEST_F(CSurfaceManagerTest, UsersShareOneDecodeUntilTheLastRelease)
{
    std::unique_ptr<CSurfaceManager> manager = Manager(0);
    std::shared_ptr<ISurface> first = manager->Get("a"), second = manager->Get("a");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(png->decodes, 1);
    EXPECT_EQ(manager->GetUserCount(first), 2);
    EXPECT_EQ(manager->GetTotal(), imageBytes);
    // Unknown surfaces and names that load nothing change nothing.
    manager->Release(std::make_shared<CSurface>());
    manager->Release(nullptr);
    EXPECT_FALSE(manager->Get("nothing"));
    EXPECT_EQ(manager->GetActive().size(), 1u);
    manager->Release(first);
    EXPECT_EQ(manager->GetUserCount(first), 1);
    manager->Release(first);
    EXPECT_EQ(manager->GetUserCount(first), 0);
    // Budget 0 keeps nothing: the next Get decodes again.
    EXPECT_TRUE(manager->GetActive().empty());
    EXPECT_TRUE(manager->GetCache().empty());
    EXPECT_EQ(manager->GetTotal(), 0);
    EXPECT_NE(manager->Get("a"), nullptr);
    EXPECT_EQ(png->decodes, 2);
}

TEST_F(CSurfaceManagerTest, CacheHitsNeitherDecodeNorCopy)
{
    std::unique_ptr<CSurfaceManager> manager = Manager(1 << 20);
    std::shared_ptr<ISurface> a = manager->Get("a");
    manager->Release(a);
    EXPECT_EQ(manager->GetCache().count("a"), 1u);
    EXPECT_EQ(manager->Get("a"), a);
    EXPECT_EQ(png->decodes, 1);
    EXPECT_TRUE(manager->GetCache().empty());
    EXPECT_EQ(manager->GetUserCount(a), 1);
    // Released again, then forgotten: the bytes leave the total.
    manager->Release(a);
    manager->Uncache("a");
    manager->Uncache("a");
    EXPECT_EQ(manager->GetTotal(), 0);
    EXPECT_NE(manager->Get("a"), a);
    EXPECT_EQ(png->decodes, 2);
}

// A file written over an image in use (a screenshot saved under its name): the users keep the
// old picture, the name gives the new one, and each goes at its own last release.
TEST_F(CSurfaceManagerTest, UncacheOfAnImageInUseDecodesTheNameAgain)
{
    std::unique_ptr<CSurfaceManager> manager = Manager(1 << 20);
    std::shared_ptr<ISurface> old = manager->Get("a");
    manager->Get("a");
    manager->Uncache("a");
    std::shared_ptr<ISurface> fresh = manager->Get("a");
    EXPECT_NE(fresh, old);
    EXPECT_EQ(png->decodes, 2);
    EXPECT_EQ(manager->GetTotal(), 2 * imageBytes);
    manager->Release(old);
    manager->Release(old);
    // The old picture is dropped, not cached under the name, and the new one stays in use.
    EXPECT_EQ(manager->GetUserCount(old), 0);
    EXPECT_EQ(manager->GetUserCount(fresh), 1);
    EXPECT_EQ(manager->GetActive().at("a"), fresh);
    EXPECT_TRUE(manager->GetCache().empty());
    EXPECT_EQ(manager->GetTotal(), imageBytes);
    manager->Release(fresh);
    EXPECT_EQ(manager->GetCache().at("a"), fresh);
}

TEST_F(CSurfaceManagerTest, BudgetDropsOverBudgetReleasesAndTrimsOldestBeforeADecode)
{
    // Room for two pictures.
    std::unique_ptr<CSurfaceManager> manager = Manager(2 * imageBytes);
    std::shared_ptr<ISurface> a = manager->Get("a"), b = manager->Get("b"), c = manager->Get("c");
    EXPECT_EQ(manager->GetTotal(), 3 * imageBytes);
    manager->Release(a);   // over budget: dropped at once
    manager->Release(b);   // within budget now: cached
    manager->Release(c);
    EXPECT_EQ(manager->GetTotal(), 2 * imageBytes);
    EXPECT_EQ(manager->GetCache().size(), 2u);
    // Releases never evict; a decode first trims the oldest cached pictures to the budget.
    std::shared_ptr<ISurface> d = manager->Get("d");
    EXPECT_EQ(manager->GetCache().size(), 2u);
    std::shared_ptr<ISurface> e = manager->Get("e");
    EXPECT_EQ(manager->GetCache().count("b"), 0u);
    EXPECT_EQ(manager->GetCache().count("c"), 1u);
    const int decodes = png->decodes;
    EXPECT_EQ(manager->Get("c"), c);
    EXPECT_EQ(png->decodes, decodes);
    manager->Get("b");
    EXPECT_EQ(png->decodes, decodes + 1);
    manager->FlushCache();
    EXPECT_TRUE(manager->GetCache().empty());
    EXPECT_EQ(manager->GetTotal(), 4 * imageBytes);   // b, c, d, e in use
}
