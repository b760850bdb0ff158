// The reference scene's layers: where each picture goes and which properties it shows.
#include "bench/scene/ReferenceScene.h"

#include "bench/scene/ReferencePictures.h"
#include "display/VelmoraLayer.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"

namespace {
using namespace ReferencePictures;

// Percent as the tree keeps scales: 16.16 fixed point.
int32_t Percent(int v) { return v * 65536 / 100; }

// Lays every picture out on a grid whose unit u is a thirty-second of the width and at least 1, so
// places and sizes follow the screen: at 1280 wide u is 40. The fields are public so
// BuildReferenceScene can hand out root.
class CSceneBuilder {
public:
    CSceneBuilder(const std::shared_ptr<IGraphicsRenderer>& renderer, int width, int height)
        : renderer(renderer), root(std::make_shared<CVelmoraLayer>(renderer)), u(width / 32 > 0 ? width / 32 : 1),
          width(width), height(height) {}

    // An image layer at (x, y) in units, anchored at its centre, placed at path.
    std::shared_ptr<ILayer> Image(const std::string& path, std::shared_ptr<ISurface> picture, int x, int y)
    {
        // The picture sits in its own holder, which carries the place and transforms; the anchor
        // at half the holder's size makes rotation, scale and mirroring turn about the picture's
        // centre, since ApplyLocalTransform pivots on the anchor.
        std::shared_ptr<ILayer> image = renderer->CreateLayer();
        image->SetSurface(std::move(picture));
        auto holder = std::make_shared<CVelmoraLayer>(renderer, CLayerSet::KIND_LAYER, image);
        holder->SetLeft(x * u);
        holder->SetTop(y * u);
        holder->SetAnchorX(holder->GetWidth() / 2);
        holder->SetAnchorY(holder->GetHeight() / 2);
        // Containers relies on a dotted path such as "40.1" leaving a container at "40" that Find
        // returns.
        root->Set(path, holder);
        return holder;
    }

    void Build()
    {
        // Made before the other layers, at the origin and the screen's size, the gradient is the
        // background.
        Image("00", Gradient(*renderer, width, height), 0, 0);
        Transforms();
        ClipAndMask();
        BlendModes();
        Containers();
        root->Commit();
    }

    std::shared_ptr<IGraphicsRenderer> renderer;
    std::shared_ptr<CVelmoraLayer> root;
    int u, width, height;

private:
    void Transforms()
    {
        // Alpha 200 of 255; Traverse multiplies it by the parents' opacity.
        Image("10", Disc(*renderer, 6 * u, 0xFF4040), 1, 1)->SetAlpha(200);
        std::shared_ptr<ILayer> scaled = Image("11", Disc(*renderer, 6 * u, 0x40FF40), 8, 1);
        // Percent(150) is 98304 and Percent(75) is 49152 in 16.16, so the disc becomes 1.5 times
        // as wide and 0.75 as tall.
        scaled->SetXScale(Percent(150));
        scaled->SetYScale(Percent(75));
        // AnimateReferenceScene turns this arrow further from its 30 degrees; the two arrows after
        // it are mirrored once and twice.
        Image("12", Arrow(*renderer, 8 * u, 4 * u), 16, 2)->SetRotate(30);
        Image("13", Arrow(*renderer, 8 * u, 4 * u), 24, 1)->SetReverseX(true);
        std::shared_ptr<ILayer> both = Image("14", Arrow(*renderer, 8 * u, 4 * u), 24, 5);
        both->SetReverseX(true);
        both->SetReverseY(true);
    }

    void ClipAndMask()
    {
        Image("20", Checker(*renderer, 8 * u, 8 * u, u, 0xE0E0E0, 0x2040A0), 1, 9)
            ->SetClip(CRect(2 * u, 2 * u, 5 * u, 4 * u, true));
        std::shared_ptr<ILayer> masked = Image("21", Checker(*renderer, 8 * u, 8 * u, u, 0xFFFFFF, 0xA02020), 8, 9);
        // The mask is made the same size as the checkerboard it covers.
        masked->SetMask(RadialMask(*renderer, 8 * u, 8 * u));
    }

    // One square per layer mode; the normal one at half opacity, the colour-keyed one keying
    // out its magenta cells.
    void BlendModes()
    {
        // Squares sit 6 units apart at x = 1, 7, 13, 19 and 25, each 5 units wide; mode 3 gets the
        // checkerboard whose 0xFF00FF cells the colour key removes, the others discs alternating
        // in colour by odd and even index.
        const struct { const char* path; int mode; } modes[] = {{"30", 0}, {"31", 1}, {"32", 2}, {"33", 3}, {"34", 4}};
        for (int i = 0; i < 5; ++i) {
            std::shared_ptr<ISurface> picture = modes[i].mode == 3
                ? Checker(*renderer, 5 * u, 5 * u, u, 0xFF00FF, 0x30C0C0)
                : Disc(*renderer, 5 * u, i % 2 ? 0x8080FF : 0xFFC040);
            std::shared_ptr<ILayer> layer = Image(modes[i].path, picture, 1 + 6 * i, 18);
            layer->SetLayerMode(modes[i].mode);
            if (modes[i].mode == 3) layer->SetColorKey(0xFF00FF);
            if (modes[i].mode == 0) layer->SetAlpha(128);
        }
    }

    // A turned, stretched, faded container holding a picture and a container of its own; and a
    // container whose two overlapping discs fade as one offscreen picture.
    void Containers()
    {
        // These two images make container 40 holding a disc and a nested container 40.2 whose
        // arrow is half as wide; the group's own place, turn, stretch and fade apply to both.
        Image("40.1", Disc(*renderer, 5 * u, 0xC040C0), 0, 0);
        Image("40.2.1", Arrow(*renderer, 6 * u, 3 * u), 2, 3)->SetXScale(Percent(50));
        std::shared_ptr<ILayer> group = root->Find("40");
        group->SetLeft(18 * u);
        group->SetTop(9 * u);
        group->SetRotate(-15);
        group->SetXScale(Percent(125));
        group->SetAlpha(180);

        Image("50.1", Disc(*renderer, 5 * u, 0x20E0E0), 0, 0);
        Image("50.2", Disc(*renderer, 5 * u, 0xE0E020), 2, 1);
        // Only CVelmoraLayer offers SetIntermediateRender, hence the cast of what Find returns.
        auto faded = std::dynamic_pointer_cast<CVelmoraLayer>(root->Find("50"));
        faded->SetLeft(25 * u);
        faded->SetTop(10 * u);
        faded->SetAlpha(160);
        // Drawn offscreen first, the two overlapping discs fade at 160 as one picture.
        faded->SetIntermediateRender(true);
    }
};
}

std::shared_ptr<CVelmoraLayer> BuildReferenceScene(const std::shared_ptr<IGraphicsRenderer>& renderer, int width,
                                                   int height)
{
    CSceneBuilder builder(renderer, width, height);
    builder.Build();
    return builder.root;
}

void AnimateReferenceScene(CVelmoraLayer& root, int frame)
{
    // Each layer is looked up by path and skipped when absent. Disc 10 is 6 units wide, so
    // GetWidth() / 6 is u, its built left: frame 10 gives rotation 60, left u + 10 and alpha 106;
    // the slide repeats every 64 frames and the fade runs 96..223 every 128.
    if (std::shared_ptr<ILayer> turning = root.Find("12")) turning->SetRotate(30 + frame * 3);
    if (std::shared_ptr<ILayer> sliding = root.Find("10")) sliding->SetLeft(sliding->GetWidth() / 6 + frame % 64);
    if (std::shared_ptr<ILayer> fading = root.Find("50")) fading->SetAlpha(96 + frame % 128);
}
