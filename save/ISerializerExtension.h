// ISerializerExtension: writes and reads values whose type is only known at run time (held in
// a std::any). Extensions are tried in registration order until one takes the value.
#pragma once

#include <any>
#include <memory>
#include <vector>

class CSerializer;

class ISerializerExtension {
public:
    virtual ~ISerializerExtension() = default;
    // Writes `value` into `serializer` and returns true when this extension handles its type.
    virtual bool Serialize(CSerializer& serializer, const std::any& value) = 0;
    // `destination` holds a pointer to the object to fill; true when this extension handles it.
    virtual bool Deserialize(CSerializer& serializer, const std::any& destination) = 0;
};

using ISerializerExtensionPtr = std::shared_ptr<ISerializerExtension>;

// The process-wide list of extensions, in registration order.
void RegisterSerializerExtension(ISerializerExtensionPtr extension);
void UnregisterSerializerExtension(const ISerializerExtensionPtr& extension);
const std::vector<ISerializerExtensionPtr>& GetSerializerExtensions();
