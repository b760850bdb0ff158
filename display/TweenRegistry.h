// The process-wide tween registry: owns every running tween under an id, advances them all
// once per frame in the order they were registered, and deletes each when it has finished.
// Ids only grow and 0 is never one, so 0 stands for "no tween"; an id may outlive its tween,
// and every operation on an id that is not registered does nothing.
#pragma once

#include <cstdint>
#include <memory>

class ITween;

// Takes the tween and returns its id. Its first update comes with the next UpdateTweens (a
// tween registered while the registry updates waits for the next frame).
int32_t RegisterTween(std::unique_ptr<ITween> tween);
// Advances every registered tween to the frame time now (milliseconds); once per frame.
void UpdateTweens(uint32_t now);
// Whether the id still has its tween; a stopped or completed one counts until the next update.
bool IsTweenActive(int32_t id);
void StopTween(int32_t id);
void CompleteTween(int32_t id);
// Deletes every tween without ending it (process exit; completions do not run).
void DeleteAllTweens();
// How many tweens are registered (the benchmark and tests look).
size_t CountTweens();
