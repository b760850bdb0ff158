// A var command over a fresh store with a fixed random draw, a fixed clock and a log that the
// test can read.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/variables/VarCommand.h"
#include "script/variables/VelmoraVariables.h"

class VarFixture : public testing::Test {
protected:
    VarFixture()
    {
        store.AddQuoteCharacter('\'');
        CVarCommand::CEnvironment& environment = command.GetEnvironment();
        environment.random = [this] { return draw; };
        environment.clock = [] { return std::time_t(1700000000); };
        environment.log = [this](int level, const std::string& line) {
            log.push_back(std::to_string(level) + " " + line);
        };
    }

    // Runs [var ...] from "main.iet" line 12; returns Execute's result.
    bool Run(const CVarCommand::Attributes& attributes) { return command.Execute(attributes, "main.iet", 12); }
    std::string Text(const std::string& name) const { return store.GetString(name); }

    CVelmoraVariables store;
    CVarCommand command{store, {}};
    int32_t draw = 0;
    std::vector<std::string> log;
};
