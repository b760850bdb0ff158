// CLogBuffer: log text waiting for the debugger (debug mode 2). It holds a bounded amount:
// when the text passes the capacity, the oldest lines go and a marker line says how much went.
#pragma once

#include <cstddef>
#include <string>

class CLogBuffer {
public:
    static constexpr size_t defaultCapacity = 1 << 20;

    explicit CLogBuffer(size_t capacity = defaultCapacity) : capacity(capacity) {}

    // Appends one line (with its line break).
    void Append(const std::string& line);
    // The waiting text, led by the marker line when older text was dropped.
    std::string GetText() const { return Marker() + text; }
    // Hands the waiting text over (as GetText) and empties the buffer.
    std::string Take();
    // Bytes of log text dropped since the buffer was last taken.
    size_t GetDropped() const { return dropped; }

private:
    std::string Marker() const;

    size_t capacity;
    std::string text;
    size_t dropped = 0;
};
