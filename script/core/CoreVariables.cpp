// The core's uses of the variable store: "$" evaluation, engine-set variables, the local scope
// of each call level, and the reset at start.
#include "base/DynamicVariables.h"
#include "script/core/Caret.h"
#include "script/core/FontVarForm.h"
#include "script/core/Velmora.h"
#include "script/variables/SystemVariables.h"
#include "script/variables/VarCommand.h"
#include "script/variables/VelmoraVariables.h"

std::string CVelmora::Evaluate(const std::string& expression)
{
    return variables->Evaluate(expression);
}

void CVelmora::SetVariable(const std::string& name, int value)
{
    variables->SetInt(name, value);
}

int CVelmora::GetIntVariable(const std::string& name)
{
    return variables->GetInt(name);
}

void CVelmora::OpenLocalScope()
{
    variables->PushScope();
}

void CVelmora::CloseLocalScope()
{
    variables->PopScope();
}

void CVelmora::SetLocalVariable(const std::string& name, const std::string& value)
{
    if (CVelmoraVariables* scope = variables->TopScope()) scope->SetString(name, value);
}

void CVelmora::ResetVariables()
{
    while (variables->GetScopeDepth() > 0) variables->PopScope();
    variables->Erase("");
    variables->SetCharsetKind(charset);
}

void CVelmora::PublishSystemVariables()
{
    CDynamicVariables& config = CDynamicVariables::GetInstance();
    SystemVariables::Publish(*variables, config.GetString("GameDataPath"), config.GetString("SaveDataPath"));
}

void CVelmora::CreateVarCommand()
{
    CVarCommand::CEnvironment environment;
    environment.random = [this] { return Random(); };
    environment.files = &files;
    environment.log = [this](int level, const std::string& line) { Log(level, "%s", line.c_str()); };
    varCommand = std::make_unique<CVarCommand>(*variables, std::move(environment));
}

void CVelmora::TagVar(CScriptBlock& block, bool)
{
    if (integerData.block == &block) {
        // An assignment whose "$" value came out an integer: stored as one, not as its text.
        variables->SetDecimal(block.Get("name"), integerData.value);
        return;
    }
    if (!block.Has("data")) {
        // The folders are read at each use of a form: a reset may follow a change of them.
        CDynamicVariables& config = CDynamicVariables::GetInstance();
        varCommand->GetEnvironment().gameFolder = config.GetString("GameDataPath");
        varCommand->GetEnvironment().saveFolder = config.GetString("SaveDataPath");
    }
    const CScriptBlock::Attributes& attributes = block.GetAttributes();
    if (varCommand->Execute(attributes, caret->file, block.GetLine()) && !RunScreenVarForm(attributes) &&
        !RunMessageVarForm(attributes) && !RunSoundVarForm(attributes) &&
        !RunBacklogVarForm(attributes) && !RunSaveVarForm(attributes))
        RunFontVarForm(attributes, *variables);
}
