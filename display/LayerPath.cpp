// Child name order and path splitting for layer sets.
#include "display/LayerPath.h"

#include "base/Charset.h"

namespace {

// The digits of a number without its sign and leading zeros ("" for zero).
std::string Magnitude(const std::string& number)
{
    // Skips one "-" and then all zeros: "-007" gives "7" and "000" gives "".
    size_t start = number[0] == '-' ? 1 : 0;
    while (start < number.size() && number[start] == '0') ++start;
    return number.substr(start);
}

int CompareMagnitudes(const std::string& x, const std::string& y)
{
    // With no leading zeros, more digits means a larger number. Equal lengths compare by bytes,
    // which for digits matches their value.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

}

bool CLayerPath::IsNumber(const std::string& name)
{
    // "" and a lone "-" have no digits, so they are not numbers.
    const size_t start = !name.empty() && name[0] == '-' ? 1 : 0;
    if (start == name.size()) return false;
    for (size_t i = start; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

int CLayerPath::CompareNumbers(const std::string& x, const std::string& y)
{
    const std::string mx = Magnitude(x), my = Magnitude(y);
    // "-0" is zero, not negative.
    const bool nx = x[0] == '-' && !mx.empty(), ny = y[0] == '-' && !my.empty();
    if (nx != ny) return nx ? -1 : 1;
    const int byMagnitude = CompareMagnitudes(mx, my);
    // Both negative: the larger magnitude is the smaller number. "-10" against "-9" gives
    // byMagnitude 1, and so -1.
    return nx ? -byMagnitude : byMagnitude;
}

bool CLayerPath::CNameLess::operator()(const std::string& x, const std::string& y) const
{
    const bool numberX = IsNumber(x), numberY = IsNumber(y);
    // A number sorts before any non-number, whichever side it is on.
    if (numberX != numberY) return numberX;
    if (numberX) {
        const int byValue = CompareNumbers(x, y);
        if (byValue != 0) return byValue < 0;
    }
    // Equal values fall back to bytes: "01" sorts before "1", because '0' < '1'.
    return x < y;
}

bool CLayerPath::Split(const std::string& path, std::string& first, std::string& rest)
{
    const int mode = CCharset::GetGameMode();
    for (size_t i = 0; i < path.size();) {
        if (path[i] == '.') {
            first = path.substr(0, i);
            rest = path.substr(i + 1);
            return !rest.empty();
        }
        // Steps whole characters of the game's charset, so a trailing byte that equals '.' is
        // never taken as the separator.
        i += CCharset::CharLength(mode, path.data() + i, path.size() - i);
    }
    first = path;
    rest.clear();
    return false;
}
