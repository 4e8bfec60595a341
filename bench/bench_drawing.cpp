// Drawing cost of the engine against the floor of raw SDL, in one run:
//   SceneGraphSprites  2,000 sprites of 64 x 64 drawn by the Director through the scene graph
//   RawRenderGeometry  the same 2,000 quads handed to SDL_RenderGeometry in one call
//   ActionNodes        one frame of 5,000 nodes each running a Sequence of MoveBy and FadeTo
//   SfmlSprites        the same 2,000 sprites drawn by SFML 2.5 (one sf::Sprite draw each, as SFML
//                      draws them) into an offscreen render texture of the same size
// Both SDL drawing cases use the headless backend's renderer and every case waits for the GPU to
// finish each frame, so the ratios printed at the end compare whole frames. Run from the
// repository root. SFML makes its GL contexts through X11, so its case needs a display and is
// skipped without one: `xvfb-run -a build/test-plain/bench/bench_drawing` runs it on the same Mesa
// software rasteriser (llvmpipe) as the headless backend. Built without SFML (libsfml-dev) the
// case is left out.

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#ifdef GEARFALL_BENCH_SFML
#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

namespace {

const int kWidth = 1280;
const int kHeight = 720;
const int kSpriteCount = 2000;
const int kSpriteSize = 64;
const int kActionNodeCount = 5000;

// A soft disc, so blending does real work.
engine::Image discImage() {
  engine::Image image;
  image.width = image.height = kSpriteSize;
  image.rgba.assign(static_cast<size_t>(kSpriteSize * kSpriteSize * 4), 255);
  float centre = (kSpriteSize - 1) / 2.0f;
  for (int y = 0; y < kSpriteSize; ++y) {
    for (int x = 0; x < kSpriteSize; ++x) {
      float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
      float alpha = std::fmax(0.0f, std::fmin(1.0f, centre - d));
      image.rgba[static_cast<size_t>((y * kSpriteSize + x) * 4 + 3)] = static_cast<uint8_t>(alpha * 255);
    }
  }
  return image;
}

struct Placement {
  engine::Vec2 position;
  engine::Color4B color;
};

std::vector<Placement> placements() {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight);
  std::uniform_int_distribution<int> channel(64, 255);
  std::vector<Placement> out(kSpriteCount);
  for (Placement& p : out) {
    p.position = engine::Vec2(x(random), y(random));
    p.color = engine::Color4B(static_cast<uint8_t>(channel(random)), static_cast<uint8_t>(channel(random)),
                              static_cast<uint8_t>(channel(random)), 255);
  }
  return out;
}

engine::HeadlessConfig benchConfig() {
  engine::HeadlessConfig config;
  config.width = kWidth;
  config.height = kHeight;
  return config;
}

// Reading one pixel back makes the renderer finish the frame, so the time includes rasterising.
void finishFrame(engine::HeadlessBackend& backend) {
  uint8_t pixel[4];
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(backend.sdlDevice().sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
  benchmark::DoNotOptimize(pixel);
}

void SceneGraphSprites(benchmark::State& state) {
  engine::HeadlessBackend backend(benchConfig());
  engine::Director* director = engine::Director::getInstance();
  director->setBackend(&backend);
  engine::Scene* scene = engine::Scene::create();
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(discImage(), "bench/disc");
  for (const Placement& p : placements()) {
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    sprite->setPosition(p.position);
    sprite->setColor(engine::Color3B(p.color.r, p.color.g, p.color.b));
    scene->addChild(sprite);
  }
  director->runWithScene(scene);
  for (auto _ : state) {
    director->drawFrame();
    finishFrame(backend);
    backend.waitForNextFrame(director->getAnimationInterval());
  }
  state.counters["draw_calls"] = director->getRenderer().drawCallsThisFrame();
  state.SetLabel(backend.rendererName());
  engine::Director::destroyInstance();
  engine::TextureCache::destroyInstance();
}

void RawRenderGeometry(benchmark::State& state) {
  engine::HeadlessBackend backend(benchConfig());
  SDL_Renderer* renderer = backend.sdlDevice().sdlRenderer();
  engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::createWithImage(discImage());
  auto* sdlTexture = static_cast<SDL_Texture*>(texture->handle());
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  const float half = kSpriteSize / 2.0f;
  for (const Placement& p : placements()) {
    float left = p.position.x - half, right = p.position.x + half;
    float top = kHeight - p.position.y - half, bottom = kHeight - p.position.y + half;
    SDL_Color c{p.color.r, p.color.g, p.color.b, p.color.a};
    int base = static_cast<int>(vertices.size());
    vertices.push_back({{left, bottom}, c, {0, 1}});
    vertices.push_back({{right, bottom}, c, {1, 1}});
    vertices.push_back({{left, top}, c, {0, 0}});
    vertices.push_back({{right, top}, c, {1, 0}});
    for (int i : {0, 1, 2, 1, 3, 2}) indices.push_back(base + i);
  }
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, sdlTexture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    SDL_RenderPresent(renderer);
    finishFrame(backend);
  }
  state.SetLabel(backend.rendererName());
}

void ActionNodes(benchmark::State& state) {
  engine::HeadlessBackend backend(benchConfig());
  engine::Director* director = engine::Director::getInstance();
  director->setBackend(&backend);
  engine::Scene* scene = engine::Scene::create();
  for (int i = 0; i < kActionNodeCount; ++i) {
    engine::Node* node = engine::Node::create();
    node->setPosition(static_cast<float>(i % kWidth), static_cast<float>(i % kHeight));
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.5f, engine::Vec2(30, 10)), engine::FadeTo::create(0.5f, 40),
        engine::MoveBy::create(0.5f, engine::Vec2(-30, -10)), engine::FadeTo::create(0.5f, 255))));
    scene->addChild(node);
  }
  director->runWithScene(scene);
  for (auto _ : state) {
    director->drawFrame();
    backend.waitForNextFrame(director->getAnimationInterval());
  }
  engine::Director::destroyInstance();
}

#ifdef GEARFALL_BENCH_SFML
void SfmlSprites(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("SFML needs an X display: run under xvfb-run");
    return;
  }
  sf::RenderTexture target;
  if (!target.create(kWidth, kHeight)) {
    state.SkipWithError("SFML could not make a render texture");
    return;
  }
  const engine::Image disc = discImage();
  sf::Image image;
  image.create(kSpriteSize, kSpriteSize, disc.rgba.data());
  sf::Texture texture;
  texture.loadFromImage(image);
  std::vector<sf::Sprite> sprites;
  const float half = kSpriteSize / 2.0f;
  for (const Placement& p : placements()) {
    sf::Sprite sprite(texture);
    sprite.setOrigin(half, half);
    sprite.setPosition(p.position.x, kHeight - p.position.y);
    sprite.setColor(sf::Color(p.color.r, p.color.g, p.color.b, p.color.a));
    sprites.push_back(sprite);
  }
  for (auto _ : state) {
    target.clear(sf::Color::Black);
    for (const sf::Sprite& sprite : sprites) target.draw(sprite);
    target.display();
    // As finishFrame(): one pixel read back waits for the rasteriser.
    target.setActive(true);
    GLubyte pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel);
  }
  state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}
BENCHMARK(SfmlSprites)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(SceneGraphSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(RawRenderGeometry)->Unit(benchmark::kMillisecond);
BENCHMARK(ActionNodes)->Unit(benchmark::kMillisecond);

// Prints the usual table and remembers each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto graph = reporter.times.find("SceneGraphSprites");
  auto raw = reporter.times.find("RawRenderGeometry");
  if (graph != reporter.times.end() && raw != reporter.times.end() && raw->second > 0) {
    std::printf("scene graph / raw SDL_RenderGeometry, %d sprites: %.2f\n", kSpriteCount, graph->second / raw->second);
  }
  auto sfml = reporter.times.find("SfmlSprites");
  if (graph != reporter.times.end() && sfml != reporter.times.end() && sfml->second > 0) {
    std::printf("scene graph / SFML sprites, %d sprites: %.2f\n", kSpriteCount, graph->second / sfml->second);
  }
  benchmark::Shutdown();
  return 0;
}
