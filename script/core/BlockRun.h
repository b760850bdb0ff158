// CVelmora::CBlockRun: what the core keeps with a block after its first run: the handler its
// name found in the tag table and the compiled form of each "$" value. It is rebuilt when the
// tag table or the expression syntax (quote characters, charset) has changed since.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "script/core/Velmora.h"
#include "script/variables/ExpressionProgram.h"

class CVelmora::CBlockRun : public CScriptBlock::CRunCache {
public:
    // One attribute value that begins with "$".
    struct CExpression {
        size_t attribute;          // position among the block's attributes
        size_t dollars;            // leading "$" characters: evaluations in a row
        // The text after the "$" characters compiled; null for texts too long to keep.
        std::shared_ptr<const CExpressionProgram> program;
    };

    uint64_t tableStamp = 0;
    uint64_t syntaxStamp = 0;
    Handler handler = nullptr;     // null: no tag of that name (the macro lookup runs)
    std::vector<CExpression> expressions;
    // Index into `expressions` of the "data" value (what the var tag stores), or -1.
    int dataExpression = -1;

    // The block's working copy, whose "$" values are rewritten at each run, and whether a run
    // of it is under way (a nested run of the same block then uses a copy of its own).
    mutable std::unique_ptr<CScriptBlock> working;
    mutable bool busy = false;
};
