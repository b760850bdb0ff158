// The var form that lists installed font faces ("get_font").
#pragma once

#include "script/Attributes.h"

class CVelmoraVariables;

// Runs the form when the block asks for it; false when the block names another form.
bool RunFontVarForm(const CAttributes& attributes, CVelmoraVariables& variables);
