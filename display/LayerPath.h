// Names and paths in the layer tree: the order of child names (numbers by value, other names
// by bytes) and splitting a dotted path into its first component and the rest.
#pragma once

#include <string>

class CLayerPath {
public:
    // Child names that are decimal digits with an optional leading "-" come first, ordered by
    // value (equal values, as "1" and "01", by bytes); all other names follow in byte order.
    struct CNameLess {
        bool operator()(const std::string& x, const std::string& y) const;
    };

    static bool IsNumber(const std::string& name);
    // Compares two decimal numbers by value without converting them: <0, 0 or >0.
    static int CompareNumbers(const std::string& x, const std::string& y);

    // Splits at the first "." outside multi-byte characters of the game's charset. Returns
    // whether a rest follows: false when the path has no "." (first is then the whole path)
    // or ends with its first "." (first is the text before it).
    static bool Split(const std::string& path, std::string& first, std::string& rest);
};
