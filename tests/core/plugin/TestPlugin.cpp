// A plug-in library for the callnative tests: Echo returns "echo:" and its argument, Null
// returns null. Built once with Delete, which frees Echo's string and notes each release in
// "deleted.txt" of the current folder, and once without it, where Echo returns a fixed string.
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
const char* Echo(const char* argument)
{
#ifndef WITH_DELETE
    (void)argument;
    return "echo:fixed";
#endif
    const char* prefix = "echo:";
    char* text = static_cast<char*>(std::malloc(std::strlen(prefix) + std::strlen(argument) + 1));
    std::strcpy(text, prefix);
    std::strcat(text, argument);
    return text;
}

const char* Null(const char*)
{
    return nullptr;
}

#ifdef WITH_DELETE
void Delete(const char* text)
{
    if (FILE* note = std::fopen("deleted.txt", "a")) {
        std::fprintf(note, "%s\n", text);
        std::fclose(note);
    }
    std::free(const_cast<char*>(text));
}
#endif
}
