// CTextLayer: a message layer's text as display objects: lines of blocks of characters. It
// breaks lines by width against line-head and line-end prohibition, hangs punctuation, indents
// inside brackets, keeps Latin runs whole, puts ruby over its base, aligns lines, runs per-character
// in and out effects through tweens, and reports text that does not fit.
//
// Sections: settings (CProperty, CTweenInfo); the line, block and character objects; the layer.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "display/DisplayObject.h"

class CFontRenderer;
class IGraphicsRenderer;
class ILayer;

class CTextLayer : public CDisplayObject {
public:
    // Typesetting and appearance of the text. Scales are 16.16 fixed point, colours 0xRRGGBB.
    struct CProperty {
        enum ALIGN { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2, ALIGN_EQUALIZE = 3 };
        enum STYLE {
            STYLE_SINGLE = 1,
            STYLE_SHADOW = 2,
            STYLE_OUTLINE = 4,
            STYLE_BOLD = 8,
            STYLE_ITALIC = 16,
            STYLE_UNDERLINE = 32,
            STYLE_STRIKEOUT = 64,
        };

        // The defaults, with the default faces written in charset `mode`.
        static CProperty MakeDefault(int mode);
        // The default face name in charset `mode`.
        static std::string DefaultFace(int mode);

        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 640;
        int32_t height = 480;
        int32_t entireAnchorX = 0;
        int32_t entireAnchorY = 0;
        bool anchorCenter = true;
        int32_t entireAlpha = 255;
        int32_t entireXScale = 65536;
        int32_t entireYScale = 65536;
        int32_t entireRotate = 0;
        int32_t layerMode = 0;
        bool visible = true;
        int32_t alpha = 255;
        int32_t xScale = 65536;
        int32_t yScale = 65536;
        int32_t rotate = 0;
        std::string face = DefaultFace(0);
        std::string rubyFace = DefaultFace(0);
        uint8_t size = 24;
        uint8_t rubySize = 8;
        int32_t spaceTop = 0;
        int32_t spaceMiddle = 0;
        int32_t spaceBottom = 0;
        int32_t kerning = 0;
        int32_t rubyKerning = 0;
        uint32_t color = 0xFFFFFF;
        uint32_t shadowColor = 0;
        uint32_t outlineColor = 0;
        int32_t align = ALIGN_LEFT;
        int32_t style = 0;
        bool vertical = false;
        bool hung = true;

        bool Has(int32_t bit) const { return (style & bit) != 0; }
        // Height of a block (and of an empty line) set in these values.
        int32_t BlockHeight() const;
    };

    // One text effect: a tween of one value of every character (or, with entire, every block).
    struct CTweenInfo {
        enum PARAM { PARAM_LEFT = 0, PARAM_TOP = 1, PARAM_ALPHA = 2, PARAM_XSCALE = 3, PARAM_YSCALE = 4, PARAM_ROTATE = 5, PARAM_NONE = 6 };
        int32_t param = PARAM_NONE;
        bool entire = false;
        int32_t ease = 31;  // 0 to 30 the easing curves; 31 none (straight)
        int32_t diff = 0;   // scales in 16.16 fixed point
        int32_t time = 0;
        int32_t delay = 0;  // milliseconds per sequence number
        bool randomDelay = false;
        int32_t repeat = 0;  // the tween's yoyo count
        bool out = false;    // from the laid-out value away (true) or towards it (false)
    };
    using CTweenList = std::vector<CTweenInfo>;

    // One line of text: blocks standing on its bottom, and the click-wait glyph when it has no
    // blocks.
    class COneLine : public CDisplayObject {
    public:
        // A unit never split across lines: one character, one Latin run, or a base with its ruby.
        class COneBlock : public CDisplayObject {
        public:
            // One glyph. Its anchor is the glyph's centre, so its scales and rotation turn the
            // glyph in place.
            class COneChar : public CDisplayObject {
            public:
                void OnUpdate(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;
                void OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;

                int32_t number = 0;
                int32_t code = 0;
                int32_t x = 0;
                int32_t y = 0;
                int32_t advance = 0;
                // The per-character values copied from the property.
                int32_t charAlpha = 255;
                int32_t charXScale = 65536;
                int32_t charYScale = 65536;
                int32_t charRotate = 0;
                bool isRuby = false;
                // Null for a character without a glyph.
                std::shared_ptr<ILayer> sprite;
                // The place the last layout gave it (effects move it from there).
                int32_t laidX = 0;
                int32_t laidY = 0;
            };

            // Block flags.
            enum FLAGS { HEAD_PROHIBITED = 1, FOOT_PROHIBITED = 2, OPENS_BRACKET = 4, CLOSES_BRACKET = 8 };

            void OnUpdate(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;
            void OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;

            // Base characters counted by the line (the indent spacer has none).
            bool IsEmpty() const { return baseChars.empty() && rubyChars.empty(); }

            int32_t width = 0;
            int32_t height = 0;
            int32_t x = 0;
            int32_t y = 0;
            std::vector<std::unique_ptr<COneChar>> baseChars;
            std::vector<std::unique_ptr<COneChar>> rubyChars;
            int32_t entireAlpha = 255;
            int32_t entireXScale = 65536;
            int32_t entireYScale = 65536;
            int32_t entireRotate = 0;
            int32_t style = 0;
            int32_t flags = 0;
            // The click-wait glyph standing after (or below) this block, at attachedX, attachedY
            // (its own position is an offset from there).
            std::shared_ptr<IDisplayObject> attached;
            int32_t attachedX = 0;
            int32_t attachedY = 0;
            int32_t laidX = 0;
            int32_t laidY = 0;
        };

        void OnUpdate(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;
        void OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;

        void Append(std::unique_ptr<COneBlock> block);
        // Takes the last block off, shrinking width, height and count.
        std::unique_ptr<COneBlock> TakeLast();
        // Recomputes the height from the blocks (`emptyHeight` when there are none).
        void RecomputeHeight(int32_t emptyHeight);

        int32_t width = 0;
        int32_t height = 0;
        int32_t charCount = 0;
        std::vector<std::unique_ptr<COneBlock>> blocks;
        std::shared_ptr<IDisplayObject> attached;
    };
    using COneBlock = COneLine::COneBlock;
    using COneChar = COneBlock::COneChar;

    // The three orders NumberCharacters fills.
    struct COrders {
        std::vector<double> base;
        std::vector<double> ruby;
        std::vector<double> block;
    };

    // The results of Print and AddBlock besides the character count.
    enum PRINT_RESULT { PRINT_TOO_WIDE = -1, PRINT_FULL = -2 };

    CTextLayer(std::shared_ptr<CFontRenderer> fontRenderer, std::shared_ptr<IGraphicsRenderer> renderer, int charsetMode = 0);
    ~CTextLayer() override;
    CTextLayer(const CTextLayer&) = delete;
    CTextLayer& operator=(const CTextLayer&) = delete;

    // A text layer is never copied to a back page: the copy is a fresh empty layer.
    std::shared_ptr<IDisplayObject> Clone(bool copyValues) override;
    // Lays out first when something changed, then visits the leaving lines and the lines.
    void OnUpdate(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;
    void OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;

    // The widest of the lines up to the current one.
    virtual int32_t GetTextWidth();
    // y of the current line plus its height.
    virtual int32_t GetTextHeight();
    virtual int GetCharset() const { return charsetMode; }
    // Stores the mode, hands it to the font renderer and goes back to the default prohibition sets.
    virtual void SetCharset(int mode);
    // Each set becomes its default when given empty, else a copy of it.
    virtual void SetProhibit(const std::set<std::string>& head, const std::set<std::string>& foot);
    virtual void ResetProhibit() { SetProhibit({}, {}); }
    // Opening bracket to closing bracket, the most characters a line may hold before a bracket
    // and still indent (0: any), and whether brackets inside brackets indent again.
    virtual void SetIndent(const std::map<std::string, std::string>& brackets, int32_t limit, bool nesting);
    // Puts the block on the current line or wraps; true when the layer is full (the block is
    // then destroyed).
    virtual bool PlaceBlock(std::unique_ptr<COneBlock> block);
    // Prints a NUL-terminated string: the character count, or -1 (a block wider than the
    // line) or -2 (the layer is full) with `stop` at the token that failed.
    virtual int32_t Print(const char* text, const char*& stop);
    virtual int32_t Print(const char* text);
    // One block of base text with its ruby: the character count, -1 or -2.
    virtual int32_t AddBlock(const std::string& base, const std::string& ruby);
    virtual void NewLine();
    // Attaches the click-wait glyph right after the text (null takes it down).
    virtual void SetGlyph(std::shared_ptr<IDisplayObject> glyph);
    // Empties the page; the old lines play `outEffects` while they leave.
    virtual void Clear(const CTweenList& outEffects);
    virtual void Clear() { Clear(CTweenList()); }
    // Starts `inEffects` on the characters printed since the last start (continuing) or on all.
    virtual void StartEffects(const CTweenList& inEffects, bool continuing);
    virtual void FinishInEffects();
    // Completes the in-effects and puts every character back to its laid-out place and values.
    virtual void FinishEffects();
    virtual bool IsInEffectDone();
    virtual bool IsOutEffectDone();

    // Recomputes positions when something changed since the last layout.
    virtual void UpdateLayout();
    // Sequence numbers for effects over blocks whose first character is numbered `start` or more.
    virtual void NumberCharacters(int32_t start, std::vector<double>& baseOrder, std::vector<double>& rubyOrder,
                                  std::vector<double>& blockOrder);

    const CProperty& GetProperty() const { return property; }
    // The settings for the next blocks (printed text keeps what it was made with).
    virtual void SetProperty(const CProperty& value) { property = value; }
    const std::set<std::string>& GetHeadSet() const { return headSet; }
    const std::set<std::string>& GetFootSet() const { return footSet; }
    const std::map<std::string, std::string>& GetBrackets() const { return brackets; }
    int32_t GetIndentLimit() const { return indentLimit; }
    bool GetIndentNesting() const { return indentNesting; }
    int32_t GetCharacterCount() const { return characterCount; }
    // The lines of the page (never empty) and the index of the current one.
    const std::vector<std::unique_ptr<COneLine>>& GetLines() const { return lines; }
    int32_t GetCurrentLineIndex() const { return lineIndex; }
    bool IsLayoutClean() const { return layoutClean; }
    const std::shared_ptr<CFontRenderer>& GetFontRenderer() const { return fontRenderer; }
    const std::shared_ptr<IGraphicsRenderer>& GetRenderer() const { return renderer; }

    // The default prohibition sets of charset `mode`.
    static std::set<std::string> DefaultHeadSet(int mode);
    static std::set<std::string> DefaultFootSet(int mode);

protected:
    // Factories a derived layer replaces with classes of its own.
    virtual std::unique_ptr<COneLine> CreateLine();
    virtual std::unique_ptr<COneBlock> CreateBlock(const std::string& base, const std::string& ruby);
    // A character of code `code` made with the current property (advance 0 without a glyph).
    virtual std::unique_ptr<COneChar> CreateChar(int code, bool isRuby);

    // Numbers a new character and gives it the property's values, glyph sprite and advance.
    void FillChar(COneChar& c, int code, bool isRuby);
    COneLine& CurrentLine() { return *lines[lineIndex]; }
    const CProperty& Property() const { return property; }

private:
    // Positions blocks of a line by the alignment and stands them on its bottom.
    void FinishLine(COneLine& line);
    // Line breaking itself; PlaceBlock's own steps come back here, so a derived layer sees
    // each block once.
    bool Place(std::unique_ptr<COneBlock> block);
    // Finishes the current line and starts an empty one after it.
    void StartNextLine();
    // An empty block as wide as the innermost indent, put first on a wrapped line.
    void AddIndentSpacer(COneLine& line);
    // Makes the font renderer draw with the face, size and style given.
    void SelectFont(const std::string& face, int size);
    // Fills the characters of one row of a block; returns the summed advances.
    int32_t MakeChars(const std::string& text, bool isRuby, std::vector<std::unique_ptr<COneChar>>& out);
    // Sets the laid-out values on blocks and characters; `reset` also puts back every value an
    // effect may have moved.
    void ApplyLayout(bool reset);
    // Starts `effects` on the blocks and characters of `pages` numbered from `start`.
    void ApplyEffects(const CTweenList& effects, const std::vector<std::unique_ptr<COneLine>>& page, int32_t start,
                      std::vector<int32_t>& handles);
    static void CompleteAll(std::vector<int32_t>& handles);
    static void StopAll(std::vector<int32_t>& handles);
    static bool AllDone(std::vector<int32_t>& handles);

    std::shared_ptr<CFontRenderer> fontRenderer;
    std::shared_ptr<IGraphicsRenderer> renderer;
    CProperty property;
    int charsetMode = 0;
    std::set<std::string> headSet;
    std::set<std::string> footSet;
    std::map<std::string, std::string> brackets;
    int32_t indentLimit = 0;
    bool indentNesting = false;
    bool layoutClean = false;
    // Set by FinishEffects and Clear: the next layout puts back every value effects moved.
    bool resetValues = true;
    bool newlinePending = false;
    bool rewrapGuard = false;
    std::deque<std::string> expectedClosers;
    std::deque<int32_t> indentStack;
    int32_t lineIndex = 0;
    int32_t y = 0;
    int32_t characterCount = 0;
    int32_t effectStart = 0;
    std::vector<std::unique_ptr<COneLine>> lines;
    std::vector<std::unique_ptr<COneLine>> leavingLines;
    std::vector<int32_t> inEffects;
    std::vector<int32_t> outEffects;
};

