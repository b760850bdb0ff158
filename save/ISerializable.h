// ISerializable: an object that writes itself as one keyed block and reads itself back.
#pragma once

class CSerializer;

class ISerializable {
public:
    virtual ~ISerializable() = default;
    // Writes the object's fields into `serializer`, which is positioned at an empty block.
    virtual void Serialize(CSerializer& serializer) const = 0;
    // Reads the fields back; absent or short values keep what the object already holds.
    virtual void Deserialize(CSerializer& serializer) = 0;
};
