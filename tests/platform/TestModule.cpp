// A module for the module loader's tests: one exported function.
extern "C" __attribute__((visibility("default"))) int VelmoraTestModuleAnswer()
{
    return 42;
}
