// Loading a module: the first path that loads wins, and a missing file or symbol gives null
// with a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SharedModule.h"

TEST(SharedModule, FirstPathThatLoadsGivesTheSymbol)
{
    const std::string module = VELMORA_TEST_MODULE;
    const std::string missing = std::string(VELMORA_BINARY_DIR) + "/no-such-module.so";
    struct CCase {
        std::vector<std::string> paths;
        const char* symbol;
        bool found;
        const char* reason;   // part of the error when nothing is found
    } cases[] = {
        {{module}, "VelmoraTestModuleAnswer", true, ""},
        {{"", missing, module}, "VelmoraTestModuleAnswer", true, ""},   // empty and missing paths are passed over
        {{missing}, "VelmoraTestModuleAnswer", false, "no-such-module.so"},
        {{module}, "NoSuchFunction", false, "no NoSuchFunction"},
        {{}, "VelmoraTestModuleAnswer", false, "no module path"},
    };
    for (const CCase& c : cases) {
        std::string error;
        void* address = LoadModuleSymbol(c.paths, c.symbol, error);
        EXPECT_EQ(address != nullptr, c.found) << c.symbol << " (" << c.paths.size() << " paths): " << error;
        if (c.found && address) {
            EXPECT_EQ(reinterpret_cast<int (*)()>(address)(), 42);
        }
        if (!c.found) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}
