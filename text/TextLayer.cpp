// CTextLayer: construction, the settings (charset, prohibition sets, indentation), the default
// property and prohibition sets, and printing a string as blocks.
#include "text/TextLayer.h"

#include "base/Charset.h"
#include "display/ChangeSignal.h"
#include "text/FontRenderer.h"

namespace {

// Only ASCII letters: bytes of multi-byte characters never match.
bool IsAsciiLetter(unsigned char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// Longest run of Latin letters kept in one block; a longer run goes on in the next one.
constexpr ptrdiff_t LATIN_RUN_LIMIT = 1023;

std::set<std::string> Entries(std::initializer_list<const char*> ascii, std::initializer_list<const char*> wide, int mode)
{
    std::set<std::string> out;
    for (const char* entry : ascii) out.insert(entry);
    // EUC-JP games get the ASCII entries only.
    if (mode == CCharset::SHIFT_JIS || mode == CCharset::UTF_8)
        for (const char* entry : wide) out.insert(CCharset::Literal(entry, mode));
    return out;
}

}

std::string CTextLayer::CProperty::DefaultFace(int mode) { return CCharset::Literal("ＭＳ ゴシック", mode); }

CTextLayer::CProperty CTextLayer::CProperty::MakeDefault(int mode)
{
    CProperty property;
    // Base and ruby start with the same face.
    property.face = property.rubyFace = DefaultFace(mode);
    return property;
}

int32_t CTextLayer::CProperty::BlockHeight() const
{
    // For example, the defaults give 8 + 0 + 0 + 24 + 0 = 32, and shadow with outline adds 2 + 4
    // for 38.
    int32_t h = rubySize + spaceTop + spaceMiddle + size + spaceBottom;
    if (Has(STYLE_SHADOW)) h += 2;
    if (Has(STYLE_OUTLINE)) h += 4;
    return h;
}

std::set<std::string> CTextLayer::DefaultHeadSet(int mode)
{
    return Entries({"!", "?", "%", ")", "]", "}", ",", ".", ":", ";"},
                   {"、", "。", "，", "．", "・", "：", "；", "！", "？", "」", "』", "）", "｝", "〕", "］", "】"}, mode);
}

std::set<std::string> CTextLayer::DefaultFootSet(int mode)
{
    return Entries({"(", "[", "{"}, {"「", "『", "（", "｛", "〔", "［", "【"}, mode);
}

CTextLayer::CTextLayer(std::shared_ptr<CFontRenderer> fontRenderer, std::shared_ptr<IGraphicsRenderer> renderer, int mode)
    : fontRenderer(std::move(fontRenderer)), renderer(std::move(renderer)), property(CProperty::MakeDefault(mode)),
      charsetMode(mode)
{
    // The font renderer must decode text in the same charset Print splits it in.
    if (this->fontRenderer) this->fontRenderer->SetCharset(mode);
    SetProhibit({}, {});
    // Starts with one empty current line, since lines is never empty.
    lines.push_back(CreateLine());
}

CTextLayer::~CTextLayer()
{
    // Running effects hold pointers to the characters: they stop before the lines go.
    StopAll(inEffects);
    StopAll(outEffects);
}

std::shared_ptr<IDisplayObject> CTextLayer::Clone(bool)
{
    // copyValues is ignored: only the renderers and charset carry over, and the property is the
    // default.
    return std::make_shared<CTextLayer>(fontRenderer, renderer, charsetMode);
}

void CTextLayer::SetCharset(int mode)
{
    charsetMode = mode;
    if (fontRenderer) fontRenderer->SetCharset(mode);
    // Any custom prohibition sets are replaced by the new charset's defaults.
    SetProhibit({}, {});
}

void CTextLayer::SetProhibit(const std::set<std::string>& head, const std::set<std::string>& foot)
{
    headSet = head.empty() ? DefaultHeadSet(charsetMode) : head;
    footSet = foot.empty() ? DefaultFootSet(charsetMode) : foot;
}

void CTextLayer::SetIndent(const std::map<std::string, std::string>& map, int32_t limit, bool nesting)
{
    brackets = map;
    indentLimit = limit;
    indentNesting = nesting;
}

int32_t CTextLayer::Print(const char* text)
{
    const char* stop = nullptr;
    return Print(text, stop);
}

int32_t CTextLayer::Print(const char* text, const char*& stop)
{
    // A null text prints nothing and reports the current count.
    if (!text) return characterCount;
    const char* p = text;
    while (*p) {
        const char* start = p;
        const unsigned char b = static_cast<unsigned char>(*p);
        int follow = 0;
        // follow receives how many bytes come after the lead byte.
        if (CFontRenderer::IsLeadByte(b, charsetMode, follow)) {
            ++p;
            // A character cut short by the end of the text ends there.
            while (follow-- > 0 && *p) ++p;
        } else if (IsAsciiLetter(b)) {
            while (IsAsciiLetter(static_cast<unsigned char>(*p)) && p - start < LATIN_RUN_LIMIT) ++p;
        } else {
            ++p;
        }
        // Each token becomes one block without ruby; for example, a run of 1500 letters becomes
        // blocks of 1023 and 477.
        const int32_t result = AddBlock(std::string(start, p), {});
        if (result < 0) {
            // Blocks before the failing token stay printed; stop lets the caller resume from it.
            stop = start;
            return result;
        }
    }
    return characterCount;
}

int32_t CTextLayer::AddBlock(const std::string& base, const std::string& ruby)
{
    // A line break is never a block and counts no characters.
    if (base == "\n") {
        NewLine();
        return characterCount;
    }
    // CreateBlock numbers characters by advancing characterCount, so a rejected block must give
    // those numbers back.
    const int32_t savedCount = characterCount;
    std::unique_ptr<COneBlock> block = CreateBlock(base, ruby);
    // A block taller than the layer would overflow every page anew: it can never fit either.
    if (block->width > property.width || block->height > property.height) {
        characterCount = savedCount;
        return PRINT_TOO_WIDE;
    }
    // Read before the block is moved into PlaceBlock.
    const int32_t flags = block->flags;
    if (PlaceBlock(std::move(block))) {
        characterCount = savedCount;
        // PlaceBlock has already destroyed the block.
        return PRINT_FULL;
    }
    if (flags & COneBlock::OPENS_BRACKET) {
        const COneLine& line = CurrentLine();
        // Counted on the line as it stands after PlaceBlock; a limit of 0 never blocks an indent.
        const bool beyondLimit = indentLimit > 0 && line.charCount > indentLimit;
        // A bracket inside an open bracket indents again only with nesting enabled.
        if (!beyondLimit && (expectedClosers.empty() || indentNesting)) {
            indentStack.push_back(line.width);
            // base is in brackets here, because CreateBlock sets OPENS_BRACKET only for map keys.
            expectedClosers.push_back(brackets[base]);
        }
    } else if ((flags & COneBlock::CLOSES_BRACKET) && !expectedClosers.empty()) {
        // A closer ends the innermost indent only, and only when it is the expected closer for it.
        expectedClosers.pop_back();
        if (!indentStack.empty()) indentStack.pop_back();
    }
    return characterCount;
}
