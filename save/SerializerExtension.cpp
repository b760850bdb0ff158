// The process-wide, ordered list of serializer extensions.
#include <algorithm>

#include "save/ISerializerExtension.h"

namespace {
std::vector<ISerializerExtensionPtr>& Extensions()
{
    // Built on first use, so registering from another file's static initialiser does not depend on
    // initialisation order.
    static std::vector<ISerializerExtensionPtr> list;
    return list;
}
}

void RegisterSerializerExtension(ISerializerExtensionPtr extension)
{
    // Null pointers are ignored; registering one pointer twice lists it twice.
    if (extension) Extensions().push_back(std::move(extension));
}

void UnregisterSerializerExtension(const ISerializerExtensionPtr& extension)
{
    auto& list = Extensions();
    // Removes every entry holding this pointer.
    list.erase(std::remove(list.begin(), list.end(), extension), list.end());
}

const std::vector<ISerializerExtensionPtr>& GetSerializerExtensions()
{
    return Extensions();
}
