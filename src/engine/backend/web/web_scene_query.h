#pragma once
// The page's read-only questions to the running scene (Module.spiderScene,
// Module.spiderObjectsAt); see web_scene_query.cpp.
namespace engine::backend::web {

// Puts the two functions on the page's Module; safe to call more than once.
void InstallSceneQueries();

}  // namespace engine::backend::web
